// The stat bar's mode toggles: each click sends the button's new state to the server as a one-bit
// remote call, and the server switches the mode on the sender's character; the state comes back
// in the character sheet that the server replicates. A sender without a character (or profile)
// and a call cut short change nothing.
#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/ai/search/SearchForTrapsAndSecrets.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/session/behaviors/CameraTrakerAI.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"

namespace {

using C = CQurnStatBar;

// Each of these objects pairs a call's name with its server handler, and the click handlers below
// open their message through the same object. What a client half writes must therefore match what
// the handler of that object reads.
const CFunctionBlockReader g_Sneak("CQurnStatBar::Server_HandleSneakStateChangeMessageFromClient",
                                   &C::Server_HandleSneakStateChangeMessageFromClient, 0);
const CFunctionBlockReader g_Follow("CQurnStatBar::Server_HandleCompanionFollowStateChangeMessageFromClient",
                                    &C::Server_HandleCompanionFollowStateChangeMessageFromClient, 0);
const CFunctionBlockReader g_Search("CQurnStatBar::Server_HandleSearchStateChangeMessageFromClient",
                                    &C::Server_HandleSearchStateChangeMessageFromClient, 0);
const CFunctionBlockReader g_PickLock("CQurnStatBar::Server_HandlePickLockStateChangeMessageFromClient",
                                      &C::Server_HandlePickLockStateChangeMessageFromClient, 0);
const CFunctionBlockReader g_StopPlayer("CQurnStatBar::Server_HandleStopPlayerMessageFromClient",
                                        &C::Server_HandleStopPlayerMessageFromClient, 0);
const CFunctionBlockReader g_Centre("CQurnStatBar::Server_HandleCenterOnPlayerMessageFromClient",
                                    &C::Server_HandleCenterOnPlayerMessageFromClient, 0);
const CFunctionBlockReader g_ForceAttack("CQurnStatBar::Server_HandleAttackOverrideStateChangeMessageFromClient",
                                         &C::Server_HandleAttackOverrideStateChangeMessageFromClient, 0);
const CFunctionBlockReader g_ShowHealthBars("CQurnStatBar::Server_HandleShowHealthBarsStateChangeMessageFromClient",
                                            &C::Server_HandleShowHealthBarsStateChangeMessageFromClient, 0);

// Reads the button when called, so it sends the state the click has left behind. When no block can
// be opened, nothing is sent and the button keeps its state.
void SendState(const CFunctionBlockReader& call, const CFlashingButton* button)
{
    if (CMessageBlock* block = call.BeginBlockToServer()) block->WriteBool(button->GetChecked() != 0);
}

// The player whose message is being handled.
std::uint32_t Sender()
{
    // Meaningful only while a message is being handled; without a session the answer is 0.
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? session->GetSessionCallbacks().GetCurrentSender() : 0;
}

// The bit of a call; false when the block held none.
bool ReadState(CMessageBlock& block, bool& on)
{
    // The short read shows only after the attempt, so the value may be used only when this returns
    // true.
    block.ReadBool(on);
    return !block.WasShortRead();
}

// Null when the sender has no character or AsCharacter does not accept it; the handlers test for
// that.
CEntityCharacter* SenderCharacter() { return AsCharacter(CLayerHolder::GetPlayerCharacter(Sender())); }

}  // namespace

// ---- client halves --------------------------------------------------------------------------------

void CQurnStatBar::OnSneakClicked() { SendState(g_Sneak, m_pSneak); }

// The only click handler here that also changes the local character sheet; the others just send
// and wait for the server.
void CQurnStatBar::OnFollowClicked()
{
    SendState(g_Follow, m_pFollow);
    // The button shows the new state at once; the server's next sheet overwrites it.
    static SKeptIndex follow;
    // The static index keeps the attribute's place in the list between clicks, so the name need
    // not be searched each time.
    GetLocalCharacterClientData().SetDerivedAttributeModified(
        GetDerivedCharacterAttributeList().FindKept("Companion Follow Enabled", follow), m_pFollow->GetChecked() != 0);
}

void CQurnStatBar::OnSearchClicked() { SendState(g_Search, m_pSearch); }

void CQurnStatBar::OnPickLockClicked() { SendState(g_PickLock, m_pPickLock); }

