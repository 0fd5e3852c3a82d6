#pragma once
// The scripted session that the headless back end plays.
//
// A text file, one event per line; blank lines and lines starting with '#' are skipped:
//   <pass> keydown <key name>        key names as in KeyTable ("Tab", "Right Ctrl", "F10", "A")
//   <pass> keyup <key name>
//   <pass> mousemove <x> <y>         client coordinates of the input window
//   <pass> buttondown <button>       left, right, middle, x1, x2
//   <pass> buttonup <button>
//   <pass> doubleclick <button>      the second press of a double click
//   <pass> wheel <notches>           may be negative or fractional
//   <pass> deactivate | activate     the desktop takes the focus away, or gives it back
//   <pass> minimize | restore
//   <pass> close                     the close box of the input window
//   <pass> screenshot <file>         writes the last presented picture as a run-length TGA image
//   <pass> waitfile <file>           holds the script here until the file exists: the passes go
//                                    on in real time meanwhile and later events keep their
//                                    distance from this one (another process says when to go on)
//   <pass> bound                     the session's end: a program still running when this pass
//                                    comes has outrun its script, and is ended at once (no exit
//                                    handlers run) with exit code kHeadlessScriptBoundExitCode
//                                    (Headless.h) after a line on standard error
// <pass> is the number of passes (empty `PeekMessageA` calls) before the event happens;
// events of one pass happen in file order. A bad line is reported with its number.

#include "platform/win32/internal/DeviceInput.h"

#include <string>
#include <vector>

struct ScriptEvent {
    enum class Kind { KeyDown, KeyUp, MouseMove, ButtonDown, ButtonUp, DoubleClick, Wheel,
                      Activate, Deactivate, Minimize, Restore, Close, Screenshot, WaitFile, Bound };
    unsigned long  pass = 0;
    Kind           kind = Kind::Close;
    const KeyInfo* key = nullptr;
    MouseButton    button = MouseButton::Left;
    int            x = 0;
    int            y = 0;
    float          notches = 0.0f;
    std::string    path;        // screenshot file, or the file waited for
};

// Parses a script; on a bad line answers false and puts "line N: ..." into `error`.
// Events come out sorted by pass, keeping file order within a pass.
bool ParseHeadlessScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);
