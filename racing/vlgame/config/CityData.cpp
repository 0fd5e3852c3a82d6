/*
 * Fills and searches the table of cities. The constructor gives each city its built-in hoods and a
 * placeholder race and hookman; LoadCityData then opens a locale's files and hands them as
 * tokenizers to ReadLocale, which picks the city from the text and runs LoadHookmen before
 * LoadMovieData. That order matters, because movies are attached to races by name. Races sit in
 * one array per city, and hookmen, groups and movies refer to them by index, so an index holds
 * until that city is read again. The lookups write their out parameters on success and leave them
 * alone otherwise.
 */
#include "racing/vlgame/config/CityData.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <strings.h>

#include <cstring>

namespace {

vlCityData* g_instance = nullptr;
// The hood index of the last successful lookup, shared by all cities: tried first next time.
int g_lastHood = 0;

constexpr const char* kFolder = "tune/race";
constexpr int         kWordSize = 128;

// Searches go by hoodCount, so names stored beyond it are not found by FindHood. Places without a
// name are null.
struct BuiltInCity {
    int         hoodCount;
    const char* hoods[12];
};

// In city order. Two stunt cities carry hood names without counting them.
constexpr BuiltInCity kBuiltIn[vlCityData::kCityCount] = {
    {12, {"l_santamonica", "l_lax", "l_industrial", "l_i10", "l_i105", "l_i101", "l_i05", "l_hollywood",
          "l_hills", "l_ghetto", "l_downtown", "l_beverlyhills"}},
    {1, {"q_std"}},
    {4, {"test2_west", "test2_south", "test2_north", "test2_east"}},
    {1, {"testphysics_terrain"}},
    {3, {"stunt1_hood01", "stunt1_hood02", "stunt1_fwy"}},
    {0, {"stunt2_hood01", "stunt2_hood02", "stunt2_fwy"}},
    {0, {"stunt3_hood01", "stunt3_hood02", "stunt3_fwy"}},
    {1, {"arena1_terrain"}},
    {1, {"arena2_terrain"}},
    {1, {"arena3_terrain"}},
    {1, {"bangertest_terrain"}},
    {1, {"no_city_terrain"}},
};

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Leaves the entries of races and followRaces as they are: readers stop at raceCount, and
// LoadHookmen writes both entries whenever it adds a race.
void ClearHookman(vlHookman& hookman)
{
    hookman.description.clear();
    hookman.raceCount = 0;
    hookman.ownRace = -1;
}

} // namespace

// Until its locale is read, a city has one race and one hookman, both named "locale_not_loaded".
// The counts are therefore 1, not 0, and a search for that name succeeds.
vlCityData::vlCityData()
{
    for (int c = 0; c < kCityCount; ++c) {
        City& city = mCities[c];
        city.cityName = vlNameOf(vlCityNames, c);
        city.localeName = city.cityName;
        city.hoodCount = kBuiltIn[c].hoodCount;
        for (int h = 0; h < 12; ++h)
            city.hoodNames[h] = kBuiltIn[c].hoods[h];
        city.raceCount = 1;
        city.raceNames[0] = "locale_not_loaded";
        city.hookmanCount = 1;
        city.hookmanNames[0] = "locale_not_loaded";
        city.hookmen[0].description = "no_description";
        city.hookmen[0].raceCount = 1;
    }
}

void vlCityData::Create() { g_instance = new (__FILE__, __LINE__) vlCityData; }

void vlCityData::Destroy()
{
    // Clearing the pointer lets a later LoadAllCityData create a fresh table.
    delete g_instance;
    g_instance = nullptr;
}

vlCityData* vlCityData::GetInstance() { return g_instance; }

void vlCityData::LoadAllCityData()
{
    if (!g_instance)
        Create();
    // With warn false, a city without a locale file is passed over silently and keeps what it
    // held. Loading changes the cities being walked here, but not their localeName, so the loop
    // can go on using it.
    for (const City& city : g_instance->mCities)
        g_instance->LoadCityData(city.localeName, false);
}

bool vlCityData::LoadCityData(const char* locale, bool warn)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    // A missing asset manager, a locale that is not a plain file name and a file that does not
    // open all end the same way: null, and a return of false.
    Stream* file = assets && IsPlainFileName(locale) ? assets->Open(kFolder, locale, "loc") : nullptr;
    if (!file) {
        if (warn)
            coreWarningf("LoadCityData - locale file not found '%s'", locale);
        return false;
    }
    Stream* infoFile = assets->Open(kFolder, locale, "locinf");
    datAsciiTokenizer tokenizer(locale, file);
    // Built even when there is no companion file; ReadLocale is then given null in its place, so
    // this tokenizer is not read. The streams belong to this method and must stay open until
    // ReadLocale returns.
    datAsciiTokenizer info(locale, infoFile);
    ReadLocale(tokenizer, infoFile ? &info : nullptr);
    if (infoFile)
        infoFile->Close();
    file->Close();
    // True means the file was opened and handed to the reader, even if it named a city that is not
    // in the table.
    return true;
}

