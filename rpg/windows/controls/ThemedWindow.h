#pragma once
// CJThemedWindow: a plain window without parent or name, painted by a theme of the skin-theme
// list chosen by name or index; screens use it as a container drawn with a named skin.

#include "rpg/windows/base/Window.h"

class CJThemedWindow : public CJWindow {
public:
    explicit CJThemedWindow(const char* themeName);
    explicit CJThemedWindow(std::uint32_t themeIndex);
};
