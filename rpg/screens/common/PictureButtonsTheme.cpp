/*
 * Looks a skin theme up by name at each construction and sets it on a window made without a
 * parent.
 */
#include "rpg/screens/common/PictureButtonsTheme.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/windows/themes/SkinTheme.h"

CPictureButtonsThemeParent::CPictureButtonsThemeParent() : CJWindow(nullptr, "")
{
    const std::uint32_t index = GetSkinThemeList().FindIndexByName("QURN Picture Buttons Theme", 0);
    SetTheme(GetSkinTheme(index != kNoIndex ? index : 0));
}
