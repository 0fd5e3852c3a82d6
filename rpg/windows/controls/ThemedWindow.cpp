/*
 * Both constructors start from a bare CJWindow and call SetTheme just when the lookup, by name or
 * index, finds a theme.
 */
#include "rpg/windows/controls/ThemedWindow.h"

#include "rpg/windows/themes/SkinTheme.h"

CJThemedWindow::CJThemedWindow(const char* themeName) : CJWindow(nullptr, nullptr)
{
    if (CSkinTheme* theme = FindSkinTheme(themeName)) SetTheme(theme);
}

CJThemedWindow::CJThemedWindow(std::uint32_t themeIndex) : CJWindow(nullptr, nullptr)
{
    if (CSkinTheme* theme = GetSkinTheme(themeIndex)) SetTheme(theme);
}
