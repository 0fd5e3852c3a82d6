/*
 * Lets a player pick a body part and stores the pick on the server. A click runs OnBodyPartButton,
 * which writes the part into a block begun by s_BodyPart; the static handler given to s_BodyPart
 * reads that block and changes the profile of its sender. One order, Arms, Head, Legs, Torso, ties
 * together the captions, the pictures, m_pButtons and the index sent, so the target body part list
 * has to follow it too.
 */
#include "rpg/screens/hud/statbar/TargetBodyPartWindow.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/screens/creation/OffsetPictureButton.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/FlashingButton.h"

namespace {

const CFunctionBlockReader s_BodyPart("CTargetBodyPartWindow::Server_HandleBodyPartTargetedChangeFromClient",
                                      &CTargetBodyPartWindow::Server_HandleBodyPartTargetedChangeFromClient);

const CLocalizedCaption kPartCaptions[CTargetBodyPartWindow::kParts] = {
    CLocalizedCaption("Arms"), CLocalizedCaption("Head"), CLocalizedCaption("Legs"), CLocalizedCaption("Torso")};
const char* const kPartPictures[CTargetBodyPartWindow::kParts] = {"Arms", "Head", "Legs", "Torso"};

}  // namespace

CTargetBodyPartWindow::CTargetBodyPartWindow(CJWindow* parent) : CJPanelWindow(parent)
{
    using Handler = CJMemberClickHandlerWithArg<CTargetBodyPartWindow, std::int32_t>;
    for (std::uint32_t part = 0; part < kParts; ++part) {
        // The first button gets null and the later ones get button 0, which ties the four into one
        // group. Button 0 must therefore be stored in m_pButtons before the loop's next turn.
        auto* button = new CFlashingButton(this, "", part == 0 ? nullptr : m_pButtons[0]);
        button->SetClickHandler(
            new Handler(*this, static_cast<std::int32_t>(part), &CTargetBodyPartWindow::OnBodyPartButton));
        SetUpOffsetPictureButton(this, button, kPartCaptions[part].GetCString(), kPartPictures[part], kScreenX,
                                 kScreenY);
        m_pButtons[part] = button;
    }
    const std::uint32_t chosen = GetLocalCharacterClientData().GetBodyPartTargeted();
    // A sheet index of 4 or more has no button here, so all four stay up.
    if (chosen < kParts) m_pButtons[chosen]->SetChecked(1);
}

CTargetBodyPartWindow::~CTargetBodyPartWindow() { CQurnStatBar::OnWindowClosed(this); }

void CTargetBodyPartWindow::OnBodyPartButton(std::int32_t part)
{
    if (CMessageBlock* block = s_BodyPart.BeginBlockToServer())
        block->WriteListIndex(static_cast<std::uint32_t>(part), GetTargetBodyPartList());
}

void CTargetBodyPartWindow::Server_HandleBodyPartTargetedChangeFromClient(CMessageBlock& block)
{
    std::uint32_t                part = 0;
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    if (!block.ReadListIndex(GetTargetBodyPartList(), part) || !callbacks) return;
    // The profile is looked up by the session's current sender; the payload carries only the part
    // and names no player.
    if (CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(callbacks->GetCurrentSender()))
        SetTargetedBodyPart(*profile, part);
}
