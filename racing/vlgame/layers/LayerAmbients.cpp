// The ambients layer (traffic, trains, pedestrians and props) and the conditions layer (what
// depends on the time of day and the weather).

#include "racing/vleffects/impacts/GlassManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlgame/world/props/BangerManager.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/creature/RagdollMgr.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/NameTables.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kResourceFolder = "resource_x";
// Half of the usual limit: the conditions layer lowers 26 to 13 when it rains.
constexpr int         kRainPedLimit = 13;
constexpr int         kPedLimit = 26;
constexpr const char* kSmokeTexture = "fx_smoke_particle";

const vlRaceConfig& Loaded() { return VLCONFIG.mLoadedRaceConfig; }
const char*         CityName() { return vlNameOf(vlCityNames, Loaded().mCity); }
const char*         TimeOfDayName() { return vlNameOf(vlTimeOfDayNames, Loaded().mTimeOfDay); }
const char*         WeatherName() { return vlNameOf(vlWeatherNames, Loaded().mWeather); }

// The city's ambient sounds: the bank "<first letter of the city>_ambient".
std::string AmbientBankName()
{
    // A city "harbor" gives "h_ambient"; a null or empty name gives just "_ambient". Cities with
    // the same first letter share a bank name.
    const char* city = CityName();
    return (city && *city ? std::string(1, city[0]) : std::string()) + "_ambient";
}

} // namespace

// The suffixes apply to network races only. A network race without traffic and pedestrians ends in
// "_notraffic_nopeds", while a single-player race with the same settings gets the plain name. The
// order of the suffixes must match the list in Load, which names the same files for the shiplist.
void vlLayerAmbients::ResourceName(char* out, int size)
{
    const vlRaceConfig& race = Loaded();
    const bool network = race.mNetworkRace != 0;
    std::snprintf(out, static_cast<std::size_t>(size), "%s\\%s\\ambients_%s%s%s", kResourceFolder, CityName(),
                  TimeOfDayName(), network && !race.mAmbients ? "_notraffic" : "",
                  network && !race.mPeds ? "_nopeds" : "");
}

void vlLayerAmbients::Load()
{
    const vlRaceConfig& race = Loaded();
    if (race.mResources && !argIsSet("tunelights") && !argIsSet("noambientresources")) {
        char name[256];
        // All four variants are logged, not just the one this race uses, so that a recorded
        // shiplist covers every combination ResourceName can produce. The buffer is then reused
        // for the one name that is really loaded.
        for (const char* suffix : {"", "_notraffic", "_nopeds", "_notraffic_nopeds"}) {
            std::snprintf(name, sizeof name, "%s\\%s\\ambients_%s%s", kResourceFolder, CityName(), TimeOfDayName(),
                          suffix);
            LogResourceForShiplist(name);
        }
        ResourceName(name, sizeof name);
        m_resources.Load(name, 2, name);
    }
    // The pedestrians' and drivers' ragdolls: 5 types, 12 bodies of at most 10 parts and 9 joints.
    if (crRagdollMgr* ragdolls = crRagdollMgr::GetInstance()) {
        ragdolls->InitTypes(5);
        ragdolls->InitRagdolls(12, true, nullptr, nullptr, 10, 9);
    }
    m_smoke = gfxGetTexture(kSmokeTexture, true, false);
    if (sndSystem* system = sndSystem::GetInstance())
        m_soundBank = system->BankMgr().LoadBank(AmbientBankName().c_str(), sndBank::kWave, false, false) != nullptr;
    if (!race.mNetworkRace)
        vlCityWorldCall("vlTrainManager::LoadCityTrains");
    else
        coreDisplayf("Not Loading City %s Trains - Since its Network Mode", CityName());
    // Pedestrians need both the switch and a level other than 0. The flag set here also tells the
    // conditions layer that there is a pedestrian limit to adjust, so that layer has to load after
    // this one for rain to have its effect.
    if (race.mPeds && race.mPedLevel != 0) {
        vlWorldPresent().pedManager = true;
        vlWorldPresent().pedLimit = kPedLimit;
        vlCityWorldCall("vlPedManager::Load");
    }
    vlCityWorldCall("aiAmbientTraffic::Load");
    vlGlassManager::Create();
    vlBangerManager* bangers = vlBangerManager::GetInstance();
    // The props go into the physics level that the city layer publishes, so without a loaded city
    // layer they are skipped.
    if (race.mProps && bangers && vlPhysWorld::level) {
        bangers->Load(CityName(), vlPhysWorld::level);
        if (vlGlassManager* panes = vlGlassManager::GetInstance())
            panes->UpdateColours();
    }
    gfxPruneNameTables();
    vlLayer::Load();
}

