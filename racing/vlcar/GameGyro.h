#pragma once
// The gyro that both factories give a game vehicle: the bike gyro for two wheels, the car gyro
// for more, read from the vehicle's tune file and fed by its input. Players' gyros add the lean
// and wheelie assists; opponents' never spin (a car opponent drifts and leans no more either).

#include <memory>

class vehControls;
class vehGyro;
class vlCarSim;

std::unique_ptr<vehGyro> vlMakeGameGyro(vlCarSim& sim, const char* name, const vehControls* input, bool player);
