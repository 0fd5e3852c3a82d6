/*
 * Walks a part along the points of another part's polygon. Begin finds the polygon by name and
 * heads for the nearest point; Update advances the walk and, when it ends close enough, lets
 * AdvanceToNextPoint choose the next index by the order. A walk that ends too far away is ordered
 * again to the same point after a short delay. The current index, the order and the revising flag
 * are registered properties, and the index is -1 once a "Go To End" path is finished.
 * CFollowPathAI is the same walk with other defaults and its own answer to collisions.
 */
#include "rpg/ai/movement/patrol/PatrolPathAI.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/base/control/SendAIDoneMessage.h"
#include "rpg/ai/movement/MovementWalks.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/script/Action.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/collision/SweepGeometry.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CPatrolPathAI, CPatrolBaseAI, 3.0f)
IMPLEMENT_CLASS_INFO(CFollowPathAI, CPatrolPathAI, 1.0f)

using namespace PatrolOrder;

namespace {

// Seconds that must pass after a walk order before the same point may be ordered again.
constexpr float kReviseInterval = 0.5f;
// 10 map units, squared and without any isometric scaling: 6 across and 8 down is exactly 100 and
// still counts as arrived.
constexpr float kArrivedSquared = 100.0f;
constexpr int   kRandomTries = 5;
constexpr int   kRandomDrawLimit = 64;  // redraws of the current index, so a draw always ends

}  // namespace

