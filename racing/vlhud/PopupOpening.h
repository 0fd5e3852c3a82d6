#pragma once
// vlPopupOpening: how far the menu popups have opened, one set of values for every popup. While
// a popup is shown, each frame's tick raises a counter by 3 up to 150; the pages' top slides
// from 0.35 to 0.275 of the screen's height, arriving as the counter does, and the height is the
// counter x 0.001 (at most 0.158). A page shows as much of itself as that height is of its value
// at the counter's end (Unrolled). Restarting sets the counter back to 50 and the top to 0.35
// (and, where asked, the height to 0.075): the next page shown opens again from there. Main
// thread only.

struct vlPopupOpening {
    static constexpr int   kCounterStep = 3;
    static constexpr int   kCounterOpen = 150;
    static constexpr int   kCounterRestart = 50;
    static constexpr float kTopOpen = 0.275f;
    static constexpr float kTopRestart = 0.35f;
    static constexpr float kHeightPerCount = 0.001f;
    static constexpr float kHeightMost = 0.158f;
    static constexpr float kHeightRestart = 0.075f;

    int   counter = kCounterRestart;
    float top = kTopRestart;
    float height = kHeightRestart;

    // One frame tick of an opening page.
    void Tick();
    void Restart(bool withHeight);
    // The part of a page that has unrolled, 0 to 1: all of it once the counter is up.
    float Unrolled() const;
};

// The opening that every popup draws with.
vlPopupOpening& vlPopupOpeningNow();
