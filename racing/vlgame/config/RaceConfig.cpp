/*
 * Implements the race configuration and its player entries: filling them from names or city
 * records, reconciling player, view and layout counts, and printing the result. Player preferences
 * are not stored here; the getters fetch them from the shared record through the player's settings
 * slot. Functions that walk the players cap mNumPlayers at kMaxPlayers first, because the stored
 * count is not assumed to fit the array.
 */
#include "racing/vlgame/config/RaceConfig.h"

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"

#include <algorithm>

namespace {

// The identifier at the index, or a placeholder for a value outside the table (a car of 33 is
// "no car").
const char* Printable(const vlNameTable& table, int index)
{
    // vlNameOf answers null outside the table, and null must not reach a %s.
    const char* name = vlNameOf(table, index);
    return name ? name : "none";
}

const char* OnOff(std::uint8_t flag) { return vlNameOf(vlWordNames, flag ? kWordOn : kWordOff); }

} // namespace

void vlPlayerConfig::SetCar(const char* name)
{
    const int car = vlFindName(vlCarNames, name);
    if (car < 0) {
        coreFatalf("Unrecognized car: %s", name ? name : "");
        return;
    }
    // Both fields change together, and neither is touched when the name is unknown.
    mCar = mChosenCar = car;
}

// These getters go by mSettingsSlot, not by the player's position, so players with the same slot
// share preferences. ReadPlayers gives slot 0 to the first player and -1 to the rest, and the
// value is passed on unchanged.
std::int32_t vlPlayerConfig::GetControllerConfig() const { return VLCONFIG.mPlayerSettings.GetControllerConfig(mSettingsSlot); }
std::int32_t vlPlayerConfig::GetForceFeedback() const { return VLCONFIG.mPlayerSettings.GetForceFeedback(mSettingsSlot); }
std::int32_t vlPlayerConfig::GetCinematicCamera() const { return VLCONFIG.mPlayerSettings.GetCinematicCamera(mSettingsSlot); }
std::int32_t vlPlayerConfig::GetMirrorMode() const { return VLCONFIG.mPlayerSettings.GetMirrorMode(mSettingsSlot); }
std::int32_t vlPlayerConfig::GetMiniMapRotation() const { return VLCONFIG.mPlayerSettings.GetMiniMapRotation(mSettingsSlot); }
std::int32_t vlPlayerConfig::GetIconTransparency() const { return VLCONFIG.mPlayerSettings.GetIconTransparency(mSettingsSlot); }
std::int32_t vlPlayerConfig::GetSpeedometerUnits() const { return VLCONFIG.mPlayerSettings.GetSpeedometerUnits(mSettingsSlot); }
bool         vlPlayerConfig::GetNameTagOcclusion() const { return VLCONFIG.mPlayerSettings.GetNameTagOcclusion(mSettingsSlot); }

void vlRaceConfig::SetRaceName(const char* name) { coreStrCopy(mRaceName, name, sizeof mRaceName); }
void vlRaceConfig::SetLoadingScreen(const char* name) { coreStrCopy(mLoadingScreen, name, sizeof mLoadingScreen); }
void vlRaceConfig::SetMovie(const char* name) { coreStrCopy(mMovie, name, sizeof mMovie); }

// The three arrays are parallel, with one entry per slot. The slot is not checked here, so the
// caller must pass a valid index.
void vlRaceConfig::SetHookmanSlot(int slot, std::int32_t hookman, std::int32_t race, std::int32_t followRace)
{
    mHookmanSlotHookman[slot]    = hookman;
    mHookmanSlotRace[slot]       = race;
    mHookmanSlotFollowRace[slot] = followRace;
}

void vlRaceConfig::ClearCustomRace()
{
    mCustomRaceSlot = kNoSlot;
    mCustomRace     = 0;
    mPolice         = 1;
    // Depends on mRaceType, so the race type must be set before this is called. Other race types
    // keep their weapon mode.
    if (vlConfig::IsTeamRace(mRaceType))
        mWeaponMode = kWeaponPlayer;
}

void vlRaceConfig::SetCityRace(int city, int race)
{
    const vlCityData* cities = vlCityData::GetInstance();
    // Everything is checked before the first write, so a bad city or race reports an error and
    // leaves the configuration unchanged.
    if (!cities || city < 0 || city >= vlCityData::kCityCount || race < 0 || race >= vlCityData::kMaxRaces) {
        coreErrorf("vlRaceConfig::SetCityRace - no race %d in city %d", race, city);
        return;
    }
    const vlCityData::City&  data = cities->GetCity(city);
    const vlCityRaceRecord& record = data.races[race];
    mCity = city;
    SetRaceName(data.raceNames[race].c_str());
    mTimeOfDay = record.timeOfDay;
    mWeather   = record.weather;
    mRaceType  = record.raceType;
    // Has to follow the mRaceType assignment, which decides whether the weapon mode is reset.
    ClearCustomRace();
}

