// What the game's session adds during play: whether the party may leave for another place, and
// the cut-scene indicator over the map.
#include "rpg/ai/base/CannedObject.h"
#include "rpg/script/Action.h"
#include "rpg/script/NonInteractiveSequence.h"
#include "rpg/session/QURNLayerHolder.h"
#include "rpg/world/ArePlayersReadyToRelocateMessage.h"
#include "rpg/world/parts/LayerPart.h"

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
    if (message.m_nTypeId != CArePlayersReadyToRelocateMessage::TypeId()) return CLayerHolder::HandleMessage(message);
    auto& question = static_cast<CArePlayersReadyToRelocateMessage&>(message);
    if (!question.IsReady()) return true;
    if (HasPendingMapChange()) {
        question.Refuse();
        return true;
    }
    CLayerPart* mover = question.m_pMover;
    if (!mover) return true;
    const FloatPoint at = mover->GetMapPosition();
    for (std::uint32_t i = 0; i < GetNumPlayerCharacters(); ++i) {
        const CLayerPart* character = GetPlayerCharacters().GetAt(i);
        if (!character || character == mover) continue;
        const FloatPoint other = character->GetMapPosition();
        const float dx = other.x - at.x;
        const float dy = (other.y - at.y) * kGatherVerticalScale;
        if (dx * dx + dy * dy > kGatherDistanceSquared) {
            RunCannedAction("You must gather your party", mover);
            question.Refuse();
            return true;
        }
    }
    return true;
}

void CQURNLayerHolder::DrawGameOverlay(CFrameInterface& frame)
{
    if (CNonInteractiveSequence::IsPlaying()) CNonInteractiveSequence::DrawPlayingIndicator(frame);
}
