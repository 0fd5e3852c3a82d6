// The lobby kit's readers of what reaches it: listing and update replies, hello replies, the
// word that a logon ended, the server's queries and NAT frames. Each reading either fails or yields values within the wire's
// bounds.
// Inputs up to 64 KiB: a listing reply of 50 games with their keys stays below 60000 bytes.
#include "platform/lobbykit/internal/LobbyFrames.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    lobbywire::ListReply list;
    if (lobbywire::ReadListReply(data, size, list)) {
        if (list.games.size() > std::size_t(lobbywire::kMaxListedGames))
            std::abort();
        for (const lobbywire::ListedGame& game : list.games)
            if (game.values.size() > std::size_t(lobbywire::kMaxKeys) || game.id == 0)
                std::abort();
    }
    lobbywire::HelloReply hello;
    lobbywire::ReadHelloReply(data, size, hello);
    if (lobbywire::ReadLoggedOnElsewhere(data, size) && size != 3)
        std::abort();
    lobbywire::QueryFrame query;
    if (lobbywire::ReadQueryFrame(data, size, query) && query.type != lobbywire::kQueryKeys &&
        query.type != lobbywire::kNatCookie)
        std::abort();
    lobbywire::NatFrame nat;
    if (lobbywire::ReadNatFrame(data, size, nat) && nat.side > 1)
        std::abort();
    return 0;
}
