/*
 * Records each message box, shows it through the back end, and lets a forced answer replace the
 * one given.
 */
#include "platform/win32/ui/MessageBox.h"

#include "platform/win32/internal/Win32Backend.h"

namespace {

MessageBoxRecord g_last;
int              g_forcedAnswer = 0;

} // namespace

// Fills only as many entries as it answers and leaves the rest untouched. Unknown types get a lone
// OK.
int MessageBoxButtons(UINT type, int (&buttons)[3])
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:         buttons[0] = IDOK;    buttons[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: buttons[0] = IDABORT; buttons[1] = IDRETRY;  buttons[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL:      buttons[0] = IDYES;   buttons[1] = IDNO;     buttons[2] = IDCANCEL; return 3;
    case MB_YESNO:            buttons[0] = IDYES;   buttons[1] = IDNO;     return 2;
    case MB_RETRYCANCEL:      buttons[0] = IDRETRY; buttons[1] = IDCANCEL; return 2;
    default:                  buttons[0] = IDOK;    return 1;
    }
}

// `MB_YESNOCANCEL | MB_DEFBUTTON2` is 0x103: three buttons, wanted index 1, so `IDNO`. An index
// past the last button falls back to the first.
int MessageBoxDefaultAnswer(UINT type)
{
    int buttons[3] = {};
    const int count = MessageBoxButtons(type, buttons);
    const int wanted = static_cast<int>((type & MB_DEFMASK) >> 8);
    return buttons[wanted < count ? wanted : 0];
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type)
{
    g_last.caption = caption ? caption : "Error";
    g_last.text    = text ? text : "";
    g_last.type    = type;
    g_last.owner   = owner;
    ++g_last.count;
    // The record is filled beforehand, so it survives even if this call does not return normally.
    const int answer = ActiveBackend().ShowMessageBox(owner, g_last.text.c_str(), g_last.caption.c_str(), type);
    return g_forcedAnswer != 0 ? g_forcedAnswer : answer;
}

const MessageBoxRecord& LastMessageBox() { return g_last; }

// Leaves any forced answer in place.
void ResetMessageBoxRecord() { g_last = MessageBoxRecord{}; }

void SetMessageBoxAnswer(int answer) { g_forcedAnswer = answer; }
