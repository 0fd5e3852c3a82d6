#pragma once
// CLayerHolder (least form)
//
// The session that owns the loaded maps belongs to the world subsystem. Scripts need only its
// game clock: the simulation time in seconds, which each update step advances by its time step
// while the game is not paused. This least form keeps that clock and lets the owner of
// the update (and tests) set it. The world subsystem completes this class.

class CLayerHolder {
public:
    static double GetGameTime();
    static void   SetGameTime(double seconds);
};
