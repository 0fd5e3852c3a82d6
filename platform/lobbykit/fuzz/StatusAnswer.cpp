// Reads any bytes as a game's status answer: the reader takes it whole within its limits, or
// refuses it and keeps nothing.
// Inputs up to 16 KiB: longer than any datagram a browser reads.
#include "platform/lobbykit/LobbyStatusAnswer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LobbyStatusAnswer answer;
    const bool read = ReadLobbyStatusAnswer(reinterpret_cast<const char*>(data), size, answer);
    if (!read && !answer.pairs.empty()) std::abort();
    if (answer.pairs.size() > LobbyStatusAnswer::kMaxPairs) std::abort();
    for (const auto& pair : answer.pairs)
        if (pair.first.empty() || pair.first.size() > LobbyStatusAnswer::kMaxKeyLength ||
            pair.second.size() > LobbyStatusAnswer::kMaxValueLength ||
            pair.second.find('\\') != std::string::npos)
            std::abort();
    return 0;
}
