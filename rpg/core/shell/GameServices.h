#pragma once
// SGameServices: the calls that the shell and the game object's base operations make into
// subsystems that are built above the core (the game session's creation of the game object;
// the screen frame, fonts and blit tables of the 2D graphics; the window toolkit and mouse
// pointer) or are not part of the core yet (sound, music, the sound list, the resource-list
// index).
//
// Each subsystem fills its own entries once at start-up, before the game object is made. An
// entry left null does nothing, and a query answers false or 0, so the frame loop runs (and
// is tested) without those subsystems. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CFont;
class CFrame;
class CJWindow;
class CProgressWindow;
class CScreenWindow;
class CStr;
class CTypedVirtualArray;
struct SPointerInput;

// A colour as the frame-rate line's box uses it.
struct SRgba {
    std::uint8_t r, g, b, a;
};

struct SGameServices {
    // ---- game session ----
    void (*createGame)();                      // makes the global game object
    bool (*getViewPosition)(float* x, float* y);  // the view's position; false while no session exists

    // ---- sound system, music player, sound list ----
    void (*updateSound)();                     // once per update
    void (*activateSound)(bool active);        // true: save the system volume, apply the game's;
                                               // false: put the saved volume back
    void (*tickMusic)(float seconds);
    void (*startNextSong)();                   // idle time: the music player may start a piece
    void (*playSound)(const CStr& name);       // a sound of the global sound list
    void (*setUpSoundList)(const char* folder, const char* const* extensions);  // null-ended
    void (*stopAllSounds)();

    // ---- mouse pointer ----
    void (*setPointerAppInactive)(bool inactive);
    SPointerInput* pointerInput;               // borrowed: the fields the message pump writes
    void (*chooseCursor)();                    // the system cursor over the client area

    // ---- screen frame and fonts ----
    bool         (*isScreenModeSet)();
    bool         (*screenExists)();
    bool         (*isScreenFullScreen)();
    void         (*updateScreenFade)(float seconds);
    bool         (*flipScreen)();                 // true when presented
    std::int32_t (*getScreenWidth)();
    std::int32_t (*getScreenHeight)();
    std::int32_t (*getFontPointSize)(CFont* font);
    std::int32_t (*getCharWidth)(CFont* font, char character);
    // Locks the screen, fills `box`, draws `text` centred on `centreX` at `top`, unlocks.
    void (*drawFrameRateLine)(CFont* font, const RECT& box, SRgba colour, const char* text,
                              std::int32_t centreX, std::int32_t top);
    void (*initBlitColorTables)(const char* folder, const char* paletteName);

    // ---- window toolkit ----
    void           (*setToolkitDefaults)(CTypedVirtualArray* first, CTypedVirtualArray* second, CFont* defaultFont);
    CScreenWindow* (*createScreenWindow)(CFrame* frame, CFont* font);
    void           (*deleteScreenWindow)(CScreenWindow* window);
    void           (*updateScreenWindow)(CScreenWindow* window, float seconds);
    void           (*redrawScreenWindow)(CScreenWindow* window);
    void           (*openWindowOnTop)(CScreenWindow* root, CJWindow* window, std::int32_t placement);

    // ---- resource lists ----
    void (*refreshResourceLists)();
};

SGameServices& GetGameServices();
