#pragma once
// ColorHistogram (least form)
//
// The colour histogram belongs to the AI subsystem: pixel counts in 64 x 64 x 64 cells, cell
// (blue >> 2) x 4096 + (green >> 2) x 64 + (red >> 2). The 2D graphics needs the counts and
// adding a frame's pixels, to build palettes; this least form offers that. The AI subsystem
// completes it.

#include <cstdint>
#include <memory>

class CFrame;

class ColorHistogram {
public:
    static constexpr std::uint32_t kCells = 64 * 64 * 64;

    ColorHistogram();  // all counts 0

    // Counts every pixel of a 24-bit unpacked frame (blue, green, red); other frames add nothing.
    void                 AddFrame(const CFrame& frame);
    const std::uint32_t* GetCounts() const { return m_pCounts.get(); }

private:
    std::unique_ptr<std::uint32_t[]> m_pCounts;  // 1 MiB: kept off the stack
};
