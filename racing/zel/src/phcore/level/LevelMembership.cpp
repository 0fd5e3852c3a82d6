// How objects enter and leave the room grid, change state between active, inactive, fixed and
// static, move between rooms, and how a simulator pass defers the changes made during it.

#include "racing/zel/src/phcore/level/LevelSimple.h"

#include <algorithm>
#include <bit>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"

namespace {

// Gives 0 when the instance, its archetype or its bound is absent, so callers can pass the result
// on without checks of their own.
float OriginRadius(const phInst* instance)
{
    const phArchetype* archetype = instance ? instance->GetArchetype() : nullptr;
    return archetype && archetype->GetBound() ? archetype->GetBound()->GetRadiusAroundOrigin() : 0.0f;
}

// The cast is valid only after IsBreakable has said yes; for other instances, and for none, the
// result is null.
phInstBreakable* AsBreakable(phInst* instance)
{
    return instance && instance->IsBreakable() ? static_cast<phInstBreakable*>(instance) : nullptr;
}

// In both of these states the record index refers to the active pool, so code that reads m_active
// tests for them together.
bool IsActiveState(int state) { return state == phLevel::STATE_ACTIVE || state == phLevel::STATE_ACTIVE_PENDING; }

}   // namespace

std::uint16_t phLevelSimple::ActiveLevelIndex(std::uint16_t activeRecord) const
{
    return m_active[activeRecord].collider->levelIndex;
}

// The set is a dense array for iteration plus one bit per record for membership. Record 13 is byte
// 1 (13 >> 3), bit 5 (13 & 7). The bit keeps a record from being listed twice, so attaching it
// again is harmless.
void phLevelSimple::AddToActiveSet(std::uint16_t record)
{
    std::uint8_t& bits = m_activeBits[record >> 3];
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (record & 7));
    if (bits & bit)
        return;
    bits |= bit;
    m_activeSet[m_activeSetCount++] = record;
}

// Links an active record into the room under its collider's position and writes its state and
// record index. The collider and its level index must be set before the call, and the record must
// not be linked anywhere else.
void phLevelSimple::AttachActive(std::uint16_t record)
{
    phLevelActiveRecord& a = m_active[record];
    const std::uint16_t levelIndex = a.collider->levelIndex;
    const int room = CalcRoomIndex(a.collider->GetCurrentMatrix()->d);
    // An object outside the grid keeps its index and the active state but does not join the active
    // set, so the simulator's iteration passes over it.
    if (room == REMOVED_ROOM) {
        coreWarningf("phLevelSimple:AttachActive - removing");
        Insert(REMOVED_ROOM, kListActive, record);
        m_states[levelIndex] = STATE_ACTIVE;
        m_recordIndex[levelIndex] = record;
        return;
    }
    // During a pass the new object goes to the pending list, so the running iteration does not
    // pick it up. EndUpdate moves it to the active list.
    if (m_inUpdate) {
        Insert(room, kListPending, record);
        m_states[levelIndex] = STATE_ACTIVE_PENDING;
    } else {
        Insert(room, kListActive, record);
        m_states[levelIndex] = STATE_ACTIVE;
    }
    m_recordIndex[levelIndex] = record;
    // Pending records join the set too, because EndUpdate finds them by walking it.
    AddToActiveSet(record);
    // The stored spheres are in use between passes, so a record that joins then has to supply its
    // own.
    if (m_spheresCurrent)
        StoreActiveSphere(record);
}

// The removed branch returns before state and record index are written. A caller that changes an
// object's state, such as DeactivateActive, therefore has to write both itself.
void phLevelSimple::AttachInactive(std::uint16_t record)
{
    phInst* instance = m_inactive[record].instance;
    const int room = CalcRoomIndex(instance->GetMatrix()->d);
    if (room == REMOVED_ROOM) {
        coreWarningf("phLevelSimple:AttachInactive - removing");
        Insert(REMOVED_ROOM, kListInactive, record);
        return;
    }
    Insert(room, kListInactive, record);
    m_states[instance->levelIndex] = STATE_INACTIVE;
    m_recordIndex[instance->levelIndex] = record;
}

