#pragma once
// vlForceFieldManager: the race's pool of kFields short-lived force fields (vlForceField). A
// requester (an explosion, a power-up) asks for a live field at a position; the manager takes
// the first free one, files it in the current physics level as a fixed object and starts its
// bound: the field grows from its minimum radius to its maximum at kGrowth m/s and ends there,
// its force multiplied by the fade each frame. Update, once a frame, keeps the live fields filed
// where their bounds reach and takes each one out of the level when its bound runs down, which
// returns it to the pool.
//
// One global instance, made at game start (CreateInstance) and deleted at shut-down
// (DestroyInstance); GetInstance is null outside. Fields are handed out as pointers into the
// pool, which lives as long as the manager; a holder must not keep one past the field's end (a
// later request may reuse it): who follows a field from frame to frame keeps its id (IdOf),
// which resolves to null once the field has ended or its slot was handed out again. A full pool
// or a level that refuses the field answers null and changes nothing. Main thread only; nothing
// allocates after construction.

#include <cstdint>

#include "racing/vlrace/powerups/ForceField.h"
#include "racing/zel/src/math/Vector.h"

class vlForceFieldManager {
public:
    static constexpr int   kFields = 12;
    static constexpr float kMinRadius = 1.0f;    // for a request without one
    static constexpr float kMaxRadius = 20.0f;   // for a request without one
    static constexpr float kGrowth = 160.0f;     // m/s the radius grows

    static void                 CreateInstance();
    static void                 DestroyInstance();
    static vlForceFieldManager* GetInstance();

    vlForceFieldManager() = default;
    ~vlForceFieldManager();
    vlForceFieldManager(const vlForceFieldManager&) = delete;
    vlForceFieldManager& operator=(const vlForceFieldManager&) = delete;

    // A live field at the position, or null. Radii not above 0 take the defaults above. The fade
    // multiplies the force each frame; one outside (0, 1] (none given, or one that would make
    // the force grow without bound) is taken as 1: the force holds.
    vlForceField* GetActiveForceField(const Vector3& position, std::uint8_t flag, float force, float fade,
                                      float minRadius, float maxRadius);
    // Moves a live field; a field that has ended stays where it is.
    void SetPosition(vlForceField& field, const Vector3& position);
    void Update();
    // Every field ends and leaves the level (race reset, ambients unload).
    void DeactivateAll();

    // The checked id of a field: its slot and the count of that slot's hand-outs, packed in
    // 32 bits (never 0; 0 is no field). Ids stay inside the process.
    std::int32_t  IdOf(const vlForceField& field) const;
    // The live field of the id, or null once it has ended or its slot went to another request.
    vlForceField* Resolve(std::int32_t id);

    bool                IsAnyLive() const { return m_anyLive; }
    int                 LiveCount() const;
    const vlForceField& Field(int i) const { return m_fields[i]; }
    vlForceField&       FieldAt(int i) { return m_fields[i]; }
    int                 IndexOf(const vlForceField& field) const { return static_cast<int>(&field - m_fields); }

private:
    // Takes the field out of the current level when it is filed there.
    static void Remove(vlForceField& field);

    bool          m_anyLive = false;
    vlForceField  m_fields[kFields];
    std::uint16_t m_handOuts[kFields] = {};   // per slot, for the ids
};
