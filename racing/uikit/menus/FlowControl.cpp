/*
 * Runs a menu as a chain of groups in which the selected entry of one group decides which group
 * follows. Preview works out a move without selecting anything itself; Move commits it by
 * selecting, bringing the following groups in line, rebuilding the path, writing the bound
 * variables and then telling the callbacks. Path building, lookup by depth and successor syncing
 * all walk the chain through WalkChain, so its length limit and loop check hold for all three.
 * SetFirstGroup leaves the stored path as it was until Restart, Move or a rebuilding ApplyPath
 * renews it. The mouse mapper at the end is independent of the flow.
 */
#include "racing/uikit/menus/FlowControl.h"

#include <cstdio>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Variable.h"

namespace {
// The vlUiMouse constructed last, not owned; null until one exists and again once that one is
// destroyed.
vlUiMouse* g_mouse = nullptr;

// The text is borrowed from the string table and must not be freed. A null or empty key and a key
// without an entry all give null, so constructors can pass optional keys straight through.
const std::uint16_t* TableText(const char* key)
{
    if (!key || !*key)
        return nullptr;
    const txtStringEntry* entry = STRINGTABLE.Get(key);
    return entry ? entry->text : nullptr;
}

// The caller owns the returned array and must release it with delete[].
std::uint16_t* Widen(const char* text)
{
    const std::size_t length = std::strlen(text);
    auto*             wide = new std::uint16_t[length + 1];
    // Running up to and including length copies the terminator too. The cast through unsigned char
    // keeps high bytes from being sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
    for (std::size_t i = 0; i <= length; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    return wide;
}

// Walks a chain of groups from `first` along the selected successors, stopping after kMaxPath
// groups or when a group comes back (both reported); calls visit(group, position) for each.
template <class Visit>
void WalkChain(vlUiFlowControl::SelectionGroup* first, Visit visit)
{
    vlUiFlowControl::SelectionGroup* seen[vlUiFlowControl::kMaxPath];
    int                              count = 0;
    // The successor is asked for only after visit has returned, so a visitor that changes the
    // selection of g also changes where the walk goes next. SyncSuccessors depends on this.
    for (vlUiFlowControl::SelectionGroup* g = first; g; g = g->GetSuccessor(g->GetSelectedIndex())) {
        // A chain A, B, A ends here after two visits; with the length limit alone it would go
        // round until twelve groups had been visited.
        for (int i = 0; i < count; ++i) {
            if (seen[i] == g) {
                coreErrorf("vlUiFlowControl: the chain of groups comes back to group %u", g->GetId());
                return;
            }
        }
        // Tested before the store, so seen is not written past its end. A chain of exactly twelve
        // groups passes without the error; the thirteenth triggers it.
        if (count == vlUiFlowControl::kMaxPath) {
            coreErrorf("vlUiFlowControl: a chain longer than %d groups is cut", vlUiFlowControl::kMaxPath);
            return;
        }
        seen[count] = g;
        // A visitor ends the walk early, without an error, by returning false; GroupAt does so
        // once it has reached its depth.
        if (!visit(g, count++))
            return;
    }
}
}  // namespace

// --- Item ---

vlUiFlowControl::Item::Item(const char* key) { m_text = TableText(key); }

// The name is deleted only if the item made its own copy, and the help is left alone because it
// belongs to the string table. The text value is always the item's own copy.
vlUiFlowControl::Item::~Item()
{
    FreeText();
    if (m_icon)
        gfxReleaseTexture(m_icon);
    delete[] m_textValue;
}

// Pointer and flag are reset together; a flag left set would make the next call delete a borrowed
// text.
void vlUiFlowControl::Item::FreeText()
{
    if (m_ownsText)
        delete[] m_text;
    m_text = nullptr;
    m_ownsText = false;
}

void vlUiFlowControl::Item::SetName(const std::uint16_t* text, bool copy)
{
    // Without this test, setting the text the item already owns would free it below and then copy
    // from the freed memory.
    if (text == m_text)
        return;
    FreeText();
    if (copy && text) {
        std::size_t length = 0;
        while (text[length])
            ++length;
        // length leaves out the terminator, hence the extra unit, and memcpy counts bytes: a name
        // of 3 units is copied as 4 units, 8 bytes.
        auto* own = new std::uint16_t[length + 1];
        std::memcpy(own, text, (length + 1) * sizeof *own);
        m_text = own;
        m_ownsText = true;
    } else {
        // A borrowed text must stay alive as long as the item uses it. Null also ends up here and
        // leaves the item without a name.
        m_text = text;
    }
}

void vlUiFlowControl::Item::SetHelpKey(const char* key) { m_help = TableText(key); }

void vlUiFlowControl::Item::SetIcon(const char* name)
{
    if (m_icon)
        gfxReleaseTexture(m_icon);
    // Cleared before the early return, so a null name removes the icon and leaves no pointer to
    // the texture just released.
    m_icon = nullptr;
    if (!name)
        return;
    char pc[128];
    if (std::strstr(name, "ui_icon") && std::strlen(name) >= 2) {
        // Skipping two characters drops the leading "ui", so "ui_icon_black" becomes
        // "ui_pc_icon_black". A result longer than 127 characters is cut.
        std::snprintf(pc, sizeof pc, "ui_pc%s", name + 2);
        name = pc;
    }
    m_icon = gfxGetTexture(name, false, false);
}

// Also marks the item as integer-valued, which makes ApplySelection write a number to the
// variable; SetTextValue switches it to text.
void vlUiFlowControl::Item::SetValue(std::int32_t value)
{
    m_value = value;
    m_integerValued = true;
}

// Keeps a copy, so the caller may free its string afterwards. The integer in m_value stays, but
// ApplySelection no longer uses it.
void vlUiFlowControl::Item::SetTextValue(const char* text)
{
    delete[] m_textValue;
    m_textValue = nullptr;
    if (text) {
        m_textValue = new char[std::strlen(text) + 1];
        std::strcpy(m_textValue, text);
    }
    m_integerValued = false;
}

// The object is kept as a bare pointer and must stay valid until the action is replaced or the
// item is gone.
void vlUiFlowControl::Item::SetAction(Action action, void* object)
{
    m_action = action;
    m_actionObject = object;
}

void vlUiFlowControl::Item::Invoke()
{
    if (m_action && m_actionObject)
        m_action(m_actionObject, this);
}

// --- SelectionGroup ---

vlUiFlowControl::SelectionGroup::SelectionGroup(std::int32_t level, std::uint32_t id, const char* helpKey)
    : m_level(level), m_id(id), m_help(TableText(helpKey))
{
}

vlUiFlowControl::SelectionGroup::~SelectionGroup() = default;

// The key serves twice: the Item constructor looks up the name with it, and AddNewItem builds the
// help key from it.
vlUiFlowControl::SelectionGroup::Entry& vlUiFlowControl::SelectionGroup::AddItem(const char* key, const char* icon,
                                                                                  std::int32_t value,
                                                                                  SelectionGroup* successor,
                                                                                  std::int32_t secondValue,
                                                                                  bool attachHelp)
{
    return AddNewItem(new Item(key), key, icon, value, successor, secondValue, attachHelp);
}

vlUiFlowControl::SelectionGroup::Entry& vlUiFlowControl::SelectionGroup::AddItemWithText(
    const char* text, const char* icon, std::int32_t value, SelectionGroup* successor, std::int32_t secondValue,
    bool attachHelp)
{
    // A null key keeps the string table out of it; the literal text becomes the name instead.
    auto*          item = new Item(nullptr);
    std::uint16_t* wide = Widen(text ? text : "");
    // The item has to copy, because wide is deleted right after. A null text gives an empty name
    // here, while AddNewItem still receives the null and then attaches no help.
    item->SetName(wide, true);
    delete[] wide;
    return AddNewItem(item, text, icon, value, successor, secondValue, attachHelp);
}

vlUiFlowControl::SelectionGroup::Entry& vlUiFlowControl::SelectionGroup::AddNewItem(Item* item, const char* helpBase,
                                                                                     const char* icon, std::int32_t value,
                                                                                     SelectionGroup* successor,
                                                                                     std::int32_t secondValue,
                                                                                     bool attachHelp)
{
    item->SetIcon(icon);
    item->SetValue(value);
    item->SetSecondValue(secondValue);
    if (attachHelp && helpBase) {
        char helpKey[160];
        std::snprintf(helpKey, sizeof helpKey, "%s_Help", helpBase);
        // Checked first so that an item without its own help keeps a null help, which makes
        // GetSelectedHelp fall back to the help of the group.
        if (STRINGTABLE.Exists(helpKey))
            item->SetHelpKey(helpKey);
    }
    return AddEntry(item, successor);
}

// The returned reference points into the m_entries vector, so it is good only until the next entry
// is added; finish setting up one entry before adding another.
vlUiFlowControl::SelectionGroup::Entry& vlUiFlowControl::SelectionGroup::AddEntry(Item* item, SelectionGroup* successor)
{
    Entry& entry = m_entries.emplace_back();
    entry.item = item;
    entry.successor = successor;
    return entry;
}

// No fixed successor is stored, since GetSuccessor takes the answer of an entry's callback as
// final and would not reach it.
vlUiFlowControl::SelectionGroup::Entry& vlUiFlowControl::SelectionGroup::AddEntryWithCallback(Item* item,
                                                                                                SuccessorCallback callback,
                                                                                                void* argument)
{
    Entry& entry = AddEntry(item, nullptr);
    entry.callback = callback;
    entry.argument = argument;
    return entry;
}

// Gives null for a negative index, one past the end, and any index of an empty group, so
// m_selected can be 0 in an empty group without harm.
vlUiFlowControl::SelectionGroup::Entry* vlUiFlowControl::SelectionGroup::GetEntry(int i)
{
    return i >= 0 && i < GetEntryCount() ? &m_entries[static_cast<std::size_t>(i)] : nullptr;
}

// Returns -1 when nothing is selected, which is also the value an item has before SetValue, so -1
// alone does not prove that the group is empty.
std::int32_t vlUiFlowControl::SelectionGroup::GetSelectedValue()
{
    const Entry* entry = GetSelectedEntry();
    return entry && entry->item ? entry->item->GetValue() : -1;
}

const std::uint16_t* vlUiFlowControl::SelectionGroup::GetSelectedHelp()
{
    const Entry* entry = GetSelectedEntry();
    return entry && entry->item && entry->item->GetHelp() ? entry->item->GetHelp() : m_help;
}

void vlUiFlowControl::SelectionGroup::SetSelectedIndex(int i)
{
    // Index 0 is accepted even for an empty group, because Move passes 0 there. Otherwise the
    // range is strict: with 3 entries, 3 is refused and the old selection stays.
    if (i < 0 || (i >= GetEntryCount() && i != 0)) {
        coreErrorf("vlUiFlowControl::SelectionGroup::SetSelectedIndex: %d outside %d entries", i, GetEntryCount());
        return;
    }
    m_selected = i;
    ApplySelection();
}

void vlUiFlowControl::SelectionGroup::ApplySelection()
{
    const Entry* entry = GetSelectedEntry();
    if (!m_variable || !entry || !entry->item)
        return;
    if (entry->item->IsIntegerValued())
        m_variable->SetInt(entry->item->GetValue());
    else
        m_variable->SetString(entry->item->GetTextValue());
}

// Moves forward from the selected entry to the first one not disabled, wrapping at the end. With 4
// entries, 3 selected and entries 3 and 0 disabled, the index goes 3, 0, 1 and stops at 1.
void vlUiFlowControl::SelectionGroup::SkipDisabled()
{
    const int count = GetEntryCount();
    int       index = m_selected;
    for (int step = 0; step < count; ++step) {   // one lap at most
        const Entry* entry = GetEntry(index);
        if (!entry || !entry->item || !entry->item->IsDisabled())
            break;
        index = (index + 1) % count;
    }
    // Going through SetSelectedIndex passes the new value to the bound variable. If all entries
    // are disabled, the full lap ends at the starting index and nothing changes.
    if (index != m_selected)
        SetSelectedIndex(index);
}

// Sets m_selected directly and does not write to the bound variable, since the value usually comes
// from there. The first match wins; without a match the selection stays and the result is null.
vlUiFlowControl::Item* vlUiFlowControl::SelectionGroup::SelectItemByValue(std::int32_t value)
{
    for (int i = 0; i < GetEntryCount(); ++i) {
        Item* item = m_entries[static_cast<std::size_t>(i)].item.Get();
        if (item && item->GetValue() == value) {
            m_selected = i;
            return item;
        }
    }
    return nullptr;
}

// Like SelectItemByValue, it takes the first match without writing to the variable. Items without
// a text value are passed over, and a null text matches nothing.
void vlUiFlowControl::SelectionGroup::SelectItemByText(const char* text)
{
    for (int i = 0; i < GetEntryCount(); ++i) {
        const Item* item = m_entries[static_cast<std::size_t>(i)].item.Get();
        if (item && item->GetTextValue() && text && std::strcmp(item->GetTextValue(), text) == 0) {
            m_selected = i;
            return;
        }
    }
}

// A pure lookup that leaves the selection alone. Text-valued items are passed over because their
// m_value may be left from an earlier SetValue.
vlUiFlowControl::Item* vlUiFlowControl::SelectionGroup::FindItemByValue(std::int32_t value)
{
    for (Entry& entry : m_entries)
        if (entry.item && entry.item->IsIntegerValued() && entry.item->GetValue() == value)
            return entry.item.Get();
    return nullptr;
}

// With sync the variable decides the selection. Without it both keep their values until the next
// ApplySelection overwrites the variable.
void vlUiFlowControl::SelectionGroup::BindVariable(uiVariable* variable, bool sync)
{
    m_variable = variable;
    if (sync && variable)
        SetSelectedItemAccordingToVariable();
}

void vlUiFlowControl::SelectionGroup::BindVariableByName(const char* name, bool sync)
{
    const uiBase* root = uiBase::GetCurrent();
    // Without a current root this binds null, which drops any variable bound before.
    BindVariable(root ? root->FindChildAs<uiVariable>(name, "uiVariable") : nullptr, sync);
}

void vlUiFlowControl::SelectionGroup::SetSelectedItemAccordingToVariable()
{
    if (!m_variable)
        return;
    switch (m_variable->GetType()) {
    case uiVariable::kInteger: SelectItemByValue(m_variable->GetInt()); break;
    case uiVariable::kText: SelectItemByText(m_variable->GetString()); break;
    default:
        coreErrorf("vlUiFlowControl::SelectionGroup::SetSelectedItemAccordingToVariable: Variable (%s) is of "
                   "unsupported type: %d.",
                   m_variable->GetName(), m_variable->GetType());
        break;
    }
}

void vlUiFlowControl::SelectionGroup::SetSuccessorCallback(SuccessorCallback callback, void* argument)
{
    m_successor = callback;
    m_successorArgument = argument;
}

void vlUiFlowControl::SelectionGroup::SetFocusCallback(FocusCallback callback, void* object)
{
    m_focus = callback;
    m_focusObject = object;
}

void vlUiFlowControl::SelectionGroup::SetSelectionChangedCallback(SelectionCallback callback, void* object)
{
    m_changed = callback;
    m_changedObject = object;
}

void vlUiFlowControl::SelectionGroup::SetSelectionChangingCallback(SelectionCallback callback, void* object)
{
    m_changing = callback;
    m_changingObject = object;
}

// Sources are tried in a fixed order: the entry's callback, the group's callback, the entry's own
// successor, the group's default. A callback's answer is final, so one returning null ends the
// chain even if a successor or default is set.
vlUiFlowControl::SelectionGroup* vlUiFlowControl::SelectionGroup::GetSuccessor(int i)
{
    const Entry* entry = GetEntry(i);
    if (entry && entry->callback)
        return entry->callback(entry->argument, this, i);
    if (m_successor)
        return m_successor(m_successorArgument, this, i);
    if (entry && entry->successor)
        return entry->successor.Get();
    return m_defaultSuccessor.Get();
}

void vlUiFlowControl::SelectionGroup::NotifyFocus(bool focused, SelectionGroup* other)
{
    if (m_focus && m_focusObject)
        m_focus(m_focusObject, this, focused, other);
}

void vlUiFlowControl::SelectionGroup::NotifySelectionChanged(int newIndex, int oldIndex)
{
    if (m_changed && m_changedObject)
        m_changed(m_changedObject, this, newIndex, oldIndex);
}

void vlUiFlowControl::SelectionGroup::NotifySelectionChanging(int newIndex, int oldIndex)
{
    if (m_changing && m_changingObject)
        m_changing(m_changingObject, this, newIndex, oldIndex);
}

// --- the flow ---

void vlUiFlowControl::SetFirstGroup(SelectionGroup* group)
{
    m_first = group;
    m_group = group;
    m_depth = 0;
}

void vlUiFlowControl::BuildPath(Path& path)
{
    // Resetting all slots first matters when the new chain is shorter, as the slots past its end
    // would otherwise keep references to old groups.
    for (auto& group : path.groups)
        group.Reset();
    path.count = 0;
    WalkChain(m_first.Get(), [&](SelectionGroup* g, int position) {
        path.groups[position] = g;
        // The index is stored beside the group because the group itself holds only its present
        // selection, which later moves overwrite.
        path.selected[position] = g->GetSelectedIndex();
        path.count = position + 1;
        return true;
    });
    // This is the place of the current group in the chain, not the chain's length.
    path.depth = m_depth;
}

// A depth past the end gives the last group: with 4 groups and depth 5, reached becomes 3. With no
// first group the result is null and reached is left untouched.
vlUiFlowControl::SelectionGroup* vlUiFlowControl::GroupAt(int depth, int* reached)
{
    SelectionGroup* found = nullptr;
    WalkChain(m_first.Get(), [&](SelectionGroup* g, int position) {
        found = g;
        *reached = position;
        return depth < 0 || position < depth;
    });
    return found;
}

// Disabled entries are skipped before the path is built, so that the path follows the selection
// that finally stands.
void vlUiFlowControl::Restart()
{
    m_group = m_first;
    m_depth = 0;
    if (m_group) {
        m_group->SkipDisabled();
        SyncSuccessors(m_group.Get());
    }
    BuildPath(m_current);
}

// Selects nothing and moves no focus, but successor callbacks may run on the way. The caller gets
// the group, depth and index where count steps would end.
bool vlUiFlowControl::Preview(int direction, int count, SelectionGroup** groupOut, int* depthOut, int* indexOut)
{
    SelectionGroup* group = m_group.Get();
    int             depth = m_depth;
    int             index = group ? group->GetSelectedIndex() : 0;
    bool            changed = false;
    for (int step = 0; step < count && group; ++step) {
        SelectionGroup* nextGroup = group;
        int             nextDepth = depth;
        int             nextIndex = index;
        const int       entries = group->GetEntryCount();
        switch (direction) {
        case kPreviousColumn:
            // From depth 2 this looks up depth 1; from depth 0 it passes -1, which GroupAt answers
            // with the last group, so moving back wraps to the end of the chain.
            nextGroup = GroupAt(depth - 1 < 0 ? -1 : depth - 1, &nextDepth);
            nextIndex = nextGroup ? nextGroup->GetSelectedIndex() : 0;
            break;
        case kNextColumn:
            if (SelectionGroup* successor = group->GetSuccessor(group->GetSelectedIndex())) {
                nextGroup = successor;
                nextDepth = depth + 1;
            } else {
                // Past the last group the move wraps to the first one at depth 0.
                nextGroup = m_first.Get();
                nextDepth = 0;
            }
            nextIndex = nextGroup ? nextGroup->GetSelectedIndex() : 0;
            break;
        case kPreviousItem:
            if (entries >= 2)
                nextIndex = index == 0 ? entries - 1 : index - 1;
            break;
        case kNextItem:
            // With 4 entries, index 3 goes on to 0. Disabled entries are not skipped here, so a
            // move can stop on a locked one.
            if (entries >= 2)
                nextIndex = index + 1 >= entries ? 0 : index + 1;
            break;
        default: break;
        }
        changed |= nextGroup != group || nextDepth != depth || nextIndex != index;
        group = nextGroup;
        depth = nextDepth;
        index = nextIndex;
    }
    *groupOut = group;
    *depthOut = depth;
    *indexOut = index;
    return changed;
}

void vlUiFlowControl::Move(int direction, int count)
{
    // This counted reference keeps the old group alive for the callbacks below, even after m_group
    // has let go of it.
    uiRef<SelectionGroup> oldGroup = m_group;
    if (!oldGroup)
        return;
    const int       oldIndex = oldGroup->GetSelectedIndex();
    SelectionGroup* group = nullptr;
    int             depth = 0, index = 0;
    Preview(direction, count, &group, &depth, &index);
    m_group = group;
    m_depth = depth;
    if (!group)
        return;
    group->SetSelectedIndex(index);
    // The index counts as changed only within one group; comparing indices of two different groups
    // would say nothing.
    const bool indexChanged = group == oldGroup.Get() && index != oldIndex;
    if (indexChanged)
        group->NotifySelectionChanging(index, oldIndex);
    // Has to come before BuildPath, because it may change selections further down the chain and
    // thereby which groups belong to the path.
    SyncSuccessors(group);
    m_previous = m_current;
    BuildPath(m_current);
    ApplyPath(false);
    // A move reports either a change of focus or a change of selection. The old group is told
    // first, and m_current already describes the new state.
    if (group != oldGroup.Get()) {
        oldGroup->NotifyFocus(false, group);
        group->NotifyFocus(true, oldGroup.Get());
    } else if (indexChanged) {
        group->NotifySelectionChanged(index, oldIndex);
    }
}

void vlUiFlowControl::ApplyPath(bool rebuild)
{
    if (rebuild)
        BuildPath(m_current);
    for (int i = 0; i < m_current.count; ++i)
        m_current.groups[i]->ApplySelection();
}

void vlUiFlowControl::SyncSuccessors(SelectionGroup* group)
{
    const SelectionGroup::Entry* entry = group ? group->GetSelectedEntry() : nullptr;
    // A disabled choice leaves the groups behind it as they are, so resting on a locked item does
    // not disturb their selections or variables.
    if (!group || (entry && entry->item && entry->item->IsDisabled()))
        return;
    WalkChain(group, [&](SelectionGroup* g, int position) {
        // The starting group keeps the selection its caller made. For the others the disabled
        // entries are skipped first, so the walk continues from the corrected choice.
        if (position > 0) {
            g->SkipDisabled();
            g->ApplySelection();
        }
        return true;
    });
}

// --- the mouse ---

vlUiMouse::vlUiMouse() { g_mouse = this; }

vlUiMouse::~vlUiMouse()
{
    // A newer instance may have registered itself since; it must stay reachable when this one
    // goes.
    if (g_mouse == this)
        g_mouse = nullptr;
}

vlUiMouse* vlUiMouse::GetInstance() { return g_mouse; }

void vlUiMouse::SetOrigin(int x, int y)
{
    m_originX = x;
    m_originY = y;
}

void vlUiMouse::GetOrigin(int* x, int* y) const
{
    *x = m_originX;
    *y = m_originY;
}

void vlUiMouse::SetScale(float x, float y)
{
    m_scaleX = x;
    m_scaleY = y;
}

void vlUiMouse::GetScale(float* x, float* y) const
{
    *x = m_scaleX;
    *y = m_scaleY;
}

// The origin is taken off before scaling, and the cast cuts toward zero: window 310, origin 100
// and scale 0.5 give 105.
int vlUiMouse::MapX(int windowX) const { return static_cast<int>(static_cast<float>(windowX - m_originX) * m_scaleX); }
int vlUiMouse::MapY(int windowY) const { return static_cast<int>(static_cast<float>(windowY - m_originY) * m_scaleY); }
int vlUiMouse::GetX() const { return MapX(ioMouse().windowX); }
int vlUiMouse::GetY() const { return MapY(ioMouse().windowY); }