// State and record index are the caller's job, as this only picks the room and links the record.
void phLevelSimple::AttachFixed(std::uint16_t record)
{
    phInst* instance = m_fixed[record].instance;
    int room = RoomOfInstance(instance);
    if (room == REMOVED_ROOM) {
        coreWarningf("phLevelSimple:AttachFixed - removing");
        Insert(REMOVED_ROOM, kListFixed, record);
        return;
    }
    float overhang = 0.0f;
    // A fixed object reaching too far out of its room is kept in the room that is searched for
    // every place. Otherwise its overhang is reported, so that searches can allow for it.
    if (ReachesOutOfRoom(instance, room, overhang)) {
        room = EVERYWHERE_ROOM;
        coreWarningf("phLevelSimple:AttachFixed - object put into EVERYWHERE_ROOM");
    } else {
        UpdateRoomOverhang(overhang);
    }
    Insert(room, kListFixed, record);
}

// With checkOverhang false the object stays in the room of its position whatever its size.
// AddStaticObject makes up for this by reporting the object's radius as overhang.
void phLevelSimple::AttachStatic(std::uint16_t record, bool checkOverhang)
{
    phInst* instance = m_static[record].instance;
    int room = RoomOfInstance(instance);
    if (room == REMOVED_ROOM) {
        coreWarningf("phLevelSimple:AttachStatic - removing");
        Insert(REMOVED_ROOM, kListStatic, record);
        return;
    }
    float overhang = 0.0f;
    if (checkOverhang && ReachesOutOfRoom(instance, room, overhang)) {
        room = EVERYWHERE_ROOM;
        coreWarningf("phLevelSimple:AttachStatic - object put into EVERYWHERE_ROOM");
    }
    Insert(room, kListStatic, record);
}

std::uint16_t phLevelSimple::AddFixedObject(phInst* instance)
{
    // A level index is taken only once there is a record to go with it. If the indices run out the
    // record goes back, so a failed add holds on to nothing and leaves the instance with kNone.
    const std::uint16_t record = TakeRecord(kListFixed);
    const std::uint16_t levelIndex = record == kNone ? kNone : AllocIndex();
    if (levelIndex == kNone) {
        coreErrorf("phLevelSimple:AddFixedObject - ran out of fixed objects");
        if (record != kNone)
            ReturnRecord(kListFixed, record);
        instance->levelIndex = kNone;
        return kNone;
    }
    m_fixed[record].instance = instance;
    instance->levelIndex = levelIndex;
    // The state is set before attaching because AttachFixed does not write it.
    m_states[levelIndex] = STATE_FIXED;
    m_recordIndex[levelIndex] = record;
    AttachFixed(record);
    return levelIndex;
}

std::uint16_t phLevelSimple::AddStaticObject(phInst* instance, bool checkOverhang)
{
    const std::uint16_t record = TakeRecord(kListStatic);
    const std::uint16_t levelIndex = record == kNone ? kNone : AllocIndex();
    if (levelIndex == kNone) {
        coreErrorf("phLevelSimple:AddStaticObject - ran out of static objects");
        if (record != kNone)
            ReturnRecord(kListStatic, record);
        instance->levelIndex = kNone;
        return kNone;
    }
    m_static[record].instance = instance;
    instance->levelIndex = levelIndex;
    // staticIndex remembers the static's own index. After a break levelIndex changes and this is
    // the way back to the parked static.
    if (phInstBreakable* breakable = AsBreakable(instance))
        breakable->staticIndex = levelIndex;
    m_states[levelIndex] = STATE_STATIC;
    m_recordIndex[levelIndex] = record;
    AttachStatic(record, checkOverhang);
    UpdateRoomOverhang(OriginRadius(instance));
    return levelIndex;
}

// Prepares an active record for an object that was inactive or static, using the collider, body
// and tracker embedded in it. The caller sets reservedInactive before this and attaches the record
// afterwards, since AttachActive reads the collider and level index written here.
void phLevelSimple::WakeRecord(std::uint16_t activeRecord, phInst* instance, std::uint16_t levelIndex)
{
    phLevelActiveRecord& a = m_active[activeRecord];
    a.collider = &a.embeddedCollider;
    a.embeddedCollider.levelIndex = levelIndex;
    const phArchetype* archetype = instance->GetArchetype();
    a.body.SetMassProperties(archetype->GetMass(), archetype->GetInvMass(), *archetype->GetAngInertia(),
                             *archetype->GetInvAngInertia());
    a.body.ResetMotion();
    a.embeddedCollider.Init(instance, &a.body, &a.tracker);
    a.embeddedCollider.SetMotionExtent(0.0f, true);
    a.tracker.Init(&a.body);
    a.keepActive = 0;
    a.deactivatePending = 0;
}

