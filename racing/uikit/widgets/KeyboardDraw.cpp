// The keyboard's picture: the entry box, the text (or the duplicate-name warning) and the caret.

#include "racing/uikit/widgets/Keyboard.h"

#include <algorithm>

#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/text/StringTable.h"

namespace {
// Shared by every keyboard: one blink cycle of 61 frames, and the text widened for drawing.
std::uint8_t  g_blink = 0;
std::uint16_t g_work[vlUiKeyboard::kWorkSize];

// Components are on a 0 to 255 scale and are clamped, then truncated: the default keyColor red,
// 0.19 * 255 = 48.45, becomes 48.
std::uint32_t Pack(float red, float green, float blue, float alpha)
{
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f)); };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

// On for counts 0-9, 21-29 and 41-49, so the box flashes three times per blink cycle.
bool WarningFlashOn(int blink) { return blink < 10 || (blink > 20 && blink < 30) || (blink > 40 && blink < 50); }
}  // namespace

std::uint32_t vlUiKeyboard::BoxColour()
{
    // A pending warning takes precedence over a full text, so the counter keeps running and the
    // box flashes instead of staying red.
    const bool full = !m_warning && Length() >= m_maxLength;
    // DoRendering calls this before it tests the counter for the caret, so holding it at 0 keeps
    // the caret lit while the text is full.
    if (full)
        g_blink = 0;
    if (full || (m_warning && WarningFlashOn(g_blink)))
        return Pack(225.0f, 20.0f, 20.0f, m_alpha);
    return Pack(keyColor[0] * 255.0f, keyColor[1] * 255.0f, keyColor[2] * 255.0f, std::min(keyColor[3] * 255.0f, m_alpha));
}

void vlUiKeyboard::DoRendering()
{
    if (!IsEnabled())
        return;
    // Comes after the enabled test, so a hidden keyboard stays unbuilt; the row and column counts
    // used below need a grid.
    if (!m_built)
        BuildDefault();
    static const std::uint16_t kW[] = {'W', 0};
    if (m_lineHeight == -1 && m_font) {
        std::int32_t width = 0;
        m_font->GetTextSize(&width, &m_lineHeight, kW, textScale, textScale, nullptr);
    }
    // Without a font the line height stays -1; taking it as 0 still gives a box 40 pixels tall.
    const int height = std::max(m_lineHeight, 0);
    if (++g_blink > 60)
        g_blink = 0;
    // With the defaults and a 7 by 10 grid: x0 = 20 - 11 = 9, y0 = 100 + 161 = 261, width 230.
    const int x0 = left - keySpace / 2;
    const int y0 = top + m_rows * keySpace;
    const int boxWidth = m_columns * keySpace;

    gfxSetTexture(m_parts);
    const float v0 = m_parts ? 48.0f : 0.0f, v1 = m_parts ? 23.0f : 0.0f;
    gfxDrawRect2D(static_cast<float>(x0), static_cast<float>(y0 - 15), static_cast<float>(x0 + boxWidth),
                  static_cast<float>(y0 + 2 * height + 25), 1.0f, v0, 160.0f, v1, BoxColour(), 0.0f);

    // Text scrolled above the box's text area is hidden; the scissor ends at the area's edges.
    int screenWidth = 640, screenHeight = 480;
    gfxText().GetScreenSize(&screenWidth, &screenHeight);
    int viewX = 0, viewY = 0, viewWidth = screenWidth, viewHeight = screenHeight;
    if (const gfxViewport* view = gfxGetCurrentViewport()) {
        viewX = view->x;
        viewY = view->y;
        viewWidth = view->width;
        viewHeight = view->height;
    }
    // The origin is clamped into the viewport first, which keeps the upper limits of the size
    // clamps below from going negative.
    const int clipX = std::clamp(x0 + 10, viewX, viewX + viewWidth);
    const int clipY = std::clamp(y0 + 5, viewY, viewY + viewHeight);
    gfxSetScissor(clipX, clipY, std::clamp(boxWidth - 20, 0, viewX + viewWidth - clipX),
                  std::clamp(2 * height, 0, viewY + viewHeight - clipY));

    const std::uint16_t* text = g_work;
    const txtStringEntry* warning = m_warningTime > 0.0f ? STRINGTABLE.Get("KB_Duplicate_Name") : nullptr;
    if (m_warningTime > 0.0f && warning && warning->text) {
        text = warning->text;
    } else {
        // The box is already drawn by now, so it loses the warning colour on the next drawing.
        if (m_warningTime <= 0.0f)
            m_warning = false;
        int i = 0;
        // Stops one short of the buffer to leave room for the terminator. The unsigned cast keeps
        // 0xE9 as 0x00E9 rather than sign-extending it.
        for (const char* c = GetText(); *c && i < kWorkSize - 1; ++c, ++i)
            g_work[i] = static_cast<unsigned char>(*c);
        g_work[i] = 0;
    }
    const std::uint32_t colour =
        Pack(charColor[0] * 255.0f, charColor[1] * 255.0f, charColor[2] * 255.0f, std::min(charColor[3] * 255.0f, m_alpha));
    m_params = txtDrawParams();
    m_params.flags = (m_params.flags | txtDrawParams::kWordWrap | 0x2) & ~(txtDrawParams::kCentre | txtDrawParams::kRight);
    m_params.clipRight = boxWidth - 20;
    m_params.clipBottom = 6 * height;
    m_params.colour = colour;
    float y = static_cast<float>(y0 + 3);
    if (m_font) {
        // Measured on a copy, so the real drawing starts from untouched parameters.
        txtDrawParams measure = m_params;
        m_font->Draw(0.0f, 0.0f, text, textScale, textScale, &measure, true, nullptr);
        // Shifts a long text up so its last two lines stay visible: at height 16, three lines
        // measure 48 and y moves up by 16.
        if (measure.measuredHeight > 2 * height)
            y -= static_cast<float>(measure.measuredHeight - 2 * height);
        m_font->Draw(static_cast<float>(x0 + 10), y, text, textScale, textScale, &m_params, false, nullptr);
        if (g_blink < 30) {
            static const std::uint16_t kCaret[] = {'|', 0};
            m_font->Draw(static_cast<float>(x0 + 10), y, kCaret, textScale, textScale, &m_params, false, nullptr);
        }
    }
    // Back to the whole screen, or later drawing would stay clipped to the text area.
    gfxSetScissor(0, 0, screenWidth, screenHeight);
}
