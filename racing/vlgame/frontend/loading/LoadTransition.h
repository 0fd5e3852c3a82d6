#pragma once
// loadTransition: the tunable veil that fades a race in after loading, read at construction
// from "tune/city/default.loadTransition". The veil stays fully on for fadeTime1 seconds
// (with the simulation paused) and fades out by fadeTime2; the trigger byte starts it.
// Main thread only.

#include "racing/zel/src/parse/FileIO.h"

#include <cstdint>

class loadTransition : public parFileIO {
public:
    loadTransition();

    void        AddFields(datParser& parser) override;
    const char* GetDirectory() const override { return "tune/city"; }
    const char* GetClassName() const override { return "loadTransition"; }

    float        mFilterColor[4] = {0.0f, 0.25f, 0.5f, 0.25f};   // red, green, blue, alpha
    float        mFadeTime1 = 0.6f;
    float        mFadeTime2 = 1.3f;
    float        mAlpha1 = 0.0f;   // kept from the file; nothing draws with it
    float        mAlpha2 = 1.0f;
    std::uint8_t mTrigger = 0;
};

// The frame counter and the transition's state, shared by the race frame.
struct vlTransitionState {
    std::int32_t frameCounter = 0;
    std::int32_t startFrame = 0;
    bool         active = false;
    bool         restart = false;
};
vlTransitionState& vlGetTransitionState();
