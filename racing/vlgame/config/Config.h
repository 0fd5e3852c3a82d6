#pragma once
// vlConfig: the game's configuration record (product region, language, game mode, unlock
// switches, player settings, the current and the loaded race configuration, user options), the
// command-line switches that fill it, the identifier lookups and classifications, and the start
// and stop of the engine services that depend on it.
//
// One record, VLCONFIG, lives for the whole run; five default world-content flags and the
// display mode stand beside it. Identifiers in switches that are not in their tables end the
// program through the fatal report; a switch given without its value counts as an unknown
// name. A player count outside 1 to 8 is clamped with a warning. Main thread only.

#include "racing/vlgame/career/GameSettings.h"
#include "racing/vlgame/config/Options.h"
#include "racing/vlgame/config/RaceConfig.h"

#include <cstdint>

// The system layer's arguments: the engine's base path, the game heap's size and the window.
struct vlSystemArgs {
    const char* path = ".";  // borrowed: the command line's
    int         heapMegabytes = 48;
    bool        window = true;
    bool        flatAssets = false;
    bool        addExtension = false;
};

class vlConfig {
public:
    static constexpr int kCommandLineSize = 4096;

    enum DisplayMode : std::int32_t { kDisplay640x480 = 0, kDisplay720x480p = 7, kDisplay1280x720p = 8 };

    // Start and stop.
    static void        InitHeap(const vlSystemArgs& args);
    static void        ShutdownHeap();
    static void        Init(const char* unused);
    static void        Shutdown();
    static void        SetCommandLine(const char* text);
    static const char* GetCommandLine();
    // What the current heap could still hand out: the room above its top and its free blocks
    // (0 without a heap).
    static std::int64_t GetHeapFreeBytes();

    // Switches.
    static void ReadSwitches();
    static void ReadRaceSwitches();
    static void ReadResolutionSwitches();
    static void AutoDetectSku();
    static const char* GetProductCode();
    static void SetMode(const char* name);

    // Display.
    static std::int32_t GetDisplayMode();
    static void         ApplyDisplayMode();
    static int          GetUiResolutionIndex();
    static const char*  GetUiResolutionName();
    static void         EnableFullScreenEffects();
    static void         DisableFullScreenEffects();

    // Unlocks.
    static void SetAllUnlocked(std::uint8_t value);
    static bool AreAllUnlocked();

    // Race configuration.
    static void CommitRaceConfig();
    static void UseLoadedWorldWithoutAI();
    static void UseLoadedRaceSettings();
    static void UseFullFieldWithoutTraffic();

    // Identifier lookups: the index, or 0 after the fatal report.
    static int LookupCity(const char* name);
    static int LookupCar(const char* name);
    static int LookupWeather(const char* name);
    static int LookupTOD(const char* name);
    static int LookupRaceType(const char* name);

    static bool IsCopCar(int car);
    static bool IsBike(int car);
    static bool IsCarClass1(int car);
    static bool IsCarClass2(int car);
    static bool IsCarClass3(int car);
    static bool IsSelectableCar(int car);
    static bool IsCheckpointRace(int type);
    static bool IsOrderedCheckpointRace(int type);
    static bool IsUnorderedCheckpointRace(int type);
    static bool IsTeamRace(int type);
    static bool IsBeatableRaceType(int type);

    // Densities.
    static float TrafficLevelToDensity(int level);
    static float PedLevelToDensity(int level);
    static int   TrafficDensityToLevel(float density);
    static int   PedDensityToLevel(float density);
    static float PercentToFraction(float value);

    // Puts the record, the default world-content flags and the display mode back to their
    // start values (a new start).
    static void Reset();

    std::int32_t   mSku = 0;                  // 0 North America, 1 and 2 Europe, 3 Japan
    std::int32_t   mLanguage = 0;
    std::int32_t   mGameMode = kModeCruise;
    std::uint8_t   mFromConfigurator = 0;
    std::uint8_t   mFullScreenEffectsActive = 0;
    std::uint8_t   mPackedResources = 0;      // the game runs from its packed archive (mounted by Init)
    std::uint8_t   mUnlockRaces = 0;
    std::uint8_t   mUnlockCities = 0;
    std::uint8_t   mUnlockVehicles = 0;
    std::uint8_t   mUnlockCustomization = 0;
    std::uint8_t   mUnlockAbilities = 0;
    std::uint8_t   mUnlockDifficulty = 0;
    vlGameSettings mPlayerSettings;
    vlRaceConfig   mRaceConfig;               // what the next race load uses
    vlRaceConfig   mLoadedRaceConfig;         // what the loaded layers were built from
    vlOptions      mUserOptions;
};

extern vlConfig VLCONFIG;