void vlCityData::ReadLocale(datAsciiTokenizer& locale, datAsciiTokenizer* info)
{
    char word[kWordSize];
    locale.MatchIToken("city");
    locale.GetToken(word, sizeof word);
    // The name inside the file decides which city is filled, not the locale it was opened under.
    // An unknown name leaves the whole table as it was.
    const int city = vlFindName(vlCityNames, word);
    if (!IsCity(city))
        return;
    LoadHookmen(mCities[city], locale, info);
    LoadMovieData(mCities[city], locale);
}

// Reads the hookman blocks into slots 0 to 10 and the two groups into slots 11 and 12, numbering
// races across the whole city: if the first block lists three races, they are 0 to 2 and the next
// block starts at 3.
void vlCityData::LoadHookmen(City& city, datAsciiTokenizer& t, datAsciiTokenizer* info)
{
    char word[kWordSize];
    char name[kWordSize];
    city.raceCount = 0;
    city.hookmanCount = 0;
    // The groups are cleared before the loop, not at their block: a group the file leaves out must
    // end up empty, and one named in two blocks collects the races of both.
    for (int group : {kArcadeGroup, kBattleGroup})
        ClearHookman(city.hookmen[group]);
    int h = 0;
    const int blocks = t.MatchIInt("numhookmen");
    for (int block = 0; block < blocks; ++block) {
        t.MatchIToken("hookman");
        t.MatchToken("{");
        t.MatchIToken("name");
        t.GetToken(name, sizeof name);
        const bool arcade = strcasecmp(name, "arcade") == 0;
        const bool battle = strcasecmp(name, "battle_modes") == 0;
        const bool real = !arcade && !battle;
        // Slot 11 is the arcade group, so a twelfth real hookman would land on it. Group blocks
        // take no place in this limit.
        if (real && h >= kMaxHookmen) {
            coreFatalf("vlCityData::LoadHookmen - more than %d hookmen in %s", kMaxHookmen, city.cityName);
            return;
        }
        vlHookman& hookman = city.hookmen[real ? h : arcade ? kArcadeGroup : kBattleGroup];
        if (real) {
            ClearHookman(hookman);
            city.hookmanNames[h] = name;
        }
        const int races = t.MatchIInt("numraces");
        for (int k = 0; k < races; ++k) {
            // The index in the city's arrays, which is what hookmen and groups store. Every race
            // uses one up, including cruise and follow races.
            const int r = city.raceCount;
            if (r >= kMaxRaces) {
                coreFatalf("vlCityData::LoadHookmen - more than %d races in %s", kMaxRaces, city.cityName);
                return;
            }
            t.GetToken(word, sizeof word);
            const int type = vlConfig::LookupRaceType(word);
            t.GetToken(word, sizeof word);
            ++city.raceCount;
            vlCityRaceRecord& record = city.races[r];
            record.raceType = type;
            // Records are reused when a city is read again, so these values replace the earlier
            // ones. They stand for races that get no companion entry; ReadRaceInfo overwrites some
            // of them.
            record.ambientDensity = 0.01f;
            record.pedDensity = 0.1f;
            record.weather = kWeatherClear;
            record.timeOfDay = kTodMidnight;
            record.spare0 = record.spare1 = 0;
            city.raceNames[r] = word;
            // A cruise race goes into ownRace and not into the races list, so searches of that
            // list do not see it. In a group it is just a race of the city.
            if (type == kRaceHookmanCruise) {
                if (real)
                    hookman.ownRace = r;
            } else if (type == kRaceFollow) {
                // A follow race has a third word, the race it leads to. It is read for groups too,
                // or the next race would start at the wrong word.
                t.GetToken(word, sizeof word);
                if (real) {
                    // The target must already be listed by this hookman. With races {4, 5} and
                    // follow race 6 naming race 5, target is 1 and followRaces[1] becomes 6.
                    const int target = LookupHookmanRace(city, h, word);
                    if (target < 0)
                        return;
                    hookman.followRaces[target] = r;
                }
            } else {
                if (hookman.raceCount >= vlHookman::kMaxRaces) {
                    coreFatalf("vlCityData::LoadHookmen - more than %d races for '%s' in %s", vlHookman::kMaxRaces,
                               name, city.cityName);
                    return;
                }
                hookman.races[hookman.raceCount] = r;
                // No follow race yet. The -1 is needed because 0 is a valid race index.
                hookman.followRaces[hookman.raceCount] = -1;
                ++hookman.raceCount;
            }
            // The companion file is read in step with the locale: one entry per race in the same
            // order, with none for follow races. An entry too many or too few would shift all
            // later ones.
            if (info && type != kRaceFollow)
                ReadRaceInfo(record, *info);
        }
        // Blocks A, arcade, B put A in slot 0 and B in slot 1.
        if (real)
            ++h;
        t.MatchToken("}");
    }
    // Set once all blocks are read, so the count is still 0 while LookupHookmanRace runs for
    // follow races; that method therefore takes the slot without checking it against the count.
    city.hookmanCount = h;
}

