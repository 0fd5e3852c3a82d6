/*
 * Picks the gyro from the wheel count, loads its tune over the car simulation and attaches the
 * input, then adjusts the assist bits. The caller owns the result, while the simulation and the
 * input are borrowed and must outlive it.
 */
#include "racing/vlcar/sim/gyro/GameGyro.h"

#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/gyro/BikeGyro.h"
#include "racing/vlcar/sim/gyro/CarGyro.h"

namespace {

constexpr std::uint32_t kPlayerAssists = vehGyro::kLean | vehGyro::kWheelie;

template <class Gyro>
std::unique_ptr<vehGyro> MakeGyro(vlCarSim& sim, const char* name, const vehControls* input)
{
    auto gyro = std::make_unique<Gyro>();
    gyro->Init(&sim, name);
    gyro->SetInput(input);
    return gyro;
}

} // namespace

std::unique_ptr<vehGyro> vlMakeGameGyro(vlCarSim& sim, const char* name, const vehControls* input, bool player)
{
    const bool bike = sim.GetNumWheels() == 2;
    std::unique_ptr<vehGyro> gyro = bike ? MakeGyro<vlBikeGyro>(sim, name, input) : MakeGyro<vlCarGyro>(sim, name, input);
    // Bits that the gyro already holds stay set for a player, spins included.
    if (player)
        gyro->assists |= kPlayerAssists;
    else if (bike)
        gyro->assists = (gyro->assists & ~vehGyro::kSpins) | kPlayerAssists;
    else
        gyro->assists = (gyro->assists & ~(vehGyro::kSpins | vehGyro::kLean)) | vehGyro::kWheelie;
    return gyro;
}
