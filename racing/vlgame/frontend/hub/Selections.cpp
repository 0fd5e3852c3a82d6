// The hub's selections: their defaults, their return from the race configuration after a race,
// the network choices kept across front-end loads, and the launch that turns them into the
// race configuration and the game-state request that loads the game.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/career/RaceSlots.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/ConfigState.h"
#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/ui/Variable.h"

namespace {
// Expanded from the VL_FE_SELECTIONS list, so an entry's place in that list is its index here. The
// strings also become the names of the variables CreateSelections makes.
constexpr const char* kSelectionNames[kFeSelectionCount] = {
#define VL_FE_NAME(name) #name,
    VL_FE_SELECTIONS(VL_FE_NAME)
#undef VL_FE_NAME
};

constexpr int kHostNameFilterSize = 16;
// These two numbers serve both as values of kBattleModeVar and as the configuration's mRaceType;
// RestoreSelections copies one straight into the other.
constexpr int kBattleCaptureFlag = 10;
constexpr int kBattleDetonation = 11;
constexpr int kSinglePlayerRequest = 6;
constexpr int kRaceEditorRequest = 19;

vlRaceConfig& Race() { return VLCONFIG.mRaceConfig; }

// Without a game state object the request is dropped silently.
void Post(int request)
{
    if (vlGameState* state = vlGameState::GetInstance())
        state->PostRequest(request);
}

// The first car the unlocking rules let the player drive (0 when none is known).
int FirstAllowedCar()
{
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    if (!progress)
        return 0;
    for (int car = 0; car < kCarCount; ++car)
        if (progress->GetUnlocking().IsVehicleUnlocked(car))
            return car;
    return 0;
}

// Also false when the city data is not loaded, so a caller cannot tell that from a race without a
// hookman.
bool FindHookmanOfRace(int city, int race, int* hookman)
{
    const vlCityData* cities = vlCityData::GetInstance();
    return cities && cities->FindHookmanOfRace(city, race, hookman);
}

std::uint8_t Flag(std::int32_t value) { return value != 0 ? 1 : 0; }
}  // namespace

const char* vlFeSelectionName(int selection)
{
    return selection >= 0 && selection < kFeSelectionCount ? kSelectionNames[selection] : "";
}

// The record is a function-local static: it is built on the first call and outlives the hub and
// its m_data. Callers get a reference, so what they write is kept at once.
vlFeSavedNetworkSelections& vlFeHUB::SavedNetworkSelections()
{
    static vlFeSavedNetworkSelections saved;
    return saved;
}

void vlFeHUB::CreateSelections()
{
    for (int i = 0; i < kFeSelectionCount; ++i)
        m_data->selections[i] = new uiVariable(kSelectionNames[i], i == kFilterHostNameVar ? kHostNameFilterSize : 0);
    // Every selection is an integer but the host-name filter, a text.
    for (int i = 0; i < kFeSelectionCount; ++i)
        if (i == kFilterHostNameVar)
            m_data->selections[i]->SetString("");
        else
            m_data->selections[i]->SetInt(0);
}

// Null before m_data exists and for an index out of range. Selection and SetSelection go through
// here, so in those cases a read gives 0 and a write does nothing.
uiVariable* vlFeHUB::GetSelection(int selection) const
{
    return m_data && selection >= 0 && selection < kFeSelectionCount ? m_data->selections[selection].Get() : nullptr;
}

std::int32_t vlFeHUB::Selection(int selection) const
{
    const uiVariable* variable = GetSelection(selection);
    return variable ? variable->GetInt() : 0;
}

void vlFeHUB::SetSelection(int selection, std::int32_t value)
{
    if (uiVariable* variable = GetSelection(selection))
        variable->SetInt(value);
}

// The order matters. The saved network choices are reset first because LoadSelectionsFromConfig
// copies them back into the selections; the fixed defaults then overwrite what the configuration
// supplied; SetHookmanOfRace comes last since it reads the city and race just set.
void vlFeHUB::SetDefaults()
{
    ResetNetworkSelections();
    LoadSelectionsFromConfig();
    const int car = FirstAllowedCar();
    SetSelection(kCityVar, 0);
    SetSelection(kMainSelectionVar, kFeArcade);
    SetSelection(kNetworkNumberOfPlayersVar, 2);
    SetSelection(kVehiclePlayer1Var, car);
    SetSelection(kVehiclePlayer2Var, car);
    SetSelection(kVehicleColorPlayer1Var, 0);
    SetSelection(kVehicleColorPlayer2Var, 0);
    SetSelection(kRaceVar, 0);
    SetSelection(kArcadeRaceTypeVar, kFeCruise);
    SetSelection(kBattleModeVar, kBattleCaptureFlag);
    SetSelection(kNetworkTypeVar, eNetworkTypeInternet);
    SetSelection(kLANRoleVar, eLANRoleJoin);
    SetSelection(kInternetRoleVar, 0);
    SetHookmanOfRace();
}

