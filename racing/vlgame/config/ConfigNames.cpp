/*
 * Turns identifiers into table indices and sorts car and race-type numbers into groups. The
 * lookups share one helper that searches a table from Names.cpp and treats a miss as fatal. The
 * predicates are tests on the stored index, so they hold only while the table order stays as it
 * is.
 */
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/core/Output.h"

namespace {

// The format must take exactly one string argument; "%.0s" consumes it and prints nothing. A null
// name is swapped for "" because printing null through %s is undefined.
int Lookup(const vlNameTable& table, const char* name, const char* format)
{
    const int index = vlFindName(table, name);
    if (index < 0) {
        coreFatalf(format, name ? name : "");
        return 0;
    }
    return index;
}

} // namespace

int vlConfig::LookupCity(const char* name) { return Lookup(vlCityNames, name, "vlConfig::LookupCity() failed - %s"); }
int vlConfig::LookupCar(const char* name) { return Lookup(vlCarNames, name, "vlConfig::LookupCar() failed - %s"); }

// These three messages name no identifier.
int vlConfig::LookupWeather(const char* name) { return Lookup(vlWeatherNames, name, "vlConfig::LookupWeather() failed%.0s"); }
int vlConfig::LookupTOD(const char* name) { return Lookup(vlTimeOfDayNames, name, "vlConfig::LookupTOD() failed%.0s"); }
int vlConfig::LookupRaceType(const char* name) { return Lookup(vlRaceTypeNames, name, "vlConfig::LookupRaceType() failed%.0s"); }

// Indices 29 to 31 are the last three rows of the car table, vp_cop_l to vp_tokyocop.
bool vlConfig::IsCopCar(int car) { return car >= 29 && car <= 31; }
bool vlConfig::IsBike(int car) { return car == 6 || car == 15 || car == 24; }
bool vlConfig::IsCarClass1(int car) { return car >= 0 && car <= 9; }
bool vlConfig::IsCarClass2(int car) { return car >= 10 && car <= 18; }
bool vlConfig::IsCarClass3(int car) { return car >= 19 && car <= 28; }
// kNoCar (33) fails the upper bound. Car 28 is left out here although IsCarClass3 accepts it.
bool vlConfig::IsSelectableCar(int car) { return car >= 0 && car < kCarCount && !IsCopCar(car) && car != 28; }
// Relies on the checkpoint enumerators being consecutive: 4 to 6 unordered, 7 to 9 ordered.
bool vlConfig::IsCheckpointRace(int type) { return type >= kRaceCpUnordered && type <= kRaceCpOrderedTimeGlobal; }
bool vlConfig::IsOrderedCheckpointRace(int type) { return type >= kRaceCpOrdered && type <= kRaceCpOrderedTimeGlobal; }
bool vlConfig::IsUnorderedCheckpointRace(int type) { return type >= kRaceCpUnordered && type <= kRaceCpUnorderedTimeGlobal; }
bool vlConfig::IsTeamRace(int type) { return type == kRaceCaptureTheFlag || type == kRaceBombTag; }

bool vlConfig::IsBeatableRaceType(int type)
{
    return type != kRaceRoam && type != kRaceFindHook && type != kRaceHookmanCruise && !IsTeamRace(type);
}
