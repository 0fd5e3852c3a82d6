#pragma once
// CJOptionButton: one of a group of buttons of which one at a time is pressed. The buttons made
// with the same leader (the first made with none) form the group; pressing one, by a click or
// SetPressedState, releases the others. A click on the pressed button changes nothing.
// Main thread only.

#include "rpg/windows/controls/Button.h"

class CJOptionButton : public CJRadioButton {
public:
    CJOptionButton(CJWindow* parent, const char* caption, CJOptionButton* leader)
        : CJRadioButton(parent, caption, leader)
    {
    }

    virtual void SetPressedState(bool pressed) { SetChecked(pressed ? 1 : 0); }
    bool         IsPressedState() const { return GetChecked() != 0; }
};
