#pragma once
// Host services of the shell: the command line, the program and temporary folders, starting
// other programs and documents, message boxes (the fatal error box above all), the registry,
// the screen's colour depth and the tick count.
//
// Text arguments are C strings; buffers are filled with at most `size` bytes, terminator
// included. Nothing here ends the process: callers that report fatal errors exit after
// `ShowErrorBox`. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CStr;

// The caption prefix of the error box.
constexpr const char* kErrorBoxCaptionPrefix = "\"RuvaZuzur Explanation\" - ";

const char* GetCommandLineText();
// Replaces the stored command line; a null text is refused and the stored one stays.
void        SetCommandLineText(const char* text);
// `name` occurs (case-insensitively) and is followed by the end or a blank (tab, space, CR, LF).
bool HasCommandLineSwitch(const char* name);
// `word` (case-sensitive) stands on its own: at the start or behind a blank or a double quote,
// and at the end or before one. A name that only contains it (a folder "C:\REMOVED") does not.
bool HasCommandLineWord(const char* word);
// The value behind `name`: after the blanks, up to the next blank, or, starting with a double
// quote, up to the closing quote (the next blank when there is none). False when absent or
// nothing follows.
bool GetCommandLineString(const char* name, CStr& value);
// The value as `atoi` reads it; `defaultValue` when the switch is absent or has no value.
int  GetCommandLineInt(const char* name, int defaultValue);

bool GetProgramPath(char* buffer, int size);
// The path cut behind its last backslash, else its last slash (separator kept).
bool GetProgramFolder(char* buffer, int size);
// The file name without folder, cut at its first full stop and its first space.
bool GetProgramBaseName(char* buffer, int size);
bool GetTempFolder(char* buffer, int size);
void SetCurrentFolderToProgram();

// Starts the program with the command line "program" "argument" (the argument only when given),
// never through a shell; `mode` 1 hides its window. The process handle is handed out when
// asked for (the caller closes it). True when the process started.
bool LaunchProgram(const char* program, const char* argument, int mode, HANDLE* process, const char* folder);
// Opens a document or address with the desktop's opener.
bool OpenDocument(const char* pathOrAddress);
// Posts WM_CLOSE to the main window.
void RequestQuit();

void ShowErrorBox(const char* title, const char* text);
void ShowPlainMessageBox(const char* caption, const char* text);

int           GetScreenColourDepth();
int           ScaleByPowerOfTwo(int value, int divisor, int shift);
int           ScaleMulDiv(int a, int b, int c);
std::uint32_t GetTickCount24();

// Writes a string value under `keyPath` in HKEY_LOCAL_MACHINE, else in HKEY_CURRENT_USER.
bool RegWriteString(const char* keyPath, const char* valueName, const char* text);
