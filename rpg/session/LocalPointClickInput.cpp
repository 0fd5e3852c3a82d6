/*
 * Samples the mouse once per call and hands its map position and buttons to the point-and-click AI
 * of player 0's character. It does nothing on a network client, without an active layer, or when
 * the character or its AI is absent.
 */
#include "rpg/session/LocalPointClickInput.h"

#include "rpg/ai/player/PointClickAI.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/world/holder/LayerHolder.h"

namespace {

constexpr std::uint32_t kLocalPlayer = 0;
constexpr std::uint32_t kLeftButton = 1, kRightButton = 2;  // the pointer's button bits

}  // namespace

void FeedLocalMouseToPointClick(CLayerHolder& session)
{
    if (CLayerHolder::IsNetworkClient() || !session.GetCurrentActiveLayer()) return;
    CLayerPart* character = CLayerHolder::GetPlayerCharacter(kLocalPlayer);
    auto*       controller =
        character ? static_cast<CPointClickAI*>(character->FindAI(CPointClickAI::GetStaticClassInfo(), false)) : nullptr;
    if (!controller) return;
    const CMousePointer& pointer = CMousePointer::GetInstance();
    const POINT          screen = pointer.GetPosition();
    CScreenWindow*       root = session.GetScreenWindow();
    // Without a root window the pointer counts as over the map. Over a child window the buttons
    // are withheld, so a click there does not reach the character, but the position is still
    // passed on.
    const bool           overMap = !root || !root->ChildAtPoint(screen);
    POINT                map = screen;
    session.ScreenToMap(root, screen, map, kLocalPlayer);
    std::uint32_t input = 0;
    if (overMap) {
        if (pointer.GetButtons() & kLeftButton) input |= CPointClickAI::kPrimaryButton;
        if (pointer.GetButtons() & kRightButton) input |= CPointClickAI::kSecondaryButton;
    }
    controller->StoreMouseData(map.x, map.y, input, overMap);
}
