#pragma once
// CJScrollingStaticText: a wrapped label for hover texts in a box of fixed height. A text that
// fits is drawn at the top; a longer one waits (box height x speed / point size x 0.5 seconds),
// then scrolls upward at point size x speed pixels per second until its last line stands one
// point size above the box's bottom, and stays there until the text changes. Main thread only.

#include "rpg/windows/controls/StaticText.h"

class CJScrollingStaticText : public CJStaticText {
public:
    CJScrollingStaticText(CJWindow* parent, const char* text, float speed);

    void Update(float seconds) override;
    void Draw(COffsetClippedProxyFrame& frame) override;

    float GetScrollOffset() const { return m_fOffset; }

private:
    float        m_fSpeedFactor = 0.0f;  // pixels per second, negative: upward
    float        m_fOffset = 0.0f;       // pixels
    float        m_fDelay = 0.0f;        // seconds
    std::int32_t m_nBoxHeight = 0;
    std::int32_t m_nLastTextHeight = 0;
    float        m_fSpeed;
};
