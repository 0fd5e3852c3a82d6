/*
 * Steers the map view to a part, and keeps a per-map list of points of interest. The camera AI
 * works by polling: each update renews the scroll target until the view reports arrival, then
 * consumes that report and runs the action. The point-of-interest AI stores its list as a dynamic
 * value on the map's saved state, reached through the property in g_pPointsOfInterest, so Begin
 * and HandleMessage find the same list without keeping a pointer to it.
 */
#include "rpg/ai/script/AIAttractCamera.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/screen/ScrollScreen.h"
#include "rpg/script/Action.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/behaviors/CameraTrakerAI.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/UpdateMonitors.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>

namespace {

constexpr float kAspect = 0.71276593f;
constexpr float kArrowDistance = 40.0f;
constexpr float kPi = 3.14159265f;

// Serves as the key for the list's dynamic value; assigned in RegisterProperties.
CObjectPointerProperty* g_pPointsOfInterest = nullptr;

CScrollScreen* ScrollScreen()
{
    // The result is null when there is no session or it is of another type, and Update then leaves
    // the view alone.
    auto* game = dynamic_cast<CQURNLayerHolder*>(CLayerHolder::GetSession());
    return game ? game->GetScrollScreen() : nullptr;
}

}  // namespace

// ---- CAIAttractCamera ---------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CAIAttractCamera, CLayerPartAI, 0.0f)

void CAIAttractCamera::RegisterProperties(CClassInfo& info)
{
    using C = CAIAttractCamera;
    info.AddAlias("CLayerPartAIAttractCamera");
    auto* arrived = NewActionProperty("Camera Arrived Action", MemberOffset(&C::m_pArrivedAction));
    arrived->SetSecondaryName("Camera Arived Action");
    info.AddProperty(arrived);
    auto* disable = new CBoolProperty("Disable Self When Camera Arrives", MemberOffset(&C::m_bDisableOnArrival), 1, 1,
                                      true, nullptr);
    disable->SetSecondaryName("Disable Self When Camera Arives");
    info.AddProperty(disable);
}

void CAIAttractCamera::Begin(CLayerPart* part)
{
    if (CLayer* map = part->GetMap()) map->GetSaveData().AddMonitor(part);
}

void CAIAttractCamera::Update(CLayerPart* part, float)
{
    // This comes before the view is looked up, so tracking is removed even when there is no scroll
    // screen.
    if (!CNonInteractiveSequence::IsPlaying())
        for (std::uint32_t player = 0; player < CLayerHolder::GetNumPlayers(); ++player)
            if (CLayerPart* character = CLayerHolder::GetPlayerCharacter(player))
                if (CAIBase* tracker = character->FindAI(CCameraTrakerAI::GetStaticClassInfo(), false))
                    tracker->MarkForDeletion();
    CScrollScreen* view = ScrollScreen();
    if (!view) return;
    // The target is sent again on each update until arrival, so a part that moves is followed.
    if (!view->HasArrived()) {
        view->SetScrollTarget(part->GetX(), part->GetY());
        return;
    }
    // Without this, the next update would take the same arrival for a new one and run the action
    // again.
    view->ClearArrived();
    // The flag is removed before the action runs, so an action that activates the part again is
    // not undone.
    if (m_bDisableOnArrival) part->RemoveFlags(LayerPartFlags::kActive);
    if (m_pArrivedAction) m_pArrivedAction->ExecuteFromOwner(part->GetMap(), part, nullptr, part, this, nullptr);
}

void CAIAttractCamera::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    for (const float angle : {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4}) {
        // Each arrow starts on a flattened ring and points back to the part, hence angle + kPi.
        // For kPi / 4 the start lies about 28.3 across and 20.2 down from the part.
        const FloatPoint from{part->GetX() + kArrowDistance * std::cos(angle),
                              part->GetY() + kArrowDistance * std::sin(angle) * kAspect};
        DrawDebugArrow(*frame, from, angle + kPi, kAspect, nullptr);
    }
}

// ---- CPointOfIntrestAI --------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CPointOfIntrestAI, CLayerPartAI, 1.0f)

void CPointOfIntrestAI::RegisterProperties(CClassInfo& info)
{
    using C = CPointOfIntrestAI;
    info.AddProperty(new CObjectReferenceProperty("Debug/Layer Part", MemberOffset(&C::m_pPart), sizeof(CObject*), 3,
                                                  CLayerPart::GetStaticClassInfo(), nullptr));
    info.AddProperty(new CBoolProperty("Debug/Already Added", MemberOffset(&C::m_bAdded), 1, 3, false, nullptr));
    auto* list = new CObjectPointerProperty("Points Of Intrest List", 0, sizeof(CObject*), 3,
                                            CUpdateMonitorList::GetStaticClassInfo(), nullptr, nullptr);
    // The list is attached to CLayerSaveData, not to this class, so the offset of 0 above names no
    // member here.
    list->AddAsDynamicProperty(CLayerSaveData::GetStaticClassInfo(), 2);
    g_pPointsOfInterest = list;
}

CUpdateMonitorList* CPointOfIntrestAI::GetPointsOfInterest(CLayerSaveData& map)
{
    // Called for its effect: registration assigns g_pPointsOfInterest, and this static method may
    // run before an instance exists.
    GetStaticClassInfo();
    auto* slot = static_cast<CObject**>(map.GetDynamicValue(*g_pPointsOfInterest));
    return slot ? static_cast<CUpdateMonitorList*>(*slot) : nullptr;
}

void CPointOfIntrestAI::Begin(CLayerPart* part)
{
    CLayer* map = part->GetMap();
    if (!map) return;
    auto* slot = static_cast<CObject**>(map->GetSaveData().GetOrCreateDynamicValue(*g_pPointsOfInterest));
    // On this return, as without a map, m_bAdded stays 0, so a later deactivation has nothing to
    // undo.
    if (!slot) return;
    if (!*slot) *slot = new CUpdateMonitorList;
    static_cast<CUpdateMonitorList*>(*slot)->Add(part, 0, 0);
    m_pPart = part;
    m_bAdded = 1;
}

bool CPointOfIntrestAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (message->m_nTypeId != CAIBeingDeactivatedMessage::TypeId()) return false;
    if (!m_bAdded) return true;
    CLayer*             map = part->GetMap();
    CUpdateMonitorList* list = map ? GetPointsOfInterest(map->GetSaveData()) : nullptr;
    if (list) {
        list->Remove(part);
        // Once the value is removed, GetPointsOfInterest reports null, and the next Begin on this
        // map creates a new list.
        if (list->GetCount() == 0) map->GetSaveData().RemoveDynamicValue(*g_pPointsOfInterest);
    }
    // Cleared even if no list was found, so a second deactivation message stops at the m_bAdded
    // check.
    m_bAdded = 0;
    m_pPart = nullptr;
    return true;
}