// Checked asks the server to keep the view on the character, unchecked to let it go.
void CQurnStatBar::OnCenterClicked() { SendState(g_Centre, m_pCentre); }

void CQurnStatBar::OnForceAttackClicked() { SendState(g_ForceAttack, m_pForceAttack); }

void CQurnStatBar::OnQuickStatusClicked() { SendState(g_ShowHealthBars, m_pQuickStatus); }

// ---- server halves --------------------------------------------------------------------------------

void CQurnStatBar::Server_HandleSneakStateChangeMessageFromClient(CMessageBlock& block)
{
    bool on = false;
    CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(Sender());
    // ReadState stands first in the condition so that the bit is taken off the block even when
    // there is no profile. The other handlers that test a bit keep the same order.
    if (ReadState(block, on) && profile) profile->SetSneaking(on);
}

void CQurnStatBar::Server_HandleCompanionFollowStateChangeMessageFromClient(CMessageBlock& block)
{
    bool on = false;
    CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(Sender());
    // The profile's own actor is passed along, so the order applies to the sender's character and
    // not to one named by the client.
    if (ReadState(block, on) && profile) profile->SetCompanionFollow(profile->GetActor(), on);
}

void CQurnStatBar::Server_HandleSearchStateChangeMessageFromClient(CMessageBlock& block)
{
    bool on = false;
    CLayerPart* character = CLayerHolder::GetPlayerCharacter(Sender());
    if (ReadState(block, on) && character) CAISearchForTrapsAndSecrets::SetSearching(character, on);
}

void CQurnStatBar::Server_HandlePickLockStateChangeMessageFromClient(CMessageBlock& block)
{
    bool on = false;
    CEntityCharacter* character = SenderCharacter();
    if (ReadState(block, on) && character) SetTryingToPickLock(*character, on);
}

// The call carries no state, so the block is not read; its arrival alone is the order to stop.
void CQurnStatBar::Server_HandleStopPlayerMessageFromClient(CMessageBlock&)
{
    if (CLayerPart* character = CLayerHolder::GetPlayerCharacter(Sender())) {
        // The message lives on the stack, so it is valid only during the HandleMessage call.
        CStopToTalkMessage stop(nullptr, nullptr);
        character->HandleMessage(&stop);
    }
}

// Adds or removes the AI that makes the view follow the sender's character. Its presence on the
// character is the mode itself; no separate flag is kept here.
void CQurnStatBar::Server_HandleCenterOnPlayerMessageFromClient(CMessageBlock& block)
{
    bool on = false;
    const std::uint32_t player = Sender();
    CLayerPart* character = CLayerHolder::GetPlayerCharacter(player);
    if (!ReadState(block, on) || !character) return;
    CAIBase* tracker = character->FindAI(CCameraTrakerAI::GetStaticClassInfo(), false);
    if (!on) {
        // The AI is marked and not deleted on the spot. Switching off without a tracker does
        // nothing.
        if (tracker) tracker->MarkForDeletion();
        return;
    }
    // A repeated switch-on stops here, so a second tracker is not added beside the first.
    if (tracker) return;
    // Brings the sender's view to the character at once, before the tracker takes over. Without a
    // session this jump is skipped, but the tracker is still added.
    if (CLayerHolder* session = CLayerHolder::GetSession())
        session->MoveViewTo(character->GetX(), character->GetY(), 0, static_cast<std::int32_t>(player));
    // The camera is fully set up before AddAI, so the character never holds a half-configured one.
    auto* camera = new CCameraTrakerAI;
    camera->ResetToDefaults();
    camera->SetActive(true);
    camera->SetOnPlayer(true);
    character->AddAI(camera);
}

void CQurnStatBar::Server_HandleAttackOverrideStateChangeMessageFromClient(CMessageBlock& block)
{
    bool on = false;
    CEntityCharacter* character = SenderCharacter();
    // The mode is set on the character itself, so a sender whose part is not a character changes
    // nothing.
    if (ReadState(block, on) && character) SetForceAttack(*character, on);
}

void CQurnStatBar::Server_HandleShowHealthBarsStateChangeMessageFromClient(CMessageBlock& block)
{
    // The health bars are this machine's own display; the server only takes the bit off.
    bool on = false;
    // The result is ignored on purpose: the bit is consumed and nothing depends on its value.
    ReadState(block, on);
}
