#pragma once
// vlPickUpManager: the race's world power-ups, embedded in the race. This least form reads and
// keeps the pickups of a race file; drawing and handing power-ups to cars are not built yet.
//
// "NumPowerUps" n, then n lines "PowerUp" type position(3 floats). A type outside the 15
// power-up kinds is malformed data (fatal report, file and line). Main thread only.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <vector>

class datAsciiTokenizer;

class vlPickUpManager {
public:
    struct PickUp {
        std::int32_t type = 0;
        Vector3      position{};
    };

    void Reset() {}
    void Clear() { mPickUps.clear(); }
    // The flags say whether the race is an offline two-player flag race without opponents, and
    // whether abilities were unlocked at the start or the game is networked.
    void Read(datAsciiTokenizer& t, bool twoPlayerFlagRace, bool abilitiesOrNetwork);
    int  GetCount() const { return static_cast<int>(mPickUps.size()); }
    const PickUp& Get(int i) const { return mPickUps[i]; }

    bool mTwoPlayerFlagRace = false;
    bool mAbilitiesOrNetwork = false;

private:
    std::vector<PickUp> mPickUps;
};
