// Room selection, culls, the box iteration and the world-space collision tests of the room
// grid. Every query selects rooms (plus EVERYWHERE_ROOM), walks the lists of the asked kinds,
// rejects objects by bounding spheres and hands the rest to their bounds in the bound's frame.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/math/Segments.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/level/LevelSimple.h"

namespace {

// Starting depth for TestPoint, which keeps the smallest depth: the first finite contact below
// this value replaces it.
constexpr float kLargestFloat = 3.4028235e38f;
// Size of the scratch arrays that TestProbes puts on the stack, and so the largest number of
// probes handed to a bound at once.
constexpr int   kBatchChunk = 64;
// How many records CullRooms gathers and prefetches before it tests them; it also sizes the three
// arrays on the stack of that walk.
constexpr int   kCullChunk = 32;

// Null when the instance has no archetype or its archetype no bound. The collision tests use the
// result unchecked because KindMatches has already rejected such objects.
const phBound* BoundOf(const phInst* instance)
{
    const phArchetype* archetype = instance->GetArchetype();
    return archetype ? archetype->GetBound() : nullptr;
}

// One shared bit is enough to match. The walks need this check besides the choice of list, since
// the list says where a record is filed while the type flags belong to the archetype.
bool KindMatches(const phInst* instance, std::uint32_t kinds)
{
    const phArchetype* archetype = instance->GetArchetype();
    return archetype && archetype->GetBound() && (archetype->TypeFlags() & kinds) != 0;
}

// Whether two spheres overlap strictly (in x and z only for a circle); never for NaN. The
// culls' early rejection and their filter both ask this one function, so that they agree to
// the last bit.
bool SpheresOverlap(float x, float y, float z, float r, const Vector3& centre, float radius, bool circle)
{
    // With radii 1 and 2 and centres 3 apart, 9 < 9 is false, so spheres that merely touch don't
    // overlap. A NaN anywhere makes the comparison false too, which StoreActiveSphere relies on to
    // mark objects without a bound.
    const float dx = x - centre.x;
    const float dz = z - centre.z;
    const float dy = circle ? 0.0f : y - centre.y;
    const float reach = r + radius;
    return dx * dx + dy * dy + dz * dz < reach * reach;
}

// The culls' filter on the object alone: it has a bound, its kind is asked for and it accepts
// active partners.
bool CullKindMatches(const phInst* instance, std::uint32_t kinds)
{
    const phArchetype* archetype = instance->GetArchetype();
    return archetype && archetype->GetBound() && (archetype->TypeFlags() & kinds) != 0 &&
           (archetype->IncludeFlags() & phLevel::kActiveBit) != 0;
}

// The culls' filter: the kinds match, the object accepts active partners, and the spheres
// overlap.
bool SphereTouchesInstance(const Vector3& centre, float radius, const phInst* instance, const Matrix34& matrix,
                           std::uint32_t kinds, bool circle)
{
    // The flags come first because they cost less than moving the centroid to world space, and
    // because passing them guarantees the archetype and bound that the next lines dereference.
    if (!CullKindMatches(instance, kinds))
        return false;
    const phBound* bound = instance->GetArchetype()->GetBound();
    const Vector3 c = bound->GetWorldCentroid(matrix);
    return SpheresOverlap(c.x, c.y, c.z, bound->GetRadiusAroundCentroid(), centre, radius, circle);
}

// For points only: the translation comes off before the rotation. A direction, such as the axis in
// TestHotdog, must go through phRotateToLocal alone.
Vector3 ToLocal(const Matrix34& m, const Vector3& point) { return phRotateToLocal(m, point - m.d); }

// The grid cell of a scaled coordinate, clamped to [lowest, highest]. Clamping first and then
// rounding down by truncation gives floor's cell exactly (the bounds are whole numbers and floor
// keeps order), without a library call at every query; the caller has ruled out NaN.
int ClampedCell(double scaled, double lowest, double highest)
{
    // Clamping before the cast also keeps huge or infinite coordinates within the range of int,
    // where the conversion would otherwise be undefined.
    const double clamped = std::clamp(scaled, lowest, highest);
    const int truncated = static_cast<int>(clamped);
    // Truncation rounds towards zero, so a negative fraction lands one cell too high: -2.5 becomes
    // -2, which is greater than -2.5, and is corrected to -3. Whole numbers and positive values
    // pass unchanged.
    return static_cast<double>(truncated) > clamped ? truncated - 1 : truncated;
}

// Column or row range of [low, high] on a grid axis; empty (first > last) for NaN input. Inlined,
// so that the two axes' conversions of a query, each a chain of waits, overlap.
[[gnu::always_inline]] inline void CellRange(float low, float high, float inverseSize, int minCell, int maxCell, int& first, int& last)
{
    // Products of two floats are exact in double, so the cells fall where the world's edges do.
    const double a = static_cast<double>(low) * inverseSize;
    const double b = static_cast<double>(high) * inverseSize;
    // Only NaN differs from itself. The range 1 to 0 makes the loops in SelectRooms run zero
    // times, so a NaN query is left with EVERYWHERE_ROOM alone.
    if (!(a == a) || !(b == b)) {
        first = 1;
        last = 0;
        return;
    }
    // The low end may go one cell past the grid and the high end one cell before it, so that a
    // range wholly outside comes out empty instead of sticking to the border. With cells -4 to 3,
    // a range from 10 to 12 gives first 8 and last 7; one from -12 to -9 gives first 0 and last
    // -1.
    first = ClampedCell(a, minCell, maxCell + 1) - minCell;
    last = ClampedCell(b, minCell - 1, maxCell) - minCell;
}

}   // namespace

