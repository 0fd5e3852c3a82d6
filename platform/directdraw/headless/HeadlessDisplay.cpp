#include "platform/directdraw/DirectDrawTesting.h"
#include "platform/directdraw/internal/DisplayDriver.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"

namespace {

// The picture stays in DirectDrawLastPresented, which every driver fills; nothing else to show.
class Headless final : public ddDisplayDriver {
public:
    // A session script can then take screenshots of what is presented.
    Headless() { SetHeadlessScreenshotWriter(&DirectDrawWriteScreenshot); }
    void Show(HWND, std::uint32_t, std::uint32_t, const std::uint32_t*, const RECT*, std::uint32_t) override {}
    // One refresh of a 60 Hz display on the virtual clock, so that code waiting for time to
    // pass between presents sees it pass.
    void WaitForRefresh() override { ::Sleep(16); }
    void Close() override {}
};

} // namespace

ddDisplayDriver& ddHeadlessDriver()
{
    static Headless driver;
    return driver;
}