// An active object needs three things: an active record, an inactive record held in reserve, and a
// level index. Whatever was taken before a shortage is given back, and both the instance and the
// result then say kNone.
std::uint16_t phLevelSimple::AddActiveObject(phInst* instance, bool keepActive)
{
    const std::uint16_t record = TakeRecord(kListActive);
    if (record == kNone) {
        coreErrorf("phLevelSimple:AddActiveObject(phInst) - ran out of active objects");
        instance->levelIndex = kNone;
        return kNone;
    }
    // Taking the inactive record now means that a later deactivation cannot fail for lack of one.
    const std::uint16_t reserve = TakeReservedInactive(instance, "AddActiveObject(phInst)");
    const std::uint16_t levelIndex = reserve == kNone ? kNone : AllocIndex();
    if (levelIndex == kNone) {
        if (reserve != kNone)
            ReturnRecord(kListInactive, reserve);
        FreeActiveRecord(record);
        instance->levelIndex = kNone;
        return kNone;
    }
    phLevelActiveRecord& a = m_active[record];
    instance->levelIndex = levelIndex;
    a.collider = &a.embeddedCollider;
    a.embeddedCollider.levelIndex = levelIndex;
    const phArchetype* archetype = instance->GetArchetype();
    a.body.SetMassProperties(archetype->GetMass(), archetype->GetInvMass(), *archetype->GetAngInertia(),
                             *archetype->GetInvAngInertia());
    a.body.Reset();
    a.reservedInactive = &m_inactive[reserve];
    a.embeddedCollider.Init(instance, &a.body, &a.tracker);
    a.tracker.Init(&a.body);
    a.keepActive = keepActive ? 1 : 0;
    a.deactivatePending = 0;
    AttachActive(record);
    // The instance is told only after the record is linked and its state written, so its handler
    // can query the level about itself.
    instance->OnActivate(this);
    UpdateRoomOverhang(OriginRadius(instance));
    return levelIndex;
}

// Adds an object whose collider belongs to the caller. The embedded body and tracker stay unused,
// so the collider must already be initialised with its own.
std::uint16_t phLevelSimple::AddActiveObject(phCollider* collider, bool addRemoved)
{
    const std::uint16_t record = TakeRecord(kListActive);
    if (record == kNone) {
        coreErrorf("phLevelSimple:AddActiveObject(phCollider) - ran out of active objects");
        collider->levelIndex = kNone;
        return kNone;
    }
    const std::uint16_t reserve = TakeReservedInactive(collider->GetInstance(), "AddActiveObject(phCollider)");
    const std::uint16_t levelIndex = reserve == kNone ? kNone : AllocIndex();
    if (levelIndex == kNone) {
        if (reserve != kNone)
            ReturnRecord(kListInactive, reserve);
        FreeActiveRecord(record);
        collider->levelIndex = kNone;
        return kNone;
    }
    collider->levelIndex = levelIndex;
    if (collider->GetInstance())
        collider->GetInstance()->levelIndex = levelIndex;
    phLevelActiveRecord& a = m_active[record];
    a.collider = collider;
    // With this set, DeactivateActive refuses to put the object to rest during a pass.
    a.keepActive = 1;
    a.deactivatePending = 0;
    a.reservedInactive = &m_inactive[reserve];
    if (!addRemoved) {
        UpdateRoomOverhang(OriginRadius(collider->GetInstance()));
        AttachActive(record);
    } else {
        // The object has an index and a state but stays out of the grid and the active set until
        // EnableObject attaches it by position.
        Insert(REMOVED_ROOM, kListActive, record);
        m_states[levelIndex] = STATE_ACTIVE;
        m_recordIndex[levelIndex] = record;
    }
    return levelIndex;
}

// The object keeps its level index. Its inactive record is not returned to the pool but becomes
// the reserve of the active record, so only an active record has to be found. If there is none,
// the object stays inactive and the result is null.
phCollider* phLevelSimple::ActivateInactive(std::uint16_t inactiveRecord)
{
    const std::uint16_t record = TakeRecord(kListActive);
    if (record == kNone)
        return nullptr;
    phInst* instance = m_inactive[inactiveRecord].instance;
    RemoveFromRoom(kListInactive, inactiveRecord);
    m_active[record].reservedInactive = &m_inactive[inactiveRecord];
    WakeRecord(record, instance, instance->levelIndex);
    AttachActive(record);
    instance->OnActivate(this);
    return m_active[record].collider;
}

