#pragma once
// The game's physics world: the level and the simulator that the city layer creates, published
// for the whole game (none while no city is loaded, and no level while the car viewer runs).
// Main thread only.

class vlLevelSimple;
class phSimulator;

struct vlPhysWorld {
    static vlLevelSimple* level;  // borrowed: the city layer's, while it is loaded
    static phSimulator*   simulator;  // borrowed: the city layer's, while it is loaded

    // One simulation step when a simulator exists, after the far broken props are put away and
    // the props within live force fields are queued to meet them.
    static void Step();
    // Every object of the race back at its start, still: the props, then the players' cars;
    // then the simulator starts afresh and the level settles its pending changes.
    static void ResetRace();
};
