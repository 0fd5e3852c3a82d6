#include "platform/directdraw/internal/DisplayDriver.h"

namespace {

// The picture stays in DirectDrawLastPresented, which every driver fills; nothing else to show.
class Headless final : public ddDisplayDriver {
public:
    void Show(HWND, std::uint32_t, std::uint32_t, const std::uint32_t*) override {}
    void Close() override {}
};

} // namespace

ddDisplayDriver& ddHeadlessDriver()
{
    static Headless driver;
    return driver;
}