// The static record and its index are parked rather than freed, and the instance gets a second
// index. If static 7 breaks and receives index 12, the instance's levelIndex becomes 12 while
// staticIndex stays 7, and Reset(12, 7) undoes it.
phCollider* phLevelSimple::BreakStatic(std::uint16_t staticRecord)
{
    const std::uint16_t record = TakeRecord(kListActive);
    if (record == kNone)
        return nullptr;
    phInst* instance = m_static[staticRecord].instance;
    const std::uint16_t reserve = TakeReservedInactive(instance, "BreakStatic");
    const std::uint16_t levelIndex = reserve == kNone ? kNone : AllocIndex();
    if (levelIndex == kNone) {
        if (reserve != kNone)
            ReturnRecord(kListInactive, reserve);
        FreeActiveRecord(record);
        // Nothing has been changed on the instance yet, so the static simply stays whole.
        return nullptr;
    }
    instance->levelIndex = levelIndex;
    DisableStatic(staticRecord);
    m_active[record].reservedInactive = &m_inactive[reserve];
    WakeRecord(record, instance, levelIndex);
    m_states[levelIndex] = STATE_ACTIVE;
    m_recordIndex[levelIndex] = record;
    AttachActive(record);
    instance->OnActivate(this);
    return m_active[record].collider;
}

// Null also comes back for an object that is already active, so a caller that wants its collider
// has to use GetCollider.
phCollider* phLevelSimple::ActivateObject(std::uint16_t levelIndex)
{
    switch (GetState(levelIndex)) {
    case STATE_INACTIVE: return ActivateInactive(m_recordIndex[levelIndex]);
    case STATE_STATIC: return BreakStatic(m_recordIndex[levelIndex]);
    default: return nullptr;
    }
}

// Starts at EVERYWHERE_ROOM, which leaves objects in the removed room alone, parked statics among
// them. An object for which no records are left stays as it is, and the result is still true.
bool phLevelSimple::ActivateAll()
{
    for (int room = EVERYWHERE_ROOM; room < m_numRooms; ++room) {
        for (std::uint16_t r = m_rooms[room].head[kListStatic]; r != kNone;) {
            // Read before the call, because breaking the static links its record into another
            // room's list.
            const std::uint16_t next = m_static[r].next;
            BreakStatic(r);
            r = next;
        }
        for (std::uint16_t r = m_rooms[room].head[kListInactive]; r != kNone;) {
            const std::uint16_t next = m_inactive[r].next;
            ActivateInactive(r);
            r = next;
        }
    }
    return true;
}

// During a pass this only marks the record, and EndUpdate does the work once nobody is iterating.
// Outside a pass it happens at once, even for a record with keepActive set.
bool phLevelSimple::DeactivateActive(std::uint16_t activeRecord)
{
    phLevelActiveRecord& a = m_active[activeRecord];
    if (m_inUpdate) {
        if (a.keepActive)
            return false;
        a.deactivatePending = 1;
        return true;
    }
    RemoveFromRoom(kListActive, activeRecord);
    const std::uint16_t reserve = InactiveRecordOfReserve(a.reservedInactive);
    // The reserve now becomes the object's own inactive record, so the active record lets go of it
    // before being freed.
    a.reservedInactive = nullptr;
    const std::uint16_t levelIndex = m_inactive[reserve].instance->levelIndex;
    AttachInactive(reserve);
    // Written here as well because AttachInactive skips both when the object lies outside the
    // grid.
    m_states[levelIndex] = STATE_INACTIVE;
    m_recordIndex[levelIndex] = reserve;
    FreeActiveRecord(activeRecord);
    return true;
}

// True means the object was active, not that it is now at rest: during a pass the change is
// deferred, or refused for keepActive.
bool phLevelSimple::DeactivateObject(std::uint16_t levelIndex)
{
    if (!IsActiveState(GetState(levelIndex)))
        return false;
    DeactivateActive(m_recordIndex[levelIndex]);
    return true;
}

// Unlinks the object, returns its record, and clears the index on every side that holds it. An
// index that is out of range or free is ignored.
void phLevelSimple::DeleteObject(std::uint16_t levelIndex)
{
    const int state = GetState(levelIndex);
    if (state == STATE_NONEXISTANT)
        return;
    const std::uint16_t record = m_recordIndex[levelIndex];
    phInst* instance = nullptr;
    if (IsActiveState(state)) {
        phLevelActiveRecord& a = m_active[record];
        // A box iteration may be standing on this record, so its cursor is moved while the
        // record's links are still valid.
        MoveBoxCursorOff(m_activeLinks[record].list, record);
        instance = a.collider->GetInstance();
        a.collider->levelIndex = kNone;
        RemoveFromRoom(kListActive, record);
        FreeActiveRecord(record);
    } else {
        const int list = state == STATE_INACTIVE ? kListInactive : state == STATE_FIXED ? kListFixed : kListStatic;
        MoveBoxCursorOff(list, record);
        instance = static_cast<phLevelRecord&>(LinkOf(list, record)).instance;
        RemoveFromRoom(list, record);
        ReturnRecord(list, record);
    }
    m_recordIndex[levelIndex] = kNone;
    m_states[levelIndex] = STATE_NONEXISTANT;
    if (instance) {
        instance->levelIndex = kNone;
        // From here the instance can no longer find a parked static, which is why deleting by
        // instance restores the static first.
        if (phInstBreakable* breakable = AsBreakable(instance))
            breakable->staticIndex = kNone;
    }
    // The index is given up last, after its table entries and the instance have stopped referring
    // to it.
    ReleaseIndex(levelIndex);
}

