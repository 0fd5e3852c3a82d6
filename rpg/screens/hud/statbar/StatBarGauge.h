#pragma once
// CStatBarGauge: one of the stat bar's two vital gauges (mana, hit points). It fills from the
// bottom with its animated effect sequence by the fraction the stat bar sets each frame; above
// a full gauge the overflow rows are drawn again with additive light that pulses between levels
// 20 and 240 once a second, so that twice the maximum glows all over. The "empty" sequence lies
// over the whole gauge. Both sequences are authored in screen coordinates; the gauge takes the
// rectangle that their frames cover and keeps that rectangle's screen corner as its origin.
// Its hover text, also set each frame, is shown while the pointer rests on it. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/windows/base/Window.h"

class CSequence;

class CStatBarGauge : public CJWindow {
public:
    // Sequences named but missing give the list's first; `offsetY` moves the gauge from its
    // screen rectangle into its parent (the stat bar passes -402).
    CStatBarGauge(CJWindow* parent, const char* effectSequence, const char* emptySequence, std::int32_t offsetY);

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnHover(POINT point) override;

    // Current value over maximum; NaN counts as empty, an infinite fraction as twice full.
    void  SetFraction(float fraction);
    float GetFraction() const { return m_fFraction; }
    void  SetHoverText(const char* text);

    // The rows that the fill covers for a gauge `height` rows high, rounded to the nearest.
    static std::int32_t FilledRows(std::int32_t height, float fraction);
    // The additive light level of the overflow glow at a 24-bit millisecond tick count.
    static std::int32_t GlowLevel(std::uint32_t tickCount24);

private:
    CSequence* m_pEffect = nullptr;  // borrowed from the sequence list
    CSequence* m_pEmpty = nullptr;   // borrowed from the sequence list
    float      m_fFraction = 0.0f;
    CStr       m_HoverText;
    POINT      m_Origin{};  // the gauge's top-left corner on the screen
};