void vlLayerAmbients::Unload()
{
    // Cleared first and without a test, so it also holds for a race that had no pedestrians.
    vlWorldPresent().pedManager = false;
    vlWorldPresent().pedLimit = 0;
    if (vlBangerManager* bangers = vlBangerManager::GetInstance())
        bangers->Unload();
    if (vlForceFieldManager* fields = vlForceFieldManager::GetInstance())
        fields->DeactivateAll();
    if (vlGlassManager* glass = vlGlassManager::GetInstance())
        glass->DeleteAll();
    vlCityWorldCall("aiAmbientTraffic::Unload");
    vlCityWorldCall("vlTrainManager::Unload");
    if (phArchetypeMgr::Instance)
        phArchetypeMgr::Instance->Unload(false);
    m_resources.Free();
    if (sndSystem* system = sndSystem::GetInstance(); system && m_soundBank)
        system->BankMgr().UnloadBank(AmbientBankName().c_str());
    m_soundBank = false;
    gfxReleaseTexture(m_smoke);
    m_smoke = nullptr;
    if (crRagdollMgr* ragdolls = crRagdollMgr::GetInstance()) {
        // The reverse of Load: the ragdolls go before the types they were set up after.
        ragdolls->ShutdownRagdolls();
        ragdolls->ClearTypes();
    }
    vlLayer::Unload();
}

void vlLayerConditions::Load()
{
    const vlRaceConfig& race = Loaded();
    if (race.mResources) {
        char name[256];
        std::snprintf(name, sizeof name, "%s/%s/%s_%s", kResourceFolder, CityName(), TimeOfDayName(), WeatherName());
        m_resources.Load(name, 3, name);
    }
    vlCityWorldCall("vlCityLevel::SetConditions");
    // The dry surfaces are kept so that the unload can undo any weather.
    if (vlLevelSimple* level = vlPhysWorld::level) {
        // Must come before the surfaces are made wet; saved afterwards, the wet values would be
        // what the unload restores.
        level->SaveSurfaces();
        if (race.mWeather == kWeatherRainy)
            level->MakeSurfacesWet();
    }
    vlCityWorldCall("vlScreenGlow::LoadTune");
    vlCityWorldCall("vlLightGlows::SetConditions");
    // Replaces the limit set by the ambients layer, and only if that layer brought in pedestrians;
    // otherwise the limit stays 0.
    if (vlWorldPresent().pedManager)
        vlWorldPresent().pedLimit = race.mWeather == kWeatherRainy ? kRainPedLimit : kPedLimit;
    gfxPruneNameTables();
    m_resources.UnloadIndex();
    vlLayer::Load();
}

void vlLayerConditions::Unload()
{
    vlCityWorldCall("vlCityLevel::ClearConditions");
    vlCityWorldCall("vlScreenGlow::ClearConditions");
    m_resources.Free();
    // Done for any weather, since Load saves the surfaces for any weather. It needs the physics
    // level, so this layer must be unloaded before the city layer deletes it.
    if (vlLevelSimple* level = vlPhysWorld::level)
        level->RestoreSurfaces();
    vlLayer::Unload();
}
