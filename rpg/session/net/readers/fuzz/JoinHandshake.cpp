// Feeds messages to the game's join handshake as a peer's data, through the real block dispatch:
// the first byte picks the side (even: the host reading what a client sends, odd: a client reading
// what the host sends); then a run of messages on one stream, each prefixed here by a 16-bit
// length. Whatever arrives, reading ends with an answer, never with the process's exit.
// Inputs up to 64 KiB: a few messages, as the size check below.
#include "rpg/screens/hud/log/ScrollingMessageList.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/tests/PlainCharacterGame.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The game without loading pictures (the fuzz data folder has none).
class CFuzzGame : public CPlainCharacterGame {
public:
    CFrame* GetLoadingImage(const char*) override { return nullptr; }
};

CFuzzGame* g_pGame = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    // The player-number store is written into the current folder: a folder of the run's own.
    char folder[] = "/tmp/join-handshake-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
    g_pGame = new CFuzzGame;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 16)) return 0;
    const bool hostSide = (data[0] & 1) == 0;
    ++data;
    --size;
    CGameSessionCallbacks& callbacks = g_pGame->GetSessionCallbacks();
    callbacks.ResetAllBlocks();
    // Each input is a join of its own: the peer's steps that a join takes once are open again.
    CGameConnection& peer = *callbacks.GetConnection(0);
    peer.m_bAdmitted = peer.m_bSpawnTaken = peer.m_bStartTaken = peer.m_bNumberTaken = false;
    peer.m_nJoinedServerId = 0;
    CMessageBlock block;
    block.BuildReaderList(hostSide ? 1 : 2);
    while (size >= 2) {
        const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
        callbacks.SetCurrentSender(0);
        if (!ReadPeerMessage(block, data + 2, static_cast<std::uint32_t>(length)))
            break;  // the peer would be dropped here
        if (block.GetReadPosition() > block.GetSize()) std::abort();
        data += 2 + length;
        size -= 2 + length;
    }
    g_pGame->EndGame();
    g_pGame->GetScrollingMessages().Clear();
    return 0;
}