void vlCityData::ReadRaceInfo(vlCityRaceRecord& record, datAsciiTokenizer& t)
{
    char word[kWordSize];
    t.GetToken(word, sizeof word);   // the race's name, not compared
    t.MatchToken("{");
    t.GetToken(word, sizeof word);
    record.timeOfDay = static_cast<std::uint8_t>(vlConfig::LookupTOD(word));
    t.GetToken(word, sizeof word);
    record.weather = static_cast<std::uint8_t>(vlConfig::LookupWeather(word));
    t.GetToken(word, sizeof word);   // a word nothing reads
    // Optional: without it both densities keep the defaults from LoadHookmen. The ambient value is
    // converted by PercentToFraction, while the pedestrian one is stored as read.
    if (t.CheckIToken("AmbientDensity:", true)) {
        record.ambientDensity = vlConfig::PercentToFraction(t.GetFloat());
        t.GetToken(word, sizeof word);
        record.pedDensity = t.GetFloat();
    }
    // Set first, so that an entry without a forced vehicle drops the one from an earlier reading.
    record.forcedVehicle = kNoCar;
    if (t.CheckIToken("ForcedVehicle:", true)) {
        t.GetToken(word, sizeof word);
        record.forcedVehicle = vlConfig::LookupCar(word);
    }
    t.MatchToken("}");
}

// Needs the city's race names, so LoadHookmen has to come first.
void vlCityData::LoadMovieData(City& city, datAsciiTokenizer& t)
{
    char word[kWordSize];
    char movie[kWordSize];
    city.preCityMovie.clear();
    // Clears all 60 places, not just raceCount, because an earlier reading may have filled more
    // races than the city has now.
    for (int r = 0; r < kMaxRaces; ++r) {
        city.preRaceMovies[r].clear();
        city.postRaceMovies[r].clear();
        city.altPostRaceMovies[r].clear();
    }
    t.MatchIToken("movies");
    t.MatchToken("{");
    const int count = t.MatchIInt("nummovies");
    for (int i = 0; i < count; ++i) {
        t.GetToken(word, sizeof word);
        std::string* movies = nullptr;
        if (strcasecmp(word, "pre_city") == 0) {
            t.GetToken(movie, sizeof movie);
            city.preCityMovie = movie;
            // This keyword is followed by the movie alone; the other three have a race name before
            // it.
            continue;
        }
        if (strcasecmp(word, "pre_race") == 0)
            movies = city.preRaceMovies;
        else if (strcasecmp(word, "post_race") == 0)
            movies = city.postRaceMovies;
        else if (strcasecmp(word, "alt_post_race") == 0)
            movies = city.altPostRaceMovies;
        else {
            // How many words follow an unknown keyword is not known, so the reader could not find
            // the next entry. Movies read before it are kept.
            coreFatalf("vlCityData::LoadMovieData: Unhandled token: %s, bailing out to avoid ambigous fatal error "
                       "later on",
                       word);
            return;
        }
        t.GetToken(word, sizeof word);
        t.GetToken(movie, sizeof movie);
        int race = -1;
        for (int r = 0; r < city.raceCount; ++r)
            if (Same(city.raceNames[r], word)) {
                race = r;
                break;
            }
        // An unmatched race costs one warning and its movie. Both words are already consumed, so
        // the next entry reads normally.
        if (race >= 0)
            movies[race] = movie;
        else
            coreWarningf("vlCityData::LoadMovieData - no race '%s' in %s for movie '%s'", word, city.cityName, movie);
    }
    t.MatchToken("}");
}

bool vlCityData::LookupRace(int city, const char* name, int* race) const
{
    if (!IsCity(city))
        return false;
    const City& c = mCities[city];
    for (int r = 0; r < c.raceCount; ++r)
        if (Same(c.raceNames[r], name)) {
            *race = r;
            return true;
        }
    return false;
}

