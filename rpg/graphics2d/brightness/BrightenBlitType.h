#pragma once
// CBrightenBlitType: the program-wide additive brightening blit type of the hover pulse. It adds
// its intensity (0..255) of light to every channel of what it draws, saturating, as the 5-6-5
// screen's add-light type does (ScreenLightBlitTypes.h): 16-bit pixels and 16-bit run-length
// sprites into 16-bit frames, run-length sprites at the blit type's opacity. Other pairs are not
// drawn.
//
// The add-light routines read one shared light level; a brighten draw lends them its intensity
// for that draw and gives the previous level back. One object exists for the run, built at
// start-up. Main thread only.

#include "rpg/graphics2d/blits/BlitType.h"

#include <cstdint>

class CBrightenBlitType : public CBlitType {
public:
    CBrightenBlitType();

    // Clamped to 0..255.
    void         SetIntensity(std::int32_t intensity);
    std::int32_t GetIntensity() const { return m_nIntensity; }

private:
    std::int32_t m_nIntensity = 0;
};

// The start-up object.
CBrightenBlitType* GetBrightenBlitType();