// Fills the static room list that CullRooms and phLevelSimpleVisit walk afterwards. Each call
// replaces the previous selection, so a query has to finish its walk before another one selects
// rooms. The caller's name serves only the warning.
void phLevelSimple::SelectRooms(float minX, float maxX, float minZ, float maxZ, const char* caller)
{
    int firstColumn, lastColumn, firstRow, lastRow;
    CellRange(minX, maxX, m_invRoomSize, m_minRoomX, m_maxRoomX, firstColumn, lastColumn);
    CellRange(minZ, maxZ, m_invRoomSize, m_minRoomZ, m_maxRoomZ, firstRow, lastRow);
    const int nz = m_maxRoomZ - m_minRoomZ + 1;
    int count = 1;
    // The everywhere room goes in before the grid is looked at, so it is searched even when the
    // range is empty, and its objects are visited first.
    s_rooms[0] = EVERYWHERE_ROOM;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        // Rooms are numbered column by column: with 8 rows, column 2 and row 3 give kFirstGridRoom
        // + 19. NextObjectInBox computes the same number and must stay in step with this.
        const int columnStart = kFirstGridRoom + nz * column;
        for (int row = firstRow; row <= lastRow; ++row) {
            s_rooms[count++] = columnStart + row;
            // Tested straight after each append, so the list is never written past its capacity.
            // The count has to be stored before this early return, or the walks would use the
            // length of the previous selection.
            if (count == kRoomListCapacity) {
                s_roomCount = static_cast<std::uint16_t>(count);
                coreWarningf("phLevelSimple:%s - max %d rooms exceeded - missed rooms", caller, kRoomListCapacity);
                return;
            }
        }
    }
    s_roomCount = static_cast<std::uint16_t>(count);
}

void phLevelSimple::CullRoomsSphere(const Vector3& centre, float radius)
{
    // An object is filed in one room but its bound may stick out of it, so the search is widened
    // by the largest overhang. With radius 2 and overhang 3, a centre at x 10 selects the rooms
    // from x 5 to 15.
    const float reach = radius + m_maxRoomOverhang;
    SelectRooms(centre.x - reach, centre.x + reach, centre.z - reach, centre.z + reach, "CullRoomsSphere");
}

void phLevelSimple::CullRoomsHotdog(const Vector3& end0, const Vector3& end1, float radius)
{
    const float reach = radius + m_maxRoomOverhang;
    // The box around both ends is taken on each axis, so a long diagonal hotdog also selects rooms
    // far from its axis; the sphere tests on the objects sort those out.
    SelectRooms(std::min(end0.x, end1.x) - reach, std::max(end0.x, end1.x) + reach, std::min(end0.z, end1.z) - reach,
                std::max(end0.z, end1.z) + reach, "CullRoomsHotdog");
}

void phLevelSimple::CullRoomsSegment(const Vector3& start, const Vector3& end)
{
    // A segment has no radius, so the overhang is the whole margin.
    const float reach = m_maxRoomOverhang;
    SelectRooms(std::min(start.x, end.x) - reach, std::max(start.x, end.x) + reach, std::min(start.z, end.z) - reach,
                std::max(start.z, end.z) + reach, "CullRoomsSegment");
}

