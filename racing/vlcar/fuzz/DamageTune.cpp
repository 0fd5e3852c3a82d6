// A car's "vehDamage" tune file from the input: the car is built with it and driven, hit hard
// from the side every tenth frame, for 60 frames; the body must stay finite.
// Inputs up to 16 KiB: a tune file of some forty fields.

#include "racing/vlcar/CarDamage.h"
#include "racing/vlcar/fuzz/FuzzGameCar.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int frame = 0;
    DriveFuzzGameCar({{"tune/vehicle/fuzz.vehDamage", std::string(reinterpret_cast<const char*>(data), size)}}, 60,
                     [&](vlCar& car) {
                         vlCarDamage* damage = car.GetCarDamage();
                         if (damage && ++frame % 10 == 0)
                             damage->ApplyImpact(car.GetCarSim()->GetBody()->GetPosition(), {30000.0f, 0.0f, 0.0f},
                                                 nullptr, true, false);
                     });
    return 0;
}
