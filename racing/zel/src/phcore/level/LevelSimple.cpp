// The room grid: its arithmetic, the pools and lists of records, the level indices, set-up,
// tear-down and the sort that puts every list in record order.

#include "racing/zel/src/phcore/level/LevelSimple.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <utility>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"

// Keeps every level object on intrusive room lists over a flat grid, so that adding, moving or
// removing one costs a few link writes and no allocation. InitRooms and SetLimits fix the sizes,
// Init allocates the pools and threads each record onto the free lists of room 0, and Shutdown
// releases them. An object's life runs through TakeRecord, Insert into a room, Remove, and
// ReturnRecord or FreeActiveRecord, while AllocIndex and ReleaseIndex hand out the level index
// that maps to its record. Insert and Remove alone keep the links, the per-room filled bits, the
// active-room bits and the counters in agreement. SortRooms rethreads the lists without changing
// membership, so none of those need updating there.
std::int32_t  phLevelSimple::s_rooms[kRoomListCapacity];
std::uint16_t phLevelSimple::s_roomCount = 0;

// Allocates nothing: it only sets default limits and a default grid, which Init turns into pools.
// Other values take effect only if they are given before Init runs.
phLevelSimple::phLevelSimple()
{
    SetLimits(8192, 1024, 4096, 8192);
    InitRooms(Vector3{-999.9f, -999.9f, -999.9f}, Vector3{999.9f, 999.9f, 999.9f}, 200.0f);
    m_inUpdate = 0;
    m_maxRoomOverhang = 0.0f;
    ResetBoxIteration();
}

phLevelSimple::~phLevelSimple() { Shutdown(); }

void phLevelSimple::SetLimits(std::uint16_t maxFixed, std::uint16_t maxActive, std::uint16_t maxInactive,
                              std::uint16_t maxStatic)
{
    m_groups[kFixed].limit = maxFixed;
    m_groups[kActive].limit = maxActive;
    m_groups[kInactive].limit = maxInactive;
    m_groups[kStatic].limit = maxStatic;
}

// Widens the world outwards to whole rooms, so the stored bounds can exceed the ones passed in.
// With -999.9 to 999.9 and rooms of 200, the room numbers run from -5 to 5 and the stored x and z
// bounds become -1000 to 1000. roomSize must be above zero because its reciprocal is taken.
void phLevelSimple::InitRooms(const Vector3& worldMin, const Vector3& worldMax, float roomSize)
{
    m_roomSize = roomSize;
    m_invRoomSize = 1.0f / roomSize;
    m_minRoomX = static_cast<std::int16_t>(std::floor(worldMin.x * m_invRoomSize));
    m_maxRoomX = static_cast<std::int16_t>(std::ceil(worldMax.x * m_invRoomSize));
    m_minRoomZ = static_cast<std::int16_t>(std::floor(worldMin.z * m_invRoomSize));
    m_maxRoomZ = static_cast<std::int16_t>(std::ceil(worldMax.z * m_invRoomSize));
    m_worldMin.Set(m_minRoomX * roomSize, worldMin.y, m_minRoomZ * roomSize);
    m_worldMax.Set(m_maxRoomX * roomSize, worldMax.y, m_maxRoomZ * roomSize);
    // The extra row and column give a position exactly on the upper edge a room of its own. In the
    // default grid x = 1000 yields column 10, so 11 columns are needed: 11 * 11 = 121 grid rooms,
    // and 124 with the three special ones.
    m_gridRooms = static_cast<std::uint16_t>((m_maxRoomZ - m_minRoomZ + 1) * (m_maxRoomX - m_minRoomX + 1));
    m_numRooms = static_cast<std::uint16_t>(m_gridRooms + kFirstGridRoom);
    if (m_worldMax.y < m_worldMin.y)
        coreWarningf("phLevelSimple:InitRooms - WorldMax.y < WorldMin.y.  No problem, only x and z are used for "
                     "phLevelSimple");
}

