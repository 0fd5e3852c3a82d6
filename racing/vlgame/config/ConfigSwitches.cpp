/*
 * Applies command-line switches to the configuration record in two passes. ReadSwitches covers
 * what is independent of a race: resolution, unlocks, language and mode. ReadRaceSwitches fills
 * the current race configuration and finishes by committing it. Its order matters, because hoods
 * are looked up in the chosen city, and the time of day and weather switches must follow the
 * loading of the race info to have the last word.
 */
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/ConfigState.h"
#include "racing/vlgame/config/Data.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/text/StringTable.h"

#include <cstdio>

namespace {

// The switch's value at the index; "" when the switch has no such value, so that a lookup of
// it fails with the table's own message.
const char* Value(const char* name, int index = 0)
{
    const char* value = "";
    argGetString(name, index, &value);
    return value ? value : "";
}

void ReadUnlocks(vlConfig& c)
{
    // Returns at once, so the individual unlock switches are not consulted when everything is
    // unlocked.
    if (argIsSet("unlockall")) {
        vlConfig::SetAllUnlocked(1);
        c.mUnlockDifficulty = 1;
        return;
    }
    struct Switch {
        const char*   name;
        std::uint8_t vlConfig::*byte;
    } const switches[] = {
        {"unlockraces", &vlConfig::mUnlockRaces},
        {"unlockcities", &vlConfig::mUnlockCities},
        {"unlockvehicles", &vlConfig::mUnlockVehicles},
        {"unlockcustomization", &vlConfig::mUnlockCustomization},
        {"unlockabilities", &vlConfig::mUnlockAbilities},
    };
    for (const Switch& s : switches)
        if (argIsSet(s.name))
            c.*s.byte = 1;
    // Two spellings set the same byte, so this pair is tested outside the table.
    if (argIsSet("unlockinsanity") || argIsSet("unlockdifficulty"))
        c.mUnlockDifficulty = 1;
}

void ReadWorldContent(vlRaceConfig& race)
{
    // Each row pairs a default flag with the matching race flag. "noambients" and "notraffic"
    // clear the same pair.
    struct Switch {
        const char*   name;
        std::uint8_t vlWorldContent::*fallback;
        std::uint8_t vlRaceConfig::*flag;
    } const switches[] = {
        {"noprops", &vlWorldContent::props, &vlRaceConfig::mProps},
        {"noambients", &vlWorldContent::ambients, &vlRaceConfig::mAmbients},
        {"notraffic", &vlWorldContent::ambients, &vlRaceConfig::mAmbients},
        {"noai", &vlWorldContent::ai, &vlRaceConfig::mAI},
        {"nopeds", &vlWorldContent::peds, &vlRaceConfig::mPeds},
        {"nocpvs", &vlWorldContent::cpvs, &vlRaceConfig::mCPVS},
    };
    for (const Switch& s : switches)
        if (argIsSet(s.name)) {
            // Both copies must be cleared: the defaults are copied over the race flags on every
            // commit, so clearing the race flag alone would be undone by the CommitRaceConfig call
            // that ends ReadRaceSwitches.
            g_vlDefaultWorld.*s.fallback = 0;
            race.*s.flag = 0;
        }
    if (argIsSet("preracesnapshot"))
        race.mPreRaceSnapshot = 1;
    if (argIsSet("preracesnapshotquit"))
        race.mPreRaceSnapshotQuit = 1;
    race.mResources = 0;
    if (argIsSet("devmenus"))
        race.mDevMenus = 1;
}

void ReadCityAndHoods(vlRaceConfig& race)
{
    // Must come before the level and hood switches, since SetHoodEnabled searches the loaded city
    // data.
    if (argIsSet("locale")) {
        if (vlCityData* cities = vlCityData::GetInstance())
            cities->LoadCityData(Value("locale"), true);
    }
    // Without a level there is no city chosen here to search for hoods: "hood" is then fatal,
    // while "nohood" is passed over.
    if (!argIsSet("level")) {
        if (argIsSet("hood"))
            coreFatalf("You must specify a -level to use -hood");
        return;
    }
    vlData::SetCity(race, Value("level"));
    // Naming hoods replaces the whole selection: all flags are cleared, then the named ones are
    // set. "nohood" is applied afterwards and so wins; enabling two hoods and naming the second in
    // "nohood" leaves just the first. Empty values are skipped because an unknown hood name is
    // fatal.
    if (argIsSet("hood")) {
        for (std::uint8_t& hood : race.mHoods)
            hood = 0;
        for (int i = 0, n = argGetCount("hood"); i < n; ++i)
            if (*Value("hood", i))
                vlData::SetHoodEnabled(race, Value("hood", i), true);
    }
    for (int i = 0, n = argGetCount("nohood"); i < n; ++i)
        if (*Value("nohood", i))
            vlData::SetHoodEnabled(race, Value("nohood", i), false);
}

void ReadPlayers(vlRaceConfig& race)
{
    int players = 1;
    argGetInt("players", 0, &players);
    // Out-of-range counts are corrected with a warning rather than refused, so players=0 runs with
    // 1. The clamp also keeps mNumPlayers within the mPlayers array.
    if (players < 1 || players > vlRaceConfig::kMaxPlayers) {
        const int clamped = players < 1 ? 1 : vlRaceConfig::kMaxPlayers;
        coreWarningf("vlConfig: players=%d is out of range, using %d", players, clamped);
        players = clamped;
    }
    race.mNumPlayers = players;
    // Every slot is rewritten, not just those in use. The first alone gets a local controller, a
    // view and a settings slot; -1 marks the others as having none.
    for (int i = 0; i < vlRaceConfig::kMaxPlayers; ++i) {
        vlPlayerConfig& p = race.mPlayers[i];
        p.mController      = i;
        p.mLocalController = i == 0 ? 0 : -1;
        p.mView            = i == 0 ? 0 : -1;
        p.mSettingsSlot    = i == 0 ? 0 : -1;
    }
    // layout= is checked, but the player count decides the layout, and numviews is not read.
    if (argIsSet("layout"))
        vlData::SetLayout(race, Value("layout"));
    // Runs after SetLayout and overwrites its result. The view count agrees with the loop above,
    // which gave a view to slot 0 only.
    race.mLayout   = players > 1 ? kLayoutTopAndBottom : kLayoutSingle;
    race.mNumViews = players > 1 ? 1 : players;
}

void ReadCars(vlRaceConfig& race)
{
    // For each place the most specific switch wins: carnameK, then carK, then the shared "car".
    // With car=vp_jetta and car2=vp_viper, place 2 gets the viper and places 1, 3 and 4 the jetta.
    // A place with no matching switch keeps its car, and an unknown name is fatal in SetCar.
    for (int k = 1; k <= 4; ++k) {
        char carname[16], car[16];
        std::snprintf(carname, sizeof carname, "carname%d", k);
        std::snprintf(car, sizeof car, "car%d", k);
        for (const char* name : {static_cast<const char*>(carname), static_cast<const char*>(car), "car"})
            if (argIsSet(name)) {
                race.mPlayers[k - 1].SetCar(Value(name));
                break;
            }
    }
}

} // namespace

