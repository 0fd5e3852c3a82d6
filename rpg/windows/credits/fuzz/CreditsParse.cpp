// Feeds arbitrary bytes to the credits parser as a credits file and draws the result at a few
// scroll positions: every line is kept or skipped whatever its bytes, and drawing stays inside
// the area.
// Inputs up to 64 KiB: a credits file, as the size check below.
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/windows/credits/CreditsList.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    static CFrame* const target = [] {
        auto* frame = new CFrame;
        frame->Create(64, 48, 16);
        return frame;
    }();
    CJCreditsList list(nullptr);
    list.Parse(reinterpret_cast<const char*>(data), size, 100000);
    for (const SCreditsLine& line : list.GetLines())
        if (line.height < 0) std::abort();
    for (std::uint32_t now : {100000u, 101000u, 160000u}) list.Draw(*target, 64, 48, now);
    return 0;
}
