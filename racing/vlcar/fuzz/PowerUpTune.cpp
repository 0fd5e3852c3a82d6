// The power-up manager's "tune/powerup" file from the input: the fifteen kinds read it, then
// each in turn is used on a driven car for a few frames; the body must stay finite.
// Inputs up to 16 KiB: fifteen blocks of six fields.

#include "racing/vlcar/PowerUpState.h"
#include "racing/vlcar/fuzz/FuzzGameCar.h"
#include "racing/vlrace/PowerUpMgr.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int frame = 0;
    DriveFuzzGameCar({{"tune/powerup.vlPowerUpMgr", std::string(reinterpret_cast<const char*>(data), size)}}, 60,
                     [&](vlCar& car) {
                         if (frame++ == 0)
                             vlPowerUpMgr::Create();
                         if (vlPowerUpState* state = car.GetPowerUpState(); state && frame % 4 == 1) {
                             state->Deactivate();
                             state->ActivateType(frame / 4 % vlPowerUpMgr::kKinds);
                         }
                         if (vlPowerUpState* state = car.GetPowerUpState())
                             state->Update();
                     });
    vlPowerUpMgr::Destroy();
    return 0;
}
