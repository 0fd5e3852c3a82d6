#pragma once
// The front end's screen identifiers. Bit 30 marks a popup: a screen that opens over the
// current one without hiding it. eLaunchGame, eGoBack and eStackBottom name no screen.

#include <cstdint>

enum vlFeScreenId : std::int32_t {
    eGoBack = -1,
    eTitleScreen = 10,
    eSavegameSelect = 20,
    eMainMenu = 30,
    eGameCredits = 35,
    eLanguageSelect = 36,
    eCheatCodes = 37,
    eRaceOptions = 40,
    eWaitingForPlayersToJoin = 50,
    eHostSelect = 60,
    eControllerConfig = 65,
    eQuickMatch = 70,
    eNetworkLogin = 100,
    eNetworkSettings = 125,
    eNetworkUserNames = 130,
    eLaunchGame = 1000,
    eStackBottom = 19999,
    eMemcardPopup = 0x400000C8,
    eHelpPopup = 0x400000FA,
    eNetErrorPopup = 0x4000012C,
};

constexpr std::int32_t kFePopupFlag = 0x40000000;

inline bool vlFeIsPopup(std::int32_t id) { return (id & kFePopupFlag) != 0; }
