// The processor time of the picture show's three-second wait for a key or a click, against a
// plain wait loop on the platform layer (sleep until input or the time-out, the way an
// SDL_WaitEventTimeout loop waits, then drain the queue) over the same three seconds. Both
// measure the calling thread's processor time, so a loop that spins shows at once. The back
// end is the environment's (sdl under a display, else headless, whose idle passes take real
// time as well).
// Counters: ours_ns and loop_ns of processor time per wait, ours_over_loop.
#include "bench/PairTimer.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/ui/Messages.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/screens/frontend/PictureShow.h"

#include <benchmark/benchmark.h>

namespace {

constexpr DWORD kWaitMilliseconds = 3000;

BENCH_OUT_OF_LINE void WaitLoop()
{
    const DWORD start = GetTickCount();
    for (DWORD now = start; now - start < kWaitMilliseconds; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kWaitMilliseconds - (now - start), QS_ALLINPUT);
        PumpMessages();
    }
}

void BM_PictureWaitCpu(benchmark::State& state)
{
    ComparePair(
        state, 1.0,
        [] {
            CPictureShow show;
            show.EndPicture();  // the first end only takes the start time
            show.EndPicture();  // the second waits the full duration
        },
        [] { WaitLoop(); }, "loop");
}
BENCHMARK(BM_PictureWaitCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
