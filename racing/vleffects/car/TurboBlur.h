#pragma once
// vlTurboBlur: the full-screen turbo blur. The previous frame's picture is laid over a player's
// view, shaken by a fraction of a pixel, with the strength its car's turbo writes (1 minus the
// turbo's fraction); a disrupted player (the Disruptor power-up sets its bit in the mask), or
// every player while the front end's cheat forces it, gets the strong form, which also zooms by
// 10 to 19 pixels either way and tints with slow colour waves, except while the game is paused.
// Drawn only while the user's "FullScreenEffects" option is on and its targets exist.
//
// One shared state for the whole race, indexed by the player's view; the player manager resets
// it when it is made and when it goes. Indexes outside 0..kSlots-1 are ignored. Main thread
// only; the draw allocates nothing.

#include <cstdint>

class vlTurboBlur {
public:
    static constexpr int kSlots = 8;

    // The Disruptor's bit of a view.
    static void          SetViewport(int viewport, bool on);
    static bool          IsViewportSet(int viewport);
    static std::uint32_t ViewportMask();
    // The strength the turbo writes.
    static void          SetAmount(int viewport, float amount);
    static float         GetAmount(int viewport);
    // The front end's cheat: the strong form for every view.
    static void          SetForced(bool on);
    // No view blurred or disrupted, nothing forced.
    static void          Reset();

    // Draws the effect over the current viewport for that view; answers whether it drew.
    static bool Draw(int viewport);
};
