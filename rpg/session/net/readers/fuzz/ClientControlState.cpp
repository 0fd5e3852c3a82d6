// Feeds messages to the server's reader of a client's control state
// ("CClientConfigControlBlockReader") through the real block dispatch, as the local player's
// (connection 0, whose controls are the game's seven actions), each message prefixed here by a
// 16-bit length, with an evaluation after every message. Whatever arrives, reading ends with an
// answer, no bit past the seven actions is ever active, and the pointer direction stays in
// [-1, 1].
// Inputs up to 64 KiB: a run of messages, as the size check below.
#include "rpg/screens/options/ControlConfiguration.h"
#include "rpg/screens/options/DefaultControls.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/readers/ControlReaders.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include "platform/win32/Backend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

CLayerHolder* g_Game = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    g_Game = new CTestLayerHolder(320, 240);
    g_Game->GetPlayer(0)->m_pControls = MakeDefaultControlConfiguration(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CBlockReader* readers[] = {&CClientConfigControlBlockReader::Get()};
    CMessageBlock block;
    block.BuildReaderList(CFunctionBlockReader::kServerCallKind, readers, 1);
    CPlayerControls& controls = *g_Game->GetLocalPlayerControls();
    while (size >= 2) {
        const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
        g_Game->GetSessionCallbacks().SetCurrentSender(0);
        ReadPeerMessage(block, data + 2, static_cast<std::uint32_t>(length));
        controls.Update(true, nullptr);
        for (std::uint32_t bit = kDefaultControlCount; bit < 64; ++bit)
            if (controls.GetActive().IsBitSet(bit) || controls.GetRaw().IsBitSet(bit)) std::abort();
        for (int axis = 0; axis < 2; ++axis)
            if (!(std::fabs(controls.GetPointerPosition()[axis]) <= 1.0f)) std::abort();
        data += 2 + length;
        size -= 2 + length;
    }
    return 0;
}
