#pragma once
// vlCarDriverMotion: the driver's body motion of a game car: the engine's driver motion, unfiltered
// (Filter 0) unless the car's "vehDriver" tune file sets a filter.

#include <memory>

#include "racing/zel/src/vehicle/driver/Driver.h"

class vehControls;
class vlCarSim;

class vlCarDriverMotion : public vehDriver {
public:
    vlCarDriverMotion() { Filter = 0.0f; }
};

// The driver that both factories give a game vehicle, initialised over its simulation and model:
// a motorcycle's rider ("rider", a player's or an opponent's skin, dressed in the paint variant)
// reading the vehicle's controls, else the car's driver motion.
std::unique_ptr<vehDriver> vlMakeGameDriver(vlCarSim& sim, const vehControls* controls, const char* model, bool player,
                                            int paintVariant);
