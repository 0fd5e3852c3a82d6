/*
 * Implements the window base class: its life from construction to deletion, the sibling list,
 * activity, geometry, drawing and the caption with its hot key. Adding a child links it first and
 * places it second, because SetRect derives screen and clip rectangles from the parent, and Draw
 * then relies on those stored rectangles. Activity runs from a window down through its front
 * children, so the calls that reorder siblings also move the active flag. Destruction leans on the
 * same list: a dying child unlinks itself from its parent. The default font, small spacing,
 * keyboard flag and skin tiles come from the shared toolkit state.
 */
#include "rpg/windows/base/Window.h"

#include "rpg/core/text/TextRoutines.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/FadedDrawing.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/themes/SkinTheme.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// ---- construction and destruction ------------------------------------------------------------

CJWindow::CJWindow(CJWindow* parent, const char* name) { Initialise(parent, name); }

CJWindow::CJWindow(CJWindow* parent, const CStr& name)
{
    CStr narrow(name);
    narrow.Narrow();
    Initialise(parent, narrow.GetCString());
}

// Runs inside the base constructor, so the virtual calls here reach CJWindow's own versions, not
// those of a derived class.
void CJWindow::Initialise(CJWindow* parent, const char* name)
{
    m_id = CWindowTable::GetInstance().Add(this);
    SToolkitState& toolkit = GetToolkitState();
    ClearHotKey();
    m_pFont = toolkit.defaultFont;
    if (parent) SetTheme(parent->GetTheme());
    if (!m_pTheme) m_pTheme = GetDefaultTheme();

    m_colours[kColour1]          = CColor(186, 186, 186, 255);
    m_colours[kColourBackground] = CColor(0, 0, 0, 255);
    m_colours[kColourFocus]      = CColor(96, 86, 79, 255);
    m_colours[kColourSelection]  = CColor(101, 91, 85, 255);
    m_colours[kColourOutline]    = CColor(0, 0, 0, 255);
    m_colours[kColourHighlight]  = GetDefaultHighlightColour();
    // Comes after the default colours so that the theme can replace them, and before the spacing
    // tests so that a margin or spacing it sets is kept.
    m_pTheme->ApplyToWindow(*this, parent);

    m_bTransparent = parent && parent->m_bTransparent;
    const std::int32_t unit = GetFontUnit();
    // Negative means still unset. With a font base height of 14 the unit is 14 / 5 = 2 and the
    // margin 8; without a font both are 0. The result fits the 8-bit field up to a unit of 31.
    if (m_nMargin < 0) m_nMargin = static_cast<std::int8_t>(4 * unit);
    if (m_nSpacing < 0) m_nSpacing = static_cast<std::int8_t>(4 * unit);
    // The first window fixes this default for the program; later windows take it even if their
    // font differs, until SetSpacingStep changes it.
    if (toolkit.smallSpacing < 0) toolkit.smallSpacing = static_cast<std::int8_t>(2 * unit);
    m_nSmallSpacing = toolkit.smallSpacing;
    PrepareToolkitResources();
    // Ampersand parsing is still at its default, on, so a derived constructor that turns it off
    // comes too late for the name given here.
    if (name) SetCaption(name);
}

// The child loop ends because a destroyed child calls RemoveChild on this window, which moves
// m_pFirstChild on to the next sibling.
CJWindow::~CJWindow()
{
    // Only a CJWindow is left now: ids stop resolving to it before its children go.
    CWindowTable::GetInstance().Remove(m_id);
    // Saved first, while the window is still linked to its parent and its children still exist.
    if (m_bHasLayoutKey) CJWindow::SaveLayout(m_layoutKey.GetCString(), m_bLayoutWithSize);
    while (m_pFirstChild) m_pFirstChild->Destroy();
    if (m_pParent) m_pParent->RemoveChild(this);
    // The scroll bars the record points to are children, so they have already gone with the loop
    // above.
    delete m_pScroll;
}

// The capture ends before the delete, while virtual calls still reach the derived class. The
// window must come from new, and no pointer to it may be used afterwards.
void CJWindow::Destroy()
{
    if (m_nCapturedButtons) CancelCapture();
    delete this;
}

// The base version always agrees to close. An override may return false to stay open; true must
// mean that the window has left its parent.
bool CJWindow::Close()
{
    Destroy();
    return true;
}

