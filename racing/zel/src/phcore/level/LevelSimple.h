#pragma once
// phLevelSimple: the level as a flat grid of square rooms over the world's x/z extent (y is
// ignored). Records of each kind live in fixed pools allocated by Init and are threaded through
// five intrusive lists per room (active, inactive, static, pending-active, fixed). Room 0 holds
// the free records, room 1 the objects outside the world or disabled (never culled, never
// simulated), room 2 the objects too large for one room (seen by every query). Nothing is
// allocated after Init. The room list of the queries is one buffer shared by all levels: one
// query at a time. Main thread only.
//
// Inside an update (BeginUpdate to EndUpdate) the culls take each active object's world sphere
// from a copy made at the update's first cull: the simulator moves its bodies before its first
// cull of an update and after its last, and an object added, woken, reset or changed during the
// update has its copy retaken by the level. Culls outside an update read every object itself.

#include <cstdint>

#include "racing/zel/src/phcore/level/Level.h"

class phLevelSimple : public phLevel {
public:
    static constexpr std::uint16_t FREE_ROOM = 0;
    static constexpr std::uint16_t REMOVED_ROOM = 1;
    static constexpr std::uint16_t EVERYWHERE_ROOM = 2;
    static constexpr std::uint16_t kFirstGridRoom = 3;
    static constexpr int           kRoomListCapacity = 75;

    enum RoomList { kListActive = 0, kListInactive, kListStatic, kListPending, kListFixed, kListCount };

    phLevelSimple();
    ~phLevelSimple() override;

    // Limits and grid are read once by Init; set them before it.
    void SetLimits(std::uint16_t maxFixed, std::uint16_t maxActive, std::uint16_t maxInactive,
                   std::uint16_t maxStatic);
    void InitRooms(const Vector3& worldMin, const Vector3& worldMax, float roomSize);
    int  Init() override;
    void Shutdown() override;

    int  CalcRoomIndex(const Vector3& position) const;
    // The room of the bound's world centroid, or of the matrix position without a bound.
    int  RoomOfInstance(phInst* instance) const;
    void UpdateRoomOverhang(float extent);
    // Whether the instance reaches out of the grid room by more than half a room, and how far.
    bool ReachesOutOfRoom(phInst* instance, int room, float& overhang) const;
    void SortRooms();

    // Object states and membership.
    void Update() override;
    std::uint16_t AddActiveObject(phCollider* collider, bool addDisabled) override;
    std::uint16_t AddActiveObject(phInst* instance, bool keepActive) override;
    std::uint16_t AddStaticObject(phInst* instance, bool checkOverhang) override;
    std::uint16_t AddFixedObject(phInst* instance) override;
    void DeleteObject(std::uint16_t levelIndex) override;
    void DeleteObject(phInst* instance) override;
    void DeleteAllObjects() override;
    bool EnableObject(std::uint16_t levelIndex) override;
    void DisableObject(std::uint16_t levelIndex) override;
    void DisableStatic(std::uint16_t staticRecord) override;
    void ResetActiveObject(std::uint16_t levelIndex, const Matrix34& matrix) override;
    void UpdateActiveLocations() override;
    void UpdateObjectLocation(std::uint16_t levelIndex) override;
    void UpdateActiveLocation(std::uint16_t activeRecord) override;
    void UpdateStaticLocation(std::uint16_t staticRecord) override;
    void UpdateFixedLocation(std::uint16_t fixedRecord) override;
    void NotifyInstChange(std::uint16_t levelIndex) override;
    void KeepAwake(std::uint16_t levelIndex) override;
    void Reset(std::uint16_t levelIndex, std::uint16_t staticIndex) override;
    bool IsRemoved(std::uint16_t levelIndex) const override;
    std::uint16_t FirstActiveObject() override;
    std::uint16_t NextActiveObject() override;
    void BeginUpdate() override;
    void EndUpdate() override;
    phCollider* ActivateObject(std::uint16_t levelIndex) override;
    phCollider* BreakStatic(std::uint16_t staticRecord) override;
    phCollider* ActivateInactive(std::uint16_t inactiveRecord) override;
    bool        ActivateAll() override;
    bool        DeactivateObject(std::uint16_t levelIndex) override;
    bool        DeactivateActive(std::uint16_t activeRecord) override;

    // Culls and queries.
    void CullRoomsSphere(const Vector3& centre, float radius);
    void CullRoomsHotdog(const Vector3& end0, const Vector3& end1, float radius);
    void CullRoomsSegment(const Vector3& start, const Vector3& end);
    bool CullSphere(const Vector3& centre, float radius, std::uint32_t kinds) override;
    bool CullCircle(const Vector3& centre, float radius, std::uint32_t kinds) override;
    phInst* BeginBoxIteration() override;
    phInst* NextObjectInBox() override;
    bool TestPoint(const Vector3& point, phIntersection& hit, const phInst* ignore, std::uint32_t kinds) override;
    bool TestProbe(const phProbe& probe, phIntersection& hit, const phInst* ignore, std::uint32_t kinds) override;
    bool TestProbes(int count, const phProbe* const* probes, const Vector3& centre, float radius,
                    const Matrix34& matrix, phIntersection* const* hits, const phInst* ignore,
                    std::uint32_t kinds) override;
    bool TestSphere(const Vector3& centre, float radius, phIntersection& hit, const phInst* ignore,
                    std::uint32_t kinds) override;
    bool TestHotdog(const Vector3& end0, const Vector3& end1, float radius, phIntersection& hit,
                    const phInst* ignore, std::uint32_t kinds) override;

    static int RoomListCount() { return s_roomCount; }
    static int RoomListEntry(int i) { return s_rooms[i]; }

