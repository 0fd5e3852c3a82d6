/*
 * Turns the theme's options into window settings and into painters for buttons, static texts and
 * framed windows. ApplyToWindow() and the button and text painters' constructors copy some options
 * at once, while the drawing methods read the options again each time. The painters keep a
 * reference to the theme or read it while being built, so the theme must outlive the button and
 * frame painters. The frame painter also talks to the button painter, sending the close button a
 * message that drops its border.
 */
#include "rpg/windows/themes/AlphaTheme.h"

#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/frames/FramedWindow.h"
#include "rpg/windows/themes/AlphaSkinData.h"
#include "rpg/windows/themes/SkinBorder.h"
#include "rpg/windows/themes/SkinBorderDrawing.h"

#include <algorithm>

namespace {

// Used both to measure and to centre captions, so FitToCaption() and Draw() agree on the text
// height.
constexpr std::int32_t kCaptionLineSpacing = 2;
constexpr std::int32_t kHeadingRoom        = 100;  // a heading may stand this far above the window
// Added to the heading offset: with the default offset of 0 the heading is drawn at y = 5.
constexpr std::int32_t kHeadingTop         = 5;

// "Remove Button Border" is a known message type from start-up on.
[[maybe_unused]] const std::uint32_t removeBorderType = RegisterMessageType(kRemoveButtonBorderMessage);

} // namespace

IMPLEMENT_CLASS_INFO(CJWindowAlphaTheme, CSkinTheme, 0.0f)

void CJWindowAlphaTheme::RegisterProperties(CClassInfo& info)
{
    auto* options = new CObjectPointerProperty("Options", MemberOffset(&CJWindowAlphaTheme::m_pOptions),
                                               sizeof(CObject*), 0, CAlphaSkinData::GetStaticClassInfo(),
                                               CAlphaSkinData::GetStaticClassInfo(), nullptr);
    options->SetBlockForm(true);
    info.AddProperty(options);
}

CJWindowAlphaTheme::CJWindowAlphaTheme()
{
    ConstructOwnFields();
    ResetToDefaults();
}

CJWindowAlphaTheme::~CJWindowAlphaTheme() { DestroyOwnFields(); }

// Creates the options on first need, which is why the pointer is mutable, so callers never handle
// null. Call it again for each use instead of keeping the reference, since the property may
// replace the object.
CAlphaSkinData& CJWindowAlphaTheme::GetOptions() const
{
    if (!m_pOptions) m_pOptions = new CAlphaSkinData;
    return *m_pOptions;
}

// The parent is ignored: every window takes its look from the options, not from the window above
// it.
void CJWindowAlphaTheme::ApplyToWindow(CJWindow& window, CJWindow*)
{
    const CAlphaSkinData& d = GetOptions();
    window.SetFont(d.GetGeneralFont());
    window.SetHighlightColour(d.m_highlightColour);
    window.SetBackgroundColour(d.m_backgroundColour);
    // The selection colour is passed as three components, so its alpha is not used.
    window.SetSelectionColour(d.m_selectColour.GetRed(), d.m_selectColour.GetGreen(), d.m_selectColour.GetBlue());
    // Only the low byte is kept, as a signed value: 8 stays 8, 264 also gives 8 and 200 gives -56.
    window.SetSpacing(static_cast<std::int8_t>(d.m_nSpacing & 0xFF));
    window.SetMargin(static_cast<std::int8_t>(d.m_nMargin & 0xFF));
}

CFrame* CJWindowAlphaTheme::GetBackgroundTexture(const CJWindow&)
{
    const CSkinBorder* border = GetOptions().m_pWindowBorder;
    return border ? border->GetBackgroundTexture() : nullptr;
}

CJButtonPainter* CJWindowAlphaTheme::CreateButtonPainter(CJButton& button)
{
    return new CAlphaButtonPainter(button, *this);
}

CJStaticTextPainter* CJWindowAlphaTheme::CreateTextPainter(CJStaticText& text) { return new CAlphaTextPainter(text, *this); }

CJFramePainter* CJWindowAlphaTheme::CreateFramePainter(CJWindow& window) { return new CAlphaFramePainter(window, *this); }