void vlFeHUB::NewGameDefaults()
{
    const int car = FirstAllowedCar();
    SetDefaults();
    int city = 0;
    // Walks to the first unlocked city. The bound stops at the last city before kCityNone even if
    // that one is locked, so the result is a valid city index; without a progress manager it stays
    // 0.
    if (const vlProgressManager* progress = vlProgressManager::GetInstance())
        while (city + 1 < kCityNone && !progress->GetUnlocking().IsCityUnlocked(city, false))
            ++city;
    SetSelection(kCityVar, city);
    SetSelection(kNumberOfPlayersVar, 1);
    SetSelection(kRaceEditorRaceVar, 0);
    SetSelection(kIsRaceCustomizedVar, SavedNetworkSelections().raceCustomized ? 1 : 0);
    SetSelection(kVehiclePlayer1Var, car);
    SetSelection(kVehiclePlayer2Var, car);
}

void vlFeHUB::QuickMatchHost()
{
    SetSelection(kNetworkNumberOfPlayersVar, 4);
    SetSelection(kNetworkTypeVar, eNetworkTypeInternet);
    SetSelection(kInternetRoleVar, 2);
    SetSelection(kArcadeRaceTypeVar, kFeCityRace);
    if (Selection(kIsRaceCustomizedVar) == 1) {
        static constexpr int kFilters[][2] = {
            {kFilterCityVar, kCityVar},           {kFilterRaceTypeVar, kArcadeRaceTypeVar}, {kFilterRaceHookmenVar, kRaceHookmenVar},
            {kFilterRaceIndexVar, kRaceVar},      {kFilterTimeOfDayVar, kTimeOfDayVar},     {kFilterWeatherVar, kWeatherVar},
            {kFilterPowerUpsModeVar, kPowerUpsModeVar}, {kFilterAllowedCarsVar, kAllowedCarsVar},
        };
        // A filter of -1 expresses no preference and leaves the selection as it was. This runs
        // after the race type is set to a city race, so a race type filter can still replace that.
        for (const auto& [filter, selection] : kFilters)
            if (Selection(filter) != -1)
                SetSelection(selection, Selection(filter));
    }
    RemoveScreenFromStack(eNetworkSettings);
}

// The selection packs the city into the upper 16 bits and the hookman into the lower: city 2 with
// hookman 3 gives 2 * 65536 + 3 = 131075. If the race has no hookman, the previous value stays.
void vlFeHUB::SetHookmanOfRace()
{
    const int city = Selection(kCityVar);
    int       hookman = -1;
    if (FindHookmanOfRace(city, Selection(kRaceVar), &hookman))
        SetSelection(kRaceHookmenVar, city * 65536 + hookman);
}