// Closes from the front and stops at the first refusal; children closed before it stay closed. A
// child that answered true but stayed linked would keep the loop running forever.
bool CJWindow::CloseAllChildren()
{
    while (m_pFirstChild)
        if (!m_pFirstChild->Close()) return false;
    return true;
}

// ---- the tree ----------------------------------------------------------------------------------

void CJWindow::LinkAtBack(CJWindow* child)
{
    // Only pointers change here. The child must not be in another list, as its old neighbours are
    // not patched.
    child->m_pParent          = this;
    child->m_pNextSibling     = nullptr;
    child->m_pPreviousSibling = m_pLastChild;
    if (m_pLastChild)
        m_pLastChild->m_pNextSibling = child;
    else
        m_pFirstChild = child;
    m_pLastChild = child;
}

void CJWindow::LinkAtTop(CJWindow* child)
{
    child->m_pParent          = this;
    child->m_pPreviousSibling = nullptr;
    child->m_pNextSibling     = m_pFirstChild;
    if (m_pFirstChild)
        m_pFirstChild->m_pPreviousSibling = child;
    else
        m_pLastChild = child;
    m_pFirstChild = child;
}

// Clears the child's own links too, so that it can be linked again and its destructor won't call a
// former parent.
void CJWindow::Unlink(CJWindow* child)
{
    if (child->m_pPreviousSibling)
        child->m_pPreviousSibling->m_pNextSibling = child->m_pNextSibling;
    else
        m_pFirstChild = child->m_pNextSibling;
    if (child->m_pNextSibling)
        child->m_pNextSibling->m_pPreviousSibling = child->m_pPreviousSibling;
    else
        m_pLastChild = child->m_pPreviousSibling;
    child->m_pNextSibling = child->m_pPreviousSibling = nullptr;
    child->m_pParent = nullptr;
}

// Must run before the child is linked: with no parent set, BringChildToFront reorders inside the
// child only and cannot climb into this window.
std::uint32_t CJWindow::PrepareChild(CJWindow* child, std::uint32_t flags)
{
    const std::uint32_t f = flags | m_nChildPlacementFlags;
    CJWindow* first = child->m_pFirstChild;
    if (first && !(first->m_bTabStop && first->m_bShown)) {
        SToolkitState& toolkit = GetToolkitState();
        const bool saved = toolkit.keyboardNavigation;
        // The flag is on only for the search and the reordering; the saved value returns
        // afterwards.
        toolkit.keyboardNavigation = true;
        if (CJWindow* stop = first->NextTabStop()) child->BringChildToFront(stop);
        toolkit.keyboardNavigation = saved;
    }
    return f;
}

// Mode 0 keeps the rectangle, yet SetRect is still needed to derive the screen and clip rectangles
// from the new parent.
void CJWindow::PlaceChild(CJWindow* child, std::int32_t mode, CJWindow* other, std::int32_t dx, std::int32_t dy,
                          std::uint32_t flags)
{
    if (mode != 0)
        child->Place(mode, other, dx, dy, flags);
    else
        child->SetRect(child->m_rect);
}

void CJWindow::AddChildAtBack(CJWindow* child, std::int32_t mode, CJWindow* other, std::int32_t dx, std::int32_t dy,
                              std::uint32_t flags)
{
    const std::uint32_t f = PrepareChild(child, flags);
    // Read before linking: only a child that is alone becomes active, since otherwise an existing
    // front child already holds the activity.
    const bool hadChildren = m_pFirstChild != nullptr;
    LinkAtBack(child);
    PlaceChild(child, mode, other, dx, dy, f);
    if (!(f & kPlaceNoGrow)) GrowToFit(child, (f & kPlaceGrowNoMargin) ? 0 : kDefaultDistance);
    if (!hadChildren && m_bActive) child->SetActive(true);
}

void CJWindow::AddChildAtTop(CJWindow* child, std::int32_t mode, CJWindow* other, std::int32_t dx, std::int32_t dy,
                             std::uint32_t flags)
{
    const std::uint32_t f = PrepareChild(child, flags);
    LinkAtTop(child);
    PlaceChild(child, mode, other, dx, dy, f);
    // The former front child gives up activity before the new one takes it, so two siblings are
    // not active together.
    if (m_bActive) {
        if (child->m_pNextSibling) child->m_pNextSibling->SetActive(false);
        child->SetActive(true);
    }
}

