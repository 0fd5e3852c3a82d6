/*
 * Supplies the driver that needs no display: message boxes go to standard error and are answered
 * at once with their default.
 */
#include "platform/win32/Backend.h"
#include "platform/win32/MessageBox.h"

#include <cstdio>

namespace {

class Headless final : public Win32Backend {
public:
    const char* Name() const override { return "headless"; }

    int ShowMessageBox(HWND, const char* text, const char* caption, UINT type) override
    {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
        return MessageBoxDefaultAnswer(type);
    }
};

} // namespace

Win32Backend& HeadlessBackend()
{
    // One instance, so its address can identify the driver.
    static Headless backend;
    return backend;
}
