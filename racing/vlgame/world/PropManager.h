#pragma once
// The least form of the breakable-prop manager: it reports how many fixed and static props the
// loaded city has, places the city's crates in the game's physics level as active objects of
// the archetype "crate", and its glass props as breakable statics (`vlBanger`) of their
// archetypes, each with its pane in the glass manager (whose colours it sets once the props are
// placed). Each frame it counts the broken props' time since their break; a reset puts every
// prop back whole at its start. Exists while the city layer is loaded. Main thread only.

#include "racing/vlgame/world/Banger.h"
#include "racing/vlgame/world/CityWorld.h"
#include "racing/zel/src/phcore/Inst.h"

#include <cstdint>

class gfxTexture;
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

    // Adds the crates and glass props to the level; those without an archetype or a free
    // record are skipped.
    void LoadProps(phLevel& level);
    void UnloadProps();
    // Every placed crate back at its start, awake and still; every glass prop whole.
    void Reset();

    int            PlacedCount() const { return m_placed; }
    std::uint16_t  LevelIndex(int crate) const { return m_indices[crate]; }
    const phInst&  Crate(int crate) const { return m_crates[crate]; }
    int             GlassCount() const { return m_glassPlaced; }
    const vlBanger& Glass(int prop) const { return m_glass[prop]; }

private:
    phLevel*      m_level = nullptr;  // borrowed: the city layer's, while it is loaded
    bool          m_dropped = false;
    int           m_placed = 0;
    phInst        m_crates[vlCityWorldFile::kMaxCrates];
    Vector3       m_starts[vlCityWorldFile::kMaxCrates];
    std::uint16_t m_indices[vlCityWorldFile::kMaxCrates] = {};
    int           m_glassPlaced = 0;
    vlBanger      m_glass[vlCityWorldFile::kMaxGlassProps];
    vlBangerGlass m_glassTypes[vlCityWorldFile::kMaxGlassProps];
    gfxTexture*   m_glassTextures[vlCityWorldFile::kMaxGlassProps] = {};   // one reference each

    void LoadCrates(phLevel& level, const vlCityWorldFile& world);
    void LoadGlass(phLevel& level, const vlCityWorldFile& world);
};

// Puts the object back at the matrix, awake and without motion.
void vlResetActive(phLevel& level, std::uint16_t levelIndex, const Vector3& position);