// For a broken static with levelIndex 12 and staticIndex 7, Reset first frees 12 and points the
// instance back at 7. Deleting 7 then frees the static as well; without the reset it would stay
// parked.
void phLevelSimple::DeleteObject(phInst* instance)
{
    phInstBreakable* breakable = AsBreakable(instance);
    if (breakable && breakable->staticIndex != kNone && breakable->staticIndex != breakable->levelIndex)
        Reset(breakable->levelIndex, breakable->staticIndex);
    DeleteObject(instance->levelIndex);
}

// Goes by index rather than by instance, so a broken object and its parked static are each met
// under their own index.
void phLevelSimple::DeleteAllObjects()
{
    for (int i = 0; i < m_indexCount; ++i)
        if (m_states[i] != STATE_NONEXISTANT)
            DeleteObject(static_cast<std::uint16_t>(i));
}

// Gives up the active or inactive object made by the break, returns its index, and links the
// static record back into the grid. When both indices are equal nothing was broken, and the static
// is just linked again by its position.
void phLevelSimple::Reset(std::uint16_t levelIndex, std::uint16_t staticIndex)
{
    // A parked static whose broken object was deleted on its own no longer knows its index.
    if (GetState(staticIndex) != STATE_STATIC || levelIndex >= m_indexCount) {
        coreErrorf("phLevelSimple:Reset() - %d is not a static", staticIndex);
        return;
    }
    const std::uint16_t staticRecord = m_recordIndex[staticIndex];
    phInst* instance = m_static[staticRecord].instance;
    if (levelIndex != staticIndex) {
        const int state = GetState(levelIndex);
        const std::uint16_t record = m_recordIndex[levelIndex];
        if (IsActiveState(state)) {
            m_active[record].collider->levelIndex = kNone;
            RemoveFromRoom(kListActive, record);
            FreeActiveRecord(record);
        } else if (state == STATE_INACTIVE) {
            RemoveFromRoom(kListInactive, record);
            ReturnRecord(kListInactive, record);
        } else {
            // Fixed, static and unused indices end up here, before anything has been changed.
            coreFatalf("phLevelSimple:Reset() - bad static broken state");
            return;
        }
        instance->levelIndex = staticIndex;
        m_states[levelIndex] = STATE_NONEXISTANT;
        m_recordIndex[levelIndex] = kNone;
        ReleaseIndex(levelIndex);
    }
    // The parked record sits in the removed room and must be unlinked there before AttachStatic
    // picks a room from its position.
    RemoveFromRoom(kListStatic, staticRecord);
    AttachStatic(staticRecord, false);
}

// Takes the record out of whatever room it is in and attaches it by its current position, which
// also brings back an object that was disabled. The result is true even for an index that is not
// in use.
bool phLevelSimple::EnableObject(std::uint16_t levelIndex)
{
    const int state = GetState(levelIndex);
    const std::uint16_t record = state == STATE_NONEXISTANT ? kNone : m_recordIndex[levelIndex];
    switch (state) {
    case STATE_ACTIVE:
    case STATE_ACTIVE_PENDING:
        RemoveFromRoom(kListActive, record);
        AttachActive(record);
        break;
    case STATE_INACTIVE:
        RemoveFromRoom(kListInactive, record);
        AttachInactive(record);
        break;
    case STATE_FIXED:
        RemoveFromRoom(kListFixed, record);
        AttachFixed(record);
        break;
    case STATE_STATIC:
        // The instance of a broken static carries the index of its active object; enabling the
        // static makes it answer to the static's index again.
        if (phInstBreakable* breakable = AsBreakable(m_static[record].instance))
            breakable->levelIndex = breakable->staticIndex;
        RemoveFromRoom(kListStatic, record);
        AttachStatic(record, false);
        break;
    default: break;
    }
    return true;
}

