// copy_time_over_inventory / copy_time_over_character: one frame of the inventory window (its
// list of 60 items, the equipped slots, filters, gold and weight) or of the character window
// (on the page it first opens, the skills page) drawn into an 800 x 600 16-bit frame, against a
// memcpy of such a frame (800 x 600 x 2 bytes), which is what presenting a whole back buffer
// costs at least. Both sides take their inputs through values hidden from the compiler; the pair
// timer alternates their order.
#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/screens/character/CharacterWindow.h"
#include "rpg/screens/inventory/InventoryWindow.h"
#include "rpg/screens/inventory/bench/InventoryBenchData.h"
#include "rpg/windows/base/Window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kScreenWidth = 800;
constexpr std::uint32_t kScreenHeight = 600;

// Draws the window that `open` makes on a plain 800 x 600 root, frame after frame, against a
// copy of the frame, and reports the counter.
void WindowFrameAgainstFrameCopy(benchmark::State& state, const char* counter,
                                 const std::function<CJWindow*(CJWindow&)>& open)
{
    inventory_bench::PlayerWithItems player;
    const auto root = std::make_unique<CJWindow>(nullptr, "Screen");
    root->SetFont(player.font.get());
    root->SetSize(static_cast<std::int32_t>(kScreenWidth), static_cast<std::int32_t>(kScreenHeight));
    CJWindow* window = open(*root);
    root->AddChildAtBack(window, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    root->Update(0.0f);
    CFrame screen;
    screen.Create(kScreenWidth, kScreenHeight, 16);
    const std::size_t         bytes = std::size_t{kScreenWidth} * kScreenHeight * 2;
    std::vector<std::uint8_t> copy(bytes);
    CJWindow*                 drawn = root.get();
    CFrame*                   target = &screen;
    const std::uint8_t*       source = screen.GetPixels();
    std::uint8_t*             into = copy.data();
    ReportSpeedRatio(
        state, counter,
        [&] {
            bench::Hide(drawn);
            bench::Hide(target);
            COffsetClippedProxyFrame frame(target);
            drawn->Draw(frame);
            benchmark::ClobberMemory();
        },
        [&] {
            bench::Hide(source);
            bench::Hide(into);
            std::memcpy(into, source, bytes);
            benchmark::ClobberMemory();
        });
}

void InventoryWindowFrameAgainstFrameCopy(benchmark::State& state)
{
    WindowFrameAgainstFrameCopy(state, "copy_time_over_inventory",
                                [](CJWindow& root) { return new CInventoryWindow(&root); });
}
BENCHMARK(InventoryWindowFrameAgainstFrameCopy);

void CharacterWindowFrameAgainstFrameCopy(benchmark::State& state)
{
    WindowFrameAgainstFrameCopy(state, "copy_time_over_character",
                                [](CJWindow& root) { return new CCharacterWindow(&root); });
}
BENCHMARK(CharacterWindowFrameAgainstFrameCopy);

}  // namespace
