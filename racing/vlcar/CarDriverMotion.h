#pragma once
// vlCarDriverMotion: the driver's body motion of a game car: the engine's driver motion, unfiltered
// (Filter 0) unless the car's "vehDriver" tune file sets a filter.

#include <memory>

#include "racing/zel/src/vehicle/Driver.h"

class vlCarSim;

class vlCarDriverMotion : public vehDriver {
public:
    vlCarDriverMotion() { Filter = 0.0f; }
};

// The driver that both factories give a game vehicle, initialised over its simulation and model.
std::unique_ptr<vehDriver> vlMakeGameDriver(vlCarSim& sim, const char* model);