int phLevelSimple::Init()
{
    // Releases the pools of an earlier Init first, so the level can be set up again with other
    // limits or another grid.
    Shutdown();
    phLevel::Init();
    m_gridRooms = static_cast<std::uint16_t>((m_maxRoomZ - m_minRoomZ + 1) * (m_maxRoomX - m_minRoomX + 1));
    m_numRooms = static_cast<std::uint16_t>(m_gridRooms + kFirstGridRoom);
    m_rooms = new Room[m_numRooms];
    // The heads must be kNone before any record is returned below, since Insert links each new
    // record to the current head.
    for (int r = 0; r < m_numRooms; ++r) {
        std::fill(std::begin(m_rooms[r].head), std::end(m_rooms[r].head), kNone);
        m_rooms[r].filled = 0;
    }

    // One level index exists for each record of the four pools; the default limits give 1024 +
    // 4096 + 8192 + 8192 = 21504. The sum has to fit in 16 bits.
    m_indexCount = static_cast<std::uint16_t>(m_groups[kActive].limit + m_groups[kInactive].limit +
                                              m_groups[kFixed].limit + m_groups[kStatic].limit);
    m_states = new std::uint8_t[m_indexCount];
    m_recordIndex = new std::uint16_t[m_indexCount];
    m_freeIndices = new std::uint16_t[m_indexCount];
    m_fixed = new phLevelRecord[m_groups[kFixed].limit];
    m_static = new phLevelRecord[m_groups[kStatic].limit];
    m_inactive = new phLevelRecord[m_groups[kInactive].limit];
    m_active = new phLevelActiveRecord[m_groups[kActive].limit];
    m_activeLinks = new phLevelLink[m_groups[kActive].limit];
    m_activeSpheres = new ActiveSphere[m_groups[kActive].limit]();
    m_spheresCurrent = false;
    // Has to exist before the active records are freed below, because Insert sets a bit here for
    // active lists, room 0 included. 124 rooms take (124 + 63) / 64 = 2 words.
    m_activeRooms = new std::uint64_t[(m_numRooms + 63) / 64]();
    // A free active record points at its own embedded collider; FreeActiveRecord restores this
    // pointer whenever a record comes back.
    for (int i = 0; i < m_groups[kActive].limit; ++i) {
        m_active[i].collider = &m_active[i].embeddedCollider;
        m_active[i].tracker.Init(nullptr);
    }
    m_activeSet = new std::uint16_t[m_groups[kActive].limit];
    m_activeBits = new std::uint8_t[(m_groups[kActive].limit + 7) / 8]();
    const int largestPool = std::max({m_groups[kFixed].limit, m_groups[kActive].limit, m_groups[kInactive].limit,
                                      m_groups[kStatic].limit});
    // Sized for the largest pool because one bit set serves the lists of every kind. It must start
    // at zero, as SortList takes any set bit for a member of the list.
    m_sortBits = new std::uint64_t[(largestPool + 63) / 64]();

    for (int i = 0; i < m_indexCount; ++i) {
        m_freeIndices[i] = static_cast<std::uint16_t>(i);
        m_states[i] = STATE_NONEXISTANT;
        m_recordIndex[i] = kNone;
    }
    m_usedIndices = 0;
    for (int i = 0; i < m_groups[kFixed].limit; ++i)
        ReturnRecord(kListFixed, static_cast<std::uint16_t>(i));
    for (int i = 0; i < m_groups[kStatic].limit; ++i)
        ReturnRecord(kListStatic, static_cast<std::uint16_t>(i));
    for (int i = 0; i < m_groups[kInactive].limit; ++i)
        ReturnRecord(kListInactive, static_cast<std::uint16_t>(i));
    // Active records go through FreeActiveRecord, not ReturnRecord, because their links lie in a
    // separate array and are not part of a phLevelRecord. Filling the free lists touches no object
    // counter, since Insert counts nothing for room 0.
    for (int i = 0; i < m_groups[kActive].limit; ++i)
        FreeActiveRecord(static_cast<std::uint16_t>(i));
    for (KindGroup& group : m_groups)
        group.count = 0;
    m_pendingCount = 0;
    std::fill(std::begin(m_removed), std::end(m_removed), std::uint16_t{0});
    m_activeSetCount = 0;
    m_activeCursor = -1;
    ResetBoxIteration();
    m_initialised = 1;
    return 0;
}