void vlFeHUB::LoadSelectionsFromConfig()
{
    const vlRaceConfig& race = Race();
    RestoreNetworkSelections();
    SetSelection(kCityVar, race.mCity);
    // The local count is held to 0 or 1, while the network count below takes the configured number
    // whole: after a four-player network race these become 1 and 4.
    SetSelection(kNumberOfPlayersVar, std::clamp(race.mNumPlayers, 0, 1));
    SetSelection(kNetworkNumberOfPlayersVar, race.mNumPlayers);
    // Turns the table-wide record number back into a slot within its city: with 15 slots a city,
    // record 32 is slot 2 of city 2. LaunchRaceEditor does the reverse.
    SetSelection(kRaceEditorRaceVar, race.mCustomRaceSlot % vlRaceSlotTable::kSlotsPerCity);
    SetSelection(kIsRaceCustomizedVar, SavedNetworkSelections().raceCustomized ? 1 : 0);
    static constexpr int kVolumes[] = {kSfxVolumeVar, kVoiceVolumeVar, kMusicVolumeVar, kPlayerVehicleVolumeVar};
    for (int i = 0; i < 4; ++i) {
        const float level = VLCONFIG.mPlayerSettings.GetVolume(i);
        // Converts a 0..1 level to a 0..10 step. The cast truncates, so 0.3 is added to keep a
        // level such as 0.7, which a float may hold slightly low, from dropping to 6; the 10.3 cap
        // still truncates to 10. A level that is not finite becomes 0, as clamping would not
        // remove a NaN.
        SetSelection(kVolumes[i], std::isfinite(level) ? static_cast<int>(std::clamp(10.0f * level + 0.3f, 0.0f, 10.3f)) : 0);
    }
    // The output mode the audio system runs in; the settings' choice when it is not running.
    const vlAudioManager* audio = vlAudioManager::GetInstance();
    SetSelection(kStereoMonoVar, audio ? audio->GetLastSpeakerSetting() : VLCONFIG.mPlayerSettings.GetSoundOutputMode());
    SetSelection(kTimeOfDayVar, race.mTimeOfDay);
    SetSelection(kWeatherVar, race.mWeather);
    SetSelection(kTrafficVar, race.mTrafficLevel);
    SetSelection(kPedestriansVar, race.mPedLevel);
    SetSelection(kCopsVar, race.mPolice);
    SetSelection(kPowerUpsModeVar, race.mWeaponMode);
    SetSelection(kAllowedCarsVar, race.mRaceOptionValue2);
    SetSelection(kTimeLimitVar, race.mTimeLimit);
    SetSelection(kAIOpponentsOnOffVar, race.mAI);
    SetSelection(kTeamModeVar, race.mTeamMode);
    SetSelection(kDevPedsVar, g_vlDefaultWorld.peds);
    SetSelection(kDevPropsVar, g_vlDefaultWorld.props);
    SetSelection(kDevTrafficVar, g_vlDefaultWorld.ambients);
    SetSelection(kDevAIVar, g_vlDefaultWorld.ai);
    SetSelection(kDevCPVsVar, g_vlDefaultWorld.cpvs);
    SetSelection(kDevResourcesVar, race.mResources);
    SetSelection(kDevMenusVar, race.mDevMenus);
}

void vlFeHUB::RestoreSelections()
{
    const vlRaceConfig& race = Race();
    SetSelection(kNetworkTypeVar, eNetworkTypeLAN);
    SetSelection(kLANRoleVar, eLANRoleHost);
    SetSelection(kInternetRoleVar, 3);
    // Stands for the modes below that choose no race type of their own, such as career and the
    // race editor; cruise and arcade set it again.
    SetSelection(kArcadeRaceTypeVar, kFeCruise);
    LoadSelectionsFromConfig();

    int raceIndex = 0;
    if (race.mCustomRace) {
        SetSelection(kRaceEditorRaceVar, race.mCustomRaceSlot % vlRaceSlotTable::kSlotsPerCity);
    } else if (race.mRaceName[0]) {
        // A failed lookup yields race 0, whatever the call left in raceIndex. The same index is
        // used further down to tell a hookman race from a city race.
        if (const vlCityData* cities = vlCityData::GetInstance(); !cities || !cities->LookupRace(race.mCity, race.mRaceName, &raceIndex))
            raceIndex = 0;
    }
    SetSelection(kRaceVar, raceIndex);

    const int arcadeOrNetwork = race.mNetworkRace ? kFeNetwork : kFeArcade;
    switch (VLCONFIG.mGameMode) {
    case kModeCruise:
        SetSelection(kMainSelectionVar, arcadeOrNetwork);
        SetSelection(kArcadeRaceTypeVar, kFeCruise);
        break;
    case kModeArcade: {
        SetSelection(kMainSelectionVar, arcadeOrNetwork);
        int hookman = -1;
        // The tests go from specific to general: the battle types first, then a race from the
        // editor, then race type 0 as cruise. What remains is a hookman race if the city data
        // names a hookman for it, otherwise a city race.
        if (race.mRaceType == kBattleCaptureFlag || race.mRaceType == kBattleDetonation) {
            SetSelection(kArcadeRaceTypeVar, kFeBattle);
            SetSelection(kBattleModeVar, race.mRaceType);
        } else if (race.mCustomRace) {
            SetSelection(kArcadeRaceTypeVar, kFeEditorRace);
        } else if (race.mRaceType == 0) {
            SetSelection(kArcadeRaceTypeVar, kFeCruise);
        } else {
            SetSelection(kArcadeRaceTypeVar, FindHookmanOfRace(race.mCity, raceIndex, &hookman) ? kFeHookmanRace : kFeCityRace);
        }
        break;
    }
    case kModeAdventure: SetSelection(kMainSelectionVar, kFeCareer); break;
    case kModeRaceEditor: SetSelection(kMainSelectionVar, kFeRaceEditor); break;
    default: SetSelection(kMainSelectionVar, kFeArcade); break;
    }

    // After a network race both vehicle selections come from this machine's own entry, so first
    // and second are equal. The clamp is needed because ResetRaceConfig stores -1 in
    // mLocalNetworkSlot, which must not be used as an index.
    const int first = race.mNetworkRace ? std::clamp(race.mLocalNetworkSlot, 0, vlRaceConfig::kMaxPlayers - 1) : 0;
    const int second = race.mNetworkRace ? first : 1;
    SetSelection(kVehiclePlayer1Var, race.mNetworkRace ? race.mPlayers[first].mChosenCar : race.mPlayers[first].mCar);
    SetSelection(kVehicleColorPlayer1Var, race.mPlayers[first].mPalette);
    SetSelection(kVehiclePlayer2Var, race.mNetworkRace ? race.mPlayers[second].mChosenCar : race.mPlayers[second].mCar);
    SetSelection(kVehicleColorPlayer2Var, race.mPlayers[second].mPalette);
}

