#include "racing/vlcar/CarDriverMotion.h"

#include "racing/vlcar/CarSim.h"

std::unique_ptr<vehDriver> vlMakeGameDriver(vlCarSim& sim, const char* model)
{
    // Motorcycles get the engine's driver motion until their rider draws itself.
    std::unique_ptr<vehDriver> driver = sim.GetNumWheels() == 2 ? std::make_unique<vehDriver>()
                                                                : std::make_unique<vlCarDriverMotion>();
    driver->Init(sim, model);
    return driver;
}
