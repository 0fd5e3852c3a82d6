/*
 * Writes table indices into a race configuration from names. Nearly all setters go through Store,
 * which differs between them only in field, table and message. Hoods take their own path because
 * their names depend on the city already held in the configuration.
 */
#include "racing/vlgame/config/Data.h"

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/config/RaceConfig.h"
#include "racing/zel/src/core/Output.h"

namespace {

// Stores the index of the name, or ends the program with the message.
void Store(std::int32_t& member, const vlNameTable& table, const char* name, const char* message)
{
    // The field is written only after a successful search, so a miss never stores -1 in the
    // configuration.
    const int index = vlFindName(table, name);
    if (index < 0) {
        coreFatalf("%s", message);
        return;
    }
    member = index;
}

} // namespace

void vlData::SetCity(vlRaceConfig& c, const char* name) { Store(c.mCity, vlCityNames, name, "vlData: Unknown cityname!"); }
void vlData::SetTOD(vlRaceConfig& c, const char* name) { Store(c.mTimeOfDay, vlTimeOfDayNames, name, "vlData: Unknown TOD!"); }
void vlData::SetWeather(vlRaceConfig& c, const char* name) { Store(c.mWeather, vlWeatherNames, name, "vlData: Unknown Weather!"); }

void vlData::SetRaceType(vlRaceConfig& c, const char* name)
{
    Store(c.mRaceType, vlRaceTypeNames, name, "vlData: Unknown Race Type!");
}

void vlData::SetWeaponMode(vlRaceConfig& c, const char* name)
{
    Store(c.mWeaponMode, vlWeaponModeNames, name, "vlData: Unknown WeaponMode!");
}

void vlData::SetMultiplayerTeamMode(vlRaceConfig& c, const char* name)
{
    Store(c.mTeamMode, vlTeamModeNames, name, "vlData: Unknown MultiplayerTeamMode!");
}

void vlData::SetLayout(vlRaceConfig& c, const char* name) { Store(c.mLayout, vlLayoutNames, name, "vlData: Unknown Layout!"); }

void vlData::SetHoodEnabled(vlRaceConfig& c, const char* name, bool on)
{
    // Call SetCity first: the search uses c.mCity. Missing city data is folded into the same -1 as
    // an unknown hood, and the upper bound protects the write into mHoods.
    const vlCityData* cities = vlCityData::GetInstance();
    const int hood = cities ? cities->FindHood(c.mCity, name) : -1;
    if (hood < 0 || hood >= vlRaceConfig::kMaxHoods) {
        coreFatalf("Couldn't find hood %s", name);
        return;
    }
    c.mHoods[hood] = on ? 1 : 0;
}
