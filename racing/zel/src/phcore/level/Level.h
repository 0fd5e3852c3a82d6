#pragma once
// phLevel: the container of every physics object of the loaded world as the simulator, the game
// and the cameras see it. Each object has a 16-bit level index, a state and one record in the
// fixed pool of its kind; the level keeps per kind a list of the records a cull found. The room
// grid (phLevelSimple) implements the operations; the base adds the shared accessors, the
// probe-batch loop and the material look-up. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"

#include "racing/zel/src/phcore/ProbeHit.h"

class phInst;
class phMaterialBase;
struct phProbeBatch;

// A query's hit: the bound's hit record and the instance it belongs to (none: nothing was hit).
struct phIntersection : phProbeHit {
    phInst* instance = nullptr;  // borrowed: for one query
};

// The fields every record of a room list starts with.
struct phLevelLink {
    std::uint16_t next = 0xFFFF;
    std::uint16_t prev = 0xFFFF;
    std::uint16_t room = 0xFFFF;
    std::uint8_t  list = 0xFF;   // which list of its room holds the record
};

// A fixed, static or inactive object.
struct phLevelRecord : phLevelLink {
    phInst* instance = nullptr;  // borrowed: the game's, taken out of the level before it goes
};

// An active object: the level's own collider, rigid body and rest tracker live in the record so
// that activating needs no allocation; an external collider may take the embedded one's place.
// Its room link is kept apart, by the level that threads the lists (see phLevelSimple).
struct phLevelActiveRecord {
    std::uint8_t   keepActive = 0;
    std::uint8_t   deactivatePending = 0;
    phCollider*    collider = nullptr;  // borrowed: the embedded one, or the game's, taken out before it goes
    phCollider     embeddedCollider;
    phLevelRecord* reservedInactive = nullptr;   // borrowed: into m_inactive; held so that deactivation never runs short
    phRigidBody    body;
    phSleepTracker tracker;
};

class phLevel {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr int           kResultCapacity = 128;

    enum State : std::uint8_t {
        STATE_ACTIVE = 0,
        STATE_INACTIVE = 1,
        STATE_FIXED = 2,
        STATE_STATIC = 3,
        STATE_ACTIVE_PENDING = 4,
        STATE_NONEXISTANT = 5,
    };
    // Kind mask bits of queries and culls.
    enum KindBit : std::uint32_t { kFixedBit = 1, kActiveBit = 2, kInactiveBit = 4, kStaticBit = 8 };
    enum Kind { kFixed = 0, kActive = 1, kInactive = 2, kStatic = 3, kKindCount = 4 };

    phLevel();
    // A level that is the current one stops being it.
    virtual ~phLevel();
    phLevel(const phLevel&) = delete;
    phLevel& operator=(const phLevel&) = delete;

    // Called by the simulator after its passes.
    virtual void PostSimulate() {}
    virtual void Update() = 0;
    virtual int  Init();
    virtual void Shutdown();

    virtual std::uint16_t AddActiveObject(phCollider* collider, bool addDisabled) = 0;
    virtual std::uint16_t AddActiveObject(phInst* instance, bool keepActive) = 0;
    virtual std::uint16_t AddStaticObject(phInst* instance, bool checkOverhang) = 0;
    virtual std::uint16_t AddFixedObject(phInst* instance) = 0;
    virtual void DeleteObject(std::uint16_t levelIndex) = 0;
    virtual void DeleteObject(phInst* instance) = 0;
    virtual void DeleteAllObjects() = 0;
    virtual bool EnableObject(std::uint16_t levelIndex) = 0;
    virtual void DisableObject(std::uint16_t levelIndex) = 0;
    virtual void DisableStatic(std::uint16_t staticRecord) = 0;
    virtual void ResetActiveObject(std::uint16_t levelIndex, const Matrix34& matrix) = 0;
    virtual void UpdateActiveLocations() = 0;
    virtual void UpdateObjectLocation(std::uint16_t levelIndex) = 0;
    virtual void UpdateActiveLocation(std::uint16_t activeRecord) = 0;
    virtual void UpdateStaticLocation(std::uint16_t staticRecord) = 0;
    virtual void UpdateFixedLocation(std::uint16_t fixedRecord) = 0;
    virtual void NotifyInstChange(std::uint16_t levelIndex) = 0;
    virtual void KeepAwake(std::uint16_t levelIndex) = 0;
    // Restores the static that was parked under staticIndex as the object at levelIndex.
    virtual void Reset(std::uint16_t levelIndex, std::uint16_t staticIndex) = 0;
    virtual bool IsRemoved(std::uint16_t levelIndex) const = 0;
    virtual std::uint16_t FirstActiveObject() = 0;
    virtual std::uint16_t NextActiveObject() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // Fill the cull results; true when anything was found.
    virtual bool CullSphere(const Vector3& centre, float radius, std::uint32_t kinds) = 0;
    virtual bool CullCircle(const Vector3& centre, float radius, std::uint32_t kinds) = 0;
    // Every object of the query kinds in the rooms under the query box (query fields below).
    virtual phInst* BeginBoxIteration() = 0;
    virtual phInst* NextObjectInBox() = 0;
    virtual phCollider* ActivateObject(std::uint16_t levelIndex) = 0;
    virtual phCollider* BreakStatic(std::uint16_t staticRecord) = 0;
    virtual phCollider* ActivateInactive(std::uint16_t inactiveRecord) = 0;
    virtual bool        ActivateAll() = 0;
    virtual bool        DeactivateObject(std::uint16_t levelIndex) = 0;
    virtual bool        DeactivateActive(std::uint16_t activeRecord) = 0;
    // World-space tests; `ignore` is passed over, `kinds` is the kind mask.
    virtual bool TestPoint(const Vector3& point, phIntersection& hit, const phInst* ignore, std::uint32_t kinds) = 0;
    virtual bool TestProbe(const phProbe& probe, phIntersection& hit, const phInst* ignore, std::uint32_t kinds) = 0;
    // Probes inside one sphere; a negative radius tests them one by one.
    virtual bool TestProbes(int count, const phProbe* const* probes, const Vector3& centre, float radius,
                            const Matrix34& matrix, phIntersection* const* hits, const phInst* ignore,
                            std::uint32_t kinds);
    virtual bool TestSphere(const Vector3& centre, float radius, phIntersection& hit, const phInst* ignore,
                            std::uint32_t kinds) = 0;
    virtual bool TestHotdog(const Vector3& end0, const Vector3& end1, float radius, phIntersection& hit,
                            const phInst* ignore, std::uint32_t kinds) = 0;
    // The material at a probe's hit, none when it hit nothing.
    virtual phMaterialBase* TestProbeMaterial(const phProbe& probe, phIntersection& hit, const phInst* ignore,
                                              std::uint32_t kinds);
    // The material of the hit part, or the default material; never none.
    virtual phMaterialBase* GetMaterial(const phIntersection& hit) const;