void vlFeHUB::SaveNetworkSelections()
{
    vlFeSavedNetworkSelections& saved = SavedNetworkSelections();
    saved.networkType = Selection(kNetworkTypeVar);
    saved.internetRole = Selection(kInternetRoleVar);
    saved.lanRole = Selection(kLANRoleVar);
    // Entry type is reduced to a yes or no: 2 is private, and RestoreNetworkSelections writes
    // anything else back as 1.
    saved.entryTypeIsPrivate = Selection(kEntryTypeVar) == 2;
    saved.raceCustomized = Selection(kIsRaceCustomizedVar) != 0;
    saved.filterCity = Selection(kFilterCityVar);
    saved.filterRaceType = Selection(kFilterRaceTypeVar);
    // The hookman filter counts only while the race type filter is 1; otherwise -1 is kept, the
    // value QuickMatchHost treats as no preference.
    saved.filterHookman = saved.filterRaceType == 1 ? Selection(kFilterRaceHookmenVar) : -1;
    saved.filterRaceIndex = Selection(kFilterRaceIndexVar);
    saved.filterTimeOfDay = Selection(kFilterTimeOfDayVar);
    saved.filterWeather = Selection(kFilterWeatherVar);
    saved.filterTeamMode = Selection(kFilterTeamModeVar);
    saved.filterPowerUps = Selection(kFilterPowerUpsModeVar);
    saved.filterAllowedCars = Selection(kFilterAllowedCarsVar);
    const uiVariable* name = GetSelection(kFilterHostNameVar);
    // snprintf cuts a long name to the buffer and terminates it. The null test matters because
    // passing null for %s is undefined.
    std::snprintf(saved.hostNameFilter, sizeof saved.hostNameFilter, "%s", name && name->GetString() ? name->GetString() : "");
}

void vlFeHUB::RestoreNetworkSelections()
{
    const vlFeSavedNetworkSelections& saved = SavedNetworkSelections();
    SetSelection(kNetworkTypeVar, saved.networkType);
    SetSelection(kInternetRoleVar, saved.internetRole);
    SetSelection(kLANRoleVar, saved.lanRole);
    SetSelection(kEntryTypeVar, saved.entryTypeIsPrivate ? 2 : 1);
    SetSelection(kIsRaceCustomizedVar, saved.raceCustomized ? 1 : 0);
    SetSelection(kFilterCityVar, saved.filterCity);
    SetSelection(kFilterRaceTypeVar, saved.filterRaceType);
    SetSelection(kFilterRaceHookmenVar, saved.filterHookman);
    SetSelection(kFilterRaceIndexVar, saved.filterRaceIndex);
    SetSelection(kFilterTimeOfDayVar, saved.filterTimeOfDay);
    SetSelection(kFilterWeatherVar, saved.filterWeather);
    SetSelection(kFilterTeamModeVar, saved.filterTeamMode);
    SetSelection(kFilterPowerUpsModeVar, saved.filterPowerUps);
    SetSelection(kFilterAllowedCarsVar, saved.filterAllowedCars);
    if (uiVariable* name = GetSelection(kFilterHostNameVar))
        name->SetString(saved.hostNameFilter);
}

// Assigning a fresh record changes no uiVariable; the selections follow when
// RestoreNetworkSelections next runs.
void vlFeHUB::ResetNetworkSelections()
{
    // The internet lobby's start-up comes with network play's lobby; until then role 0.
    SavedNetworkSelections() = vlFeSavedNetworkSelections{};
}

// Hands over to the launch that matches the main selection; an unlisted value launches nothing.
// The network choices are saved afterwards in each case, even when a launch has turned back with
// RequestBack.
void vlFeHUB::LaunchSelection()
{
    switch (Selection(kMainSelectionVar)) {
    case kFeArcade: QuitFeToGame(); break;
    case kFeCareer: LaunchCareer(); break;
    case kFeNetwork: LaunchNetworkRace(); break;
    case kFeRaceEditor: LaunchRaceEditor(); break;
    default: break;
    }
    SaveNetworkSelections();
}