void CPatrolPathAI::RegisterProperties(CClassInfo& info)
{
    using C = CPatrolPathAI;
    info.AddProperty(new CTargetNameProperty("Path Poly", MemberOffset(&C::m_PathPoly), sizeof(CStr), 1, "", nullptr));
    // Also holds the walking direction: the two to-and-fro orders replace each other at the ends,
    // so this value changes while the part walks.
    info.AddProperty(new CVirtualArrayItemProperty("Order", MemberOffset(&C::m_nOrder), 4, 1, &GetPatrolOrderList(),
                                                   "Back and forth", nullptr));
    info.AddProperty(new CBoolProperty("Ignore last point", MemberOffset(&C::m_bIgnoreLastPoint), 1, 1, false, nullptr));
    info.AddProperty(new CObjectPointerProperty("End of path action", MemberOffset(&C::m_pEndOfPathAction),
                                                sizeof(CObject*), 1, CAction::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CFloatProperty("TimeBeforCanReviseData", MemberOffset(&C::m_fTimeBeforeRevise), 4, 0, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatPairProperty("Revise Point", MemberOffset(&C::m_RevisePoint), sizeof(SFloatPair), 0, 0.0f,
                                            0.0f, nullptr));
    info.AddProperty(new CBoolProperty("Revising Data", MemberOffset(&C::m_bRevisingData), 1, 0, false, nullptr));
    info.AddProperty(new CIntProperty("Target Point", MemberOffset(&C::m_nTargetPoint), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CEmbeddedObjectProperty("Moving/Moving", MemberOffset(&C::m_Walk), sizeof(CEntityBehaviorMoveToPos),
                                                 1, CEntityBehaviorMoveToPos::GetStaticClassInfo()));
}

void CFollowPathAI::RegisterProperties(CClassInfo& info)
{
    // Changes the defaults of properties that CPatrolPathAI registered. They are looked up by name
    // and used without a null test, so renaming one there must be matched here.
    auto* order = static_cast<CListItemRefProperty*>(info.FindProperty("Order"));
    order->SetDefaultItem("Go To End");
    order->SetDescriptionFlag(0);
    static_cast<CObjectPointerProperty*>(info.FindProperty("End of path action"))
        ->SetDefaultClass(CSendAIDoneMessage::GetStaticClassInfo());
}

// ---- the path -----------------------------------------------------------------------------------------

const CPoly2D* CPatrolPathAI::PathPolygon(const CLayerPart& path) const { return path.GetBoundsPolygon(); }

// Leaves one point off the end, or two with "Ignore last point": 6 points give 5 or 4 walked ones.
// The count is made signed before subtracting, so an empty polygon gives a negative number and not
// a huge one.
std::int32_t CPatrolPathAI::WalkedCount(const CPoly2D& polygon) const
{
    return static_cast<std::int32_t>(polygon.GetCount()) - 1 - (m_bIgnoreLastPoint ? 1 : 0);
}

// Resolves the remembered id first and searches by name only when that part is gone or was not yet
// found. A result is usable by the other methods without further tests: it has a polygon with at
// least two walked points.
CLayerPart* CPatrolPathAI::FindPath(CLayerPart* part)
{
    CLayerPart* path = CCheckedIdTable<CLayerPart>::GetInstance().Resolve(m_Path);
    if (!path && part && !m_PathPoly.IsEmpty()) {
        path = CAction::FindSingleTarget(part->GetMap(), m_PathPoly, part, part, this, nullptr, true, nullptr, nullptr);
        m_Path = path ? path->GetCheckedId() : SCheckedId<CLayerPart>{};
    }
    const CPoly2D* polygon = path ? PathPolygon(*path) : nullptr;
    // Two points are the least the orders can work with: turning round goes to index 1 or to
    // walked - 2, and the random order needs an index other than the current one.
    if (!polygon || WalkedCount(*polygon) < 2) {
        m_Path = {};
        return nullptr;
    }
    return path;
}

// Polygon points are relative to the path's origin, which is read on each call, so a path that
// moves takes its points along. The index is not checked here; callers must keep it within the
// polygon.
SFloatPoint CPatrolPathAI::PointAt(const CLayerPart& path, std::int32_t index) const
{
    SFloatPoint origin;
    path.GetPolygonOrigin(origin);
    const Poly2DPoint& point = PathPolygon(path)->GetPoints()[static_cast<std::size_t>(index)];
    return {point.x + origin.x, point.y + origin.y};
}

void CPatrolPathAI::WalkTo(CLayerPart* part, const SFloatPoint& point)
{
    m_Walk.MoveTo(AsAnimatedEntity(part), point, m_Walk.GetPlayRatio(), false, 0.0f, 0.0f);
    // Restarts the delay with each order. It matters only if the walk stops short: one that fails
    // after 0.2 seconds waits about 0.3 more before it is forced, while one that fails later is
    // forced on the next update.
    m_fTimeBeforeRevise = kReviseInterval;
}

// ---- walking ----------------------------------------------------------------------------------------

void CPatrolPathAI::Begin(CLayerPart* part)
{
    if (part) part->RemoveFlags(LayerPartFlags::kStationary);
    SetWalkingSpeed(part, CEntityWalking::kWalk);
    FindPath(part);
    ChooseStartPoint(part);
    m_bRevisingData = 0;
    // Must follow ChooseStartPoint, whose walk order has just set the delay to half a second;
    // clearing it lets a failed first walk be revised without waiting.
    m_fTimeBeforeRevise = 0.0f;
}

void CPatrolPathAI::ChooseStartPoint(CLayerPart* part)
{
    CLayerPart* path = FindPath(part);
    if (!path) return;
    const CPoly2D& polygon = *PathPolygon(*path);
    SFloatPoint    position, origin;
    part->GetPosition(position);
    path->GetPolygonOrigin(origin);
    const std::int32_t walked = WalkedCount(polygon);
    // The position is moved into the polygon's own coordinates first: a part at (130, 90) with the
    // origin at (100, 50) searches from (30, 40).
    std::int32_t       nearest =
        polygon.FindNearestVertex({position.x - origin.x, position.y - origin.y}, nullptr, walked);
    // An open polygon's last point lies past the walked range when the last point is ignored.
    if (nearest < 0 || nearest >= walked) nearest = 0;
    m_nTargetPoint = nearest;
    WalkTo(part, PointAt(*path, m_nTargetPoint));
    m_Walk.Begin(AsAnimatedEntity(part));
}

void CPatrolPathAI::Update(CLayerPart* part, float timeStep)
{
    if (part) part->RemoveFlags(LayerPartFlags::kStationary);
    m_fTimeBeforeRevise -= timeStep;
    CEntityAnimated* entity = AsAnimatedEntity(part);
    // While revising, the old walk is still advanced until the delay is over; then the same point
    // is ordered with the forced flag that WalkTo leaves off. If that walk stops short too, the
    // part comes back here, so a blocked part tries again about every half second.
    if (m_bRevisingData) {
        m_Walk.Update(timeStep, entity);
        if (m_fTimeBeforeRevise > 0.0f) return;
        m_Walk.MoveTo(entity, {m_RevisePoint.first, m_RevisePoint.second}, m_Walk.GetPlayRatio(), true, 0.0f, 0.0f);
        m_fTimeBeforeRevise = kReviseInterval;
        m_bRevisingData = 0;
        return;
    }
    CLayerPart* path = FindPath(part);
    if (!path || m_nTargetPoint == -1) return;
    // The index is a property and the polygon is looked up again on each update, so it may not fit
    // the present point count; PointAt would then read outside the points.
    if (m_nTargetPoint < 0 || m_nTargetPoint >= WalkedCount(*PathPolygon(*path))) return;  // as a missing path
    // True means still walking. Below this line the walk has ended, whether by arriving or by
    // giving up, and the distance decides which.
    if (m_Walk.Update(timeStep, entity)) return;
    const SFloatPoint target = PointAt(*path, m_nTargetPoint);
    SFloatPoint       position;
    part->GetMapPosition(position);
    const float dx = position.x - target.x, dy = position.y - target.y;
    if (dx * dx + dy * dy <= kArrivedSquared) {
        AdvanceToNextPoint(part, true);
    } else {
        m_RevisePoint = {target.x, target.y};
        m_bRevisingData = 1;
    }
}

// Moves the index one step by the order, gives the walk order for it and then runs the end action
// if an end was reached. The random order has no end, so it does not run the action.
void CPatrolPathAI::AdvanceToNextPoint(CLayerPart* part, bool runEndAction)
{
    CLayerPart* path = FindPath(part);
    if (!path) return;
    const std::int32_t walked = WalkedCount(*PathPolygon(*path));
    bool               end = false;
    switch (m_nOrder) {
    // Counts down, and kForthAndBack counts up. With 4 walked points the indices run 3, 2, 1, 0,
    // 1, 2, 3, and the end action runs at both turns.
    case kBackAndForth:
        if (m_nTargetPoint <= 0) {
            m_nTargetPoint = 1;
            m_nOrder = kForthAndBack;
            end = true;
        } else {
            --m_nTargetPoint;
        }
        break;
    case kForthAndBack:
        if (m_nTargetPoint >= walked - 1) {
            m_nTargetPoint = walked - 2;
            m_nOrder = kBackAndForth;
            end = true;
        } else {
            ++m_nTargetPoint;
        }
        break;
    case kLoop:
        if (++m_nTargetPoint >= walked) {
            m_nTargetPoint = 0;
            end = true;
        }
        break;
    case kRandom: {
        CEntityMovable* mover = AsMovable(part);
        for (int tries = 0; tries < kRandomTries; ++tries) {
            std::int32_t index = m_nTargetPoint;
            // Each try excludes only the index drawn last, because the target point is updated
            // below; the point the part stands at can come up again on a later try.
            for (int draw = 0; draw < kRandomDrawLimit && index == m_nTargetPoint; ++draw)
                index = static_cast<std::int32_t>(g_FirstRandom.RandomFloat(0.0f, static_cast<float>(walked)));
            // Guards against a draw of exactly the upper limit, which would be one past the last
            // walked point.
            if (index >= walked) index = walked - 1;
            m_nTargetPoint = index;
            SCollisionHit contact{};
            // Takes the first point that can be reached in a clear line. Without a mover the first
            // draw stands, and after five blocked tries the last one is kept anyway.
            if (!mover || mover->HasClearLine(PointAt(*path, index), contact, nullptr, nullptr)) break;
        }
        break;
    }
    case kGoToEnd:
        // From the last point the index becomes -1, which Update takes as finished. A further call
        // leaves it at -1, so the action does not run a second time.
        if (m_nTargetPoint >= walked - 1) {
            m_nTargetPoint = -1;
            end = true;
        } else if (m_nTargetPoint != -1) {
            ++m_nTargetPoint;
        }
        break;
    default: break;
    }
    if (m_nTargetPoint != -1) WalkTo(part, PointAt(*path, m_nTargetPoint));
    // Runs last, when the index, the order and the new walk are already in place; no member is
    // touched after it.
    if (end && runEndAction && m_pEndOfPathAction)
        m_pEndOfPathAction->ExecuteFromOwner(part->GetMap(), part, this, part, this, &m_pEndOfPathAction);
}

void CPatrolPathAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (!part || !frame) return;
    // The path found here is kept in a local variable and not stored in m_Path, so drawing does
    // not change what the AI walks.
    CLayerPart* path = CCheckedIdTable<CLayerPart>::GetInstance().Resolve(m_Path);
    if (!path && !m_PathPoly.IsEmpty())
        path = CAction::FindSingleTarget(part->GetMap(), m_PathPoly, part, part, this, nullptr, false, nullptr, nullptr);
    const CPoly2D* polygon = path ? PathPolygon(*path) : nullptr;
    if (!polygon) return;
    static const CColor color(200, 205, 25, 255);
    SFloatPoint         origin;
    path->GetPolygonOrigin(origin);
    const bool   open = m_nOrder == kBackAndForth || m_nOrder == kForthAndBack || m_nOrder == kGoToEnd;
    // Looping and random orders leave out nothing by themselves, the others one; "Ignore last
    // point" adds one more, so back and forth with it leaves out two.
    const auto   leaveOut = static_cast<std::uint32_t>((open ? 1 : 0) + (m_bIgnoreLastPoint ? 1 : 0));
    polygon->DrawOutline(frame, origin.x, origin.y, &color, leaveOut);
    // An index of -1, for a finished path, draws no marker.
    if (m_nTargetPoint >= 0 && m_nTargetPoint < static_cast<std::int32_t>(polygon->GetCount())) {
        const SFloatPoint p = PointAt(*path, m_nTargetPoint);
        const float       x = std::round(p.x), y = std::round(p.y);
        frame->DrawLineFloat(x - 1, y - 1, x + 2, y - 1, &color);
        frame->DrawLineFloat(x + 2, y - 1, x + 2, y + 2, &color);
        frame->DrawLineFloat(x + 2, y + 2, x - 1, y + 2, &color);
        frame->DrawLineFloat(x - 1, y + 2, x - 1, y - 1, &color);
    }
    m_Walk.DrawDebug(AsAnimatedEntity(part), frame);
}

// Answers true to every collision message, including those for parts passed through, and does
// nothing else with them.
bool CFollowPathAI::HandleMessage(CLayerPart*, CMessage* message)
{
    return message && message->m_nTypeId == CDoProcessCollision_Message::TypeId();
}
