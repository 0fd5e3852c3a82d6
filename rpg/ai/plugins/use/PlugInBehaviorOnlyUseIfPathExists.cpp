/*
 * Gates the use of an item on a way-point search from user to target, then runs an action that
 * depends on the answer. CanUseNow checks the context, lets PathExists do the search on the user's
 * map, and picks the good or bad action from the result. Because the action runs inside CanUseNow,
 * each call can have effects beyond its return value.
 */
#include "rpg/ai/plugins/use/PlugInBehaviorOnlyUseIfPathExists.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/WayPointPath.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <cfloat>

IMPLEMENT_CLASS_INFO(CPlugInBehaviorOnlyUseIfPathExists, CPlugInBehavior, 1.0f)

void CPlugInBehaviorOnlyUseIfPathExists::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorOnlyUseIfPathExists;
    info.AddProperty(new CFloatProperty("Close Enough", "pixels", MemberOffset(&C::m_fCloseEnough), 4, 1, 0.0f, nullptr,
                                        -FLT_MAX, FLT_MAX));
    info.AddProperty(new CFloatProperty("Close Enough Aspect Ratio", MemberOffset(&C::m_fCloseEnoughAspectRatio), 4, 1,
                                        0.0f, nullptr, -FLT_MAX, FLT_MAX));
    info.AddProperty(NewActionProperty("Path Good Action", MemberOffset(&C::m_pPathGoodAction)));
    info.AddProperty(NewActionProperty("Path Bad Action", MemberOffset(&C::m_pPathBadAction)));
}

bool CPlugInBehaviorOnlyUseIfPathExists::PathExists(CLayerPart& user, CLayerPart& target) const
{
    CLayer* map = user.GetMap();
    if (!map) return false;
    // A fresh path per test: a path kept between tests would hold a list of a map that may go.
    CWayPointPath path;
    path.ResetToDefaults();
    SFloatPoint from{}, to{};
    user.GetMapPosition(from);
    target.GetMapPosition(to);
    path.Init(from, to);

    // The target must not block the way to itself while the search runs.
    using LayerPartFlags::kTemporarilyExcluded;
    // Remembers whether the target was excluded already, so that the restore below clears only a
    // flag set here.
    const bool wasExcluded = target.HasFlags(kTemporarilyExcluded);
    if (!wasExcluded) target.SetFlags(target.GetFlags() | kTemporarilyExcluded);
    CWayPointMap&            graph = *map->GetSaveData().GetPathData();
    CPathPointListListCache& cache = *map->GetSaveData().GetActivePaths();
    CLineCollisionQuery probe;
    probe.SetPathTest();
    probe.SetSecondValue(m_fCloseEnough);
    probe.SetThirdValue(m_fCloseEnoughAspectRatio);
    // Copied after the tolerances are set, so both searches share them and differ only in the
    // third flag.
    CLineCollisionQuery walker = probe;
    walker.SetThirdFlag();
    // The second search runs only if the first succeeds, and both must succeed. The result is held
    // in a variable rather than returned at once, because the flag has to be restored on either
    // outcome.
    const bool found = graph.FindPath(path, &user, cache, probe) && graph.FindPath(path, &user, cache, walker);
    if (!wasExcluded) target.SetFlags(target.GetFlags() & ~kTemporarilyExcluded);
    path.Release();
    return found;
}

bool CPlugInBehaviorOnlyUseIfPathExists::CanUseNow(CPlugInUseContext& context)
{
    // The order of the tests matters: both pointers are checked before they are dereferenced for
    // PathExists.
    const bool good = context.user && context.target && PathExists(*context.user, *context.target);
    CLayer*    map = context.user ? context.user->GetMap() : nullptr;
    // A missing user or target counts as a bad path, so the bad action is chosen then too, with a
    // null map if the user is missing.
    CAction*&  action = good ? m_pPathGoodAction : m_pPathBadAction;
    RunAction(action, map, context.user, context.profile, context.target);
    return good;
}
