#include "racing/vlgame/world/PropManager.h"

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
    UnloadProps();
    const vlCityLevel* city = vlCityLevel::GetInstance();
    phArchetype* archetype = phArchetypeMgr::Instance ? phArchetypeMgr::Instance->GetArchetype("crate") : nullptr;
    if (!city || !archetype || m_dropped)
        return;
    m_level = &level;
    const vlCityWorldFile& world = city->World();
    for (int i = 0; i < world.crateCount; ++i) {
        phInst& crate = m_crates[m_placed];
        crate.SetArchetype(archetype);
        crate.OwnMatrix().Identity();
        crate.OwnMatrix().d = world.crates[i];
        const std::uint16_t index = level.AddActiveObject(&crate, false);
        if (index == kNone) {
            crate.SetArchetype(nullptr);
            continue;
        }
        m_starts[m_placed] = world.crates[i];
        m_indices[m_placed++] = index;
    }
}

void vlPropManager::UnloadProps()
{
    for (int i = 0; i < m_placed; ++i) {
        m_level->DeleteObject(m_indices[i]);
        m_crates[i].SetArchetype(nullptr);
    }
    m_placed = 0;
    m_level = nullptr;
}

void vlPropManager::Reset()
{
    for (int i = 0; i < m_placed; ++i)
        vlResetActive(*m_level, m_indices[i], m_starts[i]);
}

void vlResetActive(phLevel& level, std::uint16_t levelIndex, const Vector3& position)
{
    if (level.GetState(levelIndex) == phLevel::STATE_INACTIVE)
        level.ActivateObject(levelIndex);
    Matrix34 matrix;
    matrix.Identity();
    matrix.d = position;
    level.ResetActiveObject(levelIndex, matrix);
}
