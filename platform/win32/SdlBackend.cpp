/*
 * Shows Win32 message boxes through SDL. ShowMessageBox takes the button ids and the default
 * answer from the shared message box helpers, turns them into SDL button records and returns the
 * chosen Win32 id. SdlBackend hands out the single instance, built on the first call.
 */
#include "platform/win32/Backend.h"
#include "platform/win32/MessageBox.h"

#include <SDL.h>

namespace {

Uint32 SdlBoxFlags(UINT type)
{
    // The icon is a number within the masked bits, not a set of flags, so it is compared whole.
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    default:                 return SDL_MESSAGEBOX_INFORMATION;
    }
}

const char* ButtonText(int id)
{
    switch (id) {
    case IDOK:     return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT:  return "Abort";
    case IDRETRY:  return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES:    return "Yes";
    case IDNO:     return "No";
    default:       return "?";
    }
}

class Sdl final : public Win32Backend {
public:
    const char* Name() const override { return "sdl"; }

    int ShowMessageBox(HWND, const char* text, const char* caption, UINT type) override
    {
        int ids[3] = {};
        const int count = MessageBoxButtons(type, ids);
        const int defaultId = MessageBoxDefaultAnswer(type);
        SDL_MessageBoxButtonData buttons[3] = {};
        for (int i = 0; i < count; ++i) {
            buttons[i].buttonid = ids[i];
            buttons[i].text = ButtonText(ids[i]);
            if (ids[i] == defaultId)
                buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            // Escape means Cancel where there is one, the only button of an OK box, or No in a
            // two-button box. Yes/No/Cancel therefore gives Escape to Cancel alone, and
            // Abort/Retry/Ignore gives it to no button.
            if (ids[i] == IDCANCEL || (count == 1 && ids[i] == IDOK) || (ids[i] == IDNO && count == 2))
                buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        SDL_MessageBoxData box{};
        box.flags = SdlBoxFlags(type);
        box.title = caption;
        box.message = text;
        box.numbuttons = count;
        box.buttons = buttons;
        int chosen = 0;
        if (SDL_ShowMessageBox(&box, &chosen) != 0) {
            // No display after all: the text must not be lost.
            SDL_Log("%s: %s", caption, text);
            return 0;
        }
        // SDL reports -1 when the box is closed without a button; the default answer is returned
        // then.
        return chosen < 0 ? defaultId : chosen;
    }
};

} // namespace

Win32Backend& SdlBackend()
{
    static Sdl backend;
    return backend;
}
