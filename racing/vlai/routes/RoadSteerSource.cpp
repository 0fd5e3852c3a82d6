/*
 * Plans a short path from the car towards a point or a road and hands it to the base steer source
 * as segments. Nothing is planned until SetDestinationPoint or SetDestinationRoad has stored start
 * and target. UpdateRoadPath then passes one Plan through FollowShortcut, ListRoads, CutAtEntry,
 * ChooseShortcut and AddSegments, in that order, as each builds on what the one before left. The
 * plan is then dropped; the shortcut being driven and the pending one carry over to the next call.
 * New shortcuts are chosen only for targets without an entry road.
 */
#include "racing/vlai/routes/RoadSteerSource.h"

#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <limits>

using namespace aiGround;

bool aiRoadSteerSource::s_debugRoadPath = false;

namespace {
constexpr std::uint16_t kNone = aiSteerSegment::kNone;
} // namespace

struct aiRoadSteerSource::Plan {
    std::uint16_t destination = kNone;
    Vector3       destinationPoint{0.0f, 0.0f, 0.0f};
    std::uint16_t roads[kRoadList] = {kNone, kNone, kNone, kNone, kNone};
    // Only the first count entries of roads belong to the path; the cutting steps lower it and
    // leave the rest in place.
    int           count = 0;
    // Set when the router had no route and the roads are picked by nearness to the car and to the
    // destination.
    bool          direct = false;
    // The route ran out before the list was full.
    bool          shortList = false;
    bool          entryListed = false;
    int           shortcut = -1;   // accepted in this plan
};

aiRoadSteerSource::aiRoadSteerSource(aiRailNetwork& network, const aiRouter& router, const std::vector<vlRaceShortcut>* shortcuts)
    : aiSteerSource(network, shortcuts), m_router(router), m_raceShortcuts(shortcuts)
{
    // The search works in these arrays, and CutAtEntry reads its result from m_entryRoute.
    m_entrySearch.Attach(&network, m_entryRoute, m_entryBest, m_entryReverse, kSegments);
}

void aiRoadSteerSource::Reset()
{
    aiSteerSource::Reset();
    UpdateRoadPath();
}

void aiRoadSteerSource::SetDestinationPoint(const Vector3& start, const Vector3& heading, const Vector3& destination)
{
    m_start = start;
    m_heading = heading;
    // Only a heading longer than 0.1 is scaled to length 1; a shorter one is kept as given, with
    // no division by a length near 0.
    if (heading.Mag2() > 0.01f)
        m_heading.Normalize();
    m_destination = destination;
    m_destinationElement = m_entryElement = kNone;
    m_replan = 1;
}

void aiRoadSteerSource::SetDestinationRoad(const Vector3& start, const Vector3& heading, std::uint16_t destination,
                                           std::uint16_t entry)
{
    // Has to come first: it clears both road elements, which are then set only to indices the
    // network knows.
    SetDestinationPoint(start, heading, RoadPoint(destination));
    m_destinationElement = Network().GetRoad(destination) ? destination : kNone;
    m_entryElement = Network().GetRoad(entry) ? entry : kNone;
}

const vlRaceShortcut* aiRoadSteerSource::Shortcut(int index) const
{
    if (m_raceShortcuts == nullptr || index < 0 || index >= static_cast<int>(m_raceShortcuts->size()))
        return nullptr;
    return &(*m_raceShortcuts)[static_cast<std::size_t>(index)];
}

Vector3 aiRoadSteerSource::RoadPoint(std::uint16_t index) const
{
    const aiRoad* road = Network().GetRoad(index);
    return road ? Vector3{road->centreX, 0.0f, road->centreZ} : VEC3_ZERO;
}

std::uint16_t aiRoadSteerSource::FindBoundingRoad(std::uint16_t element, std::uint16_t next) const
{
    const aiRoad* road = Network().GetRoad(element);
    std::uint16_t found = kNone;
    if (road == nullptr)
        return kNone;
    for (const std::uint16_t neighbour : road->neighbours) {
        const aiRoad* other = Network().GetRoad(neighbour);
        if (neighbour == next || other == nullptr || other->kind == aiRoad::kFreeway)
            continue;
        if (found != kNone)
            coreErrorf("FindBoundingRoad - found >=2 bounding roads (%d %d)", found, neighbour);
        found = neighbour;
    }
    return found;
}

