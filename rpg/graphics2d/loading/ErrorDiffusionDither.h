#pragma once
// CErrorDiffusionDither: Floyd-Steinberg error diffusion over a row-ordered stream of pixels.
// Each pixel takes the error its neighbours left (TakeError), the caller quantizes it, and the
// pixel's own error is spread to the next pixel and the three below it (SpreadError): 7/16 to
// the right, 3/16 below left, 5/16 below, 1/16 below right. A ring of width + 1 entries per
// channel holds the errors for the rest of the row and the start of the next, so rows must be
// fed in order, one pixel per TakeError. Channels are floats in 0..1.
//
// A pixel whose quantized colour lies farther than the revert distance (Euclidean, 0..1 units)
// from its own colour is quantized again from its own colour, which bounds runaway error.
// One ditherer serves one image; it starts with no error. Main thread only (the palette
// quantizers read the program-wide screen tables).

#include <cstdint>
#include <vector>

class CFrame;
class CPalette;

class CErrorDiffusionDither {
public:
    // palette and inverseTable are needed only by Quantize; they must outlive the ditherer.
    CErrorDiffusionDither(std::uint32_t width, float revertDistance, const CPalette* palette,
                          const CPalette* inverseTable);

    // Adds the error diffused to this pixel, clamps each channel to 0..1 and makes the result
    // the pixel's target; the caller quantizes the adjusted values.
    void TakeError(float* c1, float* c2, float* c3);
    // Spreads the error between the quantized values and the target. True (nothing spread) when
    // the pixel is reverted instead: q is set back to the pixel's own colour, which the caller
    // quantizes and passes again (a pixel reverts at most once).
    bool SpreadError(float* q1, float* q2, float* q3);
    // One dithered pixel of the palette: the index whose colour is used.
    std::uint8_t Quantize(float red, float green, float blue);

private:
    friend void DitherRowTo565(std::uint8_t* row, std::uint32_t width, CErrorDiffusionDither* ditherer);

    // Index i (below twice the ring's length) of the ring.
    std::uint32_t WrapRing(std::uint32_t i) const { return i >= m_ringLength ? i - m_ringLength : i; }

    // The errors waiting for one pixel: red, green, blue and an unused fourth, so the three
    // channels can be handled together.
    struct alignas(16) RingEntry {
        float m_error[4] = {};
    };

    std::uint32_t          m_width;
    std::uint32_t          m_ringLength;
    std::uint32_t          m_position = 0;  // ring entry of the next pixel
    std::uint32_t          m_column   = 0;  // column of the next pixel
    std::vector<RingEntry> m_ring;
    float                  m_target[4] = {};  // red, green, blue and the unused fourth, as the ring
    float                  m_wanted[4] = {};
    float                  m_revertDistanceSquared;
    bool                   m_reverted = false;
    const CPalette*        m_pPalette;  // borrowed
    const CPalette*        m_pInverseTable;  // borrowed
};

// Gives every pixel of an unpacked 32-bit frame the colour of its dithered screen-palette index;
// alpha stays. Other frames, or no screen palette, leave the frame unchanged.
void QuantizeToScreenPalette(CFrame* frame);
// Reduces the colours of a row of 32-bit pixels to 5-6-5 precision by error diffusion, as 8-bit
// channels; alpha stays.
void DitherRowTo565(std::uint8_t* row, std::uint32_t width, CErrorDiffusionDither* ditherer);
