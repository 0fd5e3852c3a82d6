#pragma once
// ColorHistogram
//
// Pixel counts in 64 x 64 x 64 cells, one per colour of six bits per component: the cell of a
// pixel is ((first byte >> 2) x 64 + second byte >> 2) x 64 + third byte >> 2, its bytes taken
// in memory order (blue, green, red). Palettes are built from it. One flat table of 1 MiB, kept
// off the stack. Main thread only.

#include <cstdint>
#include <memory>

class CFrame;

class ColorHistogram {
public:
    static constexpr std::uint32_t kCells = 64 * 64 * 64;

    ColorHistogram();  // all counts 0

    void Clear();
    // Counts every pixel of an unpacked 24-bit frame, row by row through the frame's own row
    // offsets, so the padding of rows is never counted; other frames add nothing.
    void                 AddFrame(const CFrame& frame);
    const std::uint32_t* GetCounts() const { return m_pCounts.get(); }

private:
    std::unique_ptr<std::uint32_t[]> m_pCounts;
};