    // The game's level, which the car parts probe and add their colliders to; none while no
    // world is loaded.
    static phLevel* GetCurrent();
    static void     SetCurrent(phLevel* level);

    phCollider* GetActiveCollider(int activeRecord) const
    {
        if (activeRecord < 0 || activeRecord >= m_groups[kActive].limit || !m_active)
            return nullptr;
        return m_active[activeRecord].collider;
    }
    phCollider* GetCollider(int levelIndex) const;
    phInst*     GetStaticInst(std::uint16_t staticRecord) const { return m_static[staticRecord].instance; }
    bool        IsNoLongerStatic(std::uint16_t staticRecord) const;
    int         GetState(std::uint16_t levelIndex) const
    {
        return levelIndex < m_indexCount && m_states ? m_states[levelIndex] : static_cast<int>(STATE_NONEXISTANT);
    }
    std::uint16_t GetRecordIndex(std::uint16_t levelIndex) const { return m_recordIndex[levelIndex]; }

    int           ResultCount(Kind kind) const { return m_groups[kind].resultCount; }
    std::uint16_t ResultTotal() const { return m_resultTotal; }
    phInst*       GetCulledFixedInst(int k) const { return m_fixed[m_groups[kFixed].results[k]].instance; }
    phInst*       GetCulledInactiveInst(int k) const { return m_inactive[m_groups[kInactive].results[k]].instance; }
    phInst*       GetCulledStaticInst(int k) const { return m_static[m_groups[kStatic].results[k]].instance; }
    phCollider*   GetCulledActiveCollider(int k) const { return m_active[m_groups[kActive].results[k]].collider; }
    std::uint16_t GetCulledInactiveIndex(int k) const { return m_groups[kInactive].results[k]; }
    std::uint16_t GetCulledStaticIndex(int k) const { return m_groups[kStatic].results[k]; }

    std::uint16_t Limit(Kind kind) const { return m_groups[kind].limit; }
    std::uint16_t Count(Kind kind) const { return m_groups[kind].count; }
    std::uint16_t ActiveCount() const { return m_groups[kActive].count; }
    std::uint16_t IndexCount() const { return m_indexCount; }
    std::uint16_t UsedIndices() const { return m_usedIndices; }
    bool          IsInitialised() const { return m_initialised != 0; }
    bool          InUpdate() const { return m_inUpdate != 0; }

    // The box iteration's query, written by the caller before BeginBoxIteration.
    std::uint32_t queryOption = 0;
    std::uint32_t queryKinds = 0x1F;
    Vector3       queryCentre{0.0f, 0.0f, 0.0f};
    float         queryRadius = 0.0f;

protected:
    struct KindGroup {
        std::uint16_t  limit = 0;
        std::uint16_t  count = 0;
        std::uint16_t  resultCapacity = kResultCapacity;
        std::uint16_t  resultCount = 0;
        std::uint16_t* results = nullptr;  // owned
    };

    // Fills the probe batch record that the bounds' batch test reads.
    static void SetUpProbeBatch(phProbeBatch& batch, int count, const phProbe* const* probes, const Vector3& centre,
                                const Matrix34& matrix, phProbeHit* const* hits, std::uint16_t* hitIndices);
    void FreeResultLists();

    std::uint8_t         m_initialised = 0;
    std::uint8_t         m_inUpdate = 0;
    std::uint16_t        m_usedIndices = 0;
    std::uint16_t        m_indexCount = 0;
    std::uint16_t        m_resultTotal = 0;
    std::uint8_t*        m_states = nullptr;  // owned
    std::uint16_t*       m_recordIndex = nullptr;  // owned
    KindGroup            m_groups[kKindCount];
    phLevelRecord*       m_fixed = nullptr;  // owned
    phLevelActiveRecord* m_active = nullptr;  // owned
    phLevelRecord*       m_inactive = nullptr;  // owned
    phLevelRecord*       m_static = nullptr;  // owned
};
