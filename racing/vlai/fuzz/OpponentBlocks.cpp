// A race file's opponent blocks as a modder or a damaged disk may leave them, built by the
// opponent manager on the test car over a 3 x 3 grid city and run for two seconds of racing.
// Malformed text ends in the intercepted fatal report; whatever loads must leave every car
// finite (routes, pre-race paths, personalities, rubber bands and early starts are all data).
// Inputs up to 256 KiB: a race file with eleven opponents and their routes.

#include "racing/vlai/fuzz/FuzzRaceRun.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (256u << 10))
        return 0;
    RunFuzzRace(data, size, 120, [] {}, [](aiOpponentManager& manager) {
        for (int i = 0; i < manager.Count(); ++i)
            if (manager.Opponent(i).HasCar() && !FuzzFinite(manager.Opponent(i).Position()))
                std::abort();
    });
    return 0;
}
