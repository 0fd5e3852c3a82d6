// A game car whose wheel pivots and whole "vehCarSim" tune file (the chassis and every block of
// it: running gear, nitro, turbo, AI and burnout values) come from the input: the car is built
// with them and driven at full throttle into a turn; the body must stay finite.
// Inputs up to 4 KiB: one to five bytes for each pivot coordinate, then for each field.

#include "racing/vlcar/fuzz/FuzzGameCar.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzTuneLayout layout = FuzzGameCarLayout("vehCarSim", [](vlCar& car, datParser& parser) {
        car.GetCarSim()->AddFields(parser);
    });
    FuzzTuneValues                                   values(data, size);
    std::vector<std::pair<std::string, std::string>> files;
    for (int w = 0; w < 4; ++w) {
        Vector3 pivot = TestWheelPivot(w);
        if (values.More())
            pivot = {values.Float(), values.Float(), values.Float()};
        files.emplace_back("geometry/fuzz_whl" + std::to_string(w) + ".mtx", PivotBytes(pivot));
    }
    files.emplace_back("tune/vehicle/fuzz.vehCarSim", FuzzTuneFile(layout, values));
    DriveFuzzGameCar(std::move(files), kFuzzGameCarFrames, [](vlCar&) {});
    return 0;
}
