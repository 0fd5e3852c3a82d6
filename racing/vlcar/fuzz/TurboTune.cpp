// A car's "vehCarSim" tune file whose "SSTurbo" block comes from the input: the car is built with
// it, its turbo charged and fired, and driven for 60 frames; the body must stay finite.
// Inputs up to 16 KiB: a block of some twenty fields.

#include "racing/vlcar/SSTurbo.h"
#include "racing/vlcar/fuzz/FuzzGameCar.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string tune =
        "type: a\nvehCarSim {\n SSTurbo {\n" + std::string(reinterpret_cast<const char*>(data), size) + "\n }\n}\n";
    DriveFuzzGameCar({{"tune/vehicle/fuzz.vehCarSim", tune}}, 60, [](vlCar& car) {
        vlSSTurbo* turbo = car.GetCarSim()->GetTurbo();
        if (!turbo || turbo->IsFiring())
            return;
        turbo->charge = 1.0f;
        turbo->charged = 1;
        turbo->TryFire();
    });
    return 0;
}
