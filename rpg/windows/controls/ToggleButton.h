#pragma once
// CJToggleButton: the check box. It draws its own square box (a cross when checked) beside its
// caption and sizes itself to both; a click flips the checked state silently, writing it to a
// bound outside byte when one is set. With a picture it draws like a push button.
// It is also the toggle button that the debug settings window shows (CDebugToggleButton).

#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/windows/controls/Button.h"

class CJToggleButton : public CJButton, public CDebugToggleButton {
public:
    CJToggleButton(CJWindow* parent, const char* name, std::uint8_t* boundValue = nullptr);

    void Draw(COffsetClippedProxyFrame& frame) override;
    void SetCaption(const char* text) override;
    void Click() override;
    void PlayClickSound() override;

    virtual void DrawBoxPressed(CFrameInterface& frame, std::int32_t x);
    virtual void DrawBoxHover(CFrameInterface& frame, std::int32_t x);
    virtual void DrawBox(CFrameInterface& frame, std::int32_t x);
    virtual void DrawCross(CFrameInterface& frame, std::int32_t x);
    virtual void DrawLabel(CFrameInterface& frame);

    void SetBoxOnRight(bool on) { m_bBoxOnRight = on; }
    std::int32_t GetBoxSize() const { return m_nBoxSize; }

    // CDebugToggleButton: "pressed" is the checked state there (CJButton::IsPressed is the
    // mouse button held on the box).
    bool IsPressed() const override { return GetChecked() != 0; }
    void SetPressed(bool pressed) override { SetChecked(pressed ? 1 : 0); }

private:
    void FitBoxAndCaption();
    std::int32_t CaptionWidth() const;

    bool          m_bBoxOnRight = false;
    std::uint8_t* m_pBoundValue = nullptr;  // borrowed: must outlive the button
    std::int32_t  m_nBoxSize = 0;
};
