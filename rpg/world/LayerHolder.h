#pragma once
// CLayerHolder (least form)
//
// The session that owns the loaded maps belongs to the world subsystem. Scripts need only its
// game clock (the simulation time in seconds, which each update step advances by its time step
// while the game is not paused) and the game's default text font. This least form keeps both
// and lets the owner of the update and of the resources (and tests) set them. The world
// subsystem completes this class.

class CFont;

class CLayerHolder {
public:
    static double GetGameTime();
    static void   SetGameTime(double seconds);
    static CFont* GetDefaultFont();
    static void   SetDefaultFont(CFont* font);  // not owned
};
