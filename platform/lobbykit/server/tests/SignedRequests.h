#pragma once
// Requests to our lobby server as a kit or a host of the racing game signs them, for the tests and
// benchmarks that speak the wire themselves (LobbyWire.h gives each layout). Texts longer than
// 255 bytes are cut, as the writer cuts them.

#include "platform/lobbykit/LobbyDefaultKeys.h"
#include "platform/lobbykit/internal/LobbyWire.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace signedrequests {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The request begun with "LK" and its type, ended with a MAC under `key` by Finish.
inline lobbywire::Writer Begin(std::vector<std::uint8_t>& buffer, std::uint8_t type)
{
    buffer.assign(lobbywire::kMaxDatagram, 0);
    lobbywire::Writer writer(buffer.data(), buffer.size());
    writer.Bytes(lobbywire::kRequestMagic, 2);
    writer.U8(type);
    return writer;
}

inline std::vector<std::uint8_t> Finish(std::vector<std::uint8_t>& buffer, lobbywire::Writer& writer, const char* key)
{
    writer.Mac(key);
    buffer.resize(writer.Ok() ? writer.Size() : 0);
    return std::move(buffer);
}

// A host's heartbeat without a private address.
inline std::vector<std::uint8_t> Heartbeat(const char* key = kLobbyDefaultKeyRacing)
{
    std::vector<std::uint8_t> buffer;
    lobbywire::Writer         writer = Begin(buffer, lobbywire::kHeartbeat);
    writer.Text("vlcar2pc");
    writer.U32(0);
    writer.U16(0);
    writer.U8(0);
    return Finish(buffer, writer, key);
}

// A host's answer to the query `queryId` (a new game's first query is 1).
inline std::vector<std::uint8_t> Answer(std::uint32_t queryId, const Pairs& pairs, const char* key = kLobbyDefaultKeyRacing)
{
    std::vector<std::uint8_t> buffer;
    lobbywire::Writer         writer = Begin(buffer, lobbywire::kAnswer);
    writer.Text("vlcar2pc");
    writer.U32(queryId);
    writer.U8(std::uint8_t(pairs.size()));
    for (const auto& [name, value] : pairs) {
        writer.Text(name);
        writer.Text(value);
    }
    return Finish(buffer, writer, key);
}

// A kit's listing request (sequence 1) for these keys and filter.
inline std::vector<std::uint8_t> List(const std::vector<std::string>& keys, const std::string& filter,
                                      const char* key = kLobbyDefaultKeyRacing)
{
    std::vector<std::uint8_t> buffer;
    lobbywire::Writer         writer = Begin(buffer, lobbywire::kList);
    writer.U32(1);
    writer.Text("vlcar2pc");
    writer.U8(std::uint8_t(keys.size()));
    for (const std::string& name : keys)
        writer.Text(name);
    writer.Text(filter);
    return Finish(buffer, writer, key);
}

}  // namespace signedrequests
