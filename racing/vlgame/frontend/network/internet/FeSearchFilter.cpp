/*
 * Builds a match filter from the hub's variables, starting from a default-constructed one so that
 * each field not read keeps its default.
 */
#include "racing/vlgame/frontend/network/internet/FeSearchFilter.h"

#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"

vlFeMatchFilter vlFeReadSearchFilter()
{
    constexpr int   kCareerRaces = 1;
    vlFeMatchFilter f;
    if (vlFeVar("IsRaceCustomizedVar") != 1)
        return f;
    f.city = vlFeVar("FilterCityVar");
    f.type = vlFeVar("FilterRaceTypeVar");
    if (f.type == kCareerRaces) {
        f.hookman = vlFeVar("FilterRaceHookmenVar");
        // A hookman of -1 means none is chosen, so the race variable is not consulted.
        if (f.hookman != -1)
            f.race = vlFeVar("FilterRaceIndexVar");
    }
    f.team = vlFeVar("FilterTeamModeVar");
    f.timeOfDay = vlFeVar("FilterTimeOfDayVar");
    f.weather = vlFeVar("FilterWeatherVar");
    f.powerUps = vlFeVar("FilterPowerUpsModeVar");
    f.cars = vlFeVar("FilterAllowedCarsVar");
    return f;
}
