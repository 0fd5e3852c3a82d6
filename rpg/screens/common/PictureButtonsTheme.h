#pragma once
// A plain window carrying the skin theme that picture buttons (inventory items, skills) take:
// "QURN Picture Buttons Theme", else the skin theme list's first theme, so that data without it is
// no error. A button takes the theme by being constructed under such a short-lived parent; its
// real parent adopts it afterwards.
//
// Contract: main thread only; the theme belongs to the skin theme list.

#include "rpg/windows/base/Window.h"

class CPictureButtonsThemeParent : public CJWindow {
public:
    CPictureButtonsThemeParent();
};
