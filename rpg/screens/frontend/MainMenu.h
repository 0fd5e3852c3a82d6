#pragma once
// The main menu: the game's first screen and the one it comes back to when a game ends. A
// frameless, modal replacing window named "~CMainMenuBase" with six text buttons (Start Game,
// Multiplayer, Load Game, Roll Credits, Configure, Exit) over either an animated scene
// (CAnimatedMainMenu: background, an eye that follows the pointer, a head that wakes while the
// pointer is on the eye, fifteen flies that can be swatted, a swinging element and a buzzing
// loop) or one still background chosen at random from "Background 1" to "Background 7"
// (CPlainMainMenu). Enter presses Start Game; Escape does nothing here.
//
// Each entry but Exit opens its window in the menu's place (Configure: once the configuration
// window exists); the menu comes back when that window closes and is destroyed when it starts or
// loads a game. While a menu exists (at most one at a time) GetCurrent names it and the game
// holds one pause, which a network game ignores.
//
// Failure: a sequence or sound the menu needs that the data lacks is the fatal not-found error.
// Main thread only.

#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/windows/frames/ReplacingWindow.h"

#include <cstdint>

class CIntPairProperty;
class CJButton;
class CSoundBuffer;

class CMainMenuBase : public CJPlainReplacingWindow {
public:
    enum EEntry { kStartGame, kMultiplayer, kLoadGame, kRollCredits, kConfigure, kExit, kEntryCount };

    explicit CMainMenuBase(CJWindow* parent);
    ~CMainMenuBase() override;

    // The one main menu, or null while there is none.
    static CMainMenuBase* GetCurrent();

    // Builds the button column in its own container above the scene: centred on position's x
    // (the display options' "First Button Pos" when null), starting at its y.
    void CreateButtons(const SIntPair* position);
    // A click of one of the six buttons performs its entry; every other notification is ignored.
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    CJButton* GetButton(EEntry entry) const { return m_pButtons[entry]; }

private:
    CJButton* m_pButtons[kEntryCount] = {};  // owned: children of the button container
};

class CAnimatedMainMenu : public CMainMenuBase {
public:
    explicit CAnimatedMainMenu(CJWindow* parent);
    ~CAnimatedMainMenu() override;

    // The buzzing loop plays only while the menu is the active window.
    void SetActive(bool active) override;

private:
    void StartLoop();

    std::int32_t  m_nLoopSound = -1;       // index in the sound list
    CSoundBuffer* m_pLoop = nullptr;       // owned: an instance of the loop, null when none
};

class CPlainMainMenu : public CMainMenuBase {
public:
    explicit CPlainMainMenu(CJWindow* parent);
    ~CPlainMainMenu() override;

private:
    std::uint32_t m_nBackground = 0;  // index in the sequence list
};

// The animated menu when the sequence list holds "Menu Head", else the plain one; made under the
// parent but not yet added to it.
CMainMenuBase* CreateMainMenu(CJWindow* parent);

// "Image/Menu Position", the dynamic property of every sequence that says where a plain menu's
// buttons stand over it (x centre and top); registered on first use.
const CIntPairProperty& GetMenuPositionProperty();
