// A car's "vehDriver" tune file with every field's value from the input, over a model with a
// driver pivot and a driver bound: the car is built with it and driven into a turn; the body and
// the driver's matrix must stay finite.
// Inputs up to 1 KiB: one to five bytes for each of the file's fields.

#include "racing/vlcar/fuzz/FuzzGameCar.h"

#include <cstdint>

namespace {

std::vector<std::pair<std::string, std::string>> DriverFiles(std::string tune)
{
    return {{"tune/vehicle/fuzz.vehDriver", std::move(tune)},
            {"geometry/fuzz_driver.mtx", PivotBytes({-0.35f, 1.0f, -0.2f})},
            {"bound/fuzz_driver.bnd", "version: 1.10\ntype: geometry\n" +
                                          BoxGeometryText({-0.3f, -0.4f, -0.5f}, {0.3f, 1.0f, 0.5f})}};
}

bool Finite(const Matrix34& m) { return FuzzFinite(m.a) && FuzzFinite(m.b) && FuzzFinite(m.c) && FuzzFinite(m.d); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzTuneLayout layout = FuzzGameCarLayout("vehDriver", [](vlCar& car, datParser& parser) {
        if (vehDriver* driver = car.GetDriver())
            driver->AddFields(parser);
    });
    FuzzTuneValues values(data, size);
    DriveFuzzGameCar(DriverFiles(FuzzTuneFile(layout, values)), kFuzzGameCarFrames, [&](vlCar& car) {
        if (const vehDriver* driver = car.GetDriver(); driver && !Finite(driver->GetWorldMatrix()))
            std::abort();
    });
    return 0;
}
