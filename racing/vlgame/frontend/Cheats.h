#pragma once
// The least form of the cheat codes that the front end's code screen turns on: unlimited nitro
// the car weapons and cars that take no damage. All stay off until that screen exists. Main thread only.

struct vlCheats {
    static inline bool unlimitedNitro = false;
    static inline bool weapons = false;
    static inline bool noDamage = false;
};