    const Vector3& WorldMin() const { return m_worldMin; }
    const Vector3& WorldMax() const { return m_worldMax; }
    int   MinRoomX() const { return m_minRoomX; }
    int   MaxRoomX() const { return m_maxRoomX; }
    int   MinRoomZ() const { return m_minRoomZ; }
    int   MaxRoomZ() const { return m_maxRoomZ; }
    float RoomSize() const { return m_roomSize; }
    float MaxRoomOverhang() const { return m_maxRoomOverhang; }
    int   NumRooms() const { return m_numRooms; }
    std::uint16_t PendingCount() const { return m_pendingCount; }
    std::uint16_t RemovedCount(Kind kind) const { return m_removed[kind]; }
    // The room of an object; -1 for an index out of range or without object.
    int   RoomOf(std::uint16_t levelIndex) const;
    std::uint16_t ListHead(int room, RoomList list) const { return m_rooms[room].head[list]; }
    std::uint16_t NextInList(RoomList list, std::uint16_t record) const;
    std::uint16_t ActiveSetCount() const { return m_activeSetCount; }

private:
    struct Room {
        std::uint16_t head[kListCount];
        std::uint8_t  filled;   // one bit per list whose head is set: a cull passes empty rooms at one test
    };

    phLevelLink& LinkOf(int list, std::uint16_t record) const;
    static Kind  KindOfList(int list);
    // Head insertion with the room's counters; removal from whatever list holds the record.
    void Insert(int room, int list, std::uint16_t record);
    void Remove(int list, std::uint16_t record);
    void RemoveFromRoom(int list, std::uint16_t record);
    std::uint16_t TakeRecord(int list);
    void          ReturnRecord(int list, std::uint16_t record);
    void          FreeActiveRecord(std::uint16_t record);
    std::uint16_t TakeReservedInactive(phInst* instance, const char* caller);
    std::uint16_t AllocIndex();
    void          ReleaseIndex(std::uint16_t levelIndex);
    // Whether the list runs in ascending record order with every back link naming the record before.
    bool IsListInOrder(int room, int list) const;
    void SortList(int room, int list);
    // Whether the instance of any object in a room (removed ones too) asks to be deleted.
    bool AnyDeleteRequested() const;
    // The first room from `room` on whose active list is not empty, or m_numRooms.
    int  NextActiveRoom(int room) const;

    void AttachActive(std::uint16_t record);
    void AttachInactive(std::uint16_t record);
    void AttachFixed(std::uint16_t record);
    void AttachStatic(std::uint16_t record, bool checkOverhang);
    // The active record's rigid body and tracker set up from the archetype for a woken object.
    void WakeRecord(std::uint16_t activeRecord, phInst* instance, std::uint16_t levelIndex);
    std::uint16_t ActiveLevelIndex(std::uint16_t activeRecord) const;
    std::uint16_t InactiveRecordOfReserve(const phLevelRecord* reserve) const;
    void AddToActiveSet(std::uint16_t record);
    void StoreActiveSphere(std::uint16_t record);
    void StoreActiveSpheres();
    void SelectRooms(float minX, float maxX, float minZ, float maxZ, const char* caller);
    bool CullRooms(const Vector3& centre, float radius, std::uint32_t kinds, bool circle);
    void AppendResult(Kind kind, std::uint16_t record, bool& reported);
    void ResetBoxIteration();
    void MoveBoxCursorOff(int list, std::uint16_t record);
    phInst* NextInRoom(int room);

    Vector3       m_worldMin;
    Vector3       m_worldMax;
    std::int16_t  m_minRoomX = 0;
    std::int16_t  m_maxRoomX = 0;
    std::int16_t  m_minRoomZ = 0;
    std::int16_t  m_maxRoomZ = 0;
    float         m_roomSize = 0.0f;
    float         m_invRoomSize = 0.0f;
    float         m_maxRoomOverhang = 0.0f;
    std::uint16_t m_numRooms = 0;
    std::uint16_t m_gridRooms = 0;
    Room*         m_rooms = nullptr;  // owned
    std::uint16_t* m_freeIndices = nullptr;  // owned
    // The active records' room links, apart from the records (several hundred bytes each) so
    // that walking a crowded room's list reads one dense array instead of a line per record.
    phLevelLink*   m_activeLinks = nullptr;  // owned
    // One bit per room whose active list is not empty: the location pass visits those rooms
    // alone, in room order, instead of every room of the grid at every step.
    std::uint64_t* m_activeRooms = nullptr;  // owned
    // Each active record's world bounding sphere, current while m_spheresCurrent is set (see the
    // top): a cull rejects most candidates on this dense array without touching the scattered
    // records, instances and matrices behind them.
    struct ActiveSphere {
        float x, y, z, radius;
    };
    ActiveSphere*  m_activeSpheres = nullptr;  // owned
    bool           m_spheresCurrent = false;
    std::uint16_t m_pendingCount = 0;
    std::uint16_t m_removed[kKindCount] = {};
    std::uint16_t* m_activeSet = nullptr;  // owned
    std::uint8_t*  m_activeBits = nullptr;  // owned
    std::uint16_t  m_activeSetCount = 0;
    // Scratch of SortList: one bit per record of the largest pool, clear between sorts.
    std::uint64_t* m_sortBits = nullptr;  // owned
    int            m_activeCursor = -1;

    // Box iteration.
    std::uint16_t m_boxColumn = 0, m_boxRow = 0, m_boxFirstColumn = 0, m_boxLastColumn = 0, m_boxLastRow = 0;
    int           m_boxList = 0;
    std::uint16_t m_boxCursor[kListCount];

    static std::int32_t  s_rooms[kRoomListCapacity];
    static std::uint16_t s_roomCount;
};