// Unlike the other launches this one posts no request itself: the progress manager sets up the
// next career race and asks for the game state. Without a manager the configuration is filled in
// but no game is requested.
void vlFeHUB::LaunchCareer()
{
    vlRaceConfig& race = Race();
    race.mPlayers[0].mCar = race.mPlayers[0].mChosenCar = Selection(kVehiclePlayer1Var);
    ResetRaceConfig();
    race.mNumPlayers = race.mNumViews = 1;
    race.mLayout = kLayoutSingle;
    race.mPlayers[0].mView = 0;
    race.mPlayers[0].mController = 0;
    race.mPlayers[0].mLocalController = 0;
    VLCONFIG.mGameMode = kModeAdventure;
    ApplyDevFlags();
    if (vlProgressManager* progress = vlProgressManager::GetInstance()) {
        progress->SetupNextCareerRace();
        progress->RequestGameState();
    }
}

// Works on the configuration PrepareNetworkRace filled in and must not call ResetRaceConfig, which
// would clear mNetworkRace and the local slot. The player at this machine's index gets view 0 and
// settings slot 0; the others get -1.
void vlFeHUB::LaunchNetworkRace()
{
    vlRaceConfig& race = Race();
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    const int                  me = net ? net->GetMyIndex() : 0;
    for (int i = 0; i < std::min(race.mNumPlayers, static_cast<std::int32_t>(vlRaceConfig::kMaxPlayers)); ++i) {
        race.mPlayers[i].mView = i == me ? 0 : -1;
        race.mPlayers[i].mSettingsSlot = i == me ? 0 : -1;
    }
    race.mNumViews = 1;
    race.mLayout = kLayoutSingle;
    race.mAI = 0;
    // Just the host derives the mode from its own race type selection; on a joining machine
    // mGameMode is left as it stands.
    if (IsNetworkHost())
        SetGameModeFromRaceType();
    if (vlProgressManager* progress = vlProgressManager::GetInstance())
        progress->SetArcadeRace(-1, -1);
    Post(kSinglePlayerRequest);
}

void vlFeHUB::LaunchRaceEditor()
{
    // The table keeps 15 slots a city: a slot outside them would name another city's record.
    const int city = Selection(kCityVar);
    const int slot = Selection(kRaceEditorRaceVar);
    // City 2, slot 4 is record 2 * 15 + 4 = 34. The slot is checked on its own as well as the
    // record, since slot 16 of city 0 would pass as record 16, which is slot 1 of city 1.
    const int record = city * vlRaceSlotTable::kSlotsPerCity + slot;
    if (slot < 0 || slot >= vlRaceSlotTable::kSlotsPerCity || record < 0 || record >= vlRaceSlotTable::kRecordCount) {
        coreErrorf("vlFeHUB::LaunchSelection() - race-editor slot %d of city %d is not in the table", slot, city);
        RequestBack();
        return;
    }
    vlRaceConfig& race = Race();
    race.mCity = city;
    race.SetRaceName("");
    // Has to precede the slot assignments, because it clears mCustomRace.
    ResetRaceConfig();
    race.mCustomRaceSlot = static_cast<std::uint8_t>(record);
    race.mCustomRace = 1;
    vlRaceEditor::SelectRaceSlot(record);
    VLCONFIG.mGameMode = kModeRaceEditor;
    SavedNetworkSelections().raceCustomized = false;
    Post(kRaceEditorRequest);
}

// Builds the configuration in layers: ResetRaceConfig writes the defaults, ApplyRaceSelection puts
// the chosen race on top, and ApplyCustomSettings overrides both with the player's own conditions.
// Moving the reset later would wipe out the other two.
void vlFeHUB::QuitFeToGame()
{
    const int players = Selection(kNumberOfPlayersVar);
    if (players != 1) {
        // Only one local player is offered; anything else goes back to the screen it came from.
        coreErrorf("vlFeHUB::QuitFeToGame() unsupported number of players: %d", players);
        RequestBack();
        return;
    }
    vlRaceConfig& race = Race();
    ResetRaceConfig();
    race.mNumPlayers = race.mNumViews = players;
    ApplyRaceSelection();
    SetGameModeFromRaceType();
    race.mLayout = kLayoutSingle;
    ApplyCustomSettings();
    // Both local entries are given a view and a controller, although the check above lets just one
    // player through; mNumPlayers and mNumViews stay at 1.
    for (int i = 0; i < 2; ++i) {
        race.mPlayers[i].mView = i;
        race.mPlayers[i].mController = i;
        race.mPlayers[i].mLocalController = i;
    }
    // A race from the editor has no place in the city's race list, so -1 is passed for both.
    // Otherwise kRaceVar is read again here, because ApplyRaceSelection replaces it for a cruise.
    if (vlProgressManager* progress = vlProgressManager::GetInstance()) {
        if (race.mCustomRace)
            progress->SetArcadeRace(-1, -1);
        else
            progress->SetArcadeRace(Selection(kCityVar), Selection(kRaceVar));
    }
    Post(kSinglePlayerRequest);
}

