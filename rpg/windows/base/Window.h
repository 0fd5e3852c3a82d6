#pragma once
// CJWindow: the base of every window of the game's own window toolkit.
//
// Windows form one tree under the screen window (ScreenWindow.h). A window owns its children,
// kept as a doubly linked sibling list from the first (front-most, drawn last, hit-tested
// first) to the last (rear-most); it shares, never owns, its theme and font. Any other window
// that a window keeps across frames is held by its checked id (WindowTable.h), since another
// owner may destroy it.
//
// Geometry: the rect is in the parent's content coordinates; the screen rect is the rect moved
// to screen coordinates; the clip rect is the screen rect cut to the parent's clip rect (all
// zero when nothing is left); the local clip is the clip rect in the window's own content
// coordinates. SetRect re-derives all of them for the whole subtree. Point tests use the clip
// rect: left and top inclusive, right and bottom exclusive.
//
// Input (WindowRouting.cpp): the screen window turns the pointer and keyboard into events once
// per frame and hands them down; children are asked front to back; a child answering true
// consumes the event; no event passes a modal child to the siblings behind it. A window that
// accepts a press in OnMouseDrag captures the button until its release, Escape or its end.
// Placement and layouts: WindowPlacement.cpp. Toolkit-wide state: ToolkitState.h.
//
// Distances given to placement calls are fifths of the font's base height unless said otherwise.
// Main thread only.

#include "platform/win32/Win32Types.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/windows/base/WindowTable.h"

#include <cstdint>

class CFont;
class CFrame;
class CFrameInterface;
class CJScrollBar;
class COffsetClippedProxyFrame;
class CSequence;
class CSkinTheme;
class CScreenWindow;

// Placement flags (or-ed with the placed window's child placement flags).
inline constexpr std::uint32_t kPlaceNoGrow       = 1;  // the parent does not grow
inline constexpr std::uint32_t kPlacePixels       = 2;  // dx, dy are pixels
inline constexpr std::uint32_t kPlaceGrowNoMargin = 4;  // the parent grows without a margin
// A distance argument meaning the mode's default.
inline constexpr std::int32_t kDefaultDistance = -1000;
inline constexpr std::int32_t kDefaultSpacing  = -999;

// Codes of NotifyParent.
inline constexpr std::int32_t kNotifyClicked   = 0;
inline constexpr std::int32_t kNotifyChanged   = 1;
inline constexpr std::int32_t kNotifyFirstDraw = 2;  // never passed up

// Colours of a window (indices of its colour table).
enum EWindowColour : std::uint32_t {
    kColourBackground,
    kColour1,
    kColourHighlight,
    kColourFocus,
    kColourSelection,
    kColourOutline,
    kWindowColourCount
};

// The scroll position and virtual size of a scrolling window, and its scroll bars (children of
// the window). It exists only while some field is not zero.
struct SScrollRecord {
    std::int32_t x = 0, y = 0;
    std::int32_t virtualWidth = 0, virtualHeight = 0;
    bool         scrollable = false;
    CJScrollBar* vertical = nullptr;  // owned: a child
    CJScrollBar* horizontal = nullptr;  // owned: a child

    bool IsEmpty() const
    {
        return !x && !y && !virtualWidth && !virtualHeight && !scrollable && !vertical && !horizontal;
    }
};

class CJWindow {
public:
    CJWindow(CJWindow* parent, const char* name);
    CJWindow(CJWindow* parent, const CStr& name);
    virtual ~CJWindow();
    CJWindow(const CJWindow&)            = delete;
    CJWindow& operator=(const CJWindow&) = delete;

    // ---- theme, update, draw, closing ----
    virtual void        SetTheme(CSkinTheme* theme) { m_pTheme = theme; }
    virtual CSkinTheme* GetTheme() const { return m_pTheme; }
    virtual void        Update(float elapsed);
    // frame maps this window's content coordinates onto the screen.
    virtual void        Draw(COffsetClippedProxyFrame& frame);
    virtual bool        IsDimmed() const { return false; }
    virtual void        RequestClose() { m_bCloseRequested = true; }
    virtual bool        Close();
    virtual void        Destroy();
    virtual bool        CloseAllChildren();
    virtual void        DrawOutline(CFrameInterface& frame, const CColor& colour);

