// A car's or a bike's "vehGyro" tune file with every field's value from the input (the first
// byte picks the four-wheeled car or the two-wheeled bike): the vehicle is built with it and
// driven for 150 frames through a script of throttle, brakes, handbrake, steering, lean and the
// weight-transfer and flick buttons; the body must stay finite.
// Inputs up to 1 KiB: a byte for the vehicle, then one to five bytes for each of the file's fields.

#include "racing/vlcar/fuzz/FuzzGameCar.h"
#include "racing/vlcar/sim/gyro/BikeGyro.h"
#include "racing/vlcar/sim/gyro/CarGyro.h"
#include "racing/vlrace/input/VehInput.h"

#include <cstdint>

namespace {

constexpr int kScriptFrames = 150;

const std::vector<int> kCarWheels{0, 1, 2, 3}, kBikeWheels{0, 2};

void AddGyroFields(vlCar& car, datParser& parser)
{
    if (vehGyro* gyro = car.GetGyro())
        gyro->AddFields(parser);
}

// One frame of the script: every thirtieth of a second another combination of the controls.
void Script(vehControls& input, vlCarSim& sim, int frame)
{
    const int phase = frame / 2;
    input.throttle = sim.throttle = phase % 3 == 0 ? 0.0f : 1.0f;
    input.brake = sim.brake = phase % 7 == 3 ? 1.0f : 0.0f;
    input.handbrake = sim.handbrake = phase % 5 == 2 ? 1.0f : 0.0f;
    input.steering = sim.steering = static_cast<float>(phase % 5 - 2) * 0.5f;
    input.leanPitch = static_cast<float>(phase % 3 - 1);
    input.leanRoll = static_cast<float>(phase % 4 - 2) * 0.5f;
    input.buttons = static_cast<std::uint16_t>((phase % 2 ? vehInput::kWeightXfer : 0) | (phase % 9 == 1 ? vehInput::kFlick : 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzTuneLayout carLayout = FuzzGameCarLayout("vehGyro", AddGyroFields, kCarWheels);
    static const FuzzTuneLayout bikeLayout = FuzzGameCarLayout("vehGyro", AddGyroFields, kBikeWheels);
    const bool bike = size > 0 && (data[0] & 1) != 0;
    FuzzTuneValues values(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
    vehControls input(0);
    int         frame = 0;
    DriveFuzzGameCar(
        {{"tune/vehicle/fuzz.vehGyro", FuzzTuneFile(bike ? bikeLayout : carLayout, values)}}, kScriptFrames,
        [&](vlCar& car) {
            if (frame == 0) {
                if (auto* carGyro = dynamic_cast<vlCarGyro*>(car.GetGyro()))
                    carGyro->SetInput(&input);
                if (auto* bikeGyro = dynamic_cast<vlBikeGyro*>(car.GetGyro()))
                    bikeGyro->SetInput(&input);
            }
            Script(input, *car.GetCarSim(), frame++);
        },
        bike ? kBikeWheels : kCarWheels);
    return 0;
}