void vlConfig::ReadSwitches()
{
    vlConfig& c = VLCONFIG;
    AutoDetectSku();
    ReadResolutionSwitches();
    ReadUnlocks(c);
    // Acts on the first value of the switch. The index goes straight into the record, not through
    // vlOptions::SetLanguage, so a language given this way does not mark the options file as out
    // of date.
    if (argGetCount("lang") > 0) {
        const char* code = Value("lang");
        const int language = txtLanguageIndex(code);
        if (language == -1) {
            coreFatalf("Invalid language");
        } else {
            coreDisplayf("Setting language to %s (%d)", code, language);
            c.mLanguage = language;
        }
    }
    if (argIsSet("fromconfigurator"))
        c.mFromConfigurator = 1;
    if (argIsSet("mode"))
        SetMode(Value("mode"));
}

// Expects the record to hold its starting values already, since most switches change a field only
// when they are present.
void vlConfig::ReadRaceSwitches()
{
    vlRaceConfig& race = VLCONFIG.mRaceConfig;
    VLCONFIG.mPlayerSettings.ApplySwitches();
    ReadWorldContent(race);
    ReadCityAndHoods(race);
    if (argIsSet("race")) {
        race.SetRaceName(Value("race"));
        VLCONFIG.mGameMode = kModeArcade;
    }
    // Runs with or without a "race" switch, and needs the city and race name settled first. The
    // switches below are applied on top of whatever it sets.
    race.LoadRaceInfo();
    if (argIsSet("tod"))
        vlData::SetTOD(race, Value("tod"));
    if (argIsSet("weather"))
        vlData::SetWeather(race, Value("weather"));
    if (argIsSet("weaponmode"))
        vlData::SetWeaponMode(race, Value("weaponmode"));
    if (argIsSet("teammode"))
        vlData::SetMultiplayerTeamMode(race, Value("teammode"));
    ReadPlayers(race);
    ReadCars(race);
    if (argIsSet("autoprogress"))
        race.mAutoProgress = 1;
    if (argIsSet("cyclegamefe"))
        race.mCycleFrontEnd = 1;
    // Must stay last so that the commit sees every change made above.
    CommitRaceConfig();
}
