// Readers of the datagrams the lobby kit receives.
#include "platform/lobbykit/internal/LobbyFrames.h"

namespace lobbywire {

// Fields are stored as they are read, so after a false result reply may be partly filled and must
// not be used.
bool ReadListReply(const std::uint8_t* bytes, std::size_t size, ListReply& reply)
{
    Reader reader(bytes, size);
    // StartsWith checks the raw bytes without moving the reader; Skip then takes it to the type
    // byte.
    if (!StartsWith(bytes, size, kRequestMagic, sizeof kRequestMagic) || !reader.Skip(2))
        return false;
    reply.type = reader.U8();
    if (reply.type != kListReply && reply.type != kUpdateReply)
        return false;
    reply.sequence = reader.U32();
    reply.seenAddress = reader.U32();
    reply.seenPort = reader.U16();
    reply.status = reader.U8();
    const int count = reader.U8();
    // An update reply carries no game or one, a list reply up to the limit. Refusing here keeps a
    // bad count from driving the loop below.
    if (count > kMaxListedGames || (reply.type == kUpdateReply && count > 1))
        return false;
    reply.games.clear();
    // The count comes from the datagram and may promise more than it holds, so the loop also stops
    // once the reader has failed.
    for (int i = 0; i < count && reader.Ok(); ++i) {
        ListedGame game;
        game.id = reader.U32();
        game.publicAddress = reader.U32();
        game.publicPort = reader.U16();
        game.privateAddress = reader.U32();
        game.privatePort = reader.U16();
        game.flags = reader.U8();
        game.ping = reader.U16();
        const int pairs = reader.U8();
        // A game with id 0 or too many pairs makes the whole reply invalid, not just that game.
        if (pairs > kMaxKeys || game.id == 0)
            return false;
        for (int p = 0; p < pairs && reader.Ok(); ++p) {
            // The key is read in its own statement because C++ does not fix the order in which
            // arguments are evaluated; two reads in one call could swap key and value.
            std::string key = reader.Text();
            game.values.emplace_back(std::move(key), reader.Text());
        }
        reply.games.push_back(std::move(game));
    }
    // The datagram must end exactly here: one cut short fails, and so does one with extra bytes.
    return reader.Ok() && reader.Left() == 0;
}

bool ReadHelloReply(const std::uint8_t* bytes, std::size_t size, HelloReply& reply)
{
    Reader reader(bytes, size);
    // The order of the tests matters, since the type byte can be read only after the skip.
    if (!StartsWith(bytes, size, kRequestMagic, sizeof kRequestMagic) || !reader.Skip(2) ||
        reader.U8() != kHelloReply)
        return false;
    reply.seenAddress = reader.U32();
    reply.seenPort = reader.U16();
    return reader.Ok() && reader.Left() == 0;
}

// This message has no content, so nothing may follow the type byte.
bool ReadLoggedOnElsewhere(const std::uint8_t* bytes, std::size_t size)
{
    Reader reader(bytes, size);
    return StartsWith(bytes, size, kRequestMagic, sizeof kRequestMagic) && reader.Skip(2) &&
           reader.U8() == kLoggedOnElsewhere && reader.Ok() && reader.Left() == 0;
}

// Both accepted types have the same layout, so the type can be checked last. The frame is already
// filled by then, even when the result is false.
bool ReadQueryFrame(const std::uint8_t* bytes, std::size_t size, QueryFrame& frame)
{
    Reader reader(bytes, size);
    if (!StartsWith(bytes, size, kQueryMagic, sizeof kQueryMagic) || !reader.Skip(2))
        return false;
    frame.type = reader.U8();
    frame.value = reader.U32();
    return reader.Ok() && reader.Left() == 0 && (frame.type == kQueryKeys || frame.type == kNatCookie);
}

bool ReadNatFrame(const std::uint8_t* bytes, std::size_t size, NatFrame& frame)
{
    Reader reader(bytes, size);
    if (!StartsWith(bytes, size, kNatMagic, sizeof kNatMagic) || !reader.Skip(sizeof kNatMagic))
        return false;
    frame.type = reader.U8();
    frame.cookie = reader.U32();
    // The type decides the layout. Ping and pong carry only a side, so result, address and port
    // keep whatever the caller's frame held before.
    switch (frame.type) {
    case kNatConnect:
        frame.side = reader.U8();
        frame.result = reader.U8();
        frame.address = reader.U32();
        frame.port = reader.U16();
        break;
    case kNatPing:
    case kNatPong:
        frame.side = reader.U8();
        break;
    default:
        return false;
    }
    // A side other than 0 or 1 is refused, so callers can rely on that range after a true result.
    return reader.Ok() && reader.Left() == 0 && frame.side <= 1;
}

}  // namespace lobbywire
