/*
 * Keeps two linked queues: a short array of route segments and a ring of spheres, where each
 * segment owns a run of ring slots given by firstSphere and sphereCount. Adding an intersection or
 * road extends the segments first and then lays spheres at the ring's end, so ring order follows
 * segment order. AdvanceSS moves a cursor through the current segment's run and on to the next
 * segment, counting the spheres left behind. Reaching an intersection or freeway can drop old
 * segments from the front, which shifts the indices but leaves the ring alone.
 */
#include "racing/vlai/routes/SteerSource.h"

#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <limits>

aiSteerSource::aiSteerSource(aiRailNetwork& network, const std::vector<vlRaceShortcut>* shortcuts)
    : m_network(network), m_shortcuts(shortcuts), m_ring(new aiSteeringSphere[kRing])
{
    // The search keeps pointers into this object's own arrays, so the source must stay at one
    // address for its whole life.
    m_search.Attach(&m_network, m_segments, m_best, m_reverse, kSegments);
    for (NodeList* list : {&m_sources, &m_destinations, &m_ends})
        list->reserve(kMaxNodes);
}

aiSteerSource::~aiSteerSource() = default;

void aiSteerSource::Reset()
{
    std::fill(std::begin(m_segments), std::end(m_segments), aiSteerSegment{});
    m_current = m_last = -1;
    std::fill(std::begin(m_intersectionSlots), std::end(m_intersectionSlots), -1);
    m_intersectionCount = 0;
    std::fill(m_ring.get(), m_ring.get() + kRing, aiSteeringSphere{});
    m_available = m_consumed = 0;
}

const aiRoad* aiSteerSource::SegmentRoad(int index) const
{
    if (index < 0 || index > m_last)
        return nullptr;
    return m_network.GetRoad(m_segments[index].Road());
}

bool aiSteerSource::IsIntersectionSegment(int index) const
{
    const aiRoad* road = SegmentRoad(index);
    return road != nullptr && road->kind == aiRoad::kIntersection;
}

bool aiSteerSource::AddIntersection(std::uint16_t road, int shortcut, float speed, std::uint8_t flag)
{
    if (m_intersectionCount >= kIntersections) {
        coreErrorf("aiSteerSource:AddIntersection - %d intersections held already", kIntersections);
        return false;
    }
    if (m_network.GetRoad(road) == nullptr)
        road = aiSteerSegment::kNone;
    const aiSteerSegment intersection = aiSteerSegment::ForRoad(m_network, road, speed, flag);
    const bool withShortcut = shortcut >= 0 && m_shortcuts != nullptr && shortcut < static_cast<int>(m_shortcuts->size());
    const int  previous = m_intersectionCount > 0 ? m_intersectionSlots[m_intersectionCount - 1] : -1;
    const int  needed = withShortcut ? 2 : 1;
    // A shortcut takes two segments, its own and the intersection after it: with m_last at 30 both
    // fit, at 31 they do not. Roads found by the search are bounded separately by the capacity
    // given to Attach.
    if (m_last + needed >= kSegments) {
        coreErrorf("aiSteerSource:AddIntersection - %d segments full", kSegments);
        return false;
    }

    if (withShortcut) {
        aiSteerSegment cut;
        cut.kind = aiSteerSegment::kShortcut;
        cut.reference = static_cast<std::uint16_t>(shortcut);
        m_segments[++m_last] = cut;
        m_segments[++m_last] = intersection;
    } else if (previous >= 0) {
        const std::uint16_t from = m_segments[previous].Road();
        // The search writes on from the index it is given, so it runs only when the previous
        // intersection is the last segment; otherwise it would overwrite what follows. An empty
        // intersection at either end has no road to search from or to and is appended directly.
        if (previous == m_last && m_network.GetRoad(from) != nullptr && road != aiSteerSegment::kNone)
            m_last = m_search.CalcRoadList(from, road, speed, flag, previous, false, false);
        else
            m_segments[++m_last] = intersection;
    } else {
        m_segments[0] = intersection;
        m_current = m_last = 0;
    }
    m_intersectionSlots[m_intersectionCount++] = m_last;

    if (previous < 0) {
        AddSpheresForSegment(0, false);
        AdvanceCursor(0);
    } else {
        // Spheres come after the whole stretch is in place, because a street looks at the segment
        // after it to find its lanes.
        for (int i = previous + 1; i <= m_last; ++i)
            AddSpheresForSegment(i, i == previous + 1 && IsIntersectionSegment(i - 1));
    }
    // A street as the first segment got no spheres, since no next road was known then. With the
    // second intersection added, the cursor moves on to the following segment, and one further if
    // that has none either.
    if (m_intersectionCount == 2 && !IsIntersectionSegment(0)) {
        NextSegment();
        if (m_current >= 0 && !AdvanceCursor(m_current)) {
            NextSegment();
            if (m_current >= 0)
                AdvanceCursor(m_current);
        }
    }
    return true;
}

