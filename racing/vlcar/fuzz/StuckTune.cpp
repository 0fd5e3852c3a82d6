// A car's "vehStuck" tune file from the input: the car is built with it, turned on its roof and
// hit so that its stuck detector watches, then run for 60 frames; the body must stay finite.
// Inputs up to 4 KiB: a tune file of seven fields.

#include "racing/vlcar/fuzz/FuzzGameCar.h"
#include "racing/zel/src/vehicle/Stuck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int frame = 0;
    DriveFuzzGameCar({{"tune/vehicle/fuzz.vehStuck", std::string(reinterpret_cast<const char*>(data), size)}}, 60,
                     [&](vlCar& car) {
                         if (++frame != 5 || !car.GetStuck())
                             return;
                         Matrix34& m = car.GetCarSim()->GetBody()->GetMatrix();
                         m.a.Set(-1.0f, 0.0f, 0.0f);
                         m.b.Set(0.0f, -1.0f, 0.0f);
                         car.GetStuck()->CaptureStart();
                     });
    return 0;
}
