#pragma once
// The least form of the breakable-prop manager: it reports how many fixed and static props the
// loaded city has, and places the city's crates in the game's physics level as active objects
// of the archetype "crate". Exists while the city layer is loaded. Main thread only.

#include "racing/vlgame/world/CityWorld.h"
#include "racing/zel/src/phcore/Inst.h"

#include <cstdint>

class phLevel;

class vlPropManager {
public:
    static vlPropManager* Create();
    static void           Destroy();
    static vlPropManager* GetInstance();

    int  FixedCount() const;
    int  StaticCount() const;
    // The city's props are not placed (their counts become 0).
    void DropCityProps() { m_dropped = true; }

    // Adds the crates to the level; those without an archetype or a free record are skipped.
    void LoadProps(phLevel& level);
    void UnloadProps();
    // Every placed crate back at its start, awake and still.
    void Reset();

    int            PlacedCount() const { return m_placed; }
    std::uint16_t  LevelIndex(int crate) const { return m_indices[crate]; }
    const phInst&  Crate(int crate) const { return m_crates[crate]; }

private:
    phLevel*      m_level = nullptr;  // borrowed: the city layer's, while it is loaded
    bool          m_dropped = false;
    int           m_placed = 0;
    phInst        m_crates[vlCityWorldFile::kMaxCrates];
    Vector3       m_starts[vlCityWorldFile::kMaxCrates];
    std::uint16_t m_indices[vlCityWorldFile::kMaxCrates] = {};
};

// Puts the object back at the matrix, awake and without motion.
void vlResetActive(phLevel& level, std::uint16_t levelIndex, const Vector3& position);
