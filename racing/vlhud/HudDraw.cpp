// The HUD on the screen: the splash lines shown last, large in the upper middle of the player's
// view, and the shown elements under them, each text over a dark shadow so it reads on any
// street.

#include "racing/vlhud/Hud.h"
#include "racing/vlhud/HudText.h"
#include "racing/vlhud/ScreenTextState.h"
#include "racing/zel/src/text/FontTex.h"

#include <cstdint>

namespace {

constexpr const char*   kSplashFont = "navigator_largest";
constexpr const char*   kElementFont = "popup";
constexpr float         kSplashScale = 2.0f;
constexpr float         kSplashTop = 0.3f;     // of the view's height
constexpr float         kElementTop = 0.72f;
constexpr int           kShadowOffset = 2;
constexpr std::uint32_t kShadowColour = 0xC0000000u;

// One text centred on x, its top at y; returns the height it took.
int DrawCentred(txtFontTex& font, int x, int y, const std::uint16_t* text, float scale, std::uint32_t colour)
{
    std::int32_t width = 0, height = 0;
    font.GetTextSize(&width, &height, text, scale, scale, nullptr);
    const float left = float(x - width / 2);
    // Fresh parameters for each text: drawing moves their cursor on.
    txtDrawParams shadow;
    shadow.colour = kShadowColour;
    font.Draw(left + kShadowOffset, float(y + kShadowOffset), text, scale, scale, &shadow, false, nullptr);
    txtDrawParams params;
    params.colour = colour;
    font.Draw(left, float(y), text, scale, scale, &params, false, nullptr);
    return height > 0 ? height : int(float(font.GetLineHeight()) * scale);
}

} // namespace

hudHud::~hudHud()
{
    txtFreeFontTex(m_splashFont);
    txtFreeFontTex(m_elementFont);
}

void hudHud::AskFonts()
{
    if (m_fontsAsked)
        return;
    m_fontsAsked = true;
    m_splashFont = txtGetFontTex(kSplashFont, false);
    m_elementFont = txtGetFontTex(kElementFont, false);
}

// The device's states are left alone on the frames on which nothing is drawn.
void hudHud::Draw(int left, int top, int width, int height)
{
    if (!m_drawn || width <= 0 || height <= 0)
        return;
    const bool splash = YoungestSplashAge() < kSplashSeconds, elements = AnyElementShowing();
    if (!splash && !elements)
        return;
    AskFonts();
    const hudScreenTextState state;
    if (splash)
        DrawSplash(left, top, width, height);
    if (elements)
        DrawElements(left, top, width, height);
}

float hudHud::YoungestSplashAge() const
{
    float youngest = kSplashSeconds;
    for (int line = 0; line < kMessageLines; ++line)
        if (m_messages[line] && m_messageAge[line] < youngest)
            youngest = m_messageAge[line];
    return youngest;
}

bool hudHud::ElementShowing(int element) const
{
    return m_shown[element] && m_text[element][0] && m_elementAge[element] < kElementSeconds;
}

bool hudHud::AnyElementShowing() const
{
    for (int element = 0; element < kElements; ++element)
        if (ElementShowing(element))
            return true;
    return false;
}

void hudHud::DrawSplash(int left, int top, int width, int height)
{
    if (!m_splashFont)
        return;
    const float youngest = YoungestSplashAge();
    int y = top + int(float(height) * kSplashTop);
    for (int line = 0; line < kMessageLines; ++line)
        if (m_messages[line] && m_messageAge[line] == youngest) {
            hudWideText own("");
            y += DrawCentred(*m_splashFont, left + width / 2, y, hudKeyText(m_messages[line], own), kSplashScale,
                             kSplashColour);
        }
}

void hudHud::DrawElements(int left, int top, int width, int height)
{
    if (!m_elementFont)
        return;
    int y = top + int(float(height) * kElementTop);
    for (int element = 0; element < kElements; ++element)
        if (ElementShowing(element)) {
            const hudWideText text(m_text[element]);
            y += DrawCentred(*m_elementFont, left + width / 2, y, text.Units(), 1.0f, kElementColour);
        }
}