// Unlinking first makes m_pFirstChild the successor that inherits the activity. The child is not
// deleted; whoever removes it now has to link or destroy it.
void CJWindow::RemoveChild(CJWindow* child)
{
    Unlink(child);
    if (child->m_bActive) {
        if (m_pFirstChild) m_pFirstChild->SetActive(true);
        child->SetActive(false);
    }
}

void CJWindow::BringChildToFront(CJWindow* child)
{
    if (child->m_bActive) return;
    // Ancestors come first, so that this window is already active, if it can be, when the child's
    // turn comes.
    if (!m_bActive && m_pParent) m_pParent->BringChildToFront(this);
    if (child == m_pFirstChild) return;
    if (m_bActive && m_pFirstChild) m_pFirstChild->SetActive(false);
    // Rotate: the siblings in front of the child move, in order, behind the last.
    while (m_pFirstChild != child) {
        // With A, B, C, D and C wanted, A goes behind D, then B behind A, giving C, D, A, B. The
        // cyclic order survives, unlike with a plain move to the front.
        CJWindow* front = m_pFirstChild;
        Unlink(front);
        LinkAtBack(front);
    }
    if (m_bActive) child->SetActive(true);
}

// Does nothing with no child or a single one. Otherwise an active child hands its activity to the
// next front sibling in RemoveChild and does not get it back, because the list is not empty when
// it is added again.
void CJWindow::SendChildToBack(CJWindow* child)
{
    if (m_pFirstChild == m_pLastChild) return;
    RemoveChild(child);
    AddChildAtBack(child, 0, nullptr, 0, 0, kPlaceNoGrow);
}

// Follows the chain of front children only; the other siblings are left alone, which is why
// reordering code must switch the old front child off itself.
void CJWindow::SetActive(bool active)
{
    m_bActive = active;
    if (m_pFirstChild) m_pFirstChild->SetActive(active);
}

// Climbs with the original sender until an override handles the code or the root is reached.
void CJWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (code != kNotifyFirstDraw && m_pParent) m_pParent->NotifyParent(sender, code);
}

void CJWindow::Notify(std::int32_t code)
{
    if (m_pParent) m_pParent->NotifyParent(this, code);
}

CJWindow* CJWindow::GetRoot()
{
    CJWindow* window = this;
    while (window->m_pParent) window = window->m_pParent;
    return window;
}

// Null while the window's tree is not attached to a screen window; the check is what makes the
// cast valid.
CScreenWindow* CJWindow::GetScreenWindow()
{
    CJWindow* root = GetRoot();
    return root->IsScreenWindow() ? static_cast<CScreenWindow*>(root) : nullptr;
}

// Searches direct children only and returns the front-most match. Captions are compared as stored,
// so one set as "&Save" with ampersand parsing on is found as "Save".
CJWindow* CJWindow::FindChildByName(const CStr& name) const
{
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        if (child->m_caption.Compare(name) == 0) return child;
    return nullptr;
}

// Compares with the children's own rectangles, so the point must be in this window's content
// coordinates, not in screen coordinates as for HoldsPoint.
CJWindow* CJWindow::ChildAtPoint(POINT point) const
{
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) {
        const RECT& r = child->m_rect;
        if (child->m_bShown && point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return child;
    }
    return nullptr;
}

// The new window becomes a sibling in front of this one; only a window without a parent takes it
// as a child.
void CJWindow::OpenWindowOnTop(CJWindow* window, std::int32_t mode)
{
    (m_pParent ? m_pParent : this)->AddChildAtTop(window, mode, nullptr, kDefaultDistance, kDefaultDistance, 0);
}

void CJWindow::OpenModalWindowOnTop(CJWindow* window, std::int32_t mode)
{
    window->SetModal(true);
    OpenWindowOnTop(window, mode);
}

// Hidden modal children count as well.
bool CJWindow::HasModalChild() const
{
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        if (child->m_bModal) return true;
    return false;
}

// ---- visibility and state --------------------------------------------------------------------

void CJWindow::Show(bool show, std::int32_t mode)
{
    if (m_bShown == show) return;
    m_bShown = show;
    OnShowChanged(show);
    // Mode 1 also reorders: showing brings this window to the front, hiding passes the front to
    // the sibling behind it.
    if (mode != 1 || !m_pParent) return;
    if (show)
        m_pParent->BringChildToFront(this);
    else if (m_pNextSibling)
        m_pParent->BringChildToFront(m_pNextSibling);
}