// Only the room changes. Index, state and record stay with the object, and that is what lets
// EnableObject bring it back.
void phLevelSimple::DisableObject(std::uint16_t levelIndex)
{
    const int state = GetState(levelIndex);
    if (state == STATE_NONEXISTANT) {
        coreFatalf("phLevelSimple:DisableObject - States[%d] == STATE_NONEXISTANT", levelIndex);
        return;
    }
    const int list = IsActiveState(state)        ? kListActive
                     : state == STATE_INACTIVE   ? kListInactive
                     : state == STATE_FIXED      ? kListFixed
                                                 : kListStatic;
    const std::uint16_t record = m_recordIndex[levelIndex];
    RemoveFromRoom(list, record);
    Insert(REMOVED_ROOM, list, record);
}

// The index keeps the static state while parked, and Reset relies on this to recognise it.
void phLevelSimple::DisableStatic(std::uint16_t staticRecord)
{
    RemoveFromRoom(kListStatic, staticRecord);
    Insert(REMOVED_ROOM, kListStatic, staticRecord);
}

void phLevelSimple::KeepAwake(std::uint16_t levelIndex)
{
    if (!IsActiveState(GetState(levelIndex)))
        return;
    phLevelActiveRecord& a = m_active[m_recordIndex[levelIndex]];
    // Without a tracker the embedded collider has nothing to judge its rest by, and keepActive
    // makes DeactivateActive refuse during a pass.
    a.embeddedCollider.SetSleepTracker(nullptr);
    a.keepActive = 1;
}

// Relinks only when the room has changed, so an object moving within its room keeps its place in
// the list. During a pass, a record that does change rooms becomes pending through AttachActive.
void phLevelSimple::UpdateActiveLocation(std::uint16_t activeRecord)
{
    phLevelActiveRecord& a = m_active[activeRecord];
    if (CalcRoomIndex(a.collider->GetCurrentMatrix()->d) == m_activeLinks[activeRecord].room)
        return;
    RemoveFromRoom(kListActive, activeRecord);
    AttachActive(activeRecord);
}

// Finds the first room at or after the given one whose bit is set, 64 rooms to a word. From room
// 70 it starts in word 1 with bits 0 to 5 masked off; if the next set bit is bit 3 of word 2, the
// result is 2 * 64 + 3 = 131. m_numRooms means there is none and ends the callers' loops.
int phLevelSimple::NextActiveRoom(int room) const
{
    // The bits are read afresh at each call: a record moved on into a later room is met there.
    for (int word = room >> 6; word <= (m_numRooms - 1) >> 6; ++word) {
        std::uint64_t bits = m_activeRooms[word];
        if (word == room >> 6)
            bits &= ~std::uint64_t{0} << (room & 63);
        // countr_zero of an empty word would give 64, so empty words are skipped, and the minimum
        // keeps the result within the room count.
        if (bits)
            return std::min(word * 64 + std::countr_zero(bits), static_cast<int>(m_numRooms));
    }
    return m_numRooms;
}

void phLevelSimple::UpdateActiveLocations()
{
    // Rooms in order as before, skipping those without active objects; the order of the moves
    // decides the order of the lists, and so of every later cull's results.
    for (int room = NextActiveRoom(EVERYWHERE_ROOM); room < m_numRooms; room = NextActiveRoom(room + 1)) {
        for (std::uint16_t r = m_rooms[room].head[kListActive]; r != kNone;) {
            // Taken before the update, which may link the record into another room and overwrite
            // its next.
            const std::uint16_t next = m_activeLinks[r].next;
            UpdateActiveLocation(r);
            r = next;
        }
    }
}

void phLevelSimple::UpdateStaticLocation(std::uint16_t staticRecord)
{
    phLevelRecord& s = m_static[staticRecord];
    // A parked static must stay in the removed room although its position lies in the grid; Reset
    // or EnableObject brings it back.
    if (s.room == REMOVED_ROOM || RoomOfInstance(s.instance) == s.room)
        return;
    RemoveFromRoom(kListStatic, staticRecord);
    AttachStatic(staticRecord, false);
}

// Relinks even when the room is the same, so that AttachFixed measures its reach again. A disabled
// fixed object therefore returns to the grid here.
void phLevelSimple::UpdateFixedLocation(std::uint16_t fixedRecord)
{
    RemoveFromRoom(kListFixed, fixedRecord);
    AttachFixed(fixedRecord);
}

