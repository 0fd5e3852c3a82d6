// Feeds messages to a client's readers of the game object's calls from the server (load a new
// map, a cut scene fast-forwarding, an overlay caption) through the real block dispatch: a run of
// messages on one stream, each prefixed here by a 16-bit length. Whatever arrives, reading ends
// with an answer, never with the process's exit, nothing is read past a message's end, and the
// caption's time is never NaN or negative. Map names name no file here, so a load ends at once.
// Inputs up to 64 KiB: a run of messages, as the size check below.
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/session/tests/PlainCharacterGame.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include "platform/win32/Backend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

class CFuzzGame : public CPlainCharacterGame {
public:
    CFuzzGame() : CPlainCharacterGame(320, 240) {}
    CFrame*     GetLoadingImage(const char*) override { return nullptr; }
    CLayerPart* CreatePlayerCharacter(std::uint32_t) override { return new CSimpleLayerPart; }
};

CFuzzGame* g_Game = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    g_Game = new CFuzzGame;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CBlockReader* readers[] = {CFunctionBlockReader::Find("CKivLayerHolder::Client_LoadNewMap"),
                               CFunctionBlockReader::Find("CKivLayerHolder::Client_NISFastForwardBegining"),
                               CFunctionBlockReader::Find("CKivLayerHolder::Client_ReciveOverlayTextFromServer")};
    if (!readers[0] || !readers[1] || !readers[2]) std::abort();
    CMessageBlock block;
    block.BuildReaderList(CFunctionBlockReader::kClientCallKind, readers, 3);
    while (size >= 2) {
        const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
        if (!ReadPeerMessage(block, data + 2, static_cast<std::uint32_t>(length))) break;  // the server would be dropped
        if (block.GetReadPosition() > block.GetSize()) std::abort();
        const float seconds = g_Game->GetOverlayTime();
        if (std::isnan(seconds) || seconds < 0.0f) std::abort();
        data += 2 + length;
        size -= 2 + length;
    }
    return 0;
}
