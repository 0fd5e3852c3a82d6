#pragma once
// CFilteredScaler: resamples a 16-bit 5-6-5 image to another size with the cubic filter of
// Mitchell and Netravali (B = C = 1/3), separably: a horizontal pass into an intermediate image,
// then a vertical pass. The weight lists depend only on the sizes, so they are kept and rebuilt
// only when the scale or a size changes; three 512-entry tables turn channel sums (-128 .. 383,
// the filter's over- and undershoot included) back into 5-6-5 fields. Weights are not
// normalised: scaling to the same size blurs slightly. Edge taps read mirrored neighbours.
// One process-wide instance; main thread only.

#include <cstdint>
#include <vector>

class CFrame;

// The filter kernel.
float MitchellNetravali(float x);

class CFilteredScaler {
public:
    struct Tap {
        std::uint32_t index;
        float         weight;
    };
    using WeightList = std::vector<Tap>;

    static CFilteredScaler& GetInstance();

    // Fills output (16-bit, its size unchanged) with input (16-bit) scaled to that size.
    void Resample(CFrame* output, const CFrame& input);

    // The lists for scaling inSize to outSize by scale, one per output position.
    static std::vector<WeightList> BuildWeights(std::uint32_t inSize, std::uint32_t outSize, float scale);

private:
    CFilteredScaler();

    struct Direction {
        std::vector<WeightList> lists;
        float                   scale   = 0.0f;
        std::uint32_t           outSize = 0;
        std::uint32_t           inSize  = 0;
        void Prepare(std::uint32_t in, std::uint32_t out, float s);
    };

    std::uint16_t Pack(float blue, float green, float red) const;

    Direction                  m_horizontal;
    Direction                  m_vertical;
    std::vector<std::uint16_t> m_intermediate;  // output width x input height
    std::uint32_t              m_blue[512], m_green[512], m_red[512];
};
