#pragma once
// CScreenWindow: the root of the window tree. It covers the whole screen frame and draws the
// tree into it through its own offset-clipped proxy frame, shows the floating hover-text box,
// and once per frame turns the mouse pointer's state and the typed keys into window events:
// movement, wheel, double clicks, presses with auto-repeat, releases, then keys (with Alt as
// hot keys). Keys that no window takes go to the global key handlers, then to the clipboard
// commands. The first screen window made is the program's one (GetInstance). The auto-repeat
// targets and the hover-text window are held by id: when one is destroyed its repeat stops and
// hover texts float again. Main thread only.

#include "rpg/windows/base/Window.h"

#include <memory>

class CFrameInterface;

class CScreenWindow : public CJWindow {
public:
    static constexpr std::uint32_t kButtonCount = 5;

    // font: when given, the toolkit's default font.
    CScreenWindow(CFrameInterface* screenFrame, CFont* font);
    ~CScreenWindow() override;

    static CScreenWindow* GetInstance();

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool Key(std::uint32_t code) override;
    bool IsScreenWindow() const override { return true; }
    void GrowToFit(CJWindow*, std::int32_t) override {}  // the screen never grows
    bool OnHover(POINT point) override;
    virtual void DrawToScreen();

    void PollMouseMove();
    // Puts the pointer at a point without reporting a movement (a resize that pulls the pointer
    // back onto the edge it holds).
    void PlacePointer(std::int32_t x, std::int32_t y);
    void EnableInput();
    void DisableInput();
    bool IsInputEnabled() const { return m_bInputEnabled; }
    void HideHoverText();
    void SetHoverText(bool floating, CJWindow* window, std::int32_t underlineStart, const char* text, std::int32_t x,
                      std::int32_t y, std::int32_t underlineLength);
    void SetHoverTextWindow(CJWindow* window, bool takesAll);
    bool GetHoverTextRect(RECT* out) const;
    const CStr& GetHoverText() const { return m_hoverText; }
    void SetAutoRepeat(CJWindow* window, std::uint32_t delayMs, std::uint32_t intervalMs);
    bool IsRepeating() const;
    DWORD GetLastInputTime() const { return m_nLastInputTime; }

private:
    struct SRepeat {
        SWindowId     window;
        std::uint32_t due = 0;
        std::uint32_t interval = 0;
        bool          repeating = false;
    };

    // A movement of (0, 0) after a press, release or key, so hover and cursor follow at once.
    void SendZeroMove();
    void ApplyCursor(CSequence* cursor);
    void HandleButtons(POINT point, std::uint32_t held);
    void HandleKeys();

    std::unique_ptr<COffsetClippedProxyFrame> m_pProxy;
    CFrameInterface* m_pScreenFrame;  // borrowed: the game's screen frame
    bool             m_bInputEnabled = true;
    DWORD            m_nLastInputTime = 0;
    bool             m_bSavedPointerVisible = false;
    CFont*           m_pHoverFont = nullptr;  // borrowed: the hovered window's font
    CColor           m_hoverFill;
    CColor           m_hoverBorder;
    CStr             m_hoverText;
    CStr             m_wrappedHoverText;
    RECT             m_hoverBox{};
    bool             m_bUnderline = false;
    std::int32_t     m_nUnderlineOffset = 0;
    std::int32_t     m_nUnderlineStart = 0, m_nUnderlineEnd = 0;
    SWindowId        m_hoverTextWindow;
    bool             m_bHoverWindowTakesAll = false;
    POINT            m_lastPointer{};
    SRepeat          m_repeats[kButtonCount];
    std::int32_t     m_nCurrentButton = 0;
    std::uint32_t    m_nPreviousButtons = 0;
};
