#pragma once
// CJSpinBox: a numbers-only edit box with an up and a down arrow button to its right. The
// arrows (which repeat while held), the wheel, the Up and Down keys and a vertical drag with
// the right button step the value by a fixed step, clamped to an optional range with the error
// sound; typing changes the value directly (the edit box itself checks no range). Every change
// invokes the change handler and notifies the parent with code 1. Main thread only.

#include "rpg/windows/base/Window.h"

#include <memory>

class CJButton;
class CJClickHandler;
class CJTextEdit;

class CJSpinBox : public CJWindow {
public:
    // sample: a text as wide as the values to show.
    CJSpinBox(CJWindow* parent, const char* name, const char* sample);
    ~CJSpinBox() override;

    bool OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor) override;
    bool MouseWheel(std::int32_t steps, POINT point) override;
    bool Key(std::uint32_t code) override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;
    void BringChildToFront(CJWindow* child) override;
    bool OnHover(POINT point) override;

    // Adds delta to the value, clamps it to the range and tells the handler and the parent.
    void Step(float delta);
    void SetHoverText(const char* text, bool floating);
    // Both 0: no clamping.
    void SetRange(float minimum, float maximum) { m_minimum = minimum, m_maximum = maximum; }
    void SetStep(float step) { m_step = step; }
    void SetChangeHandler(CJClickHandler* handler);  // takes ownership

    CJTextEdit* GetEdit() const { return m_pEdit; }
    CJButton*   GetUpButton() const { return m_pUp; }
    CJButton*   GetDownButton() const { return m_pDown; }

private:
    void Changed();

    CJTextEdit* m_pEdit = nullptr;  // owned: a child
    CJButton*   m_pUp = nullptr;    // owned: a child
    CJButton*   m_pDown = nullptr;  // owned: a child
    float       m_minimum = 0.0f, m_maximum = 0.0f;
    float       m_step = 1.0f;
    std::unique_ptr<CJClickHandler> m_pChangeHandler;
    CStr        m_hoverText;
    bool        m_bHoverFloating = true;
};