// May be called repeatedly: after the first call m_initialised is 0 and the deletes are skipped.
// The grid ranges and room size are left as they are, so a following Init can build the same grid.
void phLevelSimple::Shutdown()
{
    phLevel::Shutdown();
    if (!m_initialised)
        return;
    delete[] m_rooms;
    delete[] m_states;
    delete[] m_recordIndex;
    delete[] m_freeIndices;
    delete[] m_fixed;
    delete[] m_static;
    delete[] m_inactive;
    delete[] m_active;
    delete[] m_activeLinks;
    delete[] m_activeSpheres;
    delete[] m_activeRooms;
    delete[] m_activeSet;
    delete[] m_activeBits;
    delete[] m_sortBits;
    m_rooms = nullptr;
    m_states = nullptr;
    m_recordIndex = nullptr;
    m_freeIndices = nullptr;
    m_fixed = m_static = m_inactive = nullptr;
    m_active = nullptr;
    m_activeLinks = nullptr;
    m_activeSpheres = nullptr;
    m_spheresCurrent = false;
    m_activeRooms = nullptr;
    m_activeSet = nullptr;
    m_activeBits = nullptr;
    m_sortBits = nullptr;
    m_indexCount = 0;
    m_usedIndices = 0;
    m_initialised = 0;
}

// Rooms are numbered along z first, so neighbours in z differ by 1 and neighbours in x by the
// number of rows. In the default grid the origin has column 5 and row 5, giving 11 * 5 + 5 + 3 =
// 63.
int phLevelSimple::CalcRoomIndex(const Vector3& p) const
{
    // Written as a negated test so that a NaN in x or z, for which every comparison is false, also
    // ends in the removed room instead of reaching the integer conversion.
    if (!(p.x <= m_worldMax.x && p.z <= m_worldMax.z && p.x >= m_worldMin.x && p.z >= m_worldMin.z)) {
        coreErrorf("phLevelSimple::CalcRoomIndex - outside of world: %f %f %f", p.x, p.y, p.z);
        return REMOVED_ROOM;
    }
    // Inside the world both offsets are at least zero, where truncation is floor.
    const int c = static_cast<int>((p.x - m_worldMin.x) * m_invRoomSize);
    const int r = static_cast<int>((p.z - m_worldMin.z) * m_invRoomSize);
    return (m_maxRoomZ - m_minRoomZ + 1) * c + r + kFirstGridRoom;
}

// The result can be REMOVED_ROOM when the point lies outside the world, so it is not necessarily a
// grid room.
int phLevelSimple::RoomOfInstance(phInst* instance) const
{
    const phArchetype* archetype = instance->GetArchetype();
    if (archetype && archetype->GetBound())
        return CalcRoomIndex(archetype->GetBound()->GetWorldCentroid(*instance->GetMatrix()));
    return CalcRoomIndex(instance->GetMatrix()->d);
}

// Keeps the largest overhang seen, and never more than half a room. With rooms of 200, an extent
// of 130 logs an error and stores 100; the same extent logs again next time, because it still
// exceeds the stored value.
void phLevelSimple::UpdateRoomOverhang(float extent)
{
    if (extent <= m_maxRoomOverhang)
        return;
    m_maxRoomOverhang = extent;
    if (extent > m_roomSize * 0.5f) {
        coreErrorf("phLevelSimple:UpdateRoomOverhang - MaxRoomOverhang has exceeded 1/2 room width; movable object "
                   "is too big");
        m_maxRoomOverhang = m_roomSize * 0.5f;
    }
}

