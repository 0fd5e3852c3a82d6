#include "rpg/screens/common/PictureButtonsTheme.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/windows/themes/SkinTheme.h"

CSkinTheme* GetPictureButtonsTheme()
{
    const std::uint32_t index = GetSkinThemeList().FindIndexByName("QURN Picture Buttons Theme", 0);
    return GetSkinTheme(index != kNoIndex ? index : 0);
}

CPictureButtonsThemeParent::CPictureButtonsThemeParent() : CJWindow(nullptr, "") { SetTheme(GetPictureButtonsTheme()); }
