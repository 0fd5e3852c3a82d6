/*
 * Builds a car's gyro and picks its assists: players gain lean and wheelie, others lose spins and
 * lean but gain wheelie. Init runs first, so the tuned assist bits not named here survive.
 */
#include "racing/vlcar/GameGyro.h"

#include "racing/vlcar/CarGyro.h"
#include "racing/vlcar/CarSim.h"

namespace {

constexpr std::uint32_t kPlayerAssists = vehGyro::kLean | vehGyro::kWheelie;

} // namespace

std::unique_ptr<vehGyro> vlMakeGameGyro(vlCarSim& sim, const char* name, const vehControls* input, bool player)
{
    auto gyro = std::make_unique<vlCarGyro>();
    gyro->Init(&sim, name);
    gyro->SetInput(input);
    if (player)
        gyro->assists |= kPlayerAssists;
    else
        gyro->assists = (gyro->assists & ~(vehGyro::kSpins | vehGyro::kLean)) | vehGyro::kWheelie;
    return gyro;
}
