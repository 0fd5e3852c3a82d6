#pragma once
// What the player is shown, as lines of the program's debug output (which the platform writes to
// standard error when WIN32_DEBUG_OUTPUT is "stderr"): "<what>: <text>". A test of a whole run
// follows another process's game by these lines, as a person follows it by the screen.
//
// Main thread only.

void TraceShownText(const char* what, const char* text);
