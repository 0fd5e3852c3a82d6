/*
 * Places the city's crates and glass props in the physics level and puts them back for a new race.
 * Both kinds live in fixed arrays filled without gaps, with m_placed and m_glassPlaced as the
 * number of valid records; the parallel arrays share the same index. LoadProps keeps the level
 * pointer that Reset and UnloadProps use, so the level must outlive the placed props. The fixed
 * and static counts come straight from the city's data, not from these arrays.
 */
#include "racing/vlgame/world/PropManager.h"

#include "racing/vleffects/GlassManager.h"
#include "racing/vlgame/world/BangerArchetype.h"
#include "racing/vlgame/world/PropColliderPool.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/level/Level.h"

namespace {
vlPropManager* g_props = nullptr;
constexpr std::uint16_t kNone = 0xFFFF;
}

vlPropManager* vlPropManager::Create()
{
    if (!g_props)
        g_props = new ("vlPropManager", 1) vlPropManager;
    return g_props;
}

void vlPropManager::Destroy()
{
    delete g_props;
    g_props = nullptr;
}

vlPropManager* vlPropManager::GetInstance() { return g_props; }

int vlPropManager::FixedCount() const
{
    const vlCityLevel* city = vlCityLevel::GetInstance();
    return city && !m_dropped ? city->World().fixedProps : 0;
}

int vlPropManager::StaticCount() const
{
    const vlCityLevel* city = vlCityLevel::GetInstance();
    return city && !m_dropped ? city->World().staticProps : 0;
}

void vlPropManager::LoadProps(phLevel& level)
{
    // Clears earlier props first, even when the tests below then stop the load.
    UnloadProps();
    const vlCityLevel* city = vlCityLevel::GetInstance();
    if (!city || !phArchetypeMgr::Instance || m_dropped)
        return;
    m_level = &level;
    const vlCityWorldFile& world = city->World();
    LoadCrates(level, world);
    LoadGlass(level, world);
    // Runs after LoadGlass, so that the panes of all the placed props are there to be coloured.
    if (vlGlassManager* panes = vlGlassManager::GetInstance())
        panes->UpdateColours();
}

void vlPropManager::LoadCrates(phLevel& level, const vlCityWorldFile& world)
{
    phArchetype* archetype = world.crateCount > 0 ? phArchetypeMgr::Instance->GetArchetype("crate") : nullptr;
    for (int i = 0; archetype && i < world.crateCount; ++i) {
        phInst& crate = m_crates[m_placed];
        crate.SetArchetype(archetype);
        crate.OwnMatrix().Identity();
        crate.OwnMatrix().d = world.crates[i];
        const std::uint16_t index = level.AddActiveObject(&crate, false);
        if (index == kNone) {
            // The slot was not counted, so the next crate reuses it. If the second of three crates
            // finds no room, slots 0 and 1 hold the first and third.
            crate.SetArchetype(nullptr);
            continue;
        }
        // The start is stored by slot, not by file index, because Reset pairs it with the level
        // index of the same slot.
        m_starts[m_placed] = world.crates[i];
        m_indices[m_placed++] = index;
    }
}

void vlPropManager::LoadGlass(phLevel& level, const vlCityWorldFile& world)
{
    for (int i = 0; i < world.glassCount; ++i) {
        const vlCityGlassProp& entry = world.glass[i];
        phArchetype* archetype = vlGetBangerArchetype(entry.archetype);
        if (!archetype)
            continue;
        vlBanger& prop = m_glass[m_glassPlaced];
        prop.SetArchetype(archetype);
        prop.OwnMatrix().Identity();
        prop.OwnMatrix().d = entry.position;
        // A full level skips the prop before its texture is fetched, so there is no reference to
        // give back.
        if (level.AddStaticObject(&prop, false) == kNone) {
            prop.SetArchetype(nullptr);
            continue;
        }
        vlBangerGlass& type = m_glassTypes[m_glassPlaced];
        // The record may hold values from an earlier load; this returns the texture scales to 1.
        type = vlBangerGlass{};
        type.frame.Identity();
        type.width = entry.width;
        type.height = entry.height;
        m_glassTextures[m_glassPlaced] = gfxGetTexture(entry.texture, true, false);
        type.texture = m_glassTextures[m_glassPlaced];
        ++m_glassPlaced;
        // Init needs the matrix and the type complete, and the banger keeps the type's address,
        // which stays good because the array is a member. The Reset after it moves the prop to its
        // rounded pose and clears the broken state of an earlier load, so a later reset brings it
        // back to this same spot.
        prop.Init(&type);
        prop.Reset();
    }
}

void vlPropManager::UnloadProps()
{
    // Colliders go back to the pool before their objects are deleted.
    vlPropColliderPool::Instance().ReleaseAll();
    // With nothing placed neither loop runs, so m_level may still be null here.
    for (int i = 0; i < m_placed; ++i) {
        m_level->DeleteObject(m_indices[i]);
        m_crates[i].SetArchetype(nullptr);
    }
    m_placed = 0;
    for (int i = 0; i < m_glassPlaced; ++i) {
        m_level->DeleteObject(static_cast<phInst*>(&m_glass[i]));
        m_glass[i].SetArchetype(nullptr);
        gfxReleaseTexture(m_glassTextures[i]);
        m_glassTextures[i] = nullptr;
    }
    m_glassPlaced = 0;
    m_level = nullptr;
}

void vlPropManager::Reset()
{
    for (int i = 0; i < m_placed; ++i)
        vlResetActive(*m_level, m_indices[i], m_starts[i]);
    for (int i = 0; i < m_glassPlaced; ++i) {
        vlBanger& prop = m_glass[i];
        // Read before prop.Reset clears the flag: only a broken prop has left the level and needs
        // its static restored.
        if (prop.broken)
            m_level->Reset(prop.levelIndex, prop.staticIndex);
        prop.Reset();
    }
    vlPropColliderPool::Instance().ReleaseAll();
}

void vlResetActive(phLevel& level, std::uint16_t levelIndex, const Vector3& position)
{
    // A sleeping object is woken first, so it is active when its matrix is reset.
    if (level.GetState(levelIndex) == phLevel::STATE_INACTIVE)
        level.ActivateObject(levelIndex);
    Matrix34 matrix;
    // The rotation is set to identity, which matches how LoadCrates places a crate; a turned
    // object would lose its turn.
    matrix.Identity();
    matrix.d = position;
    level.ResetActiveObject(levelIndex, matrix);
}
