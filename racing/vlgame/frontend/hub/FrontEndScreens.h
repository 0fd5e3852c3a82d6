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

// Operations the hub calls on particular screens beyond the screen base's hooks. A screen that
// offers one derives from its interface as well as from vlUiGroup; the hub skips the call on a
// screen that does not (the placeholders of screens still to be built).

// Screens whose rows show selection variables that something else changed (a loaded save game,
// a cheat): the main menu and the network settings screen.
class vlFeSyncHooks {
public:
    virtual void SyncWithSettings() = 0;

protected:
    ~vlFeSyncHooks() = default;
};

// Screens that lock the vehicles the player has not unlocked: the main menu and race options.
class vlFeVehicleLockHooks {
public:
    virtual void RefreshVehicleLocks() = 0;

protected:
    ~vlFeVehicleLockHooks() = default;
};

// The wait-for-players screen's chat.
class vlFeChatHooks {
public:
    // An 8-bit line from peer `colour` named `name`.
    virtual void AddChatLine(const char* text, int colour, const std::uint16_t* name) = 0;
    virtual void ClearChat() = 0;

protected:
    ~vlFeChatHooks() = default;
};
