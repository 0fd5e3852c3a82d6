#pragma once
// The text of a message box laid out for a screen, and the box as text on standard error.
//
// Windows wraps a box's text to the screen; a back end that draws boxes without wrapping
// (SDL's) lays the text out with `FitMessageBoxText` first, so that the box, and with it its
// buttons, stay on the screen. Pure functions of their arguments; any thread.

#include <string>

// `text` broken into lines of at most `columns` characters (at least 1): at blanks where a
// line has one, else after a path separator, else anywhere; the text's own line breaks stay
// (carriage returns go). When more than `lines` lines result, the first `lines` - 1 are kept
// and the last says where the rest is; `cut` (when given) tells whether that happened.
std::string FitMessageBoxText(const std::string& text, int columns, int lines, bool* cut = nullptr);

// Writes the box as "caption: text" and a line break to standard error, and flushes it.
void PrintMessageBox(const char* caption, const char* text);
