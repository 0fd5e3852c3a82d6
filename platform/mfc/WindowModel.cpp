/*
 * Holds the tree of windows that the framework and the back ends share: dialogs with their
 * controls and child dialogs, owned by their parent or by the top-level list. Setters store the
 * value first and then tell the back end, but only for a window that has a view. CreateDialogModel
 * links the finished tree before asking for a view; DestroyWindowModel drops the focus and the
 * CWnd links before the memory goes. Pointers to models stay valid while the lists grow, since the
 * lists hold them by unique_ptr.
 */
#include "platform/mfc/WindowModel.h"

#include "platform/mfc/Wnd.h"
#include "platform/mfc/internal/MfcBackend.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace {

std::vector<std::unique_ptr<WindowModel>> g_topLevel;
WindowModel*                              g_focus = nullptr;

void Tell(WindowModel& window, ModelChange change)
{
    if (window.view)
        ActiveMfcBackend().Refresh(window, change);
}

int Scale(int units, int base, int divisor)
{
    // Adding half the divisor rounds to the nearest: 7 units at base 6 over 4 are 10.5, and (42 +
    // 2) / 4 gives 11. The long long keeps the product from overflowing.
    return static_cast<int>((static_cast<long long>(units) * base + divisor / 2) / divisor);
}

void Detach(WindowModel& window)
{
    // Children come along because they are freed with their parent. Focus and CWnd links are
    // dropped so that neither points at a freed model.
    for (auto& child : window.children)
        Detach(*child);
    if (g_focus == &window)
        g_focus = nullptr;
    if (window.wnd)
        window.wnd->DetachModel();
    window.wnd = nullptr;
    window.temporary.reset();
}

} // namespace

WindowModel::WindowModel() = default;
WindowModel::~WindowModel() = default;

void WindowModel::SetText(std::string value)
{
    // An unchanged value returns early and causes no Refresh.
    if (text == value)
        return;
    text = std::move(value);
    Tell(*this, ModelChange::Text);
}

void WindowModel::SetVisible(bool value)
{
    if (visible == value)
        return;
    visible = value;
    Tell(*this, ModelChange::Visible);
}

void WindowModel::SetEnabled(bool value)
{
    if (enabled == value)
        return;
    enabled = value;
    Tell(*this, ModelChange::Enabled);
}

void WindowModel::SetCheck(int value)
{
    if (check == value)
        return;
    check = value;
    Tell(*this, ModelChange::Check);
}

void WindowModel::SetRect(const RECT& value)
{
    rect = value;
    Tell(*this, ModelChange::Rect);
}

int WindowModel::AddItem(std::string item)
{
    auto at = items.end();
    if (style & CBS_SORT) {
        // Finds the place after equal items, which only works while items is already in this
        // order. Adding "Beta" to "alpha", "beta", "gamma" gives index 2.
        at = std::upper_bound(items.begin(), items.end(), item, [](const std::string& a, const std::string& b) {
            return ::strcasecmp(a.c_str(), b.c_str()) < 0;
        });
    }
    // Taken before the insert, which invalidates the iterator.
    const int index = static_cast<int>(at - items.begin());
    items.insert(at, std::move(item));
    Tell(*this, ModelChange::Items);
    return index;
}

void WindowModel::SetSelection(int start, int end)
{
    selStart = start;
    selEnd   = end;
    Tell(*this, ModelChange::Selection);
}

WindowModel* WindowModel::FindChild(int controlId) const
{
    for (const auto& child : children) {
        // A child dialog's id is its template id, which could equal a control's, so dialogs are
        // left out. Among equal ids the first wins.
        if (!child->isDialog && child->id == controlId)
            return child.get();
    }
    return nullptr;
}

WindowModel* WindowModel::TopLevel()
{
    WindowModel* top = this;
    while (top->parent)
        top = top->parent;
    return top;
}

POINT WindowModel::ScreenOrigin() const
{
    POINT origin{rect.left, rect.top};
    // A control at 10,20 on a page at 5,30 in a frame at 100,100 gives 115,150.
    for (const WindowModel* up = parent; up; up = up->parent) {
        origin.x += up->rect.left;
        origin.y += up->rect.top;
    }
    return origin;
}

bool WindowModel::IsShown() const
{
    for (const WindowModel* w = this; w; w = w->parent) {
        if (!w->visible)
            return false;
    }
    return true;
}

bool WindowModel::IsUsable() const
{
    // The parents' flags count too, so disabling a dialog blocks its controls without changing
    // their own flags.
    for (const WindowModel* w = this; w; w = w->parent) {
        if (!w->visible || !w->enabled)
            return false;
    }
    return true;
}

RECT MapDialogRect(int x, int y, int cx, int cy)
{
    const DialogUnits units = ActiveMfcBackend().BaseUnits();
    const int left = Scale(x, units.baseX, 4);
    const int top  = Scale(y, units.baseY, 8);
    // Width and height are scaled apart from the position, so controls of equal units get equal
    // pixels wherever they stand.
    return RECT{left, top, left + Scale(cx, units.baseX, 4), top + Scale(cy, units.baseY, 8)};
}

WindowModel* CreateDialogModel(UINT templateId, WindowModel* parent)
{
    const DialogTemplate* source = AfxFindDialogTemplate(templateId);
    if (!source)
        return nullptr;
    auto dialog = std::make_unique<WindowModel>();
    dialog->isDialog = true;
    dialog->id       = static_cast<int>(templateId);
    dialog->style    = source->style;
    dialog->text     = source->caption ? source->caption : "";
    dialog->rect     = MapDialogRect(0, 0, source->cx, source->cy);
    dialog->visible  = (source->style & WS_VISIBLE) != 0;
    for (const DialogControl& control : source->controls) {
        auto child = std::make_unique<WindowModel>();
        child->kind    = control.kind;
        child->id      = control.id;
        child->style   = control.style;
        child->text    = control.text ? control.text : "";
        child->rect    = MapDialogRect(control.x, control.y, control.cx, control.cy);
        child->visible = (control.style & WS_VISIBLE) != 0;
        child->enabled = (control.style & WS_DISABLED) == 0;
        child->bitmap  = control.bitmap;
        child->parent  = dialog.get();
        dialog->children.push_back(std::move(child));
    }

    WindowModel* made = dialog.get();
    // A WS_CHILD template without a parent becomes a top-level window.
    const bool child = (source->style & WS_CHILD) != 0 && parent != nullptr;
    if (child) {
        made->parent = parent;
        parent->children.push_back(std::move(dialog));
    } else {
        g_topLevel.push_back(std::move(dialog));
    }
    ActiveMfcBackend().CreateView(*made);
    return made;
}

void DestroyWindowModel(WindowModel* window)
{
    if (!window)
        return;
    Detach(*window);
    if (window->view)
        ActiveMfcBackend().DestroyView(*window);
    auto& owners = window->parent ? window->parent->children : g_topLevel;
    // Frees the model and its children, so the caller's pointer is dead afterwards.
    std::erase_if(owners, [window](const std::unique_ptr<WindowModel>& owned) { return owned.get() == window; });
}

const std::vector<std::unique_ptr<WindowModel>>& TopLevelWindows() { return g_topLevel; }

WindowModel* FocusWindow() { return g_focus; }

void SetFocusWindow(WindowModel* window)
{
    // Null clears the focus without telling the back end.
    g_focus = window;
    if (window)
        Tell(*window, ModelChange::Focus);
}
