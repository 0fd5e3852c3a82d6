#pragma once
// Message boxes.
//
// `MessageBoxA` shows a modal box through the active back end: `sdl` opens a real box, its
// text wrapped to fit the screen (what does not fit, or the whole box when none can be shown,
// goes to standard error as below); `headless` prints "caption: text" to standard error and
// answers at once with the box's default button, as a user pressing Enter would. Either way the box is recorded, so tests
// can read the caption and text of the last one (also after a caught `ExitProcess`).
// Main thread only.

#include "platform/win32/Win32Types.h"

#include <string>

// Buttons (the low four bits of the type).
constexpr UINT MB_OK                = 0x00000000;
constexpr UINT MB_OKCANCEL          = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE  = 0x00000002;
constexpr UINT MB_YESNOCANCEL       = 0x00000003;
constexpr UINT MB_YESNO             = 0x00000004;
constexpr UINT MB_RETRYCANCEL       = 0x00000005;
constexpr UINT MB_TYPEMASK          = 0x0000000F;
// Icons.
constexpr UINT MB_ICONHAND          = 0x00000010;
constexpr UINT MB_ICONERROR         = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION      = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION   = 0x00000030;
constexpr UINT MB_ICONWARNING       = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK      = 0x00000040;
constexpr UINT MB_ICONINFORMATION   = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK          = 0x000000F0;
// Default button.
constexpr UINT MB_DEFBUTTON1        = 0x00000000;
constexpr UINT MB_DEFBUTTON2        = 0x00000100;
constexpr UINT MB_DEFBUTTON3        = 0x00000200;
constexpr UINT MB_DEFMASK           = 0x00000F00;
// Modality and placement (accepted, no effect here).
constexpr UINT MB_APPLMODAL         = 0x00000000;
constexpr UINT MB_SYSTEMMODAL       = 0x00001000;
constexpr UINT MB_TASKMODAL         = 0x00002000;
constexpr UINT MB_SETFOREGROUND     = 0x00010000;
constexpr UINT MB_TOPMOST           = 0x00040000;

// Answers.
constexpr int IDOK     = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT  = 3;
constexpr int IDRETRY  = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES    = 6;
constexpr int IDNO     = 7;

// Shows the box and answers the button chosen; 0 when no box could be shown.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// What the last box showed. `count` counts every box since start (or the last reset).
struct MessageBoxRecord {
    std::string caption;
    std::string text;
    UINT        type  = 0;
    HWND        owner = nullptr;
    unsigned    count = 0;
};
const MessageBoxRecord& LastMessageBox();
void ResetMessageBoxRecord();

// The buttons a box of `type` offers, in order, and the one it answers by default.
int MessageBoxButtons(UINT type, int (&buttons)[3]);
int MessageBoxDefaultAnswer(UINT type);

// Tests: make the following boxes answer `answer` instead of their default (0 restores it).
void SetMessageBoxAnswer(int answer);