// room must be a grid room, as the arithmetic undoes CalcRoomIndex: room 63 of the default grid
// gives 60 / 11 = 5 and 60 % 11 = 5, a square from 0 to 200 in x and z. When the result is true
// for a bound with vertices, overhang holds the distance that first passed the limit, not
// necessarily the largest.
bool phLevelSimple::ReachesOutOfRoom(phInst* instance, int room, float& overhang) const
{
    const int nz = m_maxRoomZ - m_minRoomZ + 1;
    const float minX = static_cast<float>((room - kFirstGridRoom) / nz) * m_roomSize + m_worldMin.x;
    const float minZ = static_cast<float>((room - kFirstGridRoom) % nz) * m_roomSize + m_worldMin.z;
    const float maxX = minX + m_roomSize;
    const float maxZ = minZ + m_roomSize;
    overhang = 0.0f;
    const phArchetype* archetype = instance->GetArchetype();
    const phBound* bound = archetype ? archetype->GetBound() : nullptr;
    // Without a bound there is nothing to reach out, and overhang stays 0.
    if (!bound)
        return false;
    const float     half = m_roomSize * 0.5f;
    const Matrix34& m = *instance->GetMatrix();
    // Distance in the x/z plane from a point to the room's square, 0 inside it. A point 30 beyond
    // one side and 40 beyond the adjacent one is 50 away.
    const auto outside = [&](float x, float z) {
        const float ox = std::max({0.0f, x - maxX, minX - x});
        const float oz = std::max({0.0f, z - maxZ, minZ - z});
        return std::sqrt(ox * ox + oz * oz);
    };
    if (bound->HasVertices(-1)) {
        // Only the polygon kinds answer for the whole bound: their vertices are exact.
        const auto*    polyhedron = static_cast<const phBoundPolyhedron*>(bound);
        const Vector3* vertices = polyhedron->GetVertices();
        for (int i = polyhedron->GetNumVerts() - 1; i >= 0; --i) {
            Vector3 world;
            m.Transform(vertices[i], world);
            overhang = std::max(overhang, outside(world.x, world.z));
            if (overhang > half)
                return true;
        }
        return false;
    }
    // The world axes expressed in the instance's frame.
    const Vector3 xAxis{m.a.x, m.b.x, m.c.x};
    const Vector3 zAxis{m.a.z, m.b.z, m.c.z};
    // The extents are relative to the instance's origin, so its position is added to compare them
    // with the room's sides. The x and z overhangs may come from different points of the bound, so
    // their combined length can exceed the distance of any single point.
    const float ox = std::max({0.0f, bound->GetExtentAlong(xAxis) + m.d.x - maxX,
                               bound->GetExtentAlong(-xAxis) + minX - m.d.x});
    const float oz = std::max({0.0f, bound->GetExtentAlong(zAxis) + m.d.z - maxZ,
                               bound->GetExtentAlong(-zAxis) + minZ - m.d.z});
    overhang = std::sqrt(ox * ox + oz * oz);
    return overhang > half;
}

// The state picks the pool in which the record index is looked up, so state and record index must
// be changed together. An object taken off its list by RemoveFromRoom reports kNone here, not -1.
int phLevelSimple::RoomOf(std::uint16_t levelIndex) const
{
    if (levelIndex >= m_indexCount || m_states[levelIndex] == STATE_NONEXISTANT)
        return -1;
    const std::uint16_t record = m_recordIndex[levelIndex];
    switch (m_states[levelIndex]) {
    case STATE_ACTIVE:
    case STATE_ACTIVE_PENDING: return m_activeLinks[record].room;
    case STATE_INACTIVE: return m_inactive[record].room;
    case STATE_FIXED: return m_fixed[record].room;
    default: return m_static[record].room;
    }
}

// An index without an object gives -1 from RoomOf and so counts as not removed.
bool phLevelSimple::IsRemoved(std::uint16_t levelIndex) const { return RoomOf(levelIndex) == REMOVED_ROOM; }

// Active and pending share one link array, so a record can be on only one of the two lists at a
// time. The default case covers the fixed list.
phLevelLink& phLevelSimple::LinkOf(int list, std::uint16_t record) const
{
    switch (list) {
    case kListActive:
    case kListPending: return m_activeLinks[record];
    case kListInactive: return m_inactive[record];
    case kListStatic: return m_static[record];
    default: return m_fixed[record];
    }
}

// Pending objects count as active in the per-kind counters.
phLevel::Kind phLevelSimple::KindOfList(int list)
{
    switch (list) {
    case kListActive:
    case kListPending: return kActive;
    case kListInactive: return kInactive;
    case kListStatic: return kStatic;
    default: return kFixed;
    }
}

std::uint16_t phLevelSimple::NextInList(RoomList list, std::uint16_t record) const { return LinkOf(list, record).next; }

