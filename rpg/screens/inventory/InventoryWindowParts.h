#pragma once
// The parts the inventory window and the merchant window share: picture buttons cut from the
// window's background, the five filter buttons, the gold and weight readouts and the ten
// equipment slots, each at the same place in both windows.
//
// Contract: main thread only; the parts are children of the window given.

#include "rpg/screens/inventory/InventoryItemFilters.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class CFrame;
class CFrameInterface;
class CJButton;
class CJClickHandler;
class CJStaticText;
class CJWindow;

// Gives the button the pressed and hover pictures "<image> Pressed" and "<image> Hover" (their
// offsets place it in the parent) and the caption, which is also its hover text, and adds it to
// the parent above the parent's background. Without the pictures the button fits its caption.
void SetUpPictureButton(CJWindow& parent, CJButton& button, const char* caption, const char* image);

// The frame of that name in the program's frame list; null when the list lacks it.
CFrame* FindInterfaceFrame(const char* name);

inline constexpr std::size_t kInventoryFilterCount = 5;
// Adds the radio buttons "Show All", "Show Armor", "Show Weapons", "Show Misc" and "Show Quest
// Items" ("Show All" leads and starts pressed); a click runs the handler made for its filter.
// Buttons whose pictures the data lacks stand in a row of captions under the window's top.
void AddInventoryFilterButtons(CJWindow& parent, CJButton* (&buttons)[kInventoryFilterCount],
                               const std::function<CJClickHandler*(InventoryItemFilter)>& makeHandler);

// The gold amount and the weight carried against the carry weight, in the "Numbers" font.
struct SInventoryReadouts {
    CJStaticText* gold = nullptr;
    CJStaticText* weightHotspot = nullptr;
    CJStaticText* weight = nullptr;
};
SInventoryReadouts AddInventoryReadouts(CJWindow& parent);
// Sets the texts from the local sheet's "Players Inventory" and its "CarryWeight" ("37/120").
void UpdateInventoryReadouts(const SInventoryReadouts& readouts);

// A label in the window's top layer at the place, with the hover text.
CJStaticText* AddInventoryLabel(CJWindow& parent, std::int32_t x, std::int32_t y, const char* hover);

// When the window's theme is a skin with a list box border, that border around the list's
// rectangle (a child of the window).
void DrawItemListFrame(const CJWindow& window, CFrameInterface& frame, const CJWindow& list);

// The ten equipment slot windows along the window's bottom.
void AddEquippedItemSlotWindows(CJWindow& parent);
