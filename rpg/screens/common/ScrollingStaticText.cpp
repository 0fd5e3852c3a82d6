/*
 * Draw measures the wrapped text and sets up wait, offset and speed; Update then counts the wait
 * down and moves the offset, using the box and text heights saved by the last Draw.
 */
#include "rpg/screens/common/ScrollingStaticText.h"

#include "rpg/graphics2d/proxies/ProxyFrame.h"

#include <cmath>

CJScrollingStaticText::CJScrollingStaticText(CJWindow* parent, const char* text, float speed)
    : CJStaticText(parent, text), m_fSpeed(speed)
{
}

void CJScrollingStaticText::Draw(COffsetClippedProxyFrame& frame)
{
    CFont* font = GetFont();
    if (!font) {
        CJWindow::Draw(frame);
        return;
    }
    m_nBoxHeight = GetHeight();
    const std::int32_t margin = GetSmallSpacing();
    const SWrapLayout layout = MakeLayout(GetWrapWidth() - (2 * margin + 2));
    const std::int32_t textHeight = font->GetWrappedTextHeight(GetCaption(), layout);
    const std::int32_t pointSize = font->GetPointSize();
    // The text must leave half a point size free: with box height 40 and point size 10, a text
    // height of 35 stays put and 36 scrolls.
    if (m_nBoxHeight < textHeight + pointSize / 2) {
        // Set up on a changed height alone, or each draw would reset the offset. Box 40, speed 2
        // and point size 10 give a wait of 4 seconds, then 20 pixels per second upward.
        if (textHeight != m_nLastTextHeight && pointSize > 0) {
            m_fDelay = static_cast<float>(m_nBoxHeight) * m_fSpeed / static_cast<float>(pointSize) * 0.5f;
            m_fOffset = 0.0f;
            m_fSpeedFactor = -(static_cast<float>(pointSize) * m_fSpeed);
        }
    } else {
        m_fOffset = 0.0f;
    }
    m_nLastTextHeight = textHeight;
    font->DrawWrappedText(&frame, margin, margin + 1 + static_cast<std::int32_t>(std::lround(m_fOffset)), GetCaption(),
                          layout);
    CJWindow::Draw(frame);
}

void CJScrollingStaticText::Update(float seconds)
{
    CJStaticText::Update(seconds);
    m_fDelay -= seconds;
    if (m_fDelay >= 0.0f) return;
    CFont* font = GetFont();
    const float pointSize = font ? static_cast<float>(font->GetPointSize()) : 0.0f;
    // With box 40, text 100 and point size 10 the offset falls while it is above -70.
    if (static_cast<float>(m_nBoxHeight - m_nLastTextHeight) - pointSize < m_fOffset) m_fOffset += seconds * m_fSpeedFactor;
}
