#pragma once
// vlRacePeds: the race's scripted pedestrians, embedded in the race. This least form reads and
// keeps their blocks; placing and starting them are not built yet.
//
// n blocks "ControlledPed" "{" "PosDir" position direction "Model" name "}". Main thread only.

#include "racing/zel/src/math/Vector.h"

#include <string>
#include <vector>

class datAsciiTokenizer;

class vlRacePeds {
public:
    struct Ped {
        Vector3     position{}, direction{};
        std::string model;
    };

    void Read(datAsciiTokenizer& t);
    void Reset() {}
    void Start() {}
    int  GetCount() const { return static_cast<int>(mPeds.size()); }
    const Ped& Get(int i) const { return mPeds[i]; }

private:
    std::vector<Ped> mPeds;
};
