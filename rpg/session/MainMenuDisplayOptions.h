#pragma once
// CMainMenuDisplayOptions (least form)
//
// The main menu's display options belong to the game session: the fonts of the menu's text
// buttons (list references into the global font list) and the warp effect of the hovered text
// (an index into the "Animated Textures" list). The window toolkit's menu theme reads them once,
// when it is made; this least form is the record and its program-wide instance, which the game
// fills from its data. The session subsystem completes it.

#include <cstdint>

class CMainMenuDisplayOptions {
public:
    std::uint32_t m_nFont = 0;
    std::uint32_t m_nShadowFont = 0;
    std::uint32_t m_nHoverFont = 0;
    std::uint32_t m_nFontHoverEffect = 0;
};

CMainMenuDisplayOptions& GetMainMenuDisplayOptions();