// Returns the configuration to a single-player, offline race with default conditions, keeping just
// the cars and colours currently selected. Callers set the player count, the custom race and the
// network fields after it, since it overwrites them all.
void vlFeHUB::ResetRaceConfig()
{
    vlRaceConfig& race = Race();
    race.mNumPlayers = race.mNumViews = 1;
    race.mLayout = kLayoutSingle;
    race.mPlayers[0].mCar = race.mPlayers[0].mChosenCar = Selection(kVehiclePlayer1Var);
    race.mPlayers[0].mPalette = static_cast<std::uint8_t>(Selection(kVehicleColorPlayer1Var));
    race.mPlayers[0].mSettingsSlot = 0;
    race.mPlayers[1].mCar = race.mPlayers[1].mChosenCar = Selection(kVehiclePlayer2Var);
    race.mPlayers[1].mPalette = static_cast<std::uint8_t>(Selection(kVehicleColorPlayer2Var));
    race.mPlayers[1].mSettingsSlot = 1;
    race.mNetworkRace = 0;
    race.mLocalNetworkSlot = -1;
    race.mCustomRace = 0;
    const int  main = Selection(kMainSelectionVar);
    const int  type = Selection(kArcadeRaceTypeVar);
    const bool arcadeOrNetwork = main == kFeArcade || main == kFeNetwork;
    race.mWeaponMode = arcadeOrNetwork && type == kFeBattle ? 1 : 0;
    race.mTeamMode = 0;
    // SetupAIOpponents later stores the capture limit in mRaceOptionValue and the heavy-flag
    // switch in mRaceOptionFlag; 3 and 1 match the values SetBattleDefaults selects.
    race.mRaceOptionValue = 3;
    race.mRaceOptionFlag = 1;
    race.mTimeLimit = 10;
    for (vlPlayerConfig& player : race.mPlayers)
        player.mTeam = 0;
    race.mPolice = 1;
    race.mRaceOptionValue2 = 0;
    race.mTrafficLevel = race.mPedLevel = 4;
    race.mAmbients = race.mPeds = 1;
    race.mOpponentCount = 100;
    race.mAI = 1;
    for (int i = 0; i < vlRaceConfig::kMaxOpponents; ++i)
        race.SetOpponentCar(i, kNoCar);
    race.SetLoadingScreen("");
    // Runs last on purpose: it replaces the mPeds, mAmbients and mAI set above with the developer
    // selections, so the 1s written there do not survive a switch that is off.
    ApplyDevFlags();
}

// Writes the chosen race into the configuration. It also changes selections: a cruise rewrites
// kRaceVar, and a battle may refill its options. ResetRaceConfig must already have run, since
// SetupAIOpponents adds to what it left.
void vlFeHUB::ApplyRaceSelection()
{
    vlRaceConfig& race = Race();
    const int     city = Selection(kCityVar);
    const int     type = Selection(kArcadeRaceTypeVar);
    // A cruise is looked up as a race of the city, so whatever race was selected before is
    // replaced, by -1 if the city data is not loaded.
    if (type == kFeCruise) {
        const vlCityData* cities = vlCityData::GetInstance();
        SetSelection(kRaceVar, cities ? cities->FindCruiseRace(city) : -1);
    }
    race.mCustomRaceSlot = vlRaceConfig::kNoSlot;
    race.mCustomRace = 0;
    // A valid editor slot ends the method here, so SetCityRace is not called for it. A slot
    // outside the table is logged and falls through to the built-in race in kRaceVar.
    if (type == kFeEditorRace) {
        const int slot = Selection(kRaceEditorRaceVar);
        const int record = city * vlRaceSlotTable::kSlotsPerCity + slot;
        if (slot >= 0 && slot < vlRaceSlotTable::kSlotsPerCity && record >= 0 && record < vlRaceSlotTable::kRecordCount) {
            race.mCustomRaceSlot = static_cast<std::uint8_t>(record);
            race.mCustomRace = 1;
            race.mCity = city;
            // The record's own name and conditions come with the race editor.
            return;
        }
        coreErrorf("vlFeHUB::ApplyRaceSelection() - race-editor slot %d of city %d is not in the table", slot, city);
    }
    race.SetCityRace(city, Selection(kRaceVar));
    if (type == kFeBattle) {
        // The player's own battle options count only if the race is customized and, in network
        // play, this machine hosts. Otherwise the defaults replace them before SetupAIOpponents
        // reads them.
        if (Selection(kIsRaceCustomizedVar) == 0 || (Selection(kMainSelectionVar) == kFeNetwork && !IsNetworkHost()))
            SetBattleDefaults();
        SetupAIOpponents();
    }
}