// ---- buttons -------------------------------------------------------------------------------------

CAlphaButtonPainter::CAlphaButtonPainter(CJButton& button, CJWindowAlphaTheme& theme)
    : CJButtonPainter(button), m_theme(theme)
{
    // Set once when the painter is made, unlike the borders, which Draw() looks up each time.
    button.SetOutlined(false);
    button.SetSpacingStep(theme.GetOptions().m_nSpaceAroundText);
}

// Accepts a single message type and returns false for others. The flag is never reset, so the
// border stays away for the painter's lifetime; repeating the message just sets the same state
// again.
bool CAlphaButtonPainter::HandleMessage(CMessage& message)
{
    if (!message.IsType(kRemoveButtonBorderMessage)) return false;
    m_bBorderRemoved = true;
    m_button.SetTransparentRecursive(true);
    return true;
}

// Paints from back to front: background, decoration and border edge, then the picture, the caption
// and, under the pointer, the background picture.
void CAlphaButtonPainter::Draw(CFrameInterface& frame)
{
    CJButton&             b = m_button;
    const CAlphaSkinData& d = m_theme.GetOptions();
    const std::int32_t    w = b.GetContentWidth(), h = b.GetContentHeight();
    const std::int32_t    m = b.GetSmallSpacing();
    // p is 1 while the button looks pressed and doubles as a one-pixel shift. Dragging a held
    // button's pointer outside gives 0 again, unless the button is flashing or checked.
    const std::int32_t    p = (b.IsPressed() && b.IsPointerInside()) || b.IsFlashing() || b.GetChecked() != 0 ? 1 : 0;
    CNormalBlitType*      normal = GetNormalBlitType();

    if (!m_bBorderRemoved && !b.GetBackgroundPicture()) {
        // Pressed wins over hover, and hover needs an enabled button that is not dimmed. A state
        // without its own border keeps the normal one.
        const CSkinBorder* border = d.m_pButtonBorder;
        if (p && d.m_pPressedButtonBorder)
            border = d.m_pPressedButtonBorder;
        else if (!p && b.IsPointerInside() && b.IsEnabled() && !b.IsDimmed() && d.m_pHoverButtonBorder)
            border = d.m_pHoverButtonBorder;
        if (border) {
            // The border with the button's own background between its inside and its edge.
            const RECT face{0, 0, w, h};
            if (!b.IsTransparent()) FillSkinBorderBackground(b, frame, face, *border);
            b.DrawDecoration(frame);
            DrawSkinBorderEdge(b, frame, face, *border, false);
        }
    }

    CFrame* picture = b.GetPicture();
    CFrame* pressedPicture = b.GetPressedPicture();
    if (picture || pressedPicture) {
        if (!b.IsEnabledWithParent() || b.IsDimmed()) {
            if (CFrame* disabled = b.GetDisabledPicture()) frame.BlitAt(disabled, m, m, normal);
            // Set after the disabled picture is drawn, so that one is opaque and the normal
            // picture lies faintly over it.
            normal->SetOpacity(0.4f);
        }
        if (pressedPicture && p) frame.BlitAt(pressedPicture, m, m, normal);
        // Without a pressed picture the normal one serves both states, moved by p when pressed.
        if (picture && !(pressedPicture && p)) {
            if (b.IsPictureCentred()) {
                RECT own{};
                picture->GetRect(&own);
                // Centres the picture by its own rectangle: in a button 100 wide, a picture
                // spanning 0 to 32 starts at 50 - 16 = 34, or 35 when pressed.
                frame.BlitAt(picture, w / 2 - (own.left + own.right) / 2 + p, h / 2 - (own.top + own.bottom) / 2 + p,
                             normal);
            } else {
                frame.BlitAt(picture, m + p, m + p, normal);
            }
        }
        // The opacity belongs to the blit type, not to one call, so it must be restored or later
        // drawing with it would stay faint.
        normal->SetOpacity(1.0f);
    }

    CFont* font = b.GetFont();
    if ((!picture || b.DrawsCaptionWithPicture()) && font) {
        const std::int32_t o = d.m_bPressedTextOffset ? p : 0;
        // Uses the height of the whole caption, so several lines are centred as a block: h = 40
        // and text 16 high give y = 12, or 13 when pressed and shifted.
        const std::int32_t y = (h - font->GetTextHeight(b.GetCaption(), kCaptionLineSpacing)) / 2 + o;
        // x is the left end, middle or right end of the text. With w = 100, m = 4 and no shift
        // these are 5, 50 and 95.
        switch (b.GetCaptionAlignment()) {
        case 0: b.DrawCaption(frame, m + o + 1, y, 0); break;
        case 1: b.DrawCaption(frame, w / 2 + o, y, 1); break;
        case 2: b.DrawCaption(frame, w - m + o - 1, y, 2); break;
        default: break;
        }
    }

    // Drawn last, so it covers the picture and caption where it is opaque.
    if (b.IsPointerInside())
        if (CFrame* background = b.GetBackgroundPicture()) frame.BlitAt(background, m, m, normal);
}