void aiSteerSource::AddRoad(const aiSteerSegment& segment)
{
    if (segment.kind == aiSteerSegment::kShortcut)
        return;
    const aiRoad* road = m_network.GetRoad(segment.Road());
    const bool    intersection = road != nullptr && road->kind == aiRoad::kIntersection;
    if (m_last + (!intersection && m_last < 0 ? 2 : 1) >= kSegments) {
        coreErrorf("aiSteerSource:AddRoad - %d segments full", kSegments);
        return;
    }
    // An empty segment stands in for the missing first intersection, so that slot 0 is filled and
    // RemoveFirstIntersection can work with the slots as usual.
    if (!intersection && m_last < 0) {
        m_segments[0] = aiSteerSegment::ForRoad(m_network, aiSteerSegment::kNone);
        m_last = 0;
        m_intersectionSlots[0] = 0;
        m_intersectionCount = 1;
    }
    m_segments[++m_last] = segment;
    if (intersection) {
        if (m_intersectionCount < kIntersections)
            m_intersectionSlots[m_intersectionCount++] = m_last;
        else
            coreErrorf("aiSteerSource:AddRoad - %d intersections held already", kIntersections);
    }

    // A street or freeway gets its spheres one call late, once the segment after it is known. The
    // previous segment is served before the new one to keep the ring in route order; a street at
    // the end of the list waits for the next call.
    const int     previous = m_last - 1;
    const aiRoad* previousRoad = SegmentRoad(previous);
    if (previousRoad != nullptr && previousRoad->kind == aiRoad::kStreet) {
        AddSpheresForSegment(previous, IsIntersectionSegment(previous - 1));
        if (intersection)
            AddSpheresForSegment(m_last, false);
    } else if (previousRoad != nullptr && previousRoad->kind == aiRoad::kFreeway) {
        AddSpheresForSegment(previous, IsIntersectionSegment(previous - 1));
    } else if (intersection) {
        AddSpheresForSegment(m_last, false);
    }
}

int aiSteerSource::AppendSegment(const aiSteerSegment& segment)
{
    if (!AcceptsSegments()) {
        coreErrorf("aiSteerSource:AppendSegment - %d segments full", kSegments);
        return -1;
    }
    aiSteerSegment& added = m_segments[++m_last] = segment;
    // The run starts at the next free slot. AddSphere writes at the ring's end, so the caller must
    // lay this segment's spheres before another segment gets one.
    added.firstSphere = static_cast<std::uint16_t>((m_consumed + m_available) % kRing);
    added.cursor = -1;
    added.sphereCount = 0;
    return m_last;
}

bool aiSteerSource::AdvanceCursor(int index)
{
    // The cursor starts at -1, before the first sphere. With three spheres it moves to 0, 1 and 2,
    // then stays at 2 and the call returns false.
    aiSteerSegment& segment = m_segments[index];
    if (segment.cursor + 1 >= segment.sphereCount)
        return false;
    ++segment.cursor;
    return true;
}

int aiSteerSource::CurrentSlot() const
{
    if (m_current < 0)
        return -1;
    const aiSteerSegment& segment = m_segments[m_current];
    if (segment.cursor < 0 || segment.cursor >= segment.sphereCount)
        return -1;
    return (segment.firstSphere + segment.cursor) % kRing;
}