bool CJWindow::IsVisible() const { return m_bShown && (!m_pParent || m_pParent->IsVisible()); }

void CJWindow::RefreshState()
{
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) child->RefreshState();
}

bool CJWindow::LooksActive() const { return m_pParent ? m_pParent->LooksActive() : m_bActive; }

// Looks one level up only: a disabled grandparent does not count.
bool CJWindow::IsEnabledWithParent() const
{
    return m_bEnabled && (!m_pParent || m_pParent->m_bEnabled);
}

void CJWindow::SetTransparentRecursive(bool transparent)
{
    m_bTransparent = transparent;
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        child->SetTransparentRecursive(transparent);
}

void CJWindow::NotifyShownChildren()
{
    // m_bShown is tested again each round, so the walk stops if a child's handler hides this
    // window.
    for (CJWindow* child = m_pFirstChild; child && m_bShown; child = child->m_pNextSibling)
        child->NotifyShownChildren();
}

std::int32_t CJWindow::GetFontUnit() const { return m_pFont ? m_pFont->GetBaseHeight() / 5 : 0; }

void CJWindow::SetSpacingStep(std::int32_t factor)
{
    m_nSmallSpacing = static_cast<std::int8_t>(GetFontUnit() * factor);
    // Windows created later start with this value; existing ones keep theirs.
    GetToolkitState().smallSpacing = m_nSmallSpacing;
}

CSequence* CJWindow::GetCursorAt(POINT) const { return GetCursorSequence(0); }

CFrame* CJWindow::GetBackgroundTexture() const
{
    if (m_pTheme)
        if (CFrame* texture = m_pTheme->GetBackgroundTexture(*this)) return texture;
    return GetSkinTile(LooksActive() ? kTileWindowTexture : kTileInactiveWindowTexture);
}

// ---- geometry ----------------------------------------------------------------------------------

void CJWindow::SetRect(const RECT& rect)
{
    m_rect = rect;
    // A virtual size of 0 falls back to the window's own size, separately for width and height.
    m_contentWidth  = m_pScroll && m_pScroll->virtualWidth ? m_pScroll->virtualWidth : GetWidth();
    m_contentHeight = m_pScroll && m_pScroll->virtualHeight ? m_pScroll->virtualHeight : GetHeight();
    m_screenRect = m_clipRect = rect;
    if (m_pParent) {
        // With the parent's screen left at 100 and its scroll x at 30, a child at x 50 lands at
        // 100 - 30 + 50 = 120.
        const std::int32_t dx = m_pParent->m_screenRect.left - m_pParent->GetScrollX();
        const std::int32_t dy = m_pParent->m_screenRect.top - m_pParent->GetScrollY();
        m_screenRect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
        const RECT& outer = m_pParent->m_clipRect;
        m_clipRect = {std::max(m_screenRect.left, outer.left), std::max(m_screenRect.top, outer.top),
                      std::min(m_screenRect.right, outer.right), std::min(m_screenRect.bottom, outer.bottom)};
        // An empty overlap becomes all zero, the form DrawChildren recognises as nothing to draw.
        if (m_clipRect.left >= m_clipRect.right || m_clipRect.top >= m_clipRect.bottom) m_clipRect = {0, 0, 0, 0};
    }
    // Turns screen into content coordinates: with scroll 30 and screen left 120, a clip left of
    // 150 becomes 60.
    const std::int32_t lx = GetScrollX() - m_screenRect.left, ly = GetScrollY() - m_screenRect.top;
    m_localClip = {m_clipRect.left + lx, m_clipRect.top + ly, m_clipRect.right + lx, m_clipRect.bottom + ly};
    if (m_pScroll && m_pScroll->scrollable) UpdateScrollBars();
    // The children's rectangles stay the same; setting them again re-derives their screen and clip
    // values from the ones just stored here.
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) child->SetRect(child->m_rect);
}

void CJWindow::SetSize(std::int32_t width, std::int32_t height)
{
    SetRect({m_rect.left, m_rect.top, m_rect.left + width, m_rect.top + height});
}

bool CJWindow::HoldsPoint(POINT point) const
{
    return point.x >= m_clipRect.left && point.x < m_clipRect.right && point.y >= m_clipRect.top &&
           point.y < m_clipRect.bottom;
}

