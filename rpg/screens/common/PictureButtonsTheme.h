#pragma once
// The skin theme that picture buttons (inventory items, skills) take: "QURN Picture Buttons
// Theme", else the skin theme list's first theme, so that data without it is no error. A button
// takes it by being constructed under a short-lived parent window that carries it
// (CPictureButtonsThemeParent); its real parent adopts it afterwards.
//
// Contract: main thread only; the theme belongs to the skin theme list.

#include "rpg/windows/base/Window.h"

class CSkinTheme;

CSkinTheme* GetPictureButtonsTheme();

// A plain window carrying the picture buttons' theme, to construct buttons under.
class CPictureButtonsThemeParent : public CJWindow {
public:
    CPictureButtonsThemeParent();
};
