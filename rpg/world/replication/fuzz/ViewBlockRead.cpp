// Feeds arbitrary bytes, as a server's message, to a client whose current map reads view blocks
// with their nested part blocks (point parts and entities) and the redraw and part-flag blocks
// queued between views. Whatever arrives, reads stay within
// the message, the temporary parts are the view's alone, and a malformed reference only drops
// the peer.
// Inputs up to 64 KiB: a server's message, as the size check below.
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/SessionNetworkReaders.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"
#include "rpg/world/replication/EntityBlockFields.h"
#include "rpg/world/replication/LayerNetworkView.h"
#include "rpg/world/replication/LayerNetworkViewPartBlocks.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// A point part of a 10 x 10 box, the least part a view carries.
class CFuzzPointPart : public CSimpleLayerPart {
    DECLARE_CLASS_INFO(CFuzzPointPart)

public:
    ~CFuzzPointPart() override { DestroyOwnFields(); }

    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        out = RECT{GetXInt(), GetYInt(), GetXInt() + 10, GetYInt() + 10};
        return true;
    }
    bool HitTest(std::int32_t, std::int32_t, int) const override { return false; }
};

// The client session, made once (it is large); its map is made afresh for each input.
CLayerHolder* g_pSession = nullptr;

}  // namespace

IMPLEMENT_CLASS_INFO(CFuzzPointPart, CSimpleLayerPart, 1.0f)

void CFuzzPointPart::RegisterProperties(CClassInfo&) {}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    SetGameNetworkState(true, false);
    g_pSession = new CTestLayerHolder(800, 600);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    static CSimplePartBlockReader s_PartReader("CFuzzPointPartBlockReader", *CFuzzPointPart::GetStaticClassInfo());
    // The client's readers of the blocks a server queues between views, which a view must not nest.
    constexpr std::uint32_t kOwnReaders = 4;
    CBlockReader* registry[kOwnReaders + kEntityBlockReaderCount] = {
        &CLayerBlockReader::Get(), &s_PartReader, &CClientInvalidateRectBlockReader::Get(),
        &CClientSetLayerPartFlagBlockReader::Get()};
    std::copy_n(GetEntityBlockReaders(), kEntityBlockReaderCount, registry + kOwnReaders);
    // A map of its own for each input, gone with it: what the views leave on the map never meets
    // the next input, and the leak check sees every input's memory come and go.
    auto* map = new CLayer;
    map->SetSize(2048, 2048);
    g_pSession->SetPlayerLayer(map, 0);
    CatchProcessExit([&] {
        CMessageBlock block;
        block.BuildReaderList(2, registry, kOwnReaders + kEntityBlockReaderCount);
        block.AppendBytes(data, static_cast<std::uint32_t>(size));
        block.SetPeerInput(true);
        try {
            while (block.HasMoreData()) block.ReadBlock();
        } catch (const CMessageBlock::SMalformedMessage&) {
            // the peer would be dropped here
        }
        if (block.GetReadPosition() > block.GetSize()) std::abort();
        for (std::uint32_t i = 0; i < GetViewPartCount(); ++i)
            if (!GetViewPart(i) || GetViewPart(i)->GetMap()) std::abort();
    });
    DeleteViewParts();
    g_pSession->DeleteAllLayers();
    return 0;
}