// Cities are tried in table order, so a name used in several cities gives the first of them.
bool vlCityData::FindRaceInAllCities(const char* name, int* city, int* race) const
{
    for (int c = 0; c < kCityCount; ++c)
        if (LookupRace(c, name, race)) {
            *city = c;
            return true;
        }
    return false;
}

// Covers the real hookmen; the groups lie beyond hookmanCount and are reached through
// FindArcadeRace and FindBattleRace.
bool vlCityData::FindHookman(int city, const char* name, int* hookman) const
{
    if (!IsCity(city))
        return false;
    const City& c = mCities[city];
    for (int h = 0; h < c.hookmanCount; ++h)
        if (Same(c.hookmanNames[h], name)) {
            *hookman = h;
            return true;
        }
    return false;
}

bool vlCityData::FindHookmanInAllCities(const char* name, int* city, int* hookman) const
{
    for (int c = 0; c < kCityCount; ++c)
        if (FindHookman(c, name, hookman)) {
            *city = c;
            return true;
        }
    return false;
}

int vlCityData::LookupHookmanRace(const City& city, int hookman, const char* name) const
{
    const vlHookman& h = city.hookmen[hookman];
    for (int k = 0; k < h.raceCount; ++k)
        if (Same(city.raceNames[h.races[k]], name))
            return k;
    coreFatalf("vlCityData::LookupHookmanRace - failed to find '%s' in hookman %d", name, hookman);
    return -1;
}

bool vlCityData::FindHookmanOfRace(int city, int race, int* hookman) const
{
    // A negative race is refused because -1 marks an empty ownRace or followRaces entry and would
    // match a hookman who has none.
    if (!IsCity(city) || race < 0)
        return false;
    const City& c = mCities[city];
    for (int h = 0; h < c.hookmanCount; ++h) {
        const vlHookman& man = c.hookmen[h];
        bool found = man.ownRace == race;
        for (int k = 0; k < man.raceCount && !found; ++k)
            found = man.races[k] == race || man.followRaces[k] == race;
        if (found) {
            *hookman = h;
            return true;
        }
    }
    return false;
}

bool vlCityData::GetFollowRace(int city, int race, int* followRace) const
{
    int hookman = 0;
    if (!FindHookmanOfRace(city, race, &hookman))
        return false;
    // The city index is known to be valid here, since FindHookmanOfRace succeeded with it. A race
    // found as the hookman's own or as a follow race is not in races, so the loop ends in false.
    const vlHookman& man = mCities[city].hookmen[hookman];
    for (int k = 0; k < man.raceCount; ++k)
        if (man.races[k] == race) {
            if (man.followRaces[k] < 0)
                return false;
            *followRace = man.followRaces[k];
            return true;
        }
    return false;
}

bool vlCityData::FindInGroup(int city, int group, int race, int* position) const
{
    if (!IsCity(city))
        return false;
    const vlHookman& g = mCities[city].hookmen[group];
    for (int k = 0; k < g.raceCount; ++k)
        if (g.races[k] == race) {
            *position = k;
            return true;
        }
    return false;
}

bool vlCityData::FindArcadeRace(int city, int race, int* position) const
{
    return FindInGroup(city, kArcadeGroup, race, position);
}

bool vlCityData::FindBattleRace(int city, int race, int* position) const
{
    return FindInGroup(city, kBattleGroup, race, position);
}

int vlCityData::FindCruiseRace(int city) const
{
    if (!IsCity(city))
        return -1;
    const City&      c = mCities[city];
    const vlHookman& arcade = c.hookmen[kArcadeGroup];
    int              cruise = -1;
    // No break on a match, so a later one wins: types 0, 3, 0 for races 20, 21, 22 give 22.
    for (int k = 0; k < arcade.raceCount && k < vlHookman::kMaxRaces; ++k) {
        const int race = arcade.races[k];
        if (race >= 0 && race < kMaxRaces && c.races[race].raceType == 0)
            cruise = race;
    }
    return cruise;
}

int vlCityData::FindHood(int city, const char* name) const
{
    // Also keeps the remainder below from dividing by zero for cities that count no hoods.
    if (!IsCity(city) || mCities[city].hoodCount <= 0)
        return -1;
    const City& c = mCities[city];
    // The remembered index may come from a larger city, so it is brought into range: 10, left by a
    // city of twelve hoods, becomes 10 % 4 = 2 in a city of four. A wrong guess costs one
    // comparison before the full search.
    const int   first = g_lastHood % c.hoodCount;
    if (c.hoodNames[first] && std::strcmp(c.hoodNames[first], name) == 0)
        return first;
    for (int i = 0; i < c.hoodCount; ++i)
        if (c.hoodNames[i] && std::strcmp(c.hoodNames[i], name) == 0) {
            g_lastHood = i;
            return i;
        }
    return -1;
}
