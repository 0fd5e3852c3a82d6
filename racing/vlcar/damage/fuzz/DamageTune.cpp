// A car's "vehDamage" tune file with every field's value from the input: the car is built with
// it and driven, hit hard from the side every tenth frame; the body must stay finite.
// Inputs up to 1 KiB: one to five bytes for each of the file's fields.

#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/fuzz/FuzzGameCar.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzTuneLayout layout = FuzzGameCarLayout("vehDamage", [](vlCar& car, datParser& parser) {
        if (vlCarDamage* damage = car.GetCarDamage())
            damage->AddFields(parser);
    });
    FuzzTuneValues values(data, size);
    int            frame = 0;
    DriveFuzzGameCar({{"tune/vehicle/fuzz.vehDamage", FuzzTuneFile(layout, values)}}, kFuzzGameCarFrames, [&](vlCar& car) {
        vlCarDamage* damage = car.GetCarDamage();
        if (damage && ++frame % 10 == 0)
            damage->ApplyImpact(car.GetCarSim()->GetBody()->GetPosition(), {30000.0f, 0.0f, 0.0f}, nullptr, true, false);
    });
    return 0;
}
