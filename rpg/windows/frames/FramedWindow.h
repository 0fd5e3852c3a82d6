#pragma once
// CJFramedWindow: a top-level window with a frame and, when it has a caption, a title bar, both
// drawn by the frame painter of its theme. A left drag moves it (while movable) or, with a
// resize grip, resizes it by the border under the press, never below its minimum size. Presses
// never fall through it to the windows behind. Windows that want a close button, a resize grip
// or a transparency toggle make them as children and hand them over; the framed window places
// them on every change of its rectangle. Main thread only.

#include "rpg/windows/base/Window.h"

#include <memory>

class CJButton;
class CJFramePainter;

class CJFramedWindow : public CJWindow {
public:
    // Edge bits of a resize.
    static constexpr std::uint32_t kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 4, kEdgeBottom = 8;

    CJFramedWindow(CJWindow* parent, const char* name);
    CJFramedWindow(CJWindow* parent, const CStr& name);
    ~CJFramedWindow() override;

    void         Draw(COffsetClippedProxyFrame& frame) override;
    bool         MouseDoubleClick(std::int32_t button, POINT point, bool* passOn) override;
    bool         MouseDown(std::int32_t button, POINT point) override;
    bool         MouseUp(std::int32_t button, POINT point) override;
    bool         OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor) override;
    void         NotifyParent(CJWindow* sender, std::int32_t code) override;
    bool         Cut(bool doIt) override;
    bool         Copy(bool doIt) override;
    bool         Paste(bool doIt) override;
    bool         Delete(bool doIt) override;
    bool         LooksActive() const override { return IsActive(); }
    void         SetRect(const RECT& rect) override;
    std::int32_t GetTopInset() const override { return GetTitleHeight(); }
    CSequence*   GetCursorAt(POINT relative) const override;
    bool         OnHover(POINT point) override;

    virtual void   DrawFrame(CFrameInterface& frame);
    virtual CFont* GetHeadingFont() const;

    // Font base height + 2 + 4 units with a caption, else 0.
    std::int32_t  GetTitleHeight() const;
    // Edge bits of a point in window coordinates (corners reach further along the edges).
    std::uint32_t GetResizeEdges(POINT point) const;

    void SetMovable(bool on) { m_bMovable = on; }
    bool IsMovable() const { return m_bMovable; }
    void SetCloseButton(CJButton* button) { m_pCloseButton = button; }
    CJButton* GetCloseButton() const { return m_pCloseButton; }
    void SetResizeGrip(CJWindow* grip) { m_pResizeGrip = grip; }
    void SetTransparencyToggle(CJButton* toggle) { m_pTransparencyToggle = toggle; }
    void SetMinimumSize(std::int32_t width, std::int32_t height) { m_nMinimumWidth = width, m_nMinimumHeight = height; }

private:
    void Construct();

    CJButton*     m_pCloseButton = nullptr;         // owned: a child
    CJWindow*     m_pResizeGrip = nullptr;          // owned: a child
    std::uint32_t m_nResizeEdges = 0;               // of the resize in progress
    CJButton*     m_pTransparencyToggle = nullptr;  // owned: a child
    bool          m_bMovable = true;
    std::int32_t  m_nMinimumWidth = 10, m_nMinimumHeight = 10;
    std::unique_ptr<CJFramePainter> m_pPainter;
};