void CJWindow::SetFrameToContent(COffsetClippedProxyFrame& frame) const
{
    // The offset uses the present scroll position, but the clip was stored by the last SetRect, so
    // a scroll change needs a SetRect before drawing.
    frame.SetOffset(GetScrollX() - m_screenRect.left, GetScrollY() - m_screenRect.top);
    frame.SetClipRect(&m_localClip);
}

// ---- update and draw ---------------------------------------------------------------------------

void CJWindow::Update(float elapsed)
{
    for (CJWindow* child = m_pFirstChild; child;) {
        CJWindow* next = child->m_pNextSibling;  // the child may close itself
        child->Update(elapsed);
        child = next;
    }
    if (m_pScroll && m_pScroll->scrollable) UpdateScrollBars();
    // Must stay last: Close may delete this window, and no member may be touched after it.
    if (m_bCloseRequested) Close();
}

void CJWindow::Draw(COffsetClippedProxyFrame& frame)
{
    // Layer 1 is painted after layer 0, so its children cover those of layer 0 whatever their
    // sibling order.
    DrawChildren(frame, 0);
    DrawChildren(frame, 1);
    DrawScrollCorner(frame);
}

void CJWindow::DrawChildren(COffsetClippedProxyFrame& frame, std::uint8_t layer)
{
    for (CJWindow* child = m_pLastChild; child;) {
        CJWindow* previous = child->m_pPreviousSibling;
        if (child->m_nDrawLayer != layer) {
            child = previous;
            continue;
        }
        // Sent once, on the first pass over the child, even if it is hidden or clipped away. The
        // call goes to the child itself, so its own override gets it.
        if (!child->m_bDrawnOnce) {
            child->m_bDrawnOnce = true;
            child->NotifyParent(nullptr, kNotifyFirstDraw);
        }
        if (child->m_clipRect.right > 0 && child->m_clipRect.bottom > 0 && child->m_bShown) {
            child->SetFrameToContent(frame);
            child->Draw(frame);
        }
        if (child->m_bTabStop || child->m_bOutlined) {
            // The outline lies in this window's coordinates and one pixel outside the child, so
            // the child's mapping and clip must be undone first. Focus wins over the plain
            // outline.
            SetFrameToContent(frame);
            if (child->m_bActive && GetToolkitState().keyboardNavigation)
                child->DrawOutline(frame, m_colours[kColourFocus]);
            else if (child->m_bOutlined)
                child->DrawOutline(frame, m_colours[kColourOutline]);
        }
        // Restores this window's mapping after the child changed it, for the next sibling and for
        // the caller.
        SetFrameToContent(frame);
        child = previous;
    }
}

void CJWindow::DrawOutline(CFrameInterface& frame, const CColor& colour)
{
    frame.DrawRectXY(m_rect.left - 1, m_rect.top - 1, m_rect.right + 1, m_rect.bottom + 1, &colour);
}

// ---- caption and hot keys ----------------------------------------------------------------------

bool CJWindow::ClearHotKey()
{
    // 255 means no hot key; DrawCaption tests for it before underlining.
    m_nHotKeyPosition = 255;
    m_nHotKeyLength   = 0;
    m_nHotKey         = 0;
    return false;
}

void CJWindow::SetHotKey(std::uint32_t character)
{
    m_nHotKey = static_cast<std::uint8_t>(ToUpperAscii(static_cast<int>(character & 0xFF)));
}

// "&Save" becomes "Save" with position 0, length 1 and hot key S. "Press &Enter& now" becomes
// "Press Enter now" with position 6, length 11 - 6 = 5 and no hot-key character. The text must not
// be this caption's own buffer, which is emptied before the text is read.
void CJWindow::SetCaption(const char* text)
{
    m_caption.Empty();
    ClearHotKey();
    if (!text) return;
    m_caption = text;
    // Decoding precedes the search, so an ampersand produced by an escape also marks a hot key.
    m_caption.DecodeUnicodeHex();
    if (!m_bAmpersand) return;
    const int p = m_caption.FindChar('&');
    if (p < 0) return;
    m_nHotKeyPosition = static_cast<std::uint8_t>(p);
    m_caption.Delete(p, 1);
    if (m_caption.GetAtChecked(p) == 1) m_caption.Delete(p, 1);
    const int q = m_caption.FindChar('&');
    if (q >= 0) {
        m_nHotKeyLength = static_cast<std::uint8_t>(q - p);
        m_caption.Delete(q, 1);
        m_nHotKey = 0;
    } else {
        m_nHotKeyLength = 1;
        SetHotKey(m_caption.GetAtChecked(p));
    }
}

