#pragma once
// Controls of the headless back end, for tests and tools.
//
// The session script normally comes from the file named by the environment variable
// PLATFORM_SCRIPT (format in HeadlessScript.h), read on the first pass; a script that does
// not parse ends the process with code 3 after printing the error. Main thread only.

#include <string>

// Microseconds the virtual clock advances per pass (an empty PeekMessageA).
constexpr unsigned long kHeadlessPassMicroseconds = 16667;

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
