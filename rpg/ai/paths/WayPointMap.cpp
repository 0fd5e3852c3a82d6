/*
 * Stores the way-point graph as two index-addressed vectors and a position tree. The n-th way
 * point in the vector is the n-th entry inserted in the tree, so the tree's answers index the
 * vector directly. Adding and removing therefore work at the end of both together. Segments name
 * way points by index and way points name segments by index, which is why loading reads both sets
 * before it checks either.
 */
#include "rpg/ai/paths/WayPointMap.h"

#include "rpg/ai/paths/StraightMove.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/values/EnumProperty.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CWayPointMap, CObject, 12.0f)

void CWayPointMap::RegisterProperties(CClassInfo& info)
{
    using C = CWayPointMap;
    info.AddAlias("CPathData");
    info.AddProperty(new CEnumProperty("MinDistBetweenWayPoints", MemberOffset(&C::m_nMinDist), 4, 0, 30, nullptr, 0,
                                       0));
    info.AddProperty(new CEnumProperty("MaxDistToConnect", MemberOffset(&C::m_nMaxDistToConnect), 4, 0, 59, nullptr,
                                       0, 0));
}

namespace {

// A binary object takes at least its format tag and class version.
constexpr std::uint32_t kSmallestObject = 8;

// A position beyond the end gives a negative difference and counts as 0 bytes, not as a huge
// unsigned number.
std::uint32_t BytesLeft(CFileStream& stream)
{
    const int left = stream.GetSize() - stream.GetPosition();
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

// Callers compare squares with squared limits, which needs no root. The squares need 64 bits: a
// distance of kMaxDistance, 2^20, already squares to 2^40.
std::int64_t SquaredDistance(const SIntPair& a, const SIntPair& b)
{
    const std::int64_t dx = a.first - b.first;
    const std::int64_t dy = a.second - b.second;
    return dx * dx + dy * dy;
}

}  // namespace

CWayPointMap::~CWayPointMap()
{
    // Clear frees only what is on the graph; the spares are in neither of its lists and are
    // deleted separately.
    Clear();
    for (CPathWayPoint* point : m_SpareWayPoints) delete point;
    for (CPathLineSegment* segment : m_SpareSegments) delete segment;
    DestroyOwnFields();
}

// Keeps the spares and both distances. The tree is emptied along with the vector, since its
// entries are indices into it.
void CWayPointMap::Clear()
{
    while (!m_WayPoints.empty()) {
        delete m_WayPoints.back();
        m_WayPoints.pop_back();
    }
    for (CPathLineSegment* segment : m_Segments) delete segment;
    m_Segments.clear();
    m_Tree.Clear();
}

void CWayPointMap::ResetToDefaults()
{
    CObject::ResetToDefaults();
    Clear();
}

std::uint32_t CWayPointMap::AddWayPoint(const SIntPair& point)
{
    CPathWayPoint* added = nullptr;
    if (m_SpareWayPoints.empty()) {
        added = new CPathWayPoint;
    } else {
        added = m_SpareWayPoints.back();
        m_SpareWayPoints.pop_back();
    }
    // A spare still carries what it held when it left the graph, so new and reused points pass
    // through the same reset.
    added->ResetToDefaults();
    added->SetPosition(point);
    m_WayPoints.push_back(added);
    // Must stay paired with the push_back above: one insertion per way point keeps tree numbers
    // equal to vector indices.
    m_Tree.Insert(point.first, point.second);
    const auto index = static_cast<std::int32_t>(m_WayPoints.size() - 1);
    ConnectWayPoint(index);
    return static_cast<std::uint32_t>(index);
}

// The tree answers a square, whose corners lie farther off than d, so the squared distance trims
// it to a circle. With d = 59 the limit is 3481: a neighbour at offset (40, 40) gives 3200 and is
// joined, one at (45, 45) gives 4050 and is not. The query also finds the point itself, which is
// skipped.
void CWayPointMap::ConnectWayPoint(std::int32_t i)
{
    CPathWayPoint*     point = m_WayPoints[static_cast<std::size_t>(i)];
    const std::int32_t d = GetMaxDistToConnect();
    QueryAround(point->GetPosition(), d, m_ConnectFound);
    const std::int64_t limit = static_cast<std::int64_t>(d) * d;
    for (std::int32_t j : m_ConnectFound)
        if (j != i && SquaredDistance(point->GetPosition(), m_WayPoints[static_cast<std::size_t>(j)]->GetPosition()) <= limit)
            point->ConnectTo(*this, i, j);
}

void CWayPointMap::QueryAround(const SIntPair& point, std::int32_t reach, std::vector<std::int32_t>& found)
{
    // Widened first, because a coordinate of 2147483640 plus a reach of 59 would overflow 32 bits;
    // it becomes 2147483647 instead.
    const std::int64_t x = point.first, y = point.second;
    m_Tree.QueryRect(SaturateToInt32(x - reach), SaturateToInt32(y - reach), SaturateToInt32(x + reach),
                     SaturateToInt32(y + reach), found);
}

std::uint32_t CWayPointMap::AddSegment(CPathLineSegment* segment)
{
    m_Segments.push_back(segment);
    return static_cast<std::uint32_t>(m_Segments.size() - 1);
}

// The segment is in no list of the graph until AddSegment gets it, so until then the caller must
// not lose it.
CPathLineSegment* CWayPointMap::NewSegment()
{
    if (m_SpareSegments.empty()) return new CPathLineSegment;
    CPathLineSegment* segment = m_SpareSegments.back();
    m_SpareSegments.pop_back();
    segment->SetUnconnected();
    return segment;
}

bool CWayPointMap::FindNearestWayPoint(const SIntPair& point, std::int32_t maxDistance, CLineCollisionQuery& query,
                                       std::uint32_t* index, CLayerPart* mover, bool fromWayPoint)
{
    if (m_Tree.IsEmpty()) return false;
    const std::int64_t limit = static_cast<std::int64_t>(maxDistance) * maxDistance;
    // Starts above the limit, so that a point exactly at the limit is accepted and an empty result
    // fails the last test. For a maxDistance of 30 the limit is 900 and best starts at 902; a
    // candidate at 901 may be held for a while but is still refused at the end, with index left
    // untouched.
    std::int64_t       best = limit + 2;
    std::uint32_t      bestIndex = kNoIndex;
    QueryAround(point, maxDistance, m_NearestFound);
    for (std::int32_t found : m_NearestFound) {
        const SIntPair     at = m_WayPoints[static_cast<std::size_t>(found)]->GetPosition();
        const std::int64_t q = SquaredDistance(at, point);
        // Comes before the sweep, so that only a candidate nearer than the best so far costs a
        // collision test.
        if (q >= best) continue;
        if (mover && (fromWayPoint ? TestStraightMove(at, point, *mover, query, nullptr)
                                   : TestStraightMove(point, at, *mover, query, nullptr)))
            continue;
        best = q;
        bestIndex = static_cast<std::uint32_t>(found);
    }
    if (best > limit) return false;
    if (index) *index = bestIndex;
    return true;
}

bool CWayPointMap::RemoveWayPoint(const SIntPair& point, CLineCollisionQuery& query)
{
    QueryAround(point, GetMaxDistToConnect(), m_RemoveFound);
    std::uint32_t removed = kNoIndex;
    // A squared limit of 1 matches the point itself or a direct neighbour such as (1, 0), but not
    // the diagonal (1, 1), whose square is 2.
    if (!FindNearestWayPoint(point, 1, query, &removed, nullptr, false)) return false;
    // Taking one from the middle would also shift the indices that segments hold. With 10 way
    // points only index 9 passes.
    if (removed + 1 != m_WayPoints.size()) return false;  // only the last one's node is a leaf
    const auto index = static_cast<std::int32_t>(removed);
    for (std::int32_t neighbour : m_RemoveFound)
        if (neighbour != index) m_WayPoints[static_cast<std::size_t>(neighbour)]->RemoveSegmentsTouching(*this, index);
    m_SpareWayPoints.push_back(m_WayPoints.back());
    m_WayPoints.pop_back();
    m_Tree.RemoveLast();
    return true;
}

// Works from the end, so the indices below count stay valid. Way points must no longer list the
// removed indices, as GetSegment does not check its range.
void CWayPointMap::RemoveSegmentsFrom(std::uint32_t count)
{
    while (m_Segments.size() > count) {
        m_SpareSegments.push_back(m_Segments.back());
        m_Segments.pop_back();
    }
}

// The tree is not written: reading inserts the points in this same order and so gets the same
// indices.
void CWayPointMap::WriteCustomBinary(CFileStream& stream) const
{
    stream.WriteDword(static_cast<std::uint32_t>(m_WayPoints.size()));
    for (const CPathWayPoint* point : m_WayPoints) point->WriteBinary(stream);
    stream.WriteDword(static_cast<std::uint32_t>(m_Segments.size()));
    for (const CPathLineSegment* segment : m_Segments) segment->WriteBinary(stream);
}

bool CWayPointMap::ReadCustomBinary(CFileStream& stream)
{
    if (m_nMinDist > kMaxDistance || m_nMaxDistToConnect > kMaxDistance) {
        ResetToDefaults();
        return false;
    }
    Clear();
    std::uint32_t count = 0;
    // The count is read first, then measured against what follows it: with 80 bytes left at most
    // 10 objects pass, so a damaged count cannot cause a huge reservation.
    bool          good = stream.ReadDword(count) && count <= BytesLeft(stream) / kSmallestObject;
    if (good) {
        m_WayPoints.reserve(count);
        m_Tree.Reserve(count + 2);
    }
    for (std::uint32_t i = 0; good && i < count; ++i) {
        auto* point = new CPathWayPoint;
        point->ResetToDefaults();
        // Stored before it is read, so that the Clear at the end also frees a point whose read
        // failed.
        m_WayPoints.push_back(point);
        good = point->ReadBinary(stream);
        m_Tree.Insert(point->GetX(), point->GetY());
    }
    good = good && stream.ReadDword(count) && count <= BytesLeft(stream) / kSmallestObject;
    if (good) m_Segments.reserve(count);
    for (std::uint32_t i = 0; good && i < count; ++i) {
        auto* segment = new CPathLineSegment;
        segment->ResetToDefaults();
        m_Segments.push_back(segment);
        good = segment->ReadBinary(stream);
    }
    // Only now are both vectors complete, so references in either direction can be checked.
    if (good && IsConsistent()) return true;
    Clear();
    return false;
}

bool CWayPointMap::IsConsistent() const
{
    for (const CPathWayPoint* point : m_WayPoints)
        for (std::uint32_t segment : point->GetSegments())
            if (segment >= m_Segments.size()) return false;
    const auto points = static_cast<std::uint32_t>(m_WayPoints.size());
    for (const CPathLineSegment* segment : m_Segments) {
        const std::uint32_t state = segment->GetState();
        const bool knownState = state == CPathLineSegment::kUntested || state == CPathLineSegment::kBlocked ||
                                state == CPathLineSegment::kBlockedWhenTested || state == CPathLineSegment::kFree;
        // A negative end turns into a huge unsigned value and fails the same comparison as one
        // that is too large. The negated length test also catches NaN, for which every ordered
        // comparison is false.
        if (!knownState || static_cast<std::uint32_t>(segment->GetAIndex()) >= points ||
            static_cast<std::uint32_t>(segment->GetBIndex()) >= points || !(segment->GetLength() >= 0.0f) || !std::isfinite(segment->GetLength()) ||
            !std::isfinite(segment->GetAngleAToB()))
            return false;
    }
    return true;
}
