#pragma once
// phSurface: the material kind (2) of the city's ground, roads and props. Besides a phMaterial's
// values it holds what a vehicle feels and shows driving over it: drag, three ground-shape
// values, two wheel-particle channels (kind index and threshold) and a sound-effect number.
//
// Text body after the material lines, in optional groups that must be complete once begun:
//   drag: <f> width: <f> height: <f> depth: <f>
//   ptxindex: <i> <i> ptxthreshold: <f> <f>
//   SndFx: <i>
// Groups an entry leaves out keep their values. The binary record is the phMaterial record:
// the surface fields are not part of it. The stored record (Material.h) continues after the
// sound with drag, width, height, depth (floats), the two ptxindex (16-bit), the two
// ptxthreshold (floats), SndFx (16-bit) and two reserved bytes: 84 bytes. Main thread only.

#include "racing/zel/src/phcore/materials/Material.h"

class phSurface : public phMaterial {
public:
    phSurface();

    void CopyFrom(const phMaterialBase& other) override;
    bool ReadStored(const std::uint8_t* record, std::uint32_t size) override;

    float        drag = 0.0f;
    float        width = 1.0f;
    float        height = 0.0f;
    float        depth = 0.0f;
    std::int16_t ptxIndex[2] = {-1, -1};   // wheel particle kind per channel; negative: none
    float        ptxThreshold[2] = {0.25f, 0.5f};
    std::int16_t sndFx = 0;

protected:
    void LoadBody(datAsciiTokenizer& tokenizer) override;
    void SaveBody(datAsciiTokenizer& tokenizer) const override;
};

// Turns on reference counting of physics archetypes and bounds, for good: the game's start-up
// calls it once.
void phEnableRefCounting();
bool phRefCountingEnabled();