void phLevelSimple::UpdateObjectLocation(std::uint16_t levelIndex)
{
    // An index such as kNone lies beyond the table and must not be looked up; GetState then
    // reports it as nonexistent and nothing happens.
    const std::uint16_t record = levelIndex < m_indexCount ? m_recordIndex[levelIndex] : kNone;
    switch (GetState(levelIndex)) {
    case STATE_ACTIVE: UpdateActiveLocation(record); break;
    case STATE_INACTIVE:
        if (CalcRoomIndex(m_inactive[record].instance->GetMatrix()->d) != m_inactive[record].room) {
            RemoveFromRoom(kListInactive, record);
            AttachInactive(record);
        }
        break;
    case STATE_FIXED: UpdateFixedLocation(record); break;
    case STATE_STATIC: UpdateStaticLocation(record); break;
    // Pending objects need no work here, since EndUpdate attaches them by the position they have
    // then.
    default: break;
    }
}

// Moves an active object to a new place without any motion. It is unlinked first and attached
// last, so the room is chosen from the new matrix. The collider needs a rigid body, while the
// tracker may be absent.
void phLevelSimple::ResetActiveObject(std::uint16_t levelIndex, const Matrix34& matrix)
{
    if (!IsActiveState(GetState(levelIndex)))
        return;
    const std::uint16_t record = m_recordIndex[levelIndex];
    phCollider* collider = m_active[record].collider;
    phInst* instance = collider->GetInstance();
    phRigidBody* body = collider->GetRigidBody();
    phSleepTracker* tracker = collider->GetSleepTracker();
    RemoveFromRoom(kListActive, record);
    body->Reset();
    *instance->GetMatrix() = matrix;
    // Init follows the matrix write so that the collider starts from the new position and not from
    // the old one.
    collider->Init(instance, body, tracker);
    collider->Reset();
    if (tracker)
        tracker->Init(body);
    AttachActive(record);
}

// To be called when an active object's collider has been given another instance. The new instance
// takes over the level index.
void phLevelSimple::NotifyInstChange(std::uint16_t levelIndex)
{
    const int state = GetState(levelIndex);
    if (state == STATE_NONEXISTANT)
        return;
    if (!IsActiveState(state)) {
        coreWarningf("phLevelSimple:NotifyInstChange - no-op on non-colliders");
        return;
    }
    phLevelActiveRecord& a = m_active[m_recordIndex[levelIndex]];
    if (m_spheresCurrent)
        StoreActiveSphere(m_recordIndex[levelIndex]);
    phInst* instance = a.collider->GetInstance();
    if (!a.reservedInactive || a.reservedInactive->instance == instance)
        return;
    // DeactivateActive reads the object's instance from the reserve, so a stale one here would put
    // the old instance to rest in place of the new.
    a.reservedInactive->instance = instance;
    instance->levelIndex = levelIndex;
    UpdateRoomOverhang(OriginRadius(instance));
}

// Bit 0 of an instance's flags asks for deletion. The scan covers the removed room too, as the
// deletion loop in Update does.
bool phLevelSimple::AnyDeleteRequested() const
{
    // Records in no room or in FREE_ROOM are not in use. They must be ruled out before the active
    // loop follows the collider pointer, which may be null there.
    const auto inRoom = [](const phLevelLink& link) { return link.room != kNone && link.room != FREE_ROOM; };
    const auto requested = [](const phInst* instance) { return instance && (instance->flags & 1); };
    const auto anyInPool = [&](const phLevelRecord* pool, Kind kind) {
        for (int r = 0; r < m_groups[kind].limit; ++r)
            if (inRoom(pool[r]) && requested(pool[r].instance))
                return true;
        return false;
    };
    if (anyInPool(m_fixed, kFixed) || anyInPool(m_static, kStatic) || anyInPool(m_inactive, kInactive))
        return true;
    for (int r = 0; r < m_groups[kActive].limit; ++r)
        if (inRoom(m_activeLinks[r]) && requested(m_active[r].collider->GetInstance()))
            return true;
    return false;
}

