// Feeds arbitrary bodies to the client handlers of the rendering AIs' remote calls, on a game
// whose local player stands on a 2048 x 2048 map: the first byte picks the handler, the rest is
// its body. The terrain's fog push entries never pass their bound, and the ground is pushed
// open with whatever an entry holds. Every ripple a body starts is updated to its end. One part
// carries a floating-text client object whose stack the line handler fills; the stack never
// passes its bound.
// Inputs up to 256 bytes: every body is a few 32-bit fields or a short line, as the size check
// below.
#include "rpg/ai/rendering/PushFogOfWar.h"
#include "rpg/ai/rendering/fading/FadeScreenActions.h"
#include "rpg/ai/rendering/fading/RemoveColorOverlay.h"
#include "rpg/ai/rendering/markers/RippleGround.h"
#include "rpg/ai/rendering/markers/RippleGroundAction.h"
#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/ai/rendering/text/AIFloatingTextClient.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>

namespace {

CAIFloatingTextClient* g_pClient = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    BuildMathTables();
    auto* game = new CTestLayerHolder(800, 600);
    auto* map = new CLayer(game->GetBackBuffer());
    map->SetSize(2048, 2048);
    game->SetPlayerLayer(map, 0);
    if (CPlasmaTileMap::GetLocalPlayerTerrain() == nullptr) std::abort();
    auto* part = new CEntityAnimated;
    part->ResetToDefaults();
    map->AddLayerPart(part);
    part->GetSyncedDataId();  // the first package: id 1
    g_pClient = new CAIFloatingTextClient;
    part->GetSyncedToClientDataPackage()->GetDataArray().assign(1, g_pClient);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 256) return 0;
    using Handler = void (*)(CMessageBlock&);
    static const Handler handlers[] = {&CAIPushFogOfWar::HandleUpdateXY, &CAIPushFogOfWar::HandleUpdateDistanceInfo,
                                       &CAIRemoveColorOverlay::HandleBeginMessage,
                                       &CRippleGroundAction::HandleRippleGround,
                                       &CAIFloatingText::HandleAddLineFromServer,
                                       &CFadeScreenDownAction::HandleExecute, &CFadeScreenUpAction::HandleExecute};
    CMessageBlock block;
    block.WriteBytes(data + 1, static_cast<std::uint32_t>(size - 1));
    handlers[data[0] % (sizeof(handlers) / sizeof(handlers[0]))](block);
    CPlasmaTileMap* terrain = CPlasmaTileMap::GetLocalPlayerTerrain();
    if (terrain->GetFogPusherCount() > CPlasmaTileMap::kMaxFogPushers) std::abort();
    if (g_pClient->GetStack().GetLineCount() > CAIFloatingText::kMaxLines) std::abort();
    // Ripples started here grow to their end (5 s at most) and mark themselves for deletion;
    // they go with the input, so that the next input starts on a map without them.
    CLayer* map = CLayer::GetActiveMap();
    for (int step = 0; step < 12; ++step) map->UpdateSingleView(0.5f);
    CObjectList parts;
    map->GetSortList().ClassQuery(parts, CEntityAnimated::GetStaticClassInfo(), 0, 0, 0);
    for (std::uint32_t i = 0; i < parts.GetCount(); ++i) {
        auto* part = static_cast<CLayerPart*>(parts[i]);
        const CAIBase* ai = part->GetAI(0);
        if (!ai || !ai->IsKindOf(CAIRippleGround::GetStaticClassInfo())) continue;
        for (int step = 0; step < 12; ++step) part->UpdateAIs(0.5f);
        if (!part->HasFlags(LayerPartFlags::kMarkedForDeletion)) std::abort();
        map->DeleteLayerPart(part);
    }
    parts.Clear();
    terrain->PushFog();
    terrain->ShadeDirtyCells(nullptr, RECT{});
    // One input's entry at a time: the next input starts from no pusher in use.
    for (std::uint32_t i = 0; i < terrain->GetFogPusherCount(); ++i) terrain->DeactivateFogPusher(i);
    return 0;
}