bool aiRoadSteerSource::IsWorthShortcut(const Vector3& point, std::uint16_t a, std::uint16_t b, float length) const
{
    // Written as a negation so that a length that is not a number is refused too.
    if (!(length > 0.0f))
        return false;
    // With a at 300 from the point and b at 180, a cut of length 200 gives 0.6 and passes; one of
    // 240 gives exactly 0.5 and does not.
    return (Distance(point, RoadPoint(a)) - Distance(point, RoadPoint(b))) / length > 0.5f;
}

void aiRoadSteerSource::AppendDestination()
{
    // Only a free point gets a closing segment of its own.
    if (m_destinationElement != kNone)
        return;
    const int index = AppendSegment(aiSteerSegment{});
    if (index >= 0)
        AddSphere(index, aiSteeringSphere(m_destination.x, m_destination.z, 5.0f, -1.0f, true, aiSteeringSphere::kLane));
}

bool aiRoadSteerSource::FollowShortcut(Plan& plan)
{
    aiRouter::Route route = m_ignoreHeading ? m_router.RouteFromPoint(m_start, plan.destination)
                                            : m_router.RouteFromPointWithHeading(m_start, m_heading, plan.destination);
    if (const vlRaceShortcut* current = Shortcut(m_currentShortcut)) {
        const auto    end = static_cast<std::uint16_t>(current->destination);
        const aiRoad* endRoad = Network().GetRoad(end);
        // The cut counts as driven once the route starts at its end or the car is within 1.2 radii
        // plus 1 of the end's centre: 13 for a radius of 10.
        if (route.start == end || (endRoad && Distance(m_start, RoadPoint(end)) <= endRoad->radius * 1.2f + 1.0f))
            m_currentShortcut = -1;
    } else if (const vlRaceShortcut* pending = Shortcut(m_pendingShortcut); pending && pending->source == route.start) {
        // Promoted only while no cut is being driven, when the route starts at the pending cut's
        // source. After a cut is finished above, this waits for the next plan.
        m_currentShortcut = m_pendingShortcut;
    }
    if (const vlRaceShortcut* current = Shortcut(m_currentShortcut)) {
        // While a cut is driven, the route is taken from its far end in place of the road found
        // for the car.
        route.start = static_cast<std::uint16_t>(current->destination);
        m_router.NextTwoRoads(route.start, plan.destination, route.next1, route.next2);
        route.exists = route.next1 != kNone;
    }
    plan.roads[0] = route.start;
    plan.roads[1] = route.next1;
    plan.roads[2] = route.next2;
    if (route.exists)
        return true;
    // The car is on an ordinary road the router cannot route from, usually the destination's.
    const aiRoad* start = Network().GetRoad(route.start);
    if (start == nullptr || start->kind == aiRoad::kIntersection || m_destinationElement != kNone || m_currentShortcut >= 0)
        return false;
    plan.roads[1] = m_router.ConnectedRoadNearest(route.start, m_start);
    plan.roads[2] = m_router.ConnectedRoadNearest(route.start, plan.destinationPoint);
    plan.direct = true;
    // A missing road, or the same one for both ends, gives nothing to follow. Clearing the list
    // lets ListRoads succeed with no roads, so that just the destination is appended.
    if (plan.roads[1] == kNone || plan.roads[2] == kNone || plan.roads[1] == plan.roads[2])
        plan.roads[0] = plan.roads[1] = plan.roads[2] = kNone;
    return true;
}