const aiSteeringSphere* aiSteerSource::GetCurSS() const
{
    const int slot = CurrentSlot();
    return slot < 0 ? nullptr : &m_ring[static_cast<std::size_t>(slot)];
}

bool aiSteerSource::AdvanceSS()
{
    if (m_current < 0)
        return false;
    while (!AdvanceCursor(m_current)) {
        NextSegment();
        if (m_current < 0)
            return false;
    }
    // The sphere being steered at has number m_consumed and still counts as available; it is
    // counted off only when a next one is reached. When the route runs out, both counts stay as
    // they are.
    --m_available;
    ++m_consumed;
    return true;
}

void aiSteerSource::NextSegment()
{
    if (m_current >= m_last) {
        m_current = -1;
        return;
    }
    m_current = std::max(m_current + 1, 0);   // from no segment to the first
    const aiSteerSegment& segment = m_segments[m_current];
    const aiRoad*         road = SegmentRoad(m_current);
    // Removal shifts the segments and m_current together, so a segment index a caller read before
    // this call may no longer fit.
    if (segment.kind == aiSteerSegment::kRoad &&
        (road == nullptr || road->kind == aiRoad::kIntersection || road->kind == aiRoad::kFreeway))
        RemoveFirstIntersection();
}

void aiSteerSource::RemoveFirstIntersection()
{
    // With slots 0, 4, 7, m_current 4 and m_last 7, segments 4 to 7 move to 0 to 3, m_current
    // becomes 0, m_last 3 and the slots 0, 3, -1. The moved segments keep their spheres, since
    // firstSphere is a ring slot and the ring is not touched.
    const int k = m_intersectionSlots[1];
    // Only intersections the car has reached go; the segments ahead of it stay.
    if (m_intersectionCount < 2 || k <= 0 || k > m_current)
        return;
    std::copy(m_segments + k, m_segments + m_last + 1, m_segments);
    std::fill(m_segments + m_last - k + 1, m_segments + m_last + 1, aiSteerSegment{});
    m_current -= k;
    m_last -= k;
    m_intersectionSlots[0] = m_intersectionSlots[1] - k;
    m_intersectionSlots[1] = m_intersectionSlots[2] < 1 ? -1 : m_intersectionSlots[2] - k;
    m_intersectionSlots[2] = -1;
    --m_intersectionCount;
}

void aiSteerSource::StartIfIdle()
{
    if (m_current >= 0 || m_last < 0)
        return;
    m_current = 0;
    AdvanceCursor(0);
    // Segments without spheres are skipped. The counts do not change here, because stepping onto
    // the first sphere leaves none behind.
    while (GetCurSS() == nullptr && m_current >= 0 && m_current < m_last) {
        NextSegment();
        if (m_current >= 0)
            AdvanceCursor(m_current);
    }
}

void aiSteerSource::SyncToPosition(const Vector3& position)
{
    using namespace aiGround;
    int   nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i + 1 < m_available; ++i) {
        const aiSteeringSphere& a = Sphere(m_consumed + i);
        const Vector3           from = a.Centre();
        float                   distance = Distance(position, from);
        // Inside a sphere, with half a metre to spare, the distance counts as zero; otherwise it
        // is taken to the line towards the next sphere. For centres at x 0 and 40, radius 6 and a
        // car at x 20 and 5 m to the side, t is 0.5 and the distance 5. The strict comparison
        // keeps the earliest of equal spans.
        if (distance > a.radiusAlong + 0.5f) {
            const Vector3 along = Sphere(m_consumed + i + 1).Centre() - from;
            const float   length2 = Dot(along, along);
            const float   t = length2 > 0.0f ? std::clamp(Dot(Flat(position) - from, along) / length2, 0.0f, 1.0f) : 0.0f;
            distance = Distance(position, from + along * t);
        } else {
            distance = 0.0f;
        }
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    // Going through AdvanceSS keeps cursor, segment and counts in step; the call is virtual, so a
    // derived class's version runs here.
    for (int i = 0; i < nearest; ++i)
        AdvanceSS();
    if (const int slot = CurrentSlot(); slot >= 0)
        m_ring[static_cast<std::size_t>(slot)].passAtOnce = 1;
}
