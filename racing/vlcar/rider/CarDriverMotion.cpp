/*
 * Chooses a driver by wheel count alone and hands the caller ownership of an object that is
 * already initialised.
 */
#include "racing/vlcar/rider/CarDriverMotion.h"

#include "racing/vlcar/rider/Character.h"
#include "racing/vlcar/sim/CarSim.h"

std::unique_ptr<vehDriver> vlMakeGameDriver(vlCarSim& sim, const vehControls* controls, const char* model, bool player,
                                            int paintVariant)
{
    if (sim.GetNumWheels() == 2) {
        auto rider = std::make_unique<vlCharacter>();
        rider->Init(sim, controls, model, "rider", player);
        // Init must come first: it loads the variants, and SetVariant changes nothing without
        // them.
        rider->SetVariant(paintVariant);
        return rider;
    }
    auto driver = std::make_unique<vlCarDriverMotion>();
    driver->Init(sim, model);
    return driver;
}
