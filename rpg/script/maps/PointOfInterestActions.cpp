/*
 * Two script actions that mark a point of interest as found, the second of which also opens the
 * world map. Both hold the point as an index into the list from GetPointsOfInterest and pass it to
 * CPointsOfInterestStates. The second can fail, and does so before it changes anything.
 */
#include "rpg/script/maps/PointOfInterestActions.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/script/parts/RelocateActions.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/travel/PointOfInterest.h"
#include "rpg/world/travel/PointOfInterestManager.h"
#include "rpg/world/travel/PointsOfInterestStates.h"

namespace {

constexpr char kCategory[] = "Action/Map Change";

}  // namespace

IMPLEMENT_CLASS_INFO(CEnablePointOfInterestOnWorldMapAction, CAction, 1.0f)

void CEnablePointOfInterestOnWorldMapAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory(kCategory);
    info.AddProperty(new CVirtualArrayItemProperty("Point Of Interest to Enable",
                                                   MemberOffset(&CEnablePointOfInterestOnWorldMapAction::m_nPoint), 4,
                                                   1, &GetPointsOfInterest(), nullptr, nullptr));
}

bool CEnablePointOfInterestOnWorldMapAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    CPointsOfInterestStates::FlagFound(m_nPoint);
    return true;
}

IMPLEMENT_CLASS_INFO(CGotoPointOfInterestOnWorldMapAction, CAction, 1.0f)

void CGotoPointOfInterestOnWorldMapAction::RegisterProperties(CClassInfo& info)
{
    using C = CGotoPointOfInterestOnWorldMapAction;
    info.SetCategory(kCategory);
    info.AddProperty(new CVirtualArrayItemProperty("Point Of Interest to go to", MemberOffset(&C::m_nPoint), 4, 1,
                                                   &GetPointsOfInterest(), nullptr, nullptr));
    // By default the map is shown to whoever set off the script.
    info.AddProperty(new CTargetNameProperty("Player Who Will See Map", MemberOffset(&C::m_PlayerWhoWillSeeMap),
                                             sizeof(CStr), 1, "$instigator", nullptr));
}

bool CGotoPointOfInterestOnWorldMapAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                                   CLayerPart* instigator)
{
    // Asked first, because the flag set below is not taken back if the party cannot leave.
    if (!ArePlayersReadyToRelocate(instigator)) return false;
    // The result may be null and is passed on as it is; finding no viewer does not fail the
    // action.
    CLayerPart* viewer =
        FindSingleTarget(map, m_PlayerWhoWillSeeMap, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    // The point is flagged before the map opens, so that the map already finds it among the known
    // ones.
    CPointsOfInterestStates::FlagFound(m_nPoint);
    CPointOfInterestManager::Get().ShowWorldMap(true, viewer);
    return true;
}