// Refreshes one record's entry from the collider's current matrix. The entry sits at the record's
// own index, so walkSpheres can go from list link to sphere without a further lookup.
void phLevelSimple::StoreActiveSphere(std::uint16_t record)
{
    const phCollider*  collider = m_active[record].collider;
    const phInst*      instance = collider->GetInstance();
    const phArchetype* archetype = instance ? instance->GetArchetype() : nullptr;
    const phBound*     bound = archetype ? archetype->GetBound() : nullptr;
    ActiveSphere&      sphere = m_activeSpheres[record];
    if (!bound) {
        // Touches nothing, as the filter finds for an object without bound.
        sphere.x = sphere.y = sphere.z = sphere.radius = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    const Vector3 c = bound->GetWorldCentroid(*collider->GetCurrentMatrix());
    sphere = {c.x, c.y, c.z, bound->GetRadiusAroundCentroid()};
}

// Run by the first cull inside an update that finds the spheres out of date; later culls reuse
// them while m_spheresCurrent holds. Code that moves an active object in that time must refresh
// its sphere, or culls will go by the old place.
void phLevelSimple::StoreActiveSpheres()
{
    // The active set holds every record of the active and pending lists of the grid's rooms,
    // besides records since freed or removed, which no cull reaches.
    for (int i = 0; i < m_activeSetCount; ++i) {
        const std::uint16_t record = m_activeSet[i];
        const std::uint16_t room = m_activeLinks[record].room;
        // Skips records that are in no room or only in the removed one. Their entries keep old
        // values, which does no harm as the lists being walked don't lead to them.
        if (room != kNone && room > REMOVED_ROOM)
            StoreActiveSphere(record);
    }
    m_spheresCurrent = true;
}

// Adds to the group of one kind and drops the record when that group is full. The caller's flag is
// shared by the kinds of a cull, so one cull warns at most once however many results it loses.
void phLevelSimple::AppendResult(Kind kind, std::uint16_t record, bool& reported)
{
    KindGroup& group = m_groups[kind];
    if (group.resultCount < group.resultCapacity) {
        group.results[group.resultCount++] = record;
        return;
    }
    if (!reported)
        coreWarningf("phLevelSimple:CullSphere - more than %d results of one kind - dropped", group.resultCapacity);
    reported = true;
}

bool phLevelSimple::CullRooms(const Vector3& centre, float radius, std::uint32_t kinds, bool circle)
{
    // The counts are cleared before the check for initialisation, so a cull that fails leaves no
    // results of an earlier one behind.
    for (KindGroup& group : m_groups)
        group.resultCount = 0;
    m_resultTotal = 0;
    if (!m_initialised)
        return false;
    CullRoomsSphere(centre, radius);
    bool reported = false;
    if (m_inUpdate && !m_spheresCurrent)
        StoreActiveSpheres();
    // Inside an update the active lists are walked over the dense spheres, which are the
    // objects' world spheres of this update (see the top); only the few that overlap are looked
    // up, for their kind.
    auto walkSpheres = [&](int room, int list) {
        for (std::uint16_t r = m_rooms[room].head[list]; r != kNone; r = m_activeLinks[r].next) {
            const ActiveSphere& s = m_activeSpheres[r];
            // The overlap test has to come first: an active record without an instance holds a NaN
            // sphere, fails here and so never reaches CullKindMatches, which would dereference the
            // null instance.
            if (SpheresOverlap(s.x, s.y, s.z, s.radius, centre, radius, circle) &&
                CullKindMatches(m_active[r].collider->GetInstance(), kinds))
                AppendResult(kActive, r, reported);
        }
    };
    // Elsewhere, and for the other kinds, the lists are dense, but the records, colliders,
    // instances and matrices they lead to lie far apart: testing candidates one by one waits on
    // each of their misses in turn. So a chunk of a list is read first, its objects are asked
    // for together (prefetched) one level of indirection at a time, and only then tested, in
    // list order, so that the results come out as before.
    auto walk = [&](int room, int list, Kind kind) {
        std::uint16_t r = m_rooms[room].head[list];
        while (r != kNone) {
            std::uint16_t   records[kCullChunk];
            const phInst*   instances[kCullChunk];
            const Matrix34* matrices[kCullChunk];
            int n = 0;
            // Gathers up to kCullChunk records and leaves r on the first one not taken, so the
            // outer loop continues from there. A list of 70 records is handled as 32, 32 and 6.
            for (; n < kCullChunk && r != kNone; ++n, r = LinkOf(list, r).next) {
                records[n] = r;
                if (kind == kActive)
                    __builtin_prefetch(&m_active[r].collider);
                else
                    __builtin_prefetch(&static_cast<phLevelRecord&>(LinkOf(list, r)).instance);
            }
            if (kind == kActive) {
                // The colliders are requested in a loop of their own, since reading the instance
                // and matrix pointers straight after each prefetch would wait for that very
                // collider.
                for (int k = 0; k < n; ++k)
                    __builtin_prefetch(m_active[records[k]].collider);
                for (int k = 0; k < n; ++k) {
                    const phCollider* collider = m_active[records[k]].collider;
                    instances[k] = collider->GetInstance();
                    // Active objects are placed by their collider's current matrix, the others by
                    // their instance's matrix. StoreActiveSphere uses the same one, so both walks
                    // test the same position.
                    matrices[k] = collider->GetCurrentMatrix();
                    __builtin_prefetch(instances[k]);
                    __builtin_prefetch(matrices[k]);
                }
            } else {
                for (int k = 0; k < n; ++k)
                    __builtin_prefetch(static_cast<phLevelRecord&>(LinkOf(list, records[k])).instance);
                for (int k = 0; k < n; ++k) {
                    phInst* instance = static_cast<phLevelRecord&>(LinkOf(list, records[k])).instance;
                    instances[k] = instance;
                    matrices[k] = instance->GetMatrix();
                    __builtin_prefetch(matrices[k]);
                }
            }
            for (int k = 0; k < n; ++k) {
                if (SphereTouchesInstance(centre, radius, instances[k], *matrices[k], kinds, circle))
                    AppendResult(kind, records[k], reported);
            }
        }
    };
    // Only the asked lists that hold records are walked.
    const unsigned wantedLists = ((kinds & kActiveBit) ? (1u << kListActive) | (1u << kListPending) : 0u) |
                                 ((kinds & kInactiveBit) ? 1u << kListInactive : 0u) |
                                 ((kinds & kStaticBit) ? 1u << kListStatic : 0u) |
                                 ((kinds & kFixedBit) ? 1u << kListFixed : 0u);
    for (int i = 0; i < s_roomCount; ++i) {
        const int room = s_rooms[i];
        // A bit is set in filled for each list that holds records, so a room with nothing of the
        // asked kinds costs one test.
        const unsigned lists = m_rooms[room].filled & wantedLists;
        if (lists == 0)
            continue;
        // Pending objects count as active here: they answer to the same kind bit and land in the
        // same result group, after the active ones of their room.
        for (int list : {kListActive, kListPending}) {
            if ((lists & (1u << list)) == 0)
                continue;
            if (m_spheresCurrent)
                walkSpheres(room, list);
            else
                walk(room, list, kActive);
        }
        if (lists & (1u << kListInactive))
            walk(room, kListInactive, kInactive);
        if (lists & (1u << kListStatic))
            walk(room, kListStatic, kStatic);
        if (lists & (1u << kListFixed))
            walk(room, kListFixed, kFixed);
    }
    m_resultTotal = static_cast<std::uint16_t>(m_groups[kFixed].resultCount + m_groups[kActive].resultCount +
                                               m_groups[kInactive].resultCount + m_groups[kStatic].resultCount);
    return m_resultTotal > 0;
}

bool phLevelSimple::CullSphere(const Vector3& centre, float radius, std::uint32_t kinds)
{
    return CullRooms(centre, radius, kinds, false);
}

// The height is ignored, so this finds objects whose spheres overlap an endless upright cylinder.
bool phLevelSimple::CullCircle(const Vector3& centre, float radius, std::uint32_t kinds)
{
    return CullRooms(centre, radius, kinds, true);
}

// --- Box iteration -------------------------------------------------------------------------

namespace {
// Order in which NextInRoom goes through a room's lists. m_boxList is an index into this table,
// not a list number, while m_boxCursor is indexed by list number.
constexpr int           kBoxOrder[phLevelSimple::kListCount] = {phLevelSimple::kListActive, phLevelSimple::kListInactive,
                                                                phLevelSimple::kListFixed, phLevelSimple::kListStatic,
                                                                phLevelSimple::kListPending};
// Kind bit for each entry of kBoxOrder, in the same order, so the two tables must be changed
// together. Active stands twice because the pending list belongs to it as well.
constexpr std::uint32_t kBoxBits[phLevelSimple::kListCount] = {phLevel::kActiveBit, phLevel::kInactiveBit,
                                                               phLevel::kFixedBit, phLevel::kStaticBit,
                                                               phLevel::kActiveBit};
}   // namespace

void phLevelSimple::ResetBoxIteration()
{
    m_boxList = 0;
    // A cursor of kNone means that the list has not been started, so the next step takes its head.
    std::fill(std::begin(m_boxCursor), std::end(m_boxCursor), kNone);
    m_boxColumn = m_boxRow = 0;
}

// To be called while the record's prev link is still intact. If the record was the head, prev is
// kNone and the walk takes the new head, which is the record that followed it.
void phLevelSimple::MoveBoxCursorOff(int list, std::uint16_t record)
{
    // Stepping back keeps the walk on the record that follows the deleted one.
    if (list >= 0 && list < kListCount && m_boxCursor[list] == record)
        m_boxCursor[list] = LinkOf(list, record).prev;
}

// Starts a walk over the square of rooms around queryCentre; the caller sets queryCentre,
// queryRadius and queryKinds first. Objects come back by room and kind of list alone, without a
// sphere test, so some may lie outside the radius. Only grid rooms are walked, not the everywhere
// room.
phInst* phLevelSimple::BeginBoxIteration()
{
    ResetBoxIteration();
    if (!m_initialised)
        return nullptr;
    const int span = m_maxRoomX - m_minRoomX;
    const int spanZ = m_maxRoomZ - m_minRoomZ;
    auto cell = [&](float v, int minCell, int maxSpan) {
        const double c = std::floor(static_cast<double>(v) * m_invRoomSize) - minCell;
        // Both ends are clamped into the grid, unlike in CellRange, so a box wholly outside still
        // visits the nearest border rooms. NaN becomes cell 0, because converting it to an integer
        // would be undefined.
        return static_cast<std::uint16_t>(c == c ? std::clamp(c, 0.0, static_cast<double>(maxSpan)) : 0.0);
    };
    m_boxFirstColumn = cell(queryCentre.x - queryRadius, m_minRoomX, span);
    m_boxRow = cell(queryCentre.z - queryRadius, m_minRoomZ, spanZ);
    m_boxLastColumn = cell(queryCentre.x + queryRadius, m_minRoomX, span);
    m_boxLastRow = cell(queryCentre.z + queryRadius, m_minRoomZ, spanZ);
    m_boxColumn = m_boxFirstColumn;
    return NextObjectInBox();
}

// Returns the room's next object. It can stop and resume because m_boxList and the cursors keep
// the place between calls; queryKinds is read again at each call, so it should stay unchanged
// during a walk.
phInst* phLevelSimple::NextInRoom(int room)
{
    for (; m_boxList < kListCount; ++m_boxList) {
        const int list = kBoxOrder[m_boxList];
        if (!(queryKinds & kBoxBits[m_boxList]))
            continue;
        const std::uint16_t cursor = m_boxCursor[list];
        const std::uint16_t next = cursor == kNone ? m_rooms[room].head[list] : LinkOf(list, cursor).next;
        if (next == kNone)
            continue;
        // The cursor stays on the record just returned, not on the one after it. That lets the
        // caller delete the returned object, with MoveBoxCursorOff stepping the cursor back.
        m_boxCursor[list] = next;
        if (list == kListActive || list == kListPending)
            return m_active[next].collider->GetInstance();
        return static_cast<phLevelRecord&>(LinkOf(list, next)).instance;
    }
    // The room is used up, so the place is reset here; otherwise the next room would start with
    // cursors that belong to this one's lists.
    m_boxList = 0;
    std::fill(std::begin(m_boxCursor), std::end(m_boxCursor), kNone);
    return nullptr;
}

phInst* phLevelSimple::NextObjectInBox()
{
    if (!m_initialised)
        return nullptr;
    const int nz = m_maxRoomZ - m_minRoomZ + 1;
    while (m_boxRow <= m_boxLastRow) {
        while (m_boxColumn <= m_boxLastColumn) {
            // The column moves on only when the room yields nothing more, so the next call asks
            // the same room again. Columns run fastest: for columns 2 to 3 and rows 5 to 6 the
            // order is (2,5), (3,5), (2,6), (3,6).
            if (phInst* instance = NextInRoom(kFirstGridRoom + nz * m_boxColumn + m_boxRow))
                return instance;
            ++m_boxColumn;
        }
        m_boxColumn = m_boxFirstColumn;
        ++m_boxRow;
    }
    return nullptr;
}

// --- Collision tests -----------------------------------------------------------------------

// Calls visit(instance, matrix) for every object of the selected rooms in the order fixed,
// active (not pending), inactive, static, skipping `ignore` and objects of other kinds.
template <typename Visit>
void phLevelSimpleVisit(phLevelSimple& level, const phLevelRecord* fixed, const phLevelActiveRecord* active,
                        const phLevelRecord* inactive, const phLevelRecord* statics, const phInst* ignore,
                        std::uint32_t kinds, Visit&& visit)
{
    auto walkPlain = [&](int room, phLevelSimple::RoomList list, const phLevelRecord* pool) {
        for (std::uint16_t r = level.ListHead(room, list); r != phLevel::kNone; r = pool[r].next) {
            phInst* instance = pool[r].instance;
            // The visitor gets a reference to the object's own matrix. The tests keep its address
            // until their walk is over, so visiting must not move or free objects.
            if (instance != ignore && KindMatches(instance, kinds))
                visit(instance, *instance->GetMatrix());
        }
    };
    for (int i = 0; i < phLevelSimple::RoomListCount(); ++i) {
        // The shared room list is read afresh at each step, so a visitor that started another
        // query would change the rooms of this walk.
        const int room = phLevelSimple::RoomListEntry(i);
        if (kinds & phLevel::kFixedBit)
            walkPlain(room, phLevelSimple::kListFixed, fixed);
        if (kinds & phLevel::kActiveBit) {
            for (std::uint16_t r = level.ListHead(room, phLevelSimple::kListActive); r != phLevel::kNone;
                 r = level.NextInList(phLevelSimple::kListActive, r)) {
                phInst* instance = active[r].collider->GetInstance();
                if (instance && instance != ignore && KindMatches(instance, kinds))
                    visit(instance, *active[r].collider->GetCurrentMatrix());
            }
        }
        if (kinds & phLevel::kInactiveBit)
            walkPlain(room, phLevelSimple::kListInactive, inactive);
        if (kinds & phLevel::kStaticBit)
            walkPlain(room, phLevelSimple::kListStatic, statics);
    }
}

// Keeps in `hit` the deepest contact (deeper than the depth it starts with) that `test` finds with
// the objects `visit` walks, moved to world space; false when there is none.
template <typename Visit, typename Test>
bool phLevelSimpleDeepest(phIntersection& hit, Visit&& visit, Test&& test)
{
    // The callers must have set hit.instance to null and hit.depth to their threshold, as both are
    // read here without being initialised.
    const Matrix34* hitMatrix = nullptr;
    visit([&](phInst* instance, const Matrix34& m) {
        Vector3 position, normal;
        float depth = 0.0f;
        // With a starting depth of -0.1, a contact of depth -0.05 is kept and one of -0.2 is not.
        // On equal depths the object visited first stays, and a NaN depth is rejected as well.
        if (!test(instance, m, position, normal, depth) || !(depth > hit.depth))
            return;
        hit.position = position;
        hit.normal = normal;
        hit.depth = depth;
        hit.element = 0;
        hit.part = 0;
        hit.instance = instance;
        hitMatrix = &m;
    });
    if (!hit.instance)
        return false;
    // The contact stays in the frame of its object until the walk is done, so only the winner is
    // transformed, and with the matrix remembered along with it.
    hit.Transform(*hitMatrix);
    return true;
}

// Keeps the contact with the smallest depth, whereas TestSphere and TestHotdog keep the largest.
// The order of the visit decides between equal depths.
bool phLevelSimple::TestPoint(const Vector3& point, phIntersection& hit, const phInst* ignore, std::uint32_t kinds)
{
    hit.fraction = 2.0f;
    hit.instance = nullptr;
    hit.depth = kLargestFloat;
    if (!m_initialised)
        return false;
    CullRoomsSphere(point, 0.0f);
    const Matrix34* hitMatrix = nullptr;
    phLevelSimpleVisit(*this, m_fixed, m_active, m_inactive, m_static, ignore, kinds,
                       [&](phInst* instance, const Matrix34& m) {
                           const phBound* bound = BoundOf(instance);
                           const float originRadius = bound->GetRadiusAroundOrigin();
                           // The sphere around the origin needs only the matrix's translation, so
                           // it is tried before the centroid, which must first be transformed. A
                           // point exactly on either sphere is rejected.
                           if (m.d.Dist2(point) >= originRadius * originRadius)
                               return;
                           const float centroidRadius = bound->GetRadiusAroundCentroid();
                           if (bound->GetWorldCentroid(m).Dist2(point) >= centroidRadius * centroidRadius)
                               return;
                           phIntersection local;
                           // Each bound writes into a fresh record, so a contact that loses the
                           // comparison leaves the best one so far untouched.
                           local.depth = kLargestFloat;
                           if (!bound->TestPoint(ToLocal(m, point), &local) || !(local.depth < hit.depth))
                               return;
                           static_cast<phProbeHit&>(hit) = local;
                           hit.instance = instance;
                           hitMatrix = &m;
                       });
    if (!hit.instance)
        return false;
    hit.Transform(*hitMatrix);
    return true;
}

bool phLevelSimple::TestProbe(const phProbe& probe, phIntersection& hit, const phInst* ignore, std::uint32_t kinds)
{
    // Works on a copy, as the caller's probe is const and the ends may be moved below.
    phProbe segment = probe;
    auto snap = [](float start, float& end) {
        // Turns a tiny difference on an axis into an exact zero: a start of 5 and an end of
        // 5.000004 give a delta of 0. The rooms, the sphere test and the local probes below all
        // use the adjusted segment.
        if (end != start && std::fabs(end - start) < 1e-5f)
            end = start;
    };
    snap(segment.start.x, segment.end.x);
    snap(segment.start.y, segment.end.y);
    snap(segment.start.z, segment.end.z);
    // Beyond the end of the segment, which lies at fraction 1, so the limit given to the first
    // bound doesn't cut the probe short.
    hit.fraction = 2.0f;
    hit.instance = nullptr;
    if (!m_initialised)
        return false;
    CullRoomsSegment(segment.start, segment.end);
    const Vector3 delta = segment.end - segment.start;
    const Matrix34* hitMatrix = nullptr;
    phLevelSimpleVisit(*this, m_fixed, m_active, m_inactive, m_static, ignore, kinds,
                       [&](phInst* instance, const Matrix34& m) {
                           const phBound* bound = BoundOf(instance);
                           const float r = bound->GetRadiusAroundCentroid();
                           if (DistanceSquaredToSegment(segment.start, delta, bound->GetWorldCentroid(m)) > r * r)
                               return;
                           phProbe local;
                           local.kind = segment.kind;
                           local.start = ToLocal(m, segment.start);
                           local.end = ToLocal(m, segment.end);
                           // The bound writes straight into hit, and the fraction reached so far
                           // is passed to each later bound as its limit. Instance and matrix are
                           // updated only on success, so they stay paired with the hit.
                           if (!bound->TestProbe(local, &hit, hit.fraction))
                               return;
                           hit.instance = instance;
                           hitMatrix = &m;
                       });
    if (!hit.instance)
        return false;
    hit.Transform(*hitMatrix);
    return true;
}

// The sphere has to enclose all the probes: an object outside it is dropped without a look at the
// single probes. A negative radius means that no such sphere is given and hands the call to
// phLevel's version, the only use of the matrix parameter here.
bool phLevelSimple::TestProbes(int count, const phProbe* const* probes, const Vector3& centre, float radius,
                               const Matrix34& matrix, phIntersection* const* hits, const phInst* ignore,
                               std::uint32_t kinds)
{
    if (radius < 0.0f)
        return phLevel::TestProbes(count, probes, centre, radius, matrix, hits, ignore, kinds);
    bool any = false;
    // Probes are independent, so the batch runs in chunks that fit the fixed scratch arrays.
    for (int base = 0; base < count; base += kBatchChunk) {
        // A count of 150 runs as 64, 64 and 22. The rooms are selected and walked again for each
        // chunk.
        const int n = std::min(kBatchChunk, count - base);
        phProbeHit*     hitRecords[kBatchChunk];
        const Matrix34* hitMatrices[kBatchChunk] = {};
        std::uint16_t   hitIndices[kBatchChunk];
        for (int i = 0; i < n; ++i) {
            hits[base + i]->instance = nullptr;
            hits[base + i]->fraction = 2.0f;
            hitRecords[i] = hits[base + i];
        }
        if (!m_initialised)
            return false;
        CullRoomsSphere(centre, radius);
        phLevelSimpleVisit(*this, m_fixed, m_active, m_inactive, m_static, ignore, kinds,
                           [&](phInst* instance, const Matrix34& m) {
                               // Besides the spheres, this requires the object to accept active
                               // partners, as do TestSphere and TestHotdog. TestPoint and
                               // TestProbe check only the kinds.
                               if (!SphereTouchesInstance(centre, radius, instance, m, kinds, false))
                                   return;
                               const phBound* bound = BoundOf(instance);
                               phProbeBatch batch;
                               SetUpProbeBatch(batch, n, probes + base, bound->GetWorldCentroid(m), m, hitRecords,
                                               hitIndices);
                               if (!bound->TestProbes(batch))
                                   return;
                               for (int k = 0; k < batch.hitCount; ++k) {
                                   // The indices from the bound count within the chunk, so index 5
                                   // of the second chunk is hits[69]. A later object that hits the
                                   // same probe replaces instance and matrix together.
                                   hits[base + hitIndices[k]]->instance = instance;
                                   hitMatrices[hitIndices[k]] = &m;
                               }
                           });
        for (int i = 0; i < n; ++i) {
            if (!hits[base + i]->instance)
                continue;
            // Moved to world space only after the whole walk, since until then a later object may
            // still replace the hit, and each probe may have been hit on a different object.
            hits[base + i]->Transform(*hitMatrices[i]);
            any = true;
        }
    }
    return any;
}

bool phLevelSimple::TestSphere(const Vector3& centre, float radius, phIntersection& hit, const phInst* ignore,
                               std::uint32_t kinds)
{
    // Starting slightly below zero also lets through contacts whose depth is down to just above
    // -0.1, not only those with a positive depth.
    hit.depth = -0.1f;
    hit.instance = nullptr;
    if (!m_initialised)
        return false;
    CullRoomsSphere(centre, radius);
    return phLevelSimpleDeepest(
        hit, [&](auto&& each) { phLevelSimpleVisit(*this, m_fixed, m_active, m_inactive, m_static, ignore, kinds, each); },
        [&](phInst* instance, const Matrix34& m, Vector3& position, Vector3& normal, float& depth) {
            return SphereTouchesInstance(centre, radius, instance, m, kinds, false) &&
                   BoundOf(instance)->TestSphere(ToLocal(m, centre), radius, position, normal, depth);
        });
}

bool phLevelSimple::TestHotdog(const Vector3& end0, const Vector3& end1, float radius, phIntersection& hit,
                               const phInst* ignore, std::uint32_t kinds)
{
    const Vector3 axis = end1 - end0;
    const float length = axis.Mag();
    Vector3 centre = end0;
    centre.AddScaled(axis, 0.5f);
    // Radius of the sphere around the whole hotdog, used for early rejection. Ends at x 0 and 6
    // with radius 1 give a centre at x 3 and a radius of 4.
    const float boundingRadius = length * 0.5f + radius;
    hit.depth = -0.1f;
    hit.instance = nullptr;
    hit.fraction = 2.0f;
    if (!m_initialised)
        return false;
    // Rooms come from the two ends and the plain radius, which selects no more than the enclosing
    // sphere would and often fewer.
    CullRoomsHotdog(end0, end1, radius);
    return phLevelSimpleDeepest(
        hit, [&](auto&& each) { phLevelSimpleVisit(*this, m_fixed, m_active, m_inactive, m_static, ignore, kinds, each); },
        [&](phInst* instance, const Matrix34& m, Vector3& position, Vector3& normal, float& depth) {
            return SphereTouchesInstance(centre, boundingRadius, instance, m, kinds, false) &&
                   BoundOf(instance)->TestHotdog(ToLocal(m, end0), phRotateToLocal(m, axis), radius, length, position,
                                                 normal, depth, false);
        });
}