bool aiRoadSteerSource::ListRoads(Plan& plan)
{
    if (plan.direct && plan.roads[0] == kNone)
        return true;   // nothing to list: the destination follows
    if (!plan.direct) {
        // Each lookup starts from the road before it, so a missing road ends the chain and marks
        // the list as short.
        plan.roads[3] = plan.roads[2] == kNone ? kNone : m_router.NextRoad(plan.roads[2], plan.destination);
        plan.roads[4] = plan.roads[3] == kNone ? kNone : m_router.NextRoad(plan.roads[3], plan.destination);
        plan.shortList = plan.roads[3] == kNone || plan.roads[4] == kNone;
    }
    if (plan.roads[0] == kNone) {
        coreErrorf("routerReturn==true, but roadList[0]==NULL");
        return false;
    }
    while (plan.count < kRoadList && plan.roads[plan.count] != kNone)
        ++plan.count;
    for (int i = 0; i < plan.count; ++i) {
        const aiRoad* road = Network().GetRoad(plan.roads[i]);
        if (s_debugRoadPath)
            coreDisplayf("pre-PF UpdateRoadPath - path %d, road %d (%s)", i, plan.roads[i], road ? road->name.c_str() : "");
        // The cut falls before this road, so a plan that starts on a freeway has a count of 0 but
        // still succeeds, and a free point can still be appended.
        if (road == nullptr || road->kind == aiRoad::kFreeway) {
            plan.count = i;
            break;
        }
    }
    return true;
}

void aiRoadSteerSource::CutAtEntry(Plan& plan)
{
    if (m_entryElement == kNone)
        return;
    // An entry at index 2 makes the count 3, so the entry is the last road. The fifth road is not
    // compared here or below.
    for (int i = 0; i < plan.count && i < 4; ++i)
        if (plan.roads[i] == m_entryElement) {
            plan.count = i + 1;
            plan.entryListed = true;
            return;
        }
    // The roads between the destination and its entry: the plan ends at the first of them.
    m_entryRoute[0] = aiSteerSegment::ForRoad(Network(), m_destinationElement);
    // Searches from the destination towards the entry, beginning at the segment seeded above. The
    // result is an inclusive last index; a negative one leaves the plan uncut.
    const int last = m_entrySearch.CalcRoadList(m_destinationElement, m_entryElement, -1.0f, 0, 0, false, false);
    for (int i = 0; i < plan.count && i < 4; ++i)
        for (int k = 0; k <= last; ++k)
            if (m_entryRoute[k].Road() == plan.roads[i]) {
                plan.count = i + 1;
                return;
            }
}

void aiRoadSteerSource::ChooseShortcut(Plan& plan)
{
    if (!m_useShortcuts || m_entryElement != kNone || m_raceShortcuts == nullptr)
        return;
    const vlRaceShortcut* current = Shortcut(m_currentShortcut);
    for (int i = 0; i < plan.count; ++i) {
        const aiRoad* road = Network().GetRoad(plan.roads[i]);
        if (road == nullptr || road->kind != aiRoad::kIntersection)
            continue;
        int fetched = 0;
        // The limit counts the cuts found at this intersection, rejected ones included. The first
        // one worth taking wins, not the best.
        for (std::size_t s = 0; s < m_raceShortcuts->size() && fetched < kShortcutsFrom; ++s) {
            const vlRaceShortcut& cut = (*m_raceShortcuts)[s];
            if (cut.source != plan.roads[i])
                continue;
            ++fetched;
            if (!IsWorthShortcut(plan.destinationPoint, plan.roads[i], static_cast<std::uint16_t>(cut.destination), cut.length))
                continue;
            // The cut being driven ends at this intersection, and no other is started from there,
            // which keeps the car from being sent straight back.
            if (current != nullptr && current->destination == plan.roads[i]) {
                coreDisplayf("reject becuase of doubleback");
                continue;
            }
            plan.shortcut = static_cast<int>(s);
            // The roads stop at the cut's source; AddSegments puts its far end after them.
            plan.count = i + 1;
            return;
        }
    }
}

