// The menu popups on the screen: each shown popup is a translucent panel with its title, its
// rows (a highlight behind the chosen one, greyed rows faint, a second column of scores right
// aligned) and its buttons, unrolling from its top as the popups' opening goes on.

#include "racing/vleffects/PackColor.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/vlhud/HudText.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlhud/PopupLayout.h"
#include "racing/vlhud/PopupOpening.h"
#include "racing/vlhud/ScreenTextState.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/GfxText.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char*   kFont = "popup";
// Colours are packed alpha first, as RowColour packs them; the panel's 0xC0 of 0xFF leaves it
// about three quarters opaque.
constexpr std::uint32_t kPanelColour = 0xC0141E30u;
constexpr std::uint32_t kHighlightColour = 0x703C78B4u;
constexpr std::uint32_t kTitleColour = 0xFFFFD24Au;
constexpr std::uint32_t kButtonColour = 0xFFB0B0B0u;
constexpr std::uint32_t kChosenButtonColour = 0xFFFFFFFFu;
constexpr float         kGreyedAlpha = 0.4f;

// Measured at scale 1, the scale DrawText uses; the two must agree or centred and right-aligned
// texts shift.
int TextWidth(txtFontTex& font, const std::uint16_t* text)
{
    std::int32_t width = 0, height = 0;
    font.GetTextSize(&width, &height, text, 1.0f, 1.0f, nullptr);
    return width;
}

void DrawText(txtFontTex& font, int x, int y, const std::uint16_t* text, std::uint32_t colour)
{
    txtDrawParams params;
    params.colour = colour;
    font.Draw(float(x), float(y), text, 1.0f, 1.0f, &params, false, nullptr);
}

// An empty or inverted box is skipped, as when the panel has not unrolled at all.
void DrawBox(int x0, int y0, int x1, int y1, std::uint32_t colour)
{
    if (x1 > x0 && y1 > y0)
        gfxDrawRect(x0, y0, x1, y1, colour);
}

// Greying scales only the alpha, so a greyed row keeps its hue: alpha 1.0 becomes 0.4.
std::uint32_t RowColour(const vlPopup::Row& row)
{
    const float colour[4] = {row.colour[0], row.colour[1], row.colour[2],
                             row.greyed ? row.colour[3] * kGreyedAlpha : row.colour[3]};
    return PackColorARGB(colour);
}

} // namespace

vlPopupMgr::~vlPopupMgr() { txtFreeFontTex(m_font); }

// One tick a call however many popups are shown, because they all share one opening. With none
// shown its values stay where they were.
void vlPopupMgr::Update()
{
    if (ShownCount() > 0)
        vlPopupOpeningNow().Tick();
}

void vlPopupMgr::Draw()
{
    if (ShownCount() == 0)
        return;
    if (!m_fontAsked) {
        // Set before the result is known, so a font that fails to load is not asked for again on
        // each frame.
        m_fontAsked = true;
        m_font = txtGetFontTex(kFont, false);
    }
    if (!m_font)
        return;
    // Built after the early returns, so a frame without popups or font leaves the device's states
    // alone; it lasts until every popup is drawn.
    const hudScreenTextState state;
    const int width = gfxScreenWidth(), height = gfxScreenHeight();
    for (int i = 0; i < kPoolSize; ++i)
        if (m_taken[i] && m_pool[i].IsOpen() && !m_pool[i].IsCovered())
            DrawPopup(m_pool[i], width, height);
}

void vlPopupMgr::DrawPopup(const vlPopup& popup, int screenWidth, int screenHeight)
{
    txtFontTex&         font = *m_font;
    const vlPopupLayout layout = vlLayOutPopup(popup, screenWidth, screenHeight, font.GetLineHeight(), vlPopupOpeningNow());
    if (!layout.shown)
        return;
    // The boxes are plain colour, and text of a popup drawn earlier may have left a texture
    // current.
    gfxSetTexture(nullptr);
    DrawBox(layout.left, layout.top, layout.right, layout.unrolledBottom, kPanelColour);
    // Drawn before the texts so that it lies behind them. It starts half a gap above the line and
    // is one pitch tall: with a pitch of 18 it runs from y - 2 to y + 16.
    if (layout.highlightedRow >= 0 && layout.LineShows(layout.RowY(layout.highlightedRow))) {
        const int y = layout.RowY(layout.highlightedRow);
        DrawBox(layout.left + vlPopupLayout::kPadding / 2, y - vlPopupLayout::kLineGap / 2,
                layout.right - vlPopupLayout::kPadding / 2, y + layout.rowPitch - vlPopupLayout::kLineGap / 2,
                kHighlightColour);
    }

    // One buffer serves title, rows and buttons in turn, and hudKeyText may return a pointer into
    // it, so each text must be drawn before the next is prepared.
    hudWideText own("");
    const int textLeft = layout.left + vlPopupLayout::kPadding, textRight = layout.right - vlPopupLayout::kPadding;
    if (layout.titleY >= 0 && layout.LineShows(layout.titleY)) {
        const std::uint16_t* title =
            popup.HasOwnTitle() ? (own = hudWideText(popup.GetTitle())).Units() : hudKeyText(popup.GetTitle(), own);
        DrawText(font, (layout.left + layout.right - TextWidth(font, title)) / 2, layout.titleY, title, kTitleColour);
    }
    for (int r = 0; r < popup.RowCount(); ++r) {
        const int y = layout.RowY(r);
        // Rows only go downwards, so once one does not fit, none after it does.
        if (!layout.LineShows(y))
            break;
        const vlPopup::Row& row = popup.GetRow(r);
        const std::uint32_t colour = RowColour(row);
        // Fixed and run-time keys are looked up. An empty run-time key goes to the other branch
        // and draws as empty text, without asking the table.
        if (row.key || (row.textIsKey && row.text[0]))
            DrawText(font, textLeft, y, hudKeyText(row.key ? row.key : row.text, own), colour);
        else
            DrawText(font, textLeft, y, (own = hudWideText(row.text)).Units(), colour);
        if (row.score[0]) {
            // A buffer of its own, apart from the one the label uses.
            const hudWideText score(row.score);
            DrawText(font, textRight - TextWidth(font, score.Units()), y, score.Units(), colour);
        }
    }
    if (layout.buttonsY >= 0 && layout.LineShows(layout.buttonsY)) {
        // Buttons share the text width equally. On an 800-wide screen a one-column page has text
        // from 212 to 588, so two buttons get cells of 188 and the second starts at 400.
        const int cell = (textRight - textLeft) / std::max(popup.ButtonCount(), 1);
        for (int b = 0; b < popup.ButtonCount(); ++b) {
            const vlPopup::Button& button = popup.GetButton(b);
            // A button without a key still keeps its cell, so the others do not move.
            if (!button.key)
                continue;
            const std::uint16_t* text = hudKeyText(button.key, own);
            const int            x = textLeft + b * cell + (cell - TextWidth(font, text)) / 2;
            DrawText(font, x, layout.buttonsY, text,
                     b == popup.GetButtonSelection() ? kChosenButtonColour : kButtonColour);
        }
    }
}