void vlRaceConfig::DrawLoadingScreenName(int city, char* name, int size)
{
    // The remainder is a single digit below 7, which fits the fixed "0" in the names: 3 gives
    // "ui_loadscreen_la_03" for Los Angeles. Every other city draws from the tokyo set.
    const int n = coreRand() % 7;
    coreFormatf(name, size, city == kCityLosAngeles ? "ui_loadscreen_la_0%d" : "ui_loadscreen_tokyo_0%d", n);
}

void vlRaceConfig::ChooseLoadingScreen()
{
    // Sized like the member, so the copy in SetLoadingScreen cannot cut the name any shorter.
    char name[sizeof mLoadingScreen];
    DrawLoadingScreenName(mCity, name, sizeof name);
    SetLoadingScreen(name);
}

void vlRaceConfig::AdjustViews()
{
    const int players = mNumPlayers < kMaxPlayers ? mNumPlayers : kMaxPlayers;
    int views = 0;
    // A player has a view when mView is not negative. This count, taken over active players only,
    // replaces a stored mNumViews that disagrees.
    for (int i = 0; i < players; ++i)
        if (mPlayers[i].mView >= 0)
            ++views;
    if (views != mNumViews) {
        coreWarningf("Adjusting vlRaceConfig::mNumViews to %d", views);
        mNumViews = views;
    }
    if (mLayout == kLayoutSingle && mNumViews > 1) {
        coreWarningf("changing layout to TOPANDBOTTOM");
        mLayout = kLayoutTopAndBottom;
    } else if (mNumViews > 2 && mLayout != kLayoutQuad) {
        coreWarningf("changing layout to QUAD");
        mLayout = kLayoutQuad;
    }
}

// Bit i of members stands for place i. The new count is the highest joined place plus one, so gaps
// below it are kept: with 4 places and members binary 101, places becomes 3 and the unjoined
// middle place still counts. Bits at or above the old count are ignored, and no joined member
// gives 0.
void vlRaceConfig::KeepJoinedPlaces(std::uint32_t members)
{
    int places = 0;
    for (int i = 0; i < std::clamp(mNumPlayers, 0, static_cast<std::int32_t>(kMaxPlayers)); ++i)
        if (members >> i & 1)
            places = i + 1;
    if (places != mNumPlayers)
        coreDisplayf("Loading %d of the race's %d places: the others were not joined", places, mNumPlayers);
    mNumPlayers = places;
}

void vlRaceConfig::Dump() const
{
    static const char* const kTeams[] = {"undecided", "red", "blue"};
    // The find_hook type prints "(invalid)" whatever mRaceName holds; for other types an empty
    // name prints as "(none)".
    const char* raceName = mRaceType == kRaceFindHook ? "(invalid)" : mRaceName[0] ? mRaceName : "(none)";
    coreDisplayf("\nCity=%s  TOD=%s  Weather=%s", Printable(vlCityNames, mCity), Printable(vlTimeOfDayNames, mTimeOfDay),
                 Printable(vlWeatherNames, mWeather));
    coreDisplayf("  RaceName=%s  RaceType=%s  TeamMode=%s  WeaponMode=%s", raceName, Printable(vlRaceTypeNames, mRaceType),
                 Printable(vlTeamModeNames, mTeamMode), Printable(vlWeaponModeNames, mWeaponMode));
    coreDisplayf("  Traffic=%d  Peds=%d  Cops=%s  Layout=%s", mTrafficLevel, mPedLevel,
                 vlNameOf(vlWordNames, mPolice ? kWordYes : kWordNo), Printable(vlLayoutNames, mLayout));
    coreDisplayf("  Props %s, Traffic %s, AI %s, Peds %s, CPVs %s, Resources %s", OnOff(mProps), OnOff(mAmbients),
                 OnOff(mAI), OnOff(mPeds), OnOff(mCPVS), OnOff(mResources));
    const int players = mNumPlayers < kMaxPlayers ? mNumPlayers : kMaxPlayers;
    for (int i = 0; i < players; ++i) {
        const vlPlayerConfig& p = mPlayers[i];
        // Only 0 to 2 index kTeams; any other team prints as "none". Players are numbered from 1
        // in the output, one above their array index.
        const char* team = p.mTeam >= 0 && p.mTeam < 3 ? kTeams[p.mTeam] : "none";
        coreDisplayf("  Player #%d: %s  Palette: %d  Team: %s  Controller: %d  Local Controller: %d  View: %d", i + 1,
                     Printable(vlCarNames, p.mCar), p.mPalette, team, p.mController, p.mLocalController, p.mView);
    }
    coreDisplayf(" ");
}
