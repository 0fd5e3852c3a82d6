/*
 * Ties the two localized texts to named properties and, when the action runs, hands them to a new
 * game-over window added to the running game.
 */
#include "rpg/screens/frontend/PlayerDiedAction.h"

#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/screens/frontend/GameOverWindow.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/ThemedWindow.h"

IMPLEMENT_CLASS_INFO(CPlayerDiedAction, CAction, 1.0f)

namespace {

// Registered with the game over; no code of the game sends or handles a message of this type.
std::uint32_t g_nDrawGameMessageType = 0;

} // namespace

// Each property reaches its field through the member's offset, so the name, the field and the size
// given here must stay matched.
void CPlayerDiedAction::RegisterProperties(CClassInfo& info)
{
    using C = CPlayerDiedAction;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Game Over Window Title", MemberOffset(&C::m_Title),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Game Over Message", MemberOffset(&C::m_Message),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    g_nDrawGameMessageType = RegisterMessageType("CDrawGameMessage");
}

bool CPlayerDiedAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // Without a game or a screen window there is nothing to open the window in, and the action
    // still answers true.
    CGameBase* game = GetGame();
    if (!game || !game->GetScreenWindow()) return true;
    CJThemedWindow theme("QURN Primary Skin Theme");
    game->AddWindow(new CGameOverWindow(&theme, m_Title.GetText().GetCString(), m_Message.GetText().GetCString()), true);
    return true;
}
