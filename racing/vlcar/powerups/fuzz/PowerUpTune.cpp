// The power-up manager's "tune/powerup" file with every field of its fifteen kinds' blocks from
// the input: the kinds read it, then each in turn is used on a driven car for two frames; the
// body must stay finite.
// Inputs up to 2 KiB: one to five bytes for each of the blocks' fields.

#include "racing/vlcar/fuzz/FuzzGameCar.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlrace/powerups/PowerUpMgr.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzTuneLayout layout = [] {
        vlPowerUpMgr::Create();
        FuzzTuneLayout fields = FuzzTuneLayoutOf(*vlPowerUpMgr::GetInstance());
        vlPowerUpMgr::Destroy();
        return fields;
    }();
    FuzzTuneValues values(data, size);
    int            frame = 0;
    DriveFuzzGameCar({{"tune/powerup.vlPowerUpMgr", FuzzTuneFile(layout, values)}}, 2 * vlPowerUpMgr::kKinds,
                     [&](vlCar& car) {
                         if (frame++ == 0)
                             vlPowerUpMgr::Create();
                         if (vlPowerUpState* state = car.GetPowerUpState(); state && frame % 2 == 1) {
                             state->Deactivate();
                             state->ActivateType(frame / 2 % vlPowerUpMgr::kKinds);
                         }
                         if (vlPowerUpState* state = car.GetPowerUpState())
                             state->Update();
                     });
    vlPowerUpMgr::Destroy();
    return 0;
}