void CAlphaButtonPainter::FitToCaption()
{
    CJButton& b = m_button;
    CFont*    font = b.GetFont();
    if (!font) return;
    const std::int32_t width  = font->GetMultiLineTextWidth(b.GetCaption());
    const std::int32_t height = font->GetTextHeight(b.GetCaption(), kCaptionLineSpacing);
    const std::int32_t m = b.GetSmallSpacing();
    // Leaves m + 1 pixels on each side, matching the caption inset in Draw(): text of 60 x 16 with
    // m = 4 gives 70 x 26.
    b.SetSize(width + 2 * m + 2, height + 2 * m + 2);
}

// ---- static texts and frames ---------------------------------------------------------------------

CAlphaTextPainter::CAlphaTextPainter(CJStaticText& text, CJWindowAlphaTheme& theme) : CJStaticTextPainter(text)
{
    text.SetFontOnly(theme.GetOptions().GetStaticTextFont());
}

CFont* CAlphaFramePainter::GetHeadingFont() const { return m_theme.GetOptions().GetHeadingFont(); }

void CAlphaFramePainter::DrawFrame(CFrameInterface& frame)
{
    CJWindow&             window = m_window;
    const CAlphaSkinData& d = m_theme.GetOptions();
    // Other kinds of window reach this painter too; for them the cast gives null and there is no
    // close button to treat.
    auto*                 framed = dynamic_cast<CJFramedWindow*>(&window);
    CJButton*             close = framed ? framed->GetCloseButton() : nullptr;
    if (close) {
        // Sent before the frame is drawn, and again at every draw, which is harmless because the
        // handler only sets the same state.
        CMessage remove(kRemoveButtonBorderMessage);
        close->HandlePainterMessage(remove);
    }
    const std::int32_t w = window.GetContentWidth(), h = window.GetContentHeight();
    if (d.m_pWindowBorder)
        DrawSkinBorder(window, frame, RECT{0, 0, w, h}, *d.m_pWindowBorder, !window.IsTransparent(), close != nullptr);

    CFont* heading = GetHeadingFont();
    if (window.GetCaption().IsEmpty() || !heading) return;
    auto* clipped = dynamic_cast<COffsetClippedProxyFrame*>(&frame);
    if (clipped) {
        RECT raised = window.GetLocalClip();
        // Moves the top of the clip up, from 0 to -100 for example, so a heading with a negative
        // offset is not cut off. Other frame types keep their clip.
        raised.top -= kHeadingRoom;
        clipped->SetClipRect(&raised);
    }
    // The lower limit equals the room added to the clip. For a window 300 high, -500 becomes -100
    // and 400 becomes 300.
    const std::int32_t offset = std::clamp(d.m_nHeadingOffset, -kHeadingRoom, window.GetHeight());  // from data
    heading->DrawText(&frame, w / 2, offset + kHeadingTop, window.GetCaption(), 1, 0);
    // Puts the window's clip back, so later drawing on this frame cannot spill above the window.
    if (clipped) clipped->SetClipRect(&window.GetLocalClip());
}
