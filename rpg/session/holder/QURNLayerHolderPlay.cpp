// What the game's session adds during play: whether the party may leave for another place (not
// while a player talks or trades), the local character sheet where the game runs, the quip
// timers, the status icons' count-down, the world map asked for here, the end of a game that a
// script asked for, the cut-scene indicator, the status icons, the player list, the hover text of
// a hidden HUD and the overlay caption.
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/dialog/QuipCategory.h"
#include "rpg/content/merchants/MerchantSession.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/hud/panels/PlayerListDisplay.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"
#include "rpg/screens/hud/status/AffectingPlayerArray.h"
#include "rpg/screens/hud/status/AffectingPlayerIconWindow.h"
#include "rpg/screens/maps/WorldMapWindow.h"
#include "rpg/script/Action.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/travel/ArePlayersReadyToRelocateMessage.h"
#include "rpg/world/travel/PointOfInterestManager.h"

namespace {

// The party gathers within this many pixels of the mover, with vertical distances stretched back
// from the map's squashed view.
constexpr float kGatherDistanceSquared = 250000.0f;
constexpr float kGatherVerticalScale = 1.4029851f;

// Runs the canned action of the name on the part; nothing when there is none of that name.
void RunCannedAction(const char* name, CLayerPart* part)
{
    CNamedResourceList<CCannedObject>& list = GetCannedObjectList();
    const CCannedObject* canned = list.GetAt(list.FindIndexByName(name, kNoIndex));
    auto* action = canned ? static_cast<CAction*>(canned->GetObjectOfClass(CAction::GetStaticClassInfo())) : nullptr;
    if (action) action->Execute(part->GetMap(), part, nullptr, part);
}

}  // namespace

bool CQURNLayerHolder::HandleMessage(CMessage& message)
{
    if (message.m_nTypeId == CArePlayersReadyToRelocateMessage::TypeId())
        CheckPartyReadyToRelocate(static_cast<CArePlayersReadyToRelocateMessage&>(message));
    return CKivLayerHolder::HandleMessage(message);
}

void CQURNLayerHolder::CheckPartyReadyToRelocate(CArePlayersReadyToRelocateMessage& question)
{
    if (!question.IsReady()) return;
    if (HasPendingMapChange()) {
        question.Refuse();
        return;
    }
    // A scattered party is told so first; one gathered but still talking or trading after.
    CLayerPart* mover = question.m_pMover;
    if (mover && IsPartyScatteredFrom(*mover)) {
        RunCannedAction("You must gather your party", mover);
        question.Refuse();
        return;
    }
    if (CDialogTreeDisplay::IsAnyPlayerInDialog() || IsAnyPlayerTrading()) {
        if (mover) RunCannedAction("Party Not Ready To Make Map Transition", mover);
        question.Refuse();
    }
}

bool CQURNLayerHolder::IsPartyScatteredFrom(const CLayerPart& mover)
{
    const FloatPoint at = mover.GetMapPosition();
    for (std::uint32_t i = 0; i < GetNumPlayerCharacters(); ++i) {
        const CLayerPart* character = GetPlayerCharacters().GetAt(i);
        if (!character || character == &mover) continue;
        const FloatPoint other = character->GetMapPosition();
        const float dx = other.x - at.x;
        const float dy = (other.y - at.y) * kGatherVerticalScale;
        if (dx * dx + dy * dy > kGatherDistanceSquared) return true;
    }
    return false;
}

void CQURNLayerHolder::Update(float seconds)
{
    CKivLayerHolder::Update(seconds);
    if (IsPaused()) UpdateControlsWhilePaused();
    UpdateAffectingPlayerIcons(seconds);
    // A game without a network session sends no sheet, not even to its own player (a host sends
    // one to itself): while the HUD, which reads it, is open, the local sheet is filled here.
    if (!IsNetworkGame() && CQurnStatBar::GetInstance())
        if (CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(0))
            GetLocalCharacterClientData().FillFromCharacter(*profile, GetPlayerCharacter(0));
    // Every machine runs its own quip timers.
    TouchQuipCategories();
    UpdateQuipCategories(GetQuipCategoryList(), seconds);
    OpenRequestedWorldMap();
    if (!m_EndGameRequested) return;
    m_EndGameRequested = false;
    if (CNetSession* session = GetNetSession()) session->Close();
    EndGame();
}

void CQURNLayerHolder::OpenRequestedWorldMap()
{
    // A script's travel request or the automap's button, on this machine: the window takes it.
    CPointOfInterestManager& points = CPointOfInterestManager::Get();
    const CPointOfInterestManager::SWorldMapRequest request = points.GetWorldMapRequest();
    if (!request.m_bOpen) return;
    points.ClearWorldMapRequest();
    OpenWorldMapWindow(request.m_bTravelMode);
}

void CQURNLayerHolder::DrawGameOverlay(CFrameInterface& frame)
{
    // A client knows only what the server's sheet of its character says.
    const bool playing =
        IsNetworkClient() ? GetLocalCharacterClientData().IsCutScenePlaying() : CNonInteractiveSequence::IsPlaying();
    if (playing) CNonInteractiveSequence::DrawPlayingIndicator(frame);
    if (CAffectingPlayerIconWindow::GetInstance()) DrawAffectingPlayerIcons(frame);
    CStatBarHoverTextWindow::DrawHoverTextOverlay(frame);
    DrawPlayerList(frame);
    CQurnStatBar::DrawWithoutHud(frame);
}

void CQURNLayerHolder::DrawHud(CFrameInterface& frame)
{
    CLayerHolder::DrawHud(frame);
    if (!GetOverlayText().IsEmpty()) DrawOverlayText();
}
