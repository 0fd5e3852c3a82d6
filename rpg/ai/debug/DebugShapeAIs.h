#pragma once
// CLabelPrinterAI, CDrawTimeoutOvalAI, CDrawTimeoutRectAI
//
// Designer aids. The label printer only carries a label for editors and debug displays. The two
// timeout shapes draw an outline in the debug view and take their part with them once
// "Seconds Left" of updates have passed (a negative count never does). A tool that makes a
// rectangle in code sets its rectangle (frame coordinates). Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/Str.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstdint>

class CLabelPrinterAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CLabelPrinterAI)

public:
    ~CLabelPrinterAI() override { DestroyOwnFields(); }

    CStr         m_Label;                     // "Label"
    std::uint8_t m_bAppendComment = 1;        // "Append Comment to Label"
    std::uint8_t m_bAppendName = 0;           // "Append Name to Label"
    SFloatPoint  m_DisplayPosition;           // "Display Position"
};

class CDrawTimeoutOvalAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CDrawTimeoutOvalAI)

public:
    ~CDrawTimeoutOvalAI() override { DestroyOwnFields(); }
    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    float m_fRadius = 100.0f;      // "Radius"
    float m_fAspectRatio = 1.0f;   // "Aspect Ratio"
    float m_fSecondsLeft = 1.0f;   // "Seconds Left"
};

class CDrawTimeoutRectAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CDrawTimeoutRectAI)

public:
    ~CDrawTimeoutRectAI() override { DestroyOwnFields(); }
    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    RECT  m_Rect{0, 0, 0, 0};      // frame coordinates
    float m_fSecondsLeft = 1.0f;   // "Seconds Left"
};

// Counts the seconds down; at 0 or below the part is flagged for deletion. Negative: never.
void CountDownAndRemove(float& secondsLeft, CLayerPart* part, float timeStep);
