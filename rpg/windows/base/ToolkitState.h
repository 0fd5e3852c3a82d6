#pragma once
// The window toolkit's program-wide state, shared by every window: the default font, the
// resource lists of icons and skin tiles, the shade colours prepared by the first window, the
// small-spacing default, the keyboard-navigation flag, the cursor table and the settings file
// that holds window layouts. The skin tiles are taken from their list each time they are drawn:
// the list may unload its pictures (when idle, or when the game that loaded them goes), so no
// tile is kept. Main thread only.

#include "rpg/graphics2d/Color.h"

#include <cstdint>

class CFont;
class CFrame;
class CSequence;
class CSequenceList;
class CTypedVirtualArray;

// The skin tiles: window textures and title tiles, active and inactive.
enum ESkinTile : std::uint32_t {
    kTileWindowTexture,
    kTileTitle,
    kTileInactiveWindowTexture,
    kTileInactiveTitle,
    kSkinTileCount
};

// The bevel and shade colours: translucent light and shadow, plain and strong (and, on 8-bit
// screens, four greys matched to the palette).
enum EShade : std::uint32_t {
    kShadeLight,          // white, alpha 24
    kShadeStrongLight,    // white, alpha 48
    kShadeShadow,         // black, alpha 128
    kShadeStrongShadow,   // black, alpha 160
    kShadeCount
};

inline constexpr std::uint32_t kCursorTableSize = 23;

struct SToolkitState {
    CFont*              defaultFont = nullptr;  // borrowed
    CTypedVirtualArray* iconList = nullptr;  // borrowed: lists live for the run
    CTypedVirtualArray* skinFrameList = nullptr;  // borrowed: lists live for the run
    CColor              shades[kShadeCount];
    CColor              greys[kShadeCount];   // 40, 80, 200, 245 on 8-bit screens
    bool                prepared = false;     // shades made by the first window
    std::int8_t         smallSpacing = -1;    // -1: not computed yet
    bool                keyboardNavigation = false;
    CSequence*          cursors[kCursorTableSize] = {};  // borrowed: from a sequence list
    const char*         layoutFile = nullptr; // borrowed: static text; null: the game's configuration file
};

SToolkitState& GetToolkitState();

// The hot-key and highlight default (63, 154, 255).
const CColor& GetDefaultHighlightColour();
// Shade colour for the screen's depth: the grey on 8-bit screens, else the translucent colour.
const CColor& GetShadeColour(EShade shade);

// Prepares the shades once (the first window calls it).
void PrepareToolkitResources();
// The skin tile of the skin frame list ("Window Texture", "Window Title Tile", "Inactive Window
// Texture", "Inactive Window Title Tile"; an inactive tile the list lacks is the active one);
// null when the list or the tile is missing.
CFrame* GetSkinTile(ESkinTile tile);
void SetResourceLists(CTypedVirtualArray* iconList, CTypedVirtualArray* skinFrameList);

// The cursor table; an empty entry answers entry 0.
CSequence* GetCursorSequence(std::uint32_t index);
void       SetCursorSequenceAt(std::uint32_t index, CSequence* sequence);
// Stores the sequence of that name from the list (the game's sequence list when null) at the
// index; a name the list lacks empties the entry.
void       LoadCursorSequence(std::uint32_t index, const char* name, CSequenceList* list);

// The settings file of window layouts.
const char* GetLayoutFileName();
