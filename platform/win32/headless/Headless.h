#pragma once
// Controls of the headless back end, for tests and tools.
//
// The session script normally comes from the file named by the environment variable
// PLATFORM_SCRIPT (format in HeadlessScript.h), read on the first pass; a script that does
// not parse ends the process with code 3 after printing the error. Main thread only.
//
// The virtual clock moves by `Sleep` on the main thread, by waits for input and by the passes.
// A wait for input (MsgWaitForMultipleObjects) that nothing queued ends moves the clock by its
// time-out at once, and that time counts toward the pass it was spent in: a pass is one step
// of the clock whether its loop waits for its next frame or not, so a script plays the same.
// Without any script (none named, none loaded) the session only runs until it is stopped, so
// every pass also takes its step in real time, its waits and sleeps included, and an idle game
// idles instead of spinning whether its loop waits or not; so does a pass whose script waits
// for a file.
//
// Clock listeners run on the main thread each time it moves the clock: after every pass, and
// during a `Sleep` or a wait for input once per pass-sized step of it, so that what follows
// the clock (timers of other stand-ins) keeps pace with a long sleep as it would in real time.

#include <string>

// A key or mouse event that the session script plays, as a stand-in that reads the devices
// rather than the window messages (DirectInput's) sees it.
struct HeadlessDeviceEvent {
    enum class Kind { Key, MouseMove, Button, Wheel };
    Kind     kind = Kind::Key;
    unsigned keyNumber = 0;    // Key: the set-1 scan code, + 256 when extended
    bool     down = false;     // Key and Button
    int      button = 0;       // Button: left, right, middle, x1, x2 as 0 to 4
    int      x = 0, y = 0;     // MouseMove: client coordinates of the input window
    float    notches = 0.0f;   // Wheel: positive away from the user
};

// The exit code of a program still running when its script's `bound` comes (HeadlessScript.h).
constexpr unsigned kHeadlessScriptBoundExitCode = 124;

// Microseconds the virtual clock advances per pass (an empty PeekMessageA), waits included.
constexpr unsigned long kHeadlessPassMicroseconds = 16667;

// Adds a function to run whenever the main thread moves the virtual clock; adding one that is
// already there does nothing. Listeners stay for the life of the process. Thread-safe; a
// listener that moves the clock itself does not run the listeners again from inside.
void AddHeadlessClockListener(void (*listener)());

// Sets the function that sees each key and mouse event the session script plays, as its
// window messages are queued (null: none). Main thread only.
void SetHeadlessDeviceListener(void (*listener)(const HeadlessDeviceEvent& event));

// Passes since start, or since the last `LoadHeadlessScript`.
unsigned long HeadlessPassCount();
// Replaces the script; its pass numbers count from now. False (with `error`) when it does
// not parse.
bool LoadHeadlessScript(const std::string& text, std::string* error);
// The desktop that the headless back end reports (default 1280 × 1024, 32 bits, a 40-pixel
// panel at the bottom).
void SetHeadlessScreen(int width, int height, int bitsPerPixel);
// Whether the arrow pointer is shown.
bool HeadlessPointerShown();
// The screen point the program last moved the pointer to (SetCursorPos); (-1, -1) before it did.
void HeadlessPointerMovedTo(int* x, int* y);
// The function that a script's `screenshot` event calls with its file name (the display
// stand-in sets it when it first shows a picture); it answers false when it wrote nothing,
// which the session reports on standard error and plays on. Main thread only.
void SetHeadlessScreenshotWriter(bool (*writer)(const char* path));
// Whether the session script still has a `screenshot` event to play, so that a display
// stand-in whose pictures stay in a device knows to keep a copy of each one it presents.
bool HeadlessScreenshotsAhead();
