// A car's "vehCarSim" tune file whose "SSTurbo" block takes every field's value from the input:
// the car is built with it, its turbo charged and fired, and driven; the body must stay finite.
// Inputs up to 1 KiB: one to five bytes for each of the block's fields.

#include "racing/vlcar/fuzz/FuzzGameCar.h"
#include "racing/vlcar/sim/SSTurbo.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzTuneLayout layout = FuzzGameCarLayout("vehCarSim", [](vlCar& car, datParser& parser) {
        if (vlSSTurbo* turbo = car.GetCarSim()->GetTurbo())
            turbo->AddFields(*parser.AddParser("SSTurbo"));
    });
    FuzzTuneValues values(data, size);
    DriveFuzzGameCar({{"tune/vehicle/fuzz.vehCarSim", FuzzTuneFile(layout, values)}}, kFuzzGameCarFrames, [](vlCar& car) {
        vlSSTurbo* turbo = car.GetCarSim()->GetTurbo();
        if (!turbo || turbo->IsFiring())
            return;
        turbo->charge = 1.0f;
        turbo->charged = 1;
        turbo->TryFire();
    });
    return 0;
}
