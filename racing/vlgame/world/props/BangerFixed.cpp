/*
 * Places unbreakable and draw-only props and answers for them in collisions and to the AI. A fixed
 * prop's Init takes the shared archetype of its type's name, joins the level and, for an obstacle
 * type, works out a radius before entering the city's grid. The matrix must be set before Init.
 */
#include "racing/vlgame/world/props/BangerFixed.h"

#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/obstacles/ObstacleGrid.h"
#include "racing/vlgame/world/props/Banger.h"
#include "racing/vlgame/world/props/BangerArchetype.h"
#include "racing/vlgame/world/props/BangerType.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/level/Level.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kObstacleMargin = 0.5f, kMinRadius = 1.0f, kMaxRadius = 3.0f;

aiObstacleGrid* CityObstacles()
{
    vlCityLevel* city = vlCityLevel::GetInstance();
    return city ? &city->Obstacles() : nullptr;
}

} // namespace

vlBangerFixed::~vlBangerFixed()
{
    // m_level is set only after the level accepted the prop, so one that never joined is not
    // deleted from it.
    if (m_level && levelIndex != kNoIndex)
        m_level->DeleteObject(levelIndex);
    SetArchetype(nullptr);
}

bool vlBangerFixed::Init(const vlBangerType& type, phLevel* level)
{
    m_type = &type;
    m_drawable.Init(type.GetModel());
    phArchetype* archetype = vlGetBangerArchetype(type.GetName());
    if (!archetype) {
        coreErrorf("vlBangerFixed:Init(): Archetype %s not found", type.GetName());
        return false;
    }
    const phBound* bound = archetype->GetBound();
    if (!bound) {
        coreErrorf("vlBangerFixed:Init(): Archetype %s bound is null", type.GetName());
        return false;
    }
    const Vector3& low = bound->GetBoxMin();
    const Vector3& high = bound->GetBoxMax();
    const float dx = high.x - low.x, dz = high.z - low.z;
    // The archetype is shared by name, so these flags hold for every object using it. The wide
    // flag compares the box's ground diagonal with 1: sides of 0.8 by 0.8 give about 1.13 and set
    // it, 0.6 by 0.6 give about 0.85 and do not.
    archetype->SetTypeFlag(kFixedTypeFlag, true);
    archetype->SetTypeFlag(kWideTypeFlag, std::sqrt(dx * dx + dz * dz) > 1.0f);
    SetArchetype(archetype);
    if (level && level->AddFixedObject(this) != kNoIndex)
        m_level = level;
    if (type.obstacle) {
        // Corners at (-1.2, -0.9) and (1.2, 0.9) reach 1.5, so the radius is 2.0; a reach of 5
        // would be held to 3. It is set before the grid update, since GetExtents reads it from the
        // prop.
        const float reach = std::max(std::hypot(low.x, low.z), std::hypot(high.x, high.z)) + kObstacleMargin;
        radius = std::clamp(reach, kMinRadius, kMaxRadius);
        if (aiObstacleGrid* grid = CityObstacles())
            grid->Update(m_obstacle);
    }
    // False as well for a null level, although the drawable, archetype and radius are then set up.
    return m_level != nullptr;
}

void vlBangerFixed::Reset()
{
    m_drawable.SetActive(true);
    // A manager reset also reaches props that never got a type; they must stay out of the grid.
    if (m_type && m_type->obstacle)
        if (aiObstacleGrid* grid = CityObstacles())
            grid->Update(m_obstacle);
}

void vlBangerGfx::Init(const vlBangerType& propType)
{
    type = &propType;
    drawable.Init(propType.GetModel());
    drawable.SetActive(true);
}

void vlBangerGfx::Reset()
{
    if (type)
        drawable.SetActive(true);
}

float vlBangerFixed::Obstacle::GetExtents(float& halfWidth, float& halfLength) const
{
    halfWidth = halfLength = m_prop.radius;
    return m_prop.radius;
}

bool vlBangerFixed::OnImpact(phImpactList& list, phInst*)
{
    Vector3 total;
    // The impulse is the length of the summed vector, so opposing impulses in the list cancel out.
    list.GetTotalImpulse(this, total);
    const float impulse = total.Mag();
    Vector3 contact;
    list.GetCenter(contact);
    if (m_type)
        vlBanger::OnScrape(*m_type, OwnMatrix(), contact, impulse);
    return false;
}
