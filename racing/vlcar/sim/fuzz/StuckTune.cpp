// A car's "vehStuck" tune file with every field's value from the input: the car is built with
// it, turned on its roof and hit so that its stuck detector watches, then driven; the body must
// stay finite.
// Inputs up to 1 KiB: one to five bytes for each of the file's fields.

#include "racing/vlcar/fuzz/FuzzGameCar.h"
#include "racing/zel/src/vehicle/driver/Stuck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzTuneLayout layout = FuzzGameCarLayout("vehStuck", [](vlCar& car, datParser& parser) {
        if (vehStuck* stuck = car.GetStuck())
            stuck->AddFields(parser);
    });
    FuzzTuneValues values(data, size);
    int            frame = 0;
    DriveFuzzGameCar({{"tune/vehicle/fuzz.vehStuck", FuzzTuneFile(layout, values)}}, kFuzzGameCarFrames, [&](vlCar& car) {
        if (++frame != 5 || !car.GetStuck())
            return;
        Matrix34& m = car.GetCarSim()->GetBody()->GetMatrix();
        m.a.Set(-1.0f, 0.0f, 0.0f);
        m.b.Set(0.0f, -1.0f, 0.0f);
        car.GetStuck()->CaptureStart();
    });
    return 0;
}