void vlFeHUB::SetBattleDefaults()
{
    SetSelection(kNumAIPlayersVar, 4);
    SetSelection(kNumPlayersPerTeamVar, 3);
    SetSelection(kTeamModeVar, 0);
    SetSelection(kTimeLimitVar, 10);
    SetSelection(kCaptureLimitVar, 3);
    SetSelection(kHeavyFlagVar, 1);
    SetSelection(kAIVehicle1Var, Selection(kVehiclePlayer1Var));
    const bool twoLocal = Selection(kMainSelectionVar) != kFeNetwork && Selection(kNumberOfPlayersVar) == 2;
    // The second player's car is used only when two play on this machine; otherwise both AI
    // vehicles copy the first player's.
    SetSelection(kAIVehicle2Var, Selection(twoLocal ? kVehiclePlayer2Var : kVehiclePlayer1Var));
}

// Copies the battle options into the configuration, then deals out two car models, a and b, among
// the AI opponents.
void vlFeHUB::SetupAIOpponents()
{
    vlRaceConfig& race = Race();
    const int     a = Selection(kAIVehicle1Var);
    int           b = Selection(kAIVehicle2Var);
    const int     team = Selection(kTeamModeVar);
    race.mTeamMode = team;
    // With teams, the AI fills the seats people leave free: 3 a team and one player gives 2 * 3 -
    // 1 = 5 opponents. Without teams the number is selected directly.
    const int n = team == 0 ? Selection(kNumAIPlayersVar) : 2 * Selection(kNumPlayersPerTeamVar) - Selection(kNumberOfPlayersVar);
    race.mOpponentCount = n;
    race.mRaceOptionValue = Selection(kCaptureLimitVar);
    race.mTimeLimit = Selection(kTimeLimitVar);
    race.mRaceOptionFlag = Flag(Selection(kHeavyFlagVar));
    if (n <= 1)
        b = a;
    // A network battle takes the limits and the count but no cars; the opponent cars stay at the
    // kNoCar that ResetRaceConfig wrote.
    if (Selection(kMainSelectionVar) == kFeNetwork)
        return;
    const int p = race.mNumPlayers;
    for (int i = 0; i < std::min(n, vlRaceConfig::kMaxOpponents); ++i) {
        bool first;
        // Seats are counted with the human players first. In team mode 1 the first half of the
        // seats drives a: with p = 1 and n = 5, opponents 0 and 1 join the player on a and 2 to 4
        // get b, three against three. In other modes the cars alternate, an even seat i + p
        // getting a, so a lone player's first opponent drives b.
        if (team == 1)
            first = i + p < (p + n) / 2;
        else
            first = (p % 2 == 0) == (i % 2 == 0);
        race.SetOpponentCar(i, first ? a : b);
    }
}

// Overrides the defaults with the player's race options, but only for a customized race, and in
// network play only on the host. In the other cases the saved flag is cleared and the
// configuration stays untouched.
void vlFeHUB::ApplyCustomSettings()
{
    vlFeSavedNetworkSelections& saved = SavedNetworkSelections();
    if (Selection(kIsRaceCustomizedVar) != 1) {
        saved.raceCustomized = false;
        return;
    }
    const bool network = Selection(kMainSelectionVar) == kFeNetwork;
    if (network && !IsNetworkHost()) {
        saved.raceCustomized = false;
        return;
    }
    vlRaceConfig& race = Race();
    race.mTimeOfDay = Selection(kTimeOfDayVar);
    race.mWeather = Selection(kWeatherVar);
    race.mTrafficLevel = Selection(kTrafficVar);
    race.mPedLevel = Selection(kPedestriansVar);
    // Level 0 also turns the matching world switch off. A higher level does not turn it on, so
    // traffic disabled by the developer selections stays off; pedestrians follow the same rule.
    if (race.mTrafficLevel == 0)
        race.mAmbients = 0;
    if (race.mPedLevel == 0)
        race.mPeds = 0;
    race.mPolice = Selection(kCopsVar);
    race.mWeaponMode = Selection(kPowerUpsModeVar);
    race.mTimeLimit = Selection(kTimeLimitVar);
    race.mRaceOptionValue2 = Selection(kAllowedCarsVar);
    // Battles are left out because SetupAIOpponents has already set their opponent count, which
    // the 100 or 0 here would overwrite. Network races get no AI opponents whatever the selection
    // says.
    if (Selection(kArcadeRaceTypeVar) != kFeBattle) {
        const bool ai = Selection(kAIOpponentsOnOffVar) != 0 && !network;
        race.mAI = ai ? 1 : 0;
        race.mOpponentCount = ai ? 100 : 0;
    }
    saved.raceCustomized = true;
}

