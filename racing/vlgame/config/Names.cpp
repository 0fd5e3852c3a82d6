/*
 * Defines the identifier tables and the two functions that search them, one from name to index and
 * one from index to name. Each array is wrapped in a vlNameTable that carries its length, which
 * both functions use as their bound. The position of a string must match the enumerator of the
 * same meaning in Names.h.
 */
#include "racing/vlgame/config/Names.h"

#include <strings.h>

namespace {

// N is deduced from the array, so the stored count follows when an entry is added.
template <int N>
constexpr vlNameTable Table(const char* const (&names)[N])
{
    return {names, N};
}

const char* const kGameModes[] = {"cruise", "arcade", "adventure", "frontend", "raceeditor"};
const char* const kCities[] = {
    "losangeles", "qualcomm", "test2", "testphysics", "stunt1", "stunt2",
    "stunt3", "arena1", "arena2", "arena3", "bangertest", "no_city",
};
const char* const kTimes[]    = {"dawn", "midnight", "dusk"};
const char* const kWeathers[] = {"clear", "cloudy", "rainy"};
const char* const kRaceTypes[] = {
    "roam", "find_hook", "hookman_cruise", "follow",
    "cp_unordered", "cp_unordered_time_local", "cp_unordered_time_global",
    "cp_ordered", "cp_ordered_time_local", "cp_ordered_time_global",
    "capture_the_flag", "bomb_tag", "lose_the_cops", "destroy",
};
const char* const kWeaponModes[] = {"none", "player", "instant", "smash"};
const char* const kTeamModes[]   = {"melee", "cooperative", "opposing_balanced", "opposing_unbalanced"};
const char* const kLayouts[]     = {"single", "side-by-side", "top-and-bottom", "quad"};
// Indexed by vlWord; for example kWordCamera1 is 6 and yields "camera 1".
const char* const kWords[] = {
    "no", "yes", "on", "off", "auto", "POV", "camera 1", "camera 2", "camera 3", "camera 4", "rotating", "fixed",
};
// Position is the car number that the range tests in ConfigNames.cpp depend on, so inserting a car
// in the middle would shift the classes, bikes and cop cars.
const char* const kCars[] = {
    "vp_escort", "vp_civica", "vp_jetta", "vp_integraa", "vp_gto", "vp_s2000", "vp_cbr929a", "vp_civicb",
    "vp_rx7", "vp_viper", "vp_puma", "vp_cosworth", "vp_m5", "vp_elise", "vp_golfa", "vp_ducati",
    "vp_clio", "vp_vanquish", "vp_911", "vp_lexus", "vp_nissanz", "vp_mr2", "vp_supraa", "vp_lancer",
    "vp_yamaha", "vp_suprab", "vp_skylinea", "vp_saleen", "vp_slf450x", "vp_cop_l", "vp_pariscop", "vp_tokyocop",
};
// These catch an entry added or lost on one side only. They compare counts, so two swapped entries
// still pass, and the other tables have no such check.
static_assert(sizeof kCars / sizeof kCars[0] == kCarCount);
static_assert(sizeof kCities / sizeof kCities[0] == kCityNone + 1);
static_assert(sizeof kRaceTypes / sizeof kRaceTypes[0] == kRaceDestroy + 1);

} // namespace

// The extern declarations in Names.h give these const objects external linkage; without that
// include they would be local to this file.
const vlNameTable vlGameModeNames   = Table(kGameModes);
const vlNameTable vlCityNames       = Table(kCities);
const vlNameTable vlTimeOfDayNames  = Table(kTimes);
const vlNameTable vlWeatherNames    = Table(kWeathers);
const vlNameTable vlRaceTypeNames   = Table(kRaceTypes);
const vlNameTable vlWeaponModeNames = Table(kWeaponModes);
const vlNameTable vlTeamModeNames   = Table(kTeamModes);
const vlNameTable vlLayoutNames     = Table(kLayouts);
const vlNameTable vlWordNames       = Table(kWords);
const vlNameTable vlCarNames        = Table(kCars);

int vlFindName(const vlNameTable& table, const char* name)
{
    // strcasecmp must not be given null, so null counts as not found. An empty string matches no
    // entry either, while "VP_Jetta" gives 2.
    if (!name)
        return -1;
    for (int i = 0; i < table.count; ++i)
        if (strcasecmp(table.names[i], name) == 0)
            return i;
    return -1;
}

const char* vlNameOf(const vlNameTable& table, int index)
{
    return index >= 0 && index < table.count ? table.names[index] : nullptr;
}
