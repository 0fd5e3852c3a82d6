#pragma once
// CJLatchingPictureButton: a picture button that latches. A click plays the switch sound,
// flips its checked state (the latched-down state; grouped buttons keep one latched) and then
// invokes its click handler or notifies the parent, like a check button. Besides the normal and
// pressed pictures of every button it has a hover picture, drawn over the face at the button's
// inset while the pointer rests on an enabled button that does not look pressed. The inset is
// the button's small spacing, 0 once it has a pressed picture. Main thread only.

#include "rpg/windows/controls/Button.h"

class CJLatchingPictureButton : public CJCheckButton {
public:
    CJLatchingPictureButton(CJWindow* parent, const char* name, CJButton* partner = nullptr);

    void Draw(COffsetClippedProxyFrame& frame) override;

    void    SetHoverPicture(CFrame* picture) { m_pHoverPicture = picture; }
    CFrame* GetHoverPicture() const { return m_pHoverPicture; }
    bool    IsLatched() const { return GetChecked() != 0; }
    // Where the pictures stand, in pixels from the top-left corner.
    std::int32_t GetInset() const { return GetSmallSpacing(); }

private:
    CFrame* m_pHoverPicture = nullptr;  // borrowed
};
