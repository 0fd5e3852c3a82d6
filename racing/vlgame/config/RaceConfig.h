#pragma once
// vlRaceConfig: the race that is to be loaded or is running (city, time of day, weather, race
// type, densities, players, layout, world content). A plain record copied whole and sent field
// by field over the network, so every member has a fixed width. Texts are cut to their member's
// size. Main thread only.
//
// The race information record ("tune/race/<city>/<race>.rinf") names the city, time of day,
// weather and race type of a named race; identifiers not in their tables are fatal, a missing
// record is an error report. A race name that could leave the race folder is refused.

#include "racing/vlgame/config/Names.h"

#include <cstdint>

class datAsciiTokenizer;

class vlPlayerConfig {
public:
    // Sets the car in use and the chosen car; a name not in the car table is fatal.
    void         SetCar(const char* name);
    std::uint8_t GetFlag() const { return mFlag; }

    // The player settings at this entry's settings slot.
    std::int32_t GetControllerConfig() const;
    std::int32_t GetForceFeedback() const;
    std::int32_t GetCinematicCamera() const;
    std::int32_t GetMirrorMode() const;
    std::int32_t GetMiniMapRotation() const;
    std::int32_t GetIconTransparency() const;
    std::int32_t GetSpeedometerUnits() const;
    bool         GetNameTagOcclusion() const;

    std::int32_t mCar = 1;
    std::int32_t mChosenCar = 1;
    std::int32_t mValue0 = 0;
    std::int32_t mValue1 = 1;
    std::int32_t mValue2 = 0;
    std::int32_t mController = 0;
    std::int32_t mLocalController = -1;   // -1 for a remote or absent player
    std::int32_t mView = 0;               // -1 for none
    std::int32_t mChat = -1;              // the player's chat slot; negative: cannot chat
    std::int32_t mSettingsSlot = -1;      // -1 for none
    std::uint8_t mPalette = 0;
    std::int32_t mTeam = 0;               // 0 undecided, 1 red, 2 blue
    std::uint8_t mFlag = 0;
};

class vlRaceConfig {
public:
    static constexpr int kMaxPlayers   = 8;
    static constexpr int kMaxOpponents = 11;
    static constexpr int kMaxHoods     = 16;
    static constexpr int kHookmanSlots = 11;
    static constexpr int kNoSlot       = 255;

    void SetRaceName(const char* name);
    void SetLoadingScreen(const char* name);
    void SetMovie(const char* name);
    void         SetOpponentCar(int i, std::int32_t car) { mOpponentCars[i] = car; }
    std::int32_t GetOpponentCar(int i) const { return mOpponentCars[i]; }
    void SetHookmanSlot(int slot, std::int32_t hookman, std::int32_t race, std::int32_t followRace);
    // The city and one of its races, with that race's time of day, weather and type.
    void SetCityRace(int city, int race);
    void ChooseLoadingScreen();
    // One of the seven loading pictures of the city, drawn from the process-wide generator.
    static void DrawLoadingScreenName(int city, char* name, int size);
    // Makes the view count match the players' views and the layout fit the view count.
    void AdjustViews();
    // A network race loads the places up to the last one a member holds (bit i of `members`:
    // slot i joined), so that places nobody joined are not raced; a gap below stays a place.
    void KeepJoinedPlaces(std::uint32_t members);
    // The player this process drives: the network's local slot in a network race, else player 0.
    int  LocalPlayer() const { return mNetworkRace && mLocalNetworkSlot >= 0 ? mLocalNetworkSlot : 0; }
    void Dump() const;
    bool LoadRaceInfo();
    void ReadRaceInfo(datAsciiTokenizer& tokenizer);

    std::int32_t mCity = kCityNone;
    std::int32_t mTimeOfDay = kTodMidnight;
    std::int32_t mWeather = kWeatherClear;
    std::int32_t mTrafficLevel = 4;       // 0..3, 4 for the race's own density
    std::int32_t mPedLevel = 4;           // 0..3, 4 for the race's own density
    std::int32_t mPolice = 1;
    std::int32_t mRaceType = kRaceRoam;
    std::int32_t mWeaponMode = kWeaponNone;
    std::int32_t mTeamMode = kTeamMelee;
    std::int32_t mRaceOptionValue = 0;
    std::int32_t mTimeLimit = 0;          // minutes; 0 or less for none
    std::uint8_t mRaceOptionFlag = 0;     // in a flag race: the carrier drives with extra drag
    std::int32_t mRaceOptionValue2 = 0;
    std::int32_t mOpponentCount = 100;    // 100: as many as the race defines
    std::uint8_t mCustomRaceSlot = kNoSlot;
    std::uint8_t mCustomRace = 0;
    std::int32_t mNumPlayers = 1;
    std::int32_t mNumViews = 1;
    std::int32_t mLayout = kLayoutSingle;
    std::uint8_t mHoods[kMaxHoods] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    char         mRaceName[128] = {};
    char         mLoadingScreen[128] = {};
    std::uint8_t mStartedFromMenu = 0;
    std::uint8_t mNetworkRace = 0;
    std::int32_t mLocalNetworkSlot = -1;
    std::uint8_t mNetworkValue = 0;
    std::uint8_t mProps = 1;
    std::uint8_t mAmbients = 1;
    std::uint8_t mAI = 1;
    std::uint8_t mPeds = 1;
    std::uint8_t mCPVS = 1;
    std::uint8_t mResources = 0;
    std::uint8_t mDevMenus = 0;
    std::uint8_t mPreRaceSnapshot = 0;
    std::uint8_t mPreRaceSnapshotQuit = 0;
    vlPlayerConfig mPlayers[kMaxPlayers];
    std::int32_t mOpponentCars[kMaxOpponents] = {kNoCar, kNoCar, kNoCar, kNoCar, kNoCar, kNoCar,
                                                 kNoCar, kNoCar, kNoCar, kNoCar, kNoCar};
    char         mMovie[32] = {};
    std::int32_t mHookmanSlotCount = 0;
    std::int32_t mHookmanSlotHookman[kHookmanSlots] = {};
    std::int32_t mHookmanSlotRace[kHookmanSlots] = {};
    std::int32_t mHookmanSlotFollowRace[kHookmanSlots] = {};
    std::uint8_t mAutoProgress = 0;
    std::uint8_t mCycleFrontEnd = 0;

private:
    void ClearCustomRace();
};