    // ---- routed input (WindowRouting.cpp); points are screen coordinates ----
    virtual bool MouseDoubleClick(std::int32_t button, POINT point, bool* passOn);
    virtual bool MouseDown(std::int32_t button, POINT point);
    virtual bool MouseUp(std::int32_t button, POINT point);
    virtual bool MouseRepeat(std::int32_t button, POINT point) { return MouseDown(button, point); }
    virtual bool MouseMove(POINT point, POINT movement, CSequence** cursor);
    // A window's own press and drag handler; true captures the buttons.
    virtual bool OnMouseDrag(POINT, POINT, std::uint32_t, CSequence**) { return false; }
    virtual void OnMouseRelease(POINT, std::uint32_t) {}
    virtual void OnCaptureCancelled(std::uint32_t) {}
    virtual bool MouseWheel(std::int32_t steps, POINT point);
    virtual bool Key(std::uint32_t code);
    virtual bool HotKey(std::uint32_t code);
    virtual bool OnHotKey() { return false; }
    virtual void SetActive(bool active);
    virtual void OnShowChanged(bool) {}
    virtual void NotifyParent(CJWindow* sender, std::int32_t code);
    virtual bool Cut(bool doIt);
    virtual bool Copy(bool doIt);
    virtual bool Paste(bool doIt);
    virtual bool Delete(bool doIt);

    // ---- visibility and the tree ----
    virtual void Show(bool show, std::int32_t mode);
    virtual bool IsShown() const { return m_bShown; }
    virtual bool IsVisible() const;
    virtual void RefreshState();
    virtual bool LooksActive() const;
    virtual void AddChildAtBack(CJWindow* child, std::int32_t mode, CJWindow* other, std::int32_t dx, std::int32_t dy,
                                std::uint32_t flags);
    virtual void AddChildAtTop(CJWindow* child, std::int32_t mode, CJWindow* other, std::int32_t dx, std::int32_t dy,
                               std::uint32_t flags);
    virtual void RemoveChild(CJWindow* child);
    virtual void BringChildToFront(CJWindow* child);
    virtual void SendChildToBack(CJWindow* child);
    virtual CJWindow* NextTabStop() const;
    virtual CJWindow* PreviousTabStop() const;
    virtual void Notify(std::int32_t code);
    virtual bool IsScreenWindow() const { return false; }

    // ---- hot keys and caption ----
    virtual void        SetHotKey(std::uint32_t character);
    virtual std::int32_t SetHotKeyFromCaption(std::uint32_t character);
    virtual std::uint32_t GetHotKey() const { return m_nHotKey; }
    virtual bool        ClearHotKey();
    virtual void        SetCaption(const char* text);
    virtual const char* GetCaptionText() const { return m_caption.GetCString(); }
    virtual const CStr& GetCaption() const { return m_caption; }
    virtual CFont*      GetFont() const { return m_pFont; }
    virtual void        SetFont(CFont* font) { m_pFont = font; }
    std::int32_t        GetCaptionAsInt() const;
    double              GetCaptionAsFloat() const;
    virtual void        SetCaptionInt(std::int32_t value);
    void                SetCaptionFloat(float value);

