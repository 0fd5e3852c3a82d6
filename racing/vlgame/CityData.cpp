/*
 * Keeps the single city table behind a pointer that is null before Create and after Destroy, and
 * finds a hood's index by name.
 */
#include "racing/vlgame/CityData.h"

#include "racing/zel/src/memory/New.h"

#include <cstring>

namespace {
vlCityData* g_instance = nullptr;
}

void vlCityData::Create() { g_instance = new (__FILE__, __LINE__) vlCityData; }

void vlCityData::LoadAllCityData()
{
    if (!g_instance)
        Create();
}

void vlCityData::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

vlCityData* vlCityData::GetInstance() { return g_instance; }

int vlCityData::FindHood(int city, const char* name) const
{
    if (city < 0 || city >= kCityCount)
        return -1;
    const City& c = mCities[city];
    // Stops at kMaxHoods even if hoodCount is larger, steps over null names, and gives the lowest
    // index when a name appears twice.
    for (int i = 0; i < c.hoodCount && i < kMaxHoods; ++i)
        if (c.hoodNames[i] && std::strcmp(c.hoodNames[i], name) == 0)
            return i;
    return -1;
}

// The locale files are read with the rest of the city data.
bool vlCityData::LoadCityData(const char*, bool) { return false; }
