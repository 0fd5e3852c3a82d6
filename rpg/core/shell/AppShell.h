#pragma once
// The application shell: the process entry `WinMain`, the main window and its procedure, the
// message pump that every long loop calls, and the endless main loop that drives the game
// object's frames.
//
// The shell sits at the bottom of the game, so what it needs of the subsystems above the core
// (the game session's creation of the game object, the mouse pointer, the screen frame, the
// sound system) it reaches through `SGameServices` (GameServices.h), which those subsystems
// fill once at static initialisation; an entry left null does nothing and a query answers false.
// Main thread only.

#include "platform/win32/system/processes/WinMain.h"

#include <cstdint>
#include <string>

// The pointer fields that the pump writes and the mouse pointer consumes. A press is kept until
// a frame reads the buttons (TakeButtons), so a click that is pressed and let go between two
// frames still reads as held for one frame, and as let go at the next.
struct SPointerInput {
    std::int32_t  m_nX = 0;
    std::int32_t  m_nY = 0;
    std::uint32_t m_nButtons = 0;       // held: 1 left, 2 right, 4 middle, 8 and 16 the extra buttons
    std::uint32_t m_nDoubleClicks = 0;  // the same bits, set by double clicks only
    std::uint32_t m_nUnreadPresses = 0; // the same bits, pressed since the last TakeButtons
    float         m_Wheel = 0.0f;       // notches

    // The buttons a frame reads: those held and those pressed since the last read.
    std::uint32_t TakeButtons()
    {
        const std::uint32_t buttons = m_nButtons | m_nUnreadPresses;
        m_nUnreadPresses = 0;
        return buttons;
    }
};

// The game's default screen size, used before the screen frame exists.
constexpr std::int32_t kDefaultScreenWidth  = 800;
constexpr std::int32_t kDefaultScreenHeight = 600;

// Drains the message queue once; a call made while it runs returns at once.
void    PumpMessages();
// Sleeps until the next frame is due, `seconds` from now, or input arrives. A frame is due
// within a fraction of a second; only a clock that went back answers more, and then the caller
// looks again after a second.
void    WaitForNextFrame(float seconds);
// Sleeps out the rest of a frame of `milliseconds` begun at tick count `start`, or until input
// arrives: the step of a loop that runs outside the frame loop (a fade) waits for its next frame.
void    WaitOutFrame(DWORD start, DWORD milliseconds);
// One turn of WinMain's endless loop: pumps, and when the game runs (active, or inactive when
// it asks to keep running) runs a frame, then sleeps until the next frame is due or input
// arrives. An inactive game's turn sleeps in the pump instead.
void    RunMainLoopTurn();
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Turns the full-screen popup into a captioned window whose client area has the screen's size.
void    FitWindowToScreen();
// The control code a key-down message puts into the typed-character ring, 0 for none.
std::uint32_t TranslateKeyToControlCode(WPARAM virtualKey);

void SetShuttingDown();
bool IsShuttingDown();

HWND      GetMainWindow();
HINSTANCE GetAppInstance();
// The application is active and its window not minimised.
bool      IsActiveForFrames();

// Start-up steps of WinMain.
// Registers "MSJSTICK_VJOYD_MSGSTR" and "MSWHEEL_ROLLMSG" and keeps their ids for the pump.
void RegisterShellMessages();
// The instance mutex of the game folder: "KivCurrentlyRunningMutex", a blank and the folder's
// hash in eight hex digits (the hash ignores case).
std::string InstanceMutexName(const char* gameFolder);
// Another copy of the game folder holds its instance mutex: shows "Program Already Running" and
// answers false. Otherwise takes the mutex for the life of the process and answers true.
bool EnsureSingleInstance();
// Registers the class "WinGameClass" and creates the main window titled by string resource 1;
// a failure shows the error box and exits -1.
void CreateMainWindow(HINSTANCE instance);
// Below 200,000,000 free bytes on the program's drive: shows "Insufficient Space" and exits -1.
void CheckFreeDiskSpace();
// Creates and deletes a test file in the current folder; when it cannot be created, shows the
// "Error" box and answers false.
bool CheckFolderWritable();
