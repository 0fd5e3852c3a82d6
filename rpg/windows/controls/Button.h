#pragma once
// CJButton: the push button, and its two-state variants CJRadioButton (one of a ring of
// grouped buttons is checked) and CJCheckButton (toggles on every click).
//
// A press on the button and a release while the pointer is still on it clicks it; moving off
// before the release cancels the click, moving back restores it. With auto-repeat, holding the
// button clicks once after the keyboard repeat delay and then at the repeat rate, and not
// again on release. The hot key clicks an enabled button. A click plays the button's sound,
// then invokes the click handler, or, without one, notifies the parent with code 0. The face is
// drawn by the painter that the theme made for the button when it was constructed.
// Main thread only.

#include "rpg/windows/base/Window.h"

#include <memory>

class CJButtonPainter;
class CJClickHandler;
class CMessage;

class CJButton : public CJWindow {
public:
    // A partner makes the button a member of the partner's group.
    CJButton(CJWindow* parent, const char* name, CJButton* partner = nullptr);
    CJButton(CJWindow* parent, const CStr& name, CJButton* partner = nullptr);
    ~CJButton() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool IsDimmed() const override { return m_bDimmed; }
    bool MouseDoubleClick(std::int32_t button, POINT point, bool* passOn) override;
    bool MouseDown(std::int32_t button, POINT point) override;
    bool MouseUp(std::int32_t button, POINT point) override;
    bool MouseRepeat(std::int32_t button, POINT point) override;
    bool MouseMove(POINT point, POINT movement, CSequence** cursor) override;
    bool OnHotKey() override;
    void RefreshState() override;
    bool OnHover(POINT point) override;
    bool AcceptsAutoHotKey() const override { return true; }

    virtual bool HandlePainterMessage(CMessage& message);
    virtual void FitToCaption();
    virtual void SetCaptionAlignment(std::int32_t alignment) { m_nCaptionAlignment = alignment; }
    virtual void SetChecked(std::int32_t value);
    virtual std::int32_t GetChecked() const { return m_nChecked; }
    // 1 once after a click, else 0.
    virtual std::int32_t WasClicked();
    virtual void Click();
    virtual void Activate();
    virtual bool HitTestPicture(POINT point, CFrame* picture) const;
    virtual void PlayClickSound();
    virtual void OnPointerEnter() {}
    // A background of the button's own, drawn by a skinned theme over the border's filled
    // inside and under its edge; frame is in the button's content coordinates.
    virtual void DrawDecoration(CFrameInterface&) const {}

    void SetClickHandler(CJClickHandler* handler);        // takes ownership
    void SetDoubleClickHandler(CJClickHandler* handler);  // takes ownership
    void SetRightClickHandler(CJClickHandler* handler);   // takes ownership
    void SetPicture(CFrame* picture, bool centre, bool pressed);
    CFrame* GetPicture() const { return m_pPicture; }
    CFrame* GetPressedPicture() const { return m_pPressedPicture; }
    CFrame* GetBackgroundPicture() const { return m_pBackgroundPicture; }
    CFrame* GetDisabledPicture() const { return m_pDisabledPicture; }
    void    SetBackgroundPicture(CFrame* picture) { m_pBackgroundPicture = picture; }
    void    SetDisabledPicture(CFrame* picture) { m_pDisabledPicture = picture; }
    void    SetHoverText(const char* text, bool floating);
    const CStr& GetHoverText() const { return m_hoverText; }
    void    SetAutoRepeat(bool on) { m_bAutoRepeat = on; }
    void    SetDragEnabled(bool on) { m_bDragEnabled = on; }
    void    SetDimmed(bool on) { m_bDimmed = on; }
    void    SetCaptionWithPicture(bool on) { m_bCaptionWithPicture = on; }

    // What the painter reads.
    bool         IsPressed() const { return m_bPressed; }
    bool         IsPointerInside() const { return m_bPointerInside; }
    bool         IsFlashing() const { return m_bFlash; }
    bool         IsPictureCentred() const { return m_bCentrePicture; }
    bool         DrawsCaptionWithPicture() const { return m_bCaptionWithPicture; }
    std::int32_t GetCaptionAlignment() const { return m_nCaptionAlignment; }
    CJButton*    GetNextInGroup() const { return m_nextInGroup.Get(); }

protected:
    // The point (screen coordinates) lies on the button.
    bool IsOnButton(POINT point) const;
    void DrawFace(COffsetClippedProxyFrame& frame);
    // The group ring: value written into every other checked member.
    bool IsGrouped() const { return GetNextInGroup() != nullptr; }

private:
    void Construct(CJButton* partner);

    POINT        m_pressPoint{};
    bool         m_bDragEnabled = false;
    bool         m_bDimmed = false;
    bool         m_bPressed = false;
    bool         m_bPointerInside = false;
    bool         m_bClicked = false;
    bool         m_bFlash = false;
    std::int32_t m_nChecked = 0;
    std::int32_t m_nCaptionAlignment = 1;
    CWindowRef<CJButton> m_nextInGroup;  // the next member of the group ring, a sibling
    CFrame*      m_pPicture = nullptr;            // borrowed
    CFrame*      m_pPressedPicture = nullptr;     // borrowed
    CFrame*      m_pBackgroundPicture = nullptr;  // borrowed
    CFrame*      m_pDisabledPicture = nullptr;    // borrowed
    bool         m_bCentrePicture = false;
    CStr         m_hoverText;
    bool         m_bHoverFloating = true;
    std::int32_t m_nHoverUnderlineStart = -1;
    std::int32_t m_nHoverUnderlineLength = 0;
    bool         m_bAutoRepeat = false;
    std::unique_ptr<CJClickHandler>       m_pClickHandler;
    std::unique_ptr<CJClickHandler>       m_pDoubleClickHandler;
    std::unique_ptr<CJClickHandler>       m_pRightClickHandler;
    bool         m_bCaptionWithPicture = false;
    bool         m_bPixelHitTest = true;
    std::unique_ptr<CJButtonPainter> m_pPainter;
};

class CJRadioButton : public CJButton {
public:
    using CJButton::CJButton;
    bool OnHotKey() override;
    void Click() override;
    void PlayClickSound() override;
};

class CJCheckButton : public CJButton {
public:
    using CJButton::CJButton;
    void Click() override;
    void PlayClickSound() override;
};

// Offers the sound to the global key handlers, whose game handler plays it.
void PlayInterfaceSound(const char* name);