void aiRoadSteerSource::AddSegments(const Plan& plan)
{
    const aiRoad* first = Network().GetRoad(plan.roads[0]);
    // On a street the path begins one road back, at the neighbour that is not the next road, so
    // the street has a segment on either side.
    if (first != nullptr && first->kind == aiRoad::kStreet && plan.count > 1 && Network().GetRoad(plan.roads[1])) {
        const std::uint16_t bounding = FindBoundingRoad(plan.roads[0], plan.roads[1]);
        const aiRoad*       road = Network().GetRoad(bounding);
        if (road != nullptr && (road->kind == aiRoad::kIntersection || road->kind == aiRoad::kStreet) && AcceptsSegments())
            AddRoad(aiSteerSegment::ForRoad(Network(), bounding));
    }
    int lastIntersection = -1;
    for (int i = 0; i < plan.count; ++i)
        if (const aiRoad* road = Network().GetRoad(plan.roads[i]); road && road->kind == aiRoad::kIntersection)
            lastIntersection = i;
    for (int i = 0; i < plan.count && AcceptsSegments(); ++i) {
        // The first road is the far end of the cut being driven, so the cut's source goes in
        // before it and the pair spans the cut.
        if (i == 0 && m_currentShortcut >= 0) {
            AddIntersection(static_cast<std::uint16_t>(Shortcut(m_currentShortcut)->source), -1, -1.0f, 0);
            AddIntersection(plan.roads[0], m_currentShortcut, -1.0f, 0);
            continue;
        }
        aiSteerSegment segment = aiSteerSegment::ForRoad(Network(), plan.roads[i]);
        // When a free point's nearest road is this last intersection, the segment's shape takes
        // the point itself in place of what ForRoad gave it.
        if (i == lastIntersection && m_destinationElement == kNone && plan.roads[i] == plan.destination) {
            const float shape[6] = {plan.destinationPoint.x, plan.destinationPoint.z, 1.0f, 0.0f, 5.0f, 5.0f};
            std::copy(shape, shape + 6, segment.shape);
        }
        if (s_debugRoadPath)
            coreDisplayf("AddSegment - '%s' %d", Network().GetRoad(plan.roads[i])->name.c_str(), plan.roads[i]);
        AddRoad(segment);
    }
    if (m_entryElement != kNone) {
        // A list that ran out without meeting the entry gets it as its last segment. Plans with an
        // entry return here and leave the pending cut as it was.
        if (plan.shortList && !plan.entryListed && AcceptsSegments())
            AddRoad(aiSteerSegment::ForRoad(Network(), m_entryElement));
        return;
    }
    // Becomes -1 when no cut was chosen, which drops the previous plan's choice; otherwise
    // FollowShortcut promotes it in a later plan.
    m_pendingShortcut = plan.shortcut;
    if (const vlRaceShortcut* cut = Shortcut(plan.shortcut); cut && AcceptsSegments())
        AddIntersection(static_cast<std::uint16_t>(cut->destination), plan.shortcut, -1.0f, 0);
}

bool aiRoadSteerSource::UpdateRoadPath()
{
    // The qualified name matters: a plain Reset() would call the override, which calls this method
    // again without end.
    aiSteerSource::Reset();
    if (s_debugRoadPath) {
        coreDisplayf("UpdateRoadPath -------------------------------");
        coreDisplayf("UpdateRoadPath - start point (%f,%f)", static_cast<double>(m_start.x), static_cast<double>(m_start.z));
        if (const aiRoad* road = Network().GetRoad(m_destinationElement))
            coreDisplayf("UpdateRoadPath - dest isect %d, '%s'", m_destinationElement, road->name.c_str());
        else
            coreDisplayf("UpdateRoadPath - dest point (%f,%f)", static_cast<double>(m_destination.x),
                         static_cast<double>(m_destination.z));
    }
    // The destination setters set this and nothing here clears it, so repeated calls plan again
    // from the same stored start.
    if (!m_replan)
        return false;
    Plan plan;
    if (m_destinationElement != kNone) {
        plan.destination = m_destinationElement;
        plan.destinationPoint = RoadPoint(m_destinationElement);
    } else {
        // The nearest road, at whatever distance, stands in for a free point as the router's
        // target.
        plan.destination = m_router.NearestRoad(m_destination, std::numeric_limits<float>::max());
        plan.destinationPoint = Flat(m_destination);
    }
    // The source was emptied at the top, so giving up here leaves it without segments.
    if (plan.destination == kNone || !FollowShortcut(plan) || !ListRoads(plan))
        return false;
    CutAtEntry(plan);
    ChooseShortcut(plan);
    SetLaneReference(m_start);
    AddSegments(plan);

    if (IsEmpty())
        aiSteerSource::Reset();
    // Reached even when no road was added, which turns such a plan into a direct run to the point;
    // a road destination adds nothing and fails below.
    if (AcceptsSegments())
        AppendDestination();
    if (IsEmpty())
        return false;
    StartIfIdle();
    SyncToPosition(m_start);
    return true;
}
