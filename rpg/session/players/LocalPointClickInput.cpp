#include "rpg/session/players/LocalPointClickInput.h"

#include "rpg/ai/player/MouseDataBlock.h"
#include "rpg/ai/player/PointClickAI.h"
#include "rpg/screens/common/AnimatedCursorManager.h"
#include "rpg/screens/options/DefaultControls.h"
#include "rpg/screens/options/PlayerControls.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/world/holder/LayerHolder.h"

namespace {

// The local player's record holds the view on every machine.
constexpr std::uint32_t kLocalPlayer = 0;

// The pointer as the local player's controller reads it.
SMouseData ReadLocalMouse(CLayerHolder& session)
{
    const CMousePointer& pointer = CMousePointer::GetInstance();
    const POINT          screen = pointer.GetPosition();
    CScreenWindow*       root = session.GetScreenWindow();
    SMouseData           data;
    data.overMap = !root || !root->ChildAtPoint(screen);
    POINT map = screen;
    session.ScreenToMap(root, screen, map, kLocalPlayer);
    data.x = map.x;
    data.y = map.y;
    // The player's bindings decide which inputs select, use a skill or hold the position.
    const CPlayerControls* controls = session.GetLocalPlayerControls();
    if (data.overMap && controls) {
        if (controls->IsActionActive(kControlSelect)) data.input |= CPointClickAI::kPrimaryButton;
        if (controls->IsActionActive(kControlUseSkill)) data.input |= CPointClickAI::kSecondaryButton;
        if (controls->IsActionActive(kControlMovementNotAllowed)) data.input |= CPointClickAI::kHoldPosition;
    }
    return data;
}

}  // namespace

void FeedLocalMouseToPointClick(CLayerHolder& session, float seconds)
{
    if (!session.GetCurrentActiveLayer()) return;
    const SMouseData data = ReadLocalMouse(session);
    // Over a window the window's own cursor shows; the server's cursor plays over the map.
    if (data.overMap) GetMouseAnimatedCursorManager().Update(seconds);
    if (CLayerHolder::IsNetworkClient()) {
        // The host's controller of this player's character reads it from the block.
        SendMouseDataToServer(data);
        return;
    }
    CLayerPart* character = CLayerHolder::GetPlayerCharacter(kLocalPlayer);
    auto*       controller =
        character ? static_cast<CPointClickAI*>(character->FindAI(CPointClickAI::GetStaticClassInfo(), false)) : nullptr;
    if (controller) controller->StoreMouseData(data.x, data.y, data.input, data.overMap);
}
