#pragma once
// CMainMenuDisplayOptions
//
// The main menu's look, the general object "CMainMenuDisplayOptions": the fonts of the menu's
// text buttons and of the version line (indexes into the global font list), the warp effect of
// the hovered caption (an index into the "Animated Textures" list), where the button column
// stands and how far apart its buttons are, and where the animated scene's eye is and how large
// the square around it that counts as over the eye is. The menu theme reads the fonts once, when
// it is made; the menus read the rest whenever they are built. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/values/PairProperty.h"

#include <cstdint>

class CMainMenuDisplayOptions : public CObject {
    DECLARE_CLASS_INFO(CMainMenuDisplayOptions)

public:
    ~CMainMenuDisplayOptions() override { DestroyOwnFields(); }

    std::uint32_t m_nFont = 0;             // "Font"
    std::uint32_t m_nHoverFont = 0;        // "Hover Font"
    std::uint32_t m_nShadowFont = 0;       // "Shadow Font"
    std::uint32_t m_nFontHoverEffect = 0;  // "Font Hover Effect"
    SIntPair      m_FirstButtonPos{};      // "First Button Pos": centre x and top of the buttons
    std::int32_t  m_nButtonSpacing = 0;    // "Button Spacing", pixels between buttons
    std::uint32_t m_nVersionFont = 0;      // "Version Font"
    SIntPair      m_EyePosition{};         // "Eye Position", the eye's centre in menu pixels
    std::int32_t  m_nEyeSize = 0;          // "Eye Size", side of the square over the eye
};

// The general object "CMainMenuDisplayOptions" (its index looked up once); while the list has
// none, one object with every value 0.
CMainMenuDisplayOptions& GetMainMenuDisplayOptions();
