// A race file's helicopter blocks, police areas and police entries as a modder or a damaged disk
// may leave them, built by the opponent manager over a 3 x 3 grid city and flown for four
// seconds beside the police cars: malformed text ends in the intercepted fatal report; whatever
// loads must keep every helicopter and its searchlight finite and within its speed limits.
// Inputs up to 64 KiB: a race file with four helicopters, their paths and two police cars.

#include "racing/vlai/fuzz/FuzzRaceRun.h"
#include "racing/vlai/police/CopHeli.h"

#include <cstdint>
#include <cstdlib>

namespace {

// One that flew keeps its speed limits; one still waiting inactive has not flown yet.
void Check(const aiCopHeli& helicopter)
{
    const bool limited = helicopter.Speed() >= aiCopHeli::kMinSpeed && helicopter.Speed() <= aiCopHeli::kMaxSpeed;
    if (!FuzzFinite(helicopter.Position()) || !FuzzFinite(helicopter.AimPoint()) || !FuzzFinite(helicopter.LightHit()) ||
        (helicopter.Active() && !limited))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (64u << 10))
        return 0;
    RunFuzzRace(data, size, 240, [] { aiCopMgr::UpdateHelicopters(); }, [](aiOpponentManager& manager) {
        for (int i = 0; i < manager.HelicopterCount(); ++i)
            Check(manager.Helicopter(i));
    });
    return 0;
}