    // ---- colours ----
    void          SetBackgroundColour(const CColor& colour) { m_colours[kColourBackground] = colour; }
    void          SetBackgroundColour(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    const CColor& GetBackgroundColour() const { return m_colours[kColourBackground]; }
    void          SetColour1(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void          SetHighlightColour(const CColor& colour) { m_colours[kColourHighlight] = colour; }
    const CColor& GetHighlightColour() const { return m_colours[kColourHighlight]; }
    void          SetFocusColour(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void          SetSelectionColour(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void          SetOutlineColour(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    const CColor& GetColour(EWindowColour which) const { return m_colours[which]; }

    // ---- geometry and placement (WindowPlacement.cpp) ----
    virtual void         SetRect(const RECT& rect);
    virtual RECT         GetRect() const { return m_rect; }
    virtual void         SetSize(std::int32_t width, std::int32_t height);
    virtual std::int32_t GetTopInset() const { return 0; }
    virtual std::int32_t GetLeftInset() const { return 0; }
    virtual void         Place(std::int32_t mode, CJWindow* other, std::int32_t dx, std::int32_t dy, std::uint32_t flags);
    virtual void         GrowToFit(CJWindow* child, std::int32_t margin);
    virtual bool         IsRectTaken(const RECT& screenRect, const CJWindow* excepted) const;
    virtual bool         HasChildren() const { return m_pFirstChild != nullptr; }
    virtual void         DiscardReplaced() {}
    virtual void         NotifyShownChildren();
    virtual void         LoadLayout(const char* key, bool withSize);
    virtual void         SaveLayout(const char* key, bool withSize);
    virtual CSequence*   GetCursorAt(POINT relative) const;
    virtual bool         OnHover(POINT point);
    virtual CFrame*      GetBackgroundTexture() const;
    virtual bool         AcceptsAutoHotKey() const { return false; }
    virtual bool         IsPageWindow() const { return false; }
    // x, y in the frame's coordinates; alignment 0 left, 1 centred on x, 2 ending at x.
    virtual void         DrawCaption(CFrameInterface& frame, std::int32_t x, std::int32_t y, std::int32_t alignment);
    // Creates, places, feeds and removes the scroll bars of a scrollable window (WindowScrolling.cpp).
    virtual void         UpdateScrollBars();

    void ArrangeChildren(CJWindow* first, CJWindow* last, std::int32_t leftOffset, bool alignToBottom,
                         bool equalWidths, std::int32_t spacing);
    void MeasureRun(CJWindow* last, std::int32_t anchor);
    void SetWidth(std::int32_t width) { SetSize(width, GetHeight()); }
    void SetHeight(std::int32_t height) { SetSize(GetWidth(), height); }
    void MoveTo(std::int32_t x, std::int32_t y);
    void SetX(std::int32_t x) { MoveTo(x, m_rect.top); }
    void SetY(std::int32_t y) { MoveTo(m_rect.left, y); }
    void SetRectXYWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void CentreHorizontally();

    std::int32_t GetWidth() const { return m_rect.right - m_rect.left; }
    std::int32_t GetHeight() const { return m_rect.bottom - m_rect.top; }
    const RECT&  GetClipRect() const { return m_clipRect; }
    const RECT&  GetScreenRect() const { return m_screenRect; }
    const RECT&  GetLocalClip() const { return m_localClip; }
    std::int32_t GetContentWidth() const { return m_contentWidth; }
    std::int32_t GetContentHeight() const { return m_contentHeight; }
    std::int32_t GetScrollX() const { return m_pScroll ? m_pScroll->x : 0; }
    std::int32_t GetScrollY() const { return m_pScroll ? m_pScroll->y : 0; }

    // ---- scrolling (WindowScrolling.cpp); scroll bars are 15 pixels thick ----
    // Content size; 0 on an axis means the window's own size.
    void         SetVirtualSize(std::int32_t width, std::int32_t height);
    // On: the window manages its scroll bars. Off: the bars go, the position stays.
    void         SetScrollable(bool on);
    // Clamped so that the client area stays inside the content, and never below 0.
    void         SetScrollPosition(std::int32_t x, std::int32_t y);
    void         SetScrollX(std::int32_t x);
    void         SetScrollY(std::int32_t y);
    // Scrolls the least that brings line y into view (x is not used).
    void         ScrollToShowY(std::int32_t x, std::int32_t y);
    std::int32_t ClientWidth() const;
    std::int32_t ClientHeight() const;
    // The client area shrunk by the margins, in content coordinates from the client area's
    // corner; false when none of it is visible.
    bool         GetVisibleClientRect(std::int32_t marginX, std::int32_t marginY, RECT* out) const;
    CJScrollBar* GetVerticalScrollBar() const { return m_pScroll ? m_pScroll->vertical : nullptr; }
    CJScrollBar* GetHorizontalScrollBar() const { return m_pScroll ? m_pScroll->horizontal : nullptr; }
    // The point lies in the clip rect.
    bool         HoldsPoint(POINT point) const;
    // Maps drawing in this window's content coordinates onto its screen area.
    void         SetFrameToContent(COffsetClippedProxyFrame& frame) const;

    // ---- flags ----
    bool IsActive() const { return m_bActive; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabledWithParent() const;
    void SetModal(bool modal) { m_bModal = modal; }
    bool IsModal() const { return m_bModal; }
    bool HasModalChild() const;
    void SetMouseWhenDisabled(bool on) { m_bMouseWhenDisabled = on; }
    void SetDrawLayer(std::uint8_t layer) { m_nDrawLayer = layer; }
    bool IsTransparent() const { return m_bTransparent; }
    void SetTransparentRecursive(bool transparent);
    void SetTabStop(bool on) { m_bTabStop = on; }
    bool IsTabStop() const { return m_bTabStop; }
    void SetOutlined(bool on) { m_bOutlined = on; }
    bool IsOutlined() const { return m_bOutlined; }
    void SetHoverWithChildren(bool on) { m_bHoverWithChildren = on; }
    void SetHotKeyActs(bool on) { m_bHotKeyActs = on; }
    void SetAmpersandHotKeys(bool on) { m_bAmpersand = on; }
    void SetChildPlacementFlags(std::uint32_t flags) { m_nChildPlacementFlags = flags; }
    std::uint32_t GetChildPlacementFlags() const { return m_nChildPlacementFlags; }
    std::uint8_t  GetHotKeyPosition() const { return m_nHotKeyPosition; }
    std::uint8_t  GetHotKeyLength() const { return m_nHotKeyLength; }
    std::uint32_t GetCapturedButtons() const { return m_nCapturedButtons; }
    std::int32_t  GetMargin() const { return m_nMargin; }
    std::int32_t  GetSpacing() const { return m_nSpacing; }
    std::int32_t  GetSmallSpacing() const { return m_nSmallSpacing; }
    void          SetMargin(std::int8_t margin) { m_nMargin = margin; }
    void          SetSpacing(std::int8_t spacing) { m_nSpacing = spacing; }
    void          SetSmallSpacing(std::int8_t spacing) { m_nSmallSpacing = spacing; }
    // Small spacing = font unit x factor, here and as the toolkit default.
    void          SetSpacingStep(std::int32_t factor);
    // Font base height / 5, rounded down: the toolkit's distance unit (0 without a font).
    std::int32_t  GetFontUnit() const;

    // ---- tree access ----
    // The window's checked id: it resolves to this window until its destruction.
    SWindowId      GetCheckedId() const { return m_id; }
    CJWindow*      GetParent() const { return m_pParent; }
    CJWindow*      GetFirstChild() const { return m_pFirstChild; }
    CJWindow*      GetLastChild() const { return m_pLastChild; }
    CJWindow*      GetNextSibling() const { return m_pNextSibling; }
    CJWindow*      GetPreviousSibling() const { return m_pPreviousSibling; }
    CJWindow*      GetRoot();
    CScreenWindow* GetScreenWindow();
    CJWindow*      FindChildByName(const CStr& name) const;
    CJWindow*      ChildAtPoint(POINT contentPoint) const;
    void           OpenWindowOnTop(CJWindow* window, std::int32_t mode);
    void           OpenModalWindowOnTop(CJWindow* window, std::int32_t mode);
    void           SetName(const CStr& name) { SetCaption(name.GetCString()); }
    // A modal message box centred in front of parent's parent (or parent) (MessageBox.cpp); the
    // second form uses this window as the parent.
    static void    ShowMessageBox(CJWindow* parent, const CStr& name, const char* text);
    void           ShowMessageBox(const char* name, const char* text);
    // The replacing window takes this window's place until it is destroyed, which brings this
    // window back at its present rectangle (ReplacingWindow.cpp).
    void           ReplaceWith(class CJReplacingWindow* replacing, bool centred);

    // ---- routing helpers (WindowRouting.cpp) ----
    bool FocusNextTabStop();
    bool FocusPreviousTabStop();
    void AssignHotKeys();
    void StartAutoRepeat(std::uint32_t delayMs, std::uint32_t intervalMs);
    bool IsAutoRepeating();
    void ShowHoverText(bool floating, const char* text, std::int32_t x, std::int32_t y);
    void ShowHoverTextEx(bool floating, std::int32_t underlineStart, const char* text, std::int32_t x, std::int32_t y,
                         std::int32_t underlineLength);
    // Puts the pointer back at the press position and ends the capture (Escape, destruction).
    void CancelCapture();

protected:
    // Offers a press to the children (bringing the target to the front); true when one took it.
    bool RouteMouseDownToChildren(std::int32_t button, POINT point);
    // Tries to capture a press nobody took; the cursor goes to the pointer.
    bool TryCapture(std::int32_t button, POINT point);
    void SetPressPosition(POINT point) { m_pressPosition = point; }
    POINT GetPressPosition() const { return m_pressPosition; }
    void AddCapturedButtons(std::uint32_t bits) { m_nCapturedButtons |= bits; }
    // The children of one draw layer, rear to front.
    void DrawChildren(COffsetClippedProxyFrame& frame, std::uint8_t layer);
    // Takes the text as the caption as it stands: no escapes decoded, no hot key (typed text).
    void StoreCaptionText(const CStr& text);

    SScrollRecord* m_pScroll = nullptr;  // owned; null: no scrolling

private:
    void Initialise(CJWindow* parent, const char* name);
    void LinkAtBack(CJWindow* child);
    void LinkAtTop(CJWindow* child);
    void Unlink(CJWindow* child);
    // Adds the parent's flags and brings a new dialog's first tab stop to its front.
    std::uint32_t PrepareChild(CJWindow* child, std::uint32_t flags);
    // Places a new child (mode 0: its own rect).
    void PlaceChild(CJWindow* child, std::int32_t mode, CJWindow* other, std::int32_t dx, std::int32_t dy,
                    std::uint32_t flags);
    void PlaceAtPointer(std::int32_t dx, std::int32_t dy);
    SScrollRecord& ScrollRecord();
    // Frees the scroll record when all its fields are zero.
    void ReleaseEmptyScrollRecord();
    // Makes, drops and places one scroll bar.
    void KeepScrollBar(CJScrollBar** bar, bool wanted, bool vertical, std::int32_t* position);
    void DrawScrollCorner(CFrameInterface& frame);
    void KeepReachable(std::int32_t* x, std::int32_t* y) const;

    SWindowId     m_id;
    RECT          m_rect{};
    RECT          m_clipRect{};
    RECT          m_screenRect{};
    std::int32_t  m_contentWidth = 0, m_contentHeight = 0;
    RECT          m_localClip{};
    std::uint32_t m_nChildPlacementFlags = 0;
    CSkinTheme*   m_pTheme = nullptr;  // borrowed: shared
    CStr          m_caption;
    CStr          m_layoutKey;         // empty: no layout loaded
    bool          m_bHasLayoutKey = false;
    bool          m_bLayoutWithSize = false;
    std::uint8_t  m_nHotKeyPosition = 255;
    std::uint8_t  m_nHotKeyLength = 0;
    std::uint8_t  m_nHotKey = 0;
    bool          m_bActive = false;
    bool          m_bTabStop = false;
    bool          m_bHoverWithChildren = false;
    bool          m_bHotKeyActs = false;
    bool          m_bShown = true;
    bool          m_bEnabled = true;
    bool          m_bMouseWhenDisabled = false;
    bool          m_bOutlined = false;
    bool          m_bModal = false;
    bool          m_bTransparent = false;
    std::uint8_t  m_nDrawLayer = 0;
    bool          m_bDrawnOnce = false;
    std::uint8_t  m_nCapturedButtons = 0;
    POINT         m_pressPosition{};
    std::int32_t  m_nCaptureScratch = 0;
    std::int8_t   m_nMargin = -1;
    std::int8_t   m_nSpacing = -1;
    std::int8_t   m_nSmallSpacing = 0;
    bool          m_bAmpersand = true;
    CFont*        m_pFont = nullptr;   // borrowed: shared
    CColor        m_colours[kWindowColourCount];
    CJWindow*     m_pParent = nullptr;            // borrowed: the parent owns this window
    CJWindow*     m_pFirstChild = nullptr;        // owned
    CJWindow*     m_pLastChild = nullptr;         // owned
    CJWindow*     m_pNextSibling = nullptr;       // borrowed: owned by the parent
    CJWindow*     m_pPreviousSibling = nullptr;   // borrowed: owned by the parent
    bool          m_bCloseRequested = false;
};