// The record must not be on a list already: its links are overwritten without being taken out
// first. Inserting at the head takes constant time but leaves the list in reverse order of
// insertion, which SortRooms later puts right.
void phLevelSimple::Insert(int room, int list, std::uint16_t record)
{
    phLevelLink& link = LinkOf(list, record);
    std::uint16_t& head = m_rooms[room].head[list];
    link.prev = kNone;
    link.next = head;
    if (head != kNone)
        LinkOf(list, head).prev = record;
    head = record;
    m_rooms[room].filled |= static_cast<std::uint8_t>(1u << list);
    // Room 70 is bit 6 of word 1. Free active records set bit 0, so a walk over live objects has
    // to begin past room 0.
    if (list == kListActive)
        m_activeRooms[room >> 6] |= std::uint64_t{1} << (room & 63);
    link.room = static_cast<std::uint16_t>(room);
    link.list = static_cast<std::uint8_t>(list);
    // Each object is counted once: in m_removed while in room 1, otherwise as pending or under its
    // kind. Free records in room 0 match no branch. Remove mirrors these tests, and the two must
    // stay alike or the counters drift.
    if (room == REMOVED_ROOM)
        ++m_removed[KindOfList(list)];
    else if (room >= EVERYWHERE_ROOM && list == kListPending)
        ++m_pendingCount;
    else if (room >= EVERYWHERE_ROOM)
        ++m_groups[KindOfList(list)].count;
}

// Leaves the record's own links, room and list as they were. The caller must then reinsert the
// record or clear them, as RemoveFromRoom and TakeRecord do, because a second Remove would unlink
// it again through stale values.
void phLevelSimple::Remove(int list, std::uint16_t record)
{
    phLevelLink& link = LinkOf(list, record);
    if (link.room == kNone)
        return;
    // Taken out of the list it is actually in, whatever its state says.
    const int actual = link.list;
    if (link.prev != kNone)
        LinkOf(actual, link.prev).next = link.next;
    else
        m_rooms[link.room].head[actual] = link.next;
    // Tested after the head has been updated, since only removing the last record of the list may
    // clear the bit.
    if (m_rooms[link.room].head[actual] == kNone)
        m_rooms[link.room].filled &= static_cast<std::uint8_t>(~(1u << actual));
    if (actual == kListActive && m_rooms[link.room].head[actual] == kNone)
        m_activeRooms[link.room >> 6] &= ~(std::uint64_t{1} << (link.room & 63));
    if (link.next != kNone)
        LinkOf(actual, link.next).prev = link.prev;
    if (link.room == REMOVED_ROOM)
        --m_removed[KindOfList(actual)];
    else if (link.room >= EVERYWHERE_ROOM && actual == kListPending)
        --m_pendingCount;
    else if (link.room >= EVERYWHERE_ROOM)
        --m_groups[KindOfList(actual)].count;
}

// Marks the record as being on no list; with room set to kNone a further Remove returns at once.
void phLevelSimple::RemoveFromRoom(int list, std::uint16_t record)
{
    Remove(list, record);
    phLevelLink& link = LinkOf(list, record);
    link.next = link.prev = link.room = kNone;
    link.list = 0xFF;
}

// Takes the head of the free list, or returns kNone when the pool is used up. Right after Init
// that is the highest record, 8191 for a limit of 8192; SortRooms also orders room 0, after which
// the lowest free record comes first. The record is then on no list until the caller inserts it.
std::uint16_t phLevelSimple::TakeRecord(int list)
{
    const std::uint16_t record = m_rooms[FREE_ROOM].head[list];
    if (record == kNone)
        return kNone;
    Remove(list, record);
    phLevelLink& link = LinkOf(list, record);
    link.next = link.prev = link.room = kNone;
    return record;
}

// Only for the fixed, static and inactive lists: the cast needs a link that is part of a
// phLevelRecord, which active links are not. The record must already be off its room list.
void phLevelSimple::ReturnRecord(int list, std::uint16_t record)
{
    static_cast<phLevelRecord&>(LinkOf(list, record)).instance = nullptr;
    Insert(FREE_ROOM, list, record);
}

// Expects the record to be unlinked already. An inactive record held in reserve goes back to its
// own pool first; once the pointer is cleared nothing here could find it again, and the pool would
// stay one record short.
void phLevelSimple::FreeActiveRecord(std::uint16_t record)
{
    phLevelActiveRecord& a = m_active[record];
    if (a.reservedInactive)
        ReturnRecord(kListInactive, InactiveRecordOfReserve(a.reservedInactive));
    a.reservedInactive = nullptr;
    a.collider = &a.embeddedCollider;
    a.keepActive = 0;
    a.deactivatePending = 0;
    Insert(FREE_ROOM, kListActive, record);
}

// The reserve must point into m_inactive, as the index is its distance from the start of that
// array.
std::uint16_t phLevelSimple::InactiveRecordOfReserve(const phLevelRecord* reserve) const
{
    return static_cast<std::uint16_t>(reserve - m_inactive);
}