// Runs between passes: broken statics get their turn, requested deletions are carried out, and
// then the active set and the room links are rebuilt from current positions. The box iteration is
// reset at the end because the lists under it have changed.
void phLevelSimple::Update()
{
    for (std::uint16_t r = m_rooms[REMOVED_ROOM].head[kListStatic]; r != kNone;) {
        // UpdateBroken receives the level and may bring its static back into the grid, so the next
        // record is read first.
        const std::uint16_t next = m_static[r].next;
        if (phInstBreakable* breakable = AsBreakable(m_static[r].instance))
            breakable->UpdateBroken(this);
        r = next;
    }
    static constexpr int kDeleteOrder[kListCount] = {kListFixed, kListStatic, kListInactive, kListActive,
                                                     kListPending};
    // Requests are rare: a pass over the dense pools finds whether there is any before every
    // list of every room is walked for them.
    const int firstRoom = AnyDeleteRequested() ? REMOVED_ROOM : m_numRooms;
    for (int room = firstRoom; room < m_numRooms; ++room) {
        if (m_rooms[room].filled == 0)
            continue;
        for (int list : kDeleteOrder) {
            for (std::uint16_t r = m_rooms[room].head[list]; r != kNone;) {
                const std::uint16_t next = LinkOf(list, r).next;
                // Active and pending records share one pool and reach their instance through the
                // collider, whereas the other pools store it directly.
                if (list == kListActive || list == kListPending) {
                    phCollider* collider = m_active[r].collider;
                    phInst* instance = collider->GetInstance();
                    if (instance && (instance->flags & 1))
                        DeleteObject(collider->levelIndex);
                } else {
                    phInst* instance = static_cast<phLevelRecord&>(LinkOf(list, r)).instance;
                    if (instance && (instance->flags & 1))
                        DeleteObject(instance->levelIndex);
                }
                r = next;
            }
        }
    }
    for (int i = 0; i < m_activeSetCount; ++i)
        m_activeBits[m_activeSet[i] >> 3] = 0;
    m_activeSetCount = 0;
    for (int room = NextActiveRoom(EVERYWHERE_ROOM); room < m_numRooms; room = NextActiveRoom(room + 1)) {
        for (std::uint16_t r = m_rooms[room].head[kListActive]; r != kNone;) {
            const std::uint16_t next = m_activeLinks[r].next;
            RemoveFromRoom(kListActive, r);
            // Attaching refills the active set in room order. A record moved from room 3 to room 8
            // is met again in room 8, and its bit in the set keeps it from being listed twice.
            AttachActive(r);
            r = next;
        }
    }
    SortRooms();
    ResetBoxIteration();
}

// From here until EndUpdate new active objects are linked as pending and deactivations are only
// marked, which keeps the lists steady for the simulator. The stored spheres no longer count,
// because objects are about to move.
void phLevelSimple::BeginUpdate()
{
    m_inUpdate = 1;
    m_spheresCurrent = false;
}

void phLevelSimple::EndUpdate()
{
    // Must be cleared before the loop: while it is set, NextActiveObject skips pending records,
    // DeactivateActive only marks, and AttachActive would put a record straight back among the
    // pending.
    m_inUpdate = 0;
    m_spheresCurrent = false;
    for (std::uint16_t r = FirstActiveObject(); r != kNone; r = NextActiveObject()) {
        phLevelActiveRecord& a = m_active[r];
        const int state = GetState(a.collider->levelIndex);
        // A record freed here keeps its entry in the active set until a later iteration finds it
        // in no usable room and drops it.
        if (state == STATE_ACTIVE && a.deactivatePending) {
            DeactivateActive(r);
        } else if (state == STATE_ACTIVE_PENDING) {
            RemoveFromRoom(kListPending, r);
            AttachActive(r);
        }
    }
}

// The cursor belongs to the level, so one iteration can run at a time; starting another inside it
// would lose the outer one's place.
std::uint16_t phLevelSimple::FirstActiveObject()
{
    m_activeCursor = -1;
    return NextActiveObject();
}

std::uint16_t phLevelSimple::NextActiveObject()
{
    for (;;) {
        ++m_activeCursor;
        if (m_activeCursor >= m_activeSetCount)
            return kNone;
        // Records freed or removed since they joined the set leave it here.
        while (m_activeLinks[m_activeSet[m_activeCursor]].room <= REMOVED_ROOM ||
               m_activeLinks[m_activeSet[m_activeCursor]].room == kNone) {
            const std::uint16_t record = m_activeSet[m_activeCursor];
            m_activeBits[record >> 3] &= static_cast<std::uint8_t>(~(1u << (record & 7)));
            // The last entry takes the vacated slot and the loop tests it in turn. With {4, 9, 2}
            // and 4 gone, the set becomes {2, 9} and 2 is examined next. If the dropped entry was
            // itself the last, the iteration is over.
            m_activeSet[m_activeCursor] = m_activeSet[--m_activeSetCount];
            if (m_activeCursor == m_activeSetCount)
                return kNone;
        }
        const std::uint16_t record = m_activeSet[m_activeCursor];
        // Objects that joined during this pass are pending and are passed over, so the simulator
        // first sees them in the next one.
        if (m_inUpdate && GetState(ActiveLevelIndex(record)) != STATE_ACTIVE)
            continue;
        return record;
    }
}