// Reduces the developer selections to 0 or 1 in the race configuration and copies five of them to
// g_vlDefaultWorld, where LoadSelectionsFromConfig reads them back. mResources and mDevMenus are
// reloaded from the race configuration instead.
void vlFeHUB::ApplyDevFlags()
{
    vlRaceConfig& race = Race();
    race.mPeds = Flag(Selection(kDevPedsVar));
    race.mProps = Flag(Selection(kDevPropsVar));
    race.mAmbients = Flag(Selection(kDevTrafficVar));
    race.mAI = Flag(Selection(kDevAIVar));
    race.mCPVS = Flag(Selection(kDevCPVsVar));
    race.mResources = Flag(Selection(kDevResourcesVar));
    race.mDevMenus = Flag(Selection(kDevMenusVar));
    g_vlDefaultWorld.peds = race.mPeds;
    g_vlDefaultWorld.props = race.mProps;
    g_vlDefaultWorld.ambients = race.mAmbients;
    g_vlDefaultWorld.ai = race.mAI;
    g_vlDefaultWorld.cpvs = race.mCPVS;
}

// Race types other than cruise, battles included, share the arcade mode; RestoreSelections tells
// them apart again by race type, custom flag and hookman.
void vlFeHUB::SetGameModeFromRaceType()
{
    VLCONFIG.mGameMode = Selection(kArcadeRaceTypeVar) == kFeCruise ? kModeCruise : kModeArcade;
}

// The role is read from the variable that belongs to the network type, so a host role left over
// from the other type does not count. Outside network play the answer is false.
bool vlFeHUB::IsNetworkHost() const
{
    if (Selection(kMainSelectionVar) != kFeNetwork)
        return false;
    const int type = Selection(kNetworkTypeVar);
    return (type == eNetworkTypeLAN && Selection(kLANRoleVar) == eLANRoleHost) ||
           (type == eNetworkTypeInternet && Selection(kInternetRoleVar) == 2);
}

// The host builds the whole race from its selections. A joining machine skips that and keeps the
// configuration it has, apart from the common fields at the end.
void vlFeHUB::PrepareNetworkRace()
{
    vlRaceConfig& race = Race();
    SavedNetworkSelections().networkType = Selection(kNetworkTypeVar);
    if (IsNetworkHost()) {
        const int n = std::clamp(Selection(kNetworkNumberOfPlayersVar), 0, static_cast<int>(vlRaceConfig::kMaxPlayers));
        // Clears the fields that the loop, ApplyRaceSelection and ApplyCustomSettings fill in
        // next. It also sets mNumPlayers to 1, which is why n is stored after it.
        ResetRaceConfig();
        for (int i = 0; i < vlRaceConfig::kMaxPlayers; ++i) {
            vlPlayerConfig& player = race.mPlayers[i];
            if (i < n)
                player.mController = i;
            player.mView = i == 0 ? 0 : -1;
            player.mLocalController = i == 0 ? 0 : -1;
        }
        race.mNumPlayers = n;
        ApplyRaceSelection();
        ApplyCustomSettings();
        // Larger games thin the world out.
        if (Selection(kNetworkTypeVar) == eNetworkTypeInternet) {
            // Done after ApplyCustomSettings so that these limits win over the host's options.
            // With four players an internet game loses its ambients and keeps its peds setting,
            // while a LAN game does the opposite.
            if (n > 0)
                race.mAmbients = 0;
            if (n > 4)
                race.mPeds = 0;
        } else {
            if (n > 4)
                race.mAmbients = 0;
            if (n > 2)
                race.mPeds = 0;
        }
        race.mLocalNetworkSlot = 0;
    }
    // Applies to host and joiner alike. On the host it must follow ResetRaceConfig, which would
    // set mNetworkRace back to 0 and could turn the AI on again.
    race.mAI = 0;
    race.mLayout = kLayoutSingle;
    race.mNumViews = 1;
    race.mNetworkRace = 1;
}
