#pragma once
// The gyro that both factories give a game vehicle: the bike gyro for two wheels, the car gyro
// for more, read from the vehicle's tune file and fed by its input. Players' gyros add the lean
// and wheelie assists; opponents never spin or wobble (a car opponent never rides on two wheels
// either, a bike opponent leans and wheelies like a player).

#include <memory>

class vehControls;
class vehGyro;
class vlCarSim;

std::unique_ptr<vehGyro> vlMakeGameGyro(vlCarSim& sim, const char* name, const vehControls* input, bool player);
