/*
 * Turns the zones and props read from a race file into world objects, draws the race's overlays
 * and holds the small number conversions that the race file reader calls. CreateFogs and
 * SetRainZones walk the same zone list and each takes its own kind, while PlaceBangers hands the
 * props to the banger manager. All three work on what loading left behind, so they belong after a
 * race file has been parsed.
 */
#include "racing/vlrace/race/RaceBase.h"

#include "racing/vlrace/race/types/CP.h"

#include "racing/vleffects/weather/ParticleFog.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/New.h"

#include <cmath>

vlRaceBase::vlRaceBase() { SnapshotUnlocks(); }
vlRaceBase::~vlRaceBase() = default;

void vlRaceBase::CreateFogs() const
{
    for (const vlRaceWeatherZone& zone : mWeatherZones) {
        if (!zone.fog)
            continue;
        if (vlParticleFog::Count() == vlParticleFog::kMaxFogs) {
            coreWarningf("vlRaceBase - more than %d fog zones, the rest skipped", vlParticleFog::kMaxFogs);
            return;
        }
        // Owned by the fogs' list until vlParticleFog::DeleteAll.
        vlParticleFog* fog = memNew vlParticleFog;
        fog->Init(0, zone.centre, {zone.extents.x, 5.0f, zone.extents.z}, 0.0f);
        fog->Spawn();
    }
}

void vlRaceBase::SetRainZones() const
{
    vlRain::ClearZones();
    for (const vlRaceWeatherZone& zone : mWeatherZones) {
        if (zone.fog)
            continue;
        if (!vlRain::AddZone(zone.centre, zone.a, static_cast<float>(zone.value) * 0.01f)) {
            coreWarningf("vlRaceBase - rain zone skipped (more than %d, or not finite)", vlRain::kMaxZones);
            return;
        }
    }
}

void vlRaceBase::Draw(int viewer) const
{
    DrawNameTags(viewer);
    // The drawing state lasts from here to the end of Draw, so it covers the markers but not the
    // name tags drawn before it.
    const vlCP::DrawState markers;
    DrawMarkers(viewer);
}

float vlRaceBase::HeadingOf(const Vector3& direction) { return std::atan2(-direction.x, -direction.z); }

float vlRaceBase::ResetHeading(float degrees)
{
    // Reduced by whole turns into (0, 360] in one step, so a huge value costs no loop.
    if (degrees > 360.0f) {
        degrees = std::fmod(degrees, 360.0f);
        if (degrees == 0.0f)
            degrees = 360.0f;
    }
    return degrees * 0.017453292f;
}

float vlRaceBase::PercentToFraction(float percent)
{
    // The negated test also catches NaN, which fails every comparison. 25 gives 0.25, while -5 and
    // 100 both give 1.
    return !(percent >= 0.0f) || percent >= 100.0f ? 1.0f : percent * 0.01f;
}

void vlRaceBase::PlaceBangers() const
{
    vlBangerManager* bangers = vlBangerManager::GetInstance();
    if (!bangers || !bangers->AllocRaceBangers(static_cast<int>(mProps.size())))
        return;
    for (std::size_t i = 0; i < mProps.size(); ++i) {
        const vlRacePropDef& prop = mProps[i];
        const float c = std::cos(prop.heading), s = std::sin(prop.heading);
        Matrix34 matrix;
        // The a axis is the prop's ground direction: a heading of half pi gives a = (0, 0, 1) and
        // c = (-1, 0, 0).
        matrix.a.Set(c, 0.0f, s);
        matrix.b.Set(0.0f, 1.0f, 0.0f);
        matrix.c.Set(-s, 0.0f, c);
        matrix.d = prop.position;
        bangers->AddRaceBanger(static_cast<int>(i), matrix, prop.type.c_str());
    }
}