std::int32_t CJWindow::GetCaptionAsInt() const { return std::atoi(m_caption.GetCString()); }

double CJWindow::GetCaptionAsFloat() const { return std::atof(m_caption.GetCString()); }

void CJWindow::StoreCaptionText(const CStr& text)
{
    ClearHotKey();
    m_caption = text;
}

void CJWindow::SetCaptionInt(std::int32_t value)
{
    // Enough for the longest value, "-2147483648", with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetCaption(text);
}

void CJWindow::SetCaptionFloat(float value)
{
    char text[32];
    // %g keeps six significant digits: 1234567 becomes "1.23457e+06", so reading the caption back
    // may lose precision.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    SetCaption(text);
}

void CJWindow::DrawCaption(CFrameInterface& frame, std::int32_t x, std::int32_t y, std::int32_t alignment)
{
    const bool normal = IsEnabledWithParent() && !IsDimmed();
    CFadedDrawing fade(!normal);
    const CColor& highlight = m_colours[kColourHighlight];
    // These two-character captions are drawn as small symbols around x, y; they ignore the
    // alignment and need no font.
    if (m_caption.GetLength() == 2) {
        const char16_t a = m_caption.GetAt(0), b = m_caption.GetAt(1);
        if ((a == '/' && b == '\\') || (a == '\\' && b == '/')) {  // up and down arrows
            for (std::int32_t dy = -2; dy <= 1; ++dy) frame.SetPixel(x, y + dy, &highlight);
            // The shaft covers y - 2 to y + 1; the side pixels sit at y - 1 for up and at y for
            // down, nearer the tip.
            const std::int32_t wingY = a == '/' ? y - 1 : y;
            frame.SetPixel(x - 1, wingY, &highlight);
            frame.SetPixel(x + 1, wingY, &highlight);
            return;
        }
        if (a == '>' && b == '<') {  // a cross
            frame.DrawLine(x - 3, y - 2, x + 1, y + 2, &highlight);
            frame.DrawLine(x + 1, y - 2, x - 3, y + 2, &highlight);
            return;
        }
    }
    if (!m_pFont) return;
    const std::int32_t width = m_pFont->GetMultiLineTextWidth(m_caption);
    if (alignment == 1) x -= width / 2;
    if (alignment == 2) x -= width;
    if (m_nHotKeyPosition != 255 && normal) {
        // Inset by a pixel at each side: with x 10, 20 pixels of text before the letter and a
        // letter 8 wide, the line runs from 31 to 37.
        const std::int32_t left = x + m_pFont->GetStringWidth(m_caption, m_nHotKeyPosition) + 1;
        // Capped at the window's last row, so the underline still shows in a window barely taller
        // than its text.
        const std::int32_t top  = std::min(y + m_pFont->GetLineHeight() + m_nSmallSpacing / 2, GetHeight() - 1);
        const std::int32_t right = left + m_pFont->GetCharWidth(m_caption.GetAtChecked(m_nHotKeyPosition)) - 2;
        const CColor underline(highlight.GetRed(), highlight.GetGreen(), highlight.GetBlue(),
                               static_cast<std::uint8_t>(255.0f * GetTransparentMaskBlitType()->GetOpacity()));
        frame.FillRectXY(left, top, right, top + 1, &underline);
    }
    m_pFont->DrawMultiLineText(&frame, x, y, m_caption, 0, 0, nullptr);
}

// ---- colours -----------------------------------------------------------------------------------

void CJWindow::SetBackgroundColour(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Changes this window only: children hold their own colour tables.
    m_colours[kColourBackground] = CColor(r, g, b, 255);
}
void CJWindow::SetColour1(std::uint8_t r, std::uint8_t g, std::uint8_t b) { m_colours[kColour1] = CColor(r, g, b, 255); }
void CJWindow::SetFocusColour(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // DrawChildren reads the focus and outline colours from the parent's table, so this colours
    // the frames around this window's children, not the one around itself.
    m_colours[kColourFocus] = CColor(r, g, b, 255);
}
void CJWindow::SetSelectionColour(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    m_colours[kColourSelection] = CColor(r, g, b, 255);
}
void CJWindow::SetOutlineColour(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    m_colours[kColourOutline] = CColor(r, g, b, 255);
}
