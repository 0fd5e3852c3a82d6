#pragma once
// vlTurboBlur, in its least form: the turbo-blur screen effect's inputs, one bit per viewport in
// the viewport mask (the Disruptor blurs a player's view) and one blur amount per viewport (the
// slipstream turbo writes it). The screen pass that reads them is not built yet. Viewports
// outside 0..kViewports-1 are ignored. Main thread only.

#include <cstdint>

class vlTurboBlur {
public:
    static constexpr int kViewports = 4;

    static void          SetViewport(int viewport, bool on);
    static bool          IsViewportSet(int viewport);
    static std::uint32_t ViewportMask();
    static void          SetAmount(int viewport, float amount);
    static float         GetAmount(int viewport);
    // No viewport blurred, every amount 0.
    static void          Reset();
};