// The record is taken off the free list but put in no room, so no list leads to it. Whoever
// receives it has to keep it and return it later, as FreeActiveRecord does through
// reservedInactive. caller serves only the error message.
std::uint16_t phLevelSimple::TakeReservedInactive(phInst* instance, const char* caller)
{
    const std::uint16_t record = TakeRecord(kListInactive);
    if (record == kNone) {
        coreErrorf("phLevelSimple:%s - ran out of inactive objects", caller);
        return kNone;
    }
    m_inactive[record].instance = instance;
    return record;
}

// m_freeIndices is a stack whose free entries fill the front of the array. With 21504 indices and
// none in use, the top is slot 21503; with one in use it is 21502. Returns kNone when all are in
// use.
std::uint16_t phLevelSimple::AllocIndex()
{
    if (m_usedIndices >= m_indexCount)
        return kNone;
    const int top = m_indexCount - m_usedIndices - 1;
    const std::uint16_t index = m_freeIndices[top];
    m_freeIndices[top] = kNone;
    ++m_usedIndices;
    return index;
}

// Pushes onto the slot that the latest AllocIndex emptied, so the write must come before the count
// is lowered. Each index handed out may be released once only; a second release would let two
// objects share it. State and record index are left for the caller to reset.
void phLevelSimple::ReleaseIndex(std::uint16_t levelIndex)
{
    m_freeIndices[m_indexCount - m_usedIndices] = levelIndex;
    --m_usedIndices;
}

// An empty list counts as in order. SortList relies on this: past its early return there is at
// least one record, so low, high and tail get real values.
bool phLevelSimple::IsListInOrder(int room, int list) const
{
    std::uint16_t before = kNone;
    for (std::uint16_t r = m_rooms[room].head[list]; r != kNone; before = r, r = LinkOf(list, r).next) {
        if ((before != kNone && r <= before) || LinkOf(list, r).prev != before)
            return false;
    }
    return true;
}

void phLevelSimple::SortList(int room, int list)
{
    // A list already in order, with its back links as a sort sets them, is left as it is (lists
    // mostly stay in order from one world reset to the next). Any other is sorted by its record
    // indices, which are distinct and bounded by the pool: one pass marks them in a bit set, and
    // the list is threaded anew by walking the set bits upwards, which clears them again.
    if (IsListInOrder(room, list))
        return;
    std::uint16_t low = kNone;
    std::uint16_t high = 0;
    // The whole list is marked before any link is rewritten, because this walk still follows the
    // old next links.
    for (std::uint16_t r = m_rooms[room].head[list]; r != kNone; r = LinkOf(list, r).next) {
        m_sortBits[r >> 6] |= std::uint64_t{1} << (r & 63);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    std::uint16_t tail = kNone;
    // For the list 70, 3, 65 the words run from 0 to 1: word 0 yields 3, then word 1 yields bits 1
    // and 6, which are 65 and 70. Each step drops the lowest set bit.
    for (int word = low >> 6; word <= high >> 6; ++word) {
        for (std::uint64_t bits = std::exchange(m_sortBits[word], 0); bits != 0; bits &= bits - 1) {
            const auto r = static_cast<std::uint16_t>(word * 64 + std::countr_zero(bits));
            if (tail == kNone)
                m_rooms[room].head[list] = r;
            else
                LinkOf(list, tail).next = r;
            LinkOf(list, r).prev = tail;
            tail = r;
        }
    }
    // The last record still carries its old next link. In the list 70, 3, 65 record 70 pointed at
    // 3, and keeping that would close the list into a loop.
    LinkOf(list, tail).next = kNone;
}

// Afterwards the order of a walk depends only on which records a list holds, not on the order in
// which they were inserted. Room 0 is sorted too, which also settles the order in which free
// records are handed out.
void phLevelSimple::SortRooms()
{
    static constexpr int kOrder[kListCount] = {kListFixed, kListStatic, kListInactive, kListActive, kListPending};
    for (int room = 0; room < m_numRooms; ++room) {
        const unsigned filled = m_rooms[room].filled;
        if (filled == 0)
            continue;
        for (int list : kOrder)
            if (filled & (1u << list))
                SortList(room, list);
    }
    std::sort(m_activeSet, m_activeSet + m_activeSetCount);
}
