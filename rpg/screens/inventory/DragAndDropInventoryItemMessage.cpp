/*
 * Offers a dragged item to the window tree: a walk down finds the deepest window under the point,
 * and a walk back up finds the first drop target.
 */
#include "rpg/screens/inventory/DragAndDropInventoryItemMessage.h"

#include "rpg/windows/base/Window.h"

std::uint32_t CDragAndDropInventoryItemMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("CDragAndDropInventoryItemMessage");
    return id;
}

bool OfferInventoryDrag(CJWindow& root, std::int32_t x, std::int32_t y, CDragAndDropInventoryItemMessage& message)
{
    // The window tree is as deep as the screens nest their windows; each step goes one level down.
    CJWindow* under = &root;
    for (CJWindow* child = &root; child;) {
        under = child;
        const RECT& screen = child->GetScreenRect();
        // Example: x 120 in a window at 100 scrolled by 30 gives 50.
        child = child->ChildAtPoint(POINT{x - screen.left + child->GetScrollX(), y - screen.top + child->GetScrollY()});
    }
    for (CJWindow* window = under; window; window = window->GetParent()) {
        if (auto* target = dynamic_cast<CInventoryDropTarget*>(window)) {
            // The search ends here even if the target does not accept.
            target->OnInventoryItemDragged(message);
            break;
        }
    }
    return under != &root;
}
