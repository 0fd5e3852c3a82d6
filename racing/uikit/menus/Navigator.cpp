/*
 * Turns key presses, mouse commands and icon menu steps into moves through a flow control, and
 * tells the attached views about each move. Update runs one of three things per frame: a skip past
 * a disabled item, the next step of a longer move, or a poll for new input. The first two reuse
 * the direction of the last navigation. A move goes ahead only when the attached views are idle,
 * so one that finds them busy does nothing and, if it was a skip or a queued step, is tried again
 * on a later frame.
 */
#include "racing/uikit/menus/Navigator.h"

#include <cstring>

#include "racing/uikit/icons/IconBase.h"
#include "racing/uikit/menus/CentralMenu.h"
#include "racing/uikit/menus/IconMenu.h"
#include "racing/zel/src/ui/Input.h"

namespace {
constexpr int kUpKey = 4, kDownKey = 5, kLeftKey = 6, kRightKey = 7, kActionKey = 8;

// Returns null when the flow, its current group, the selected entry or the entry's item is
// missing, so callers must test the result.
vlUiFlowControl::Item* SelectedItem(vlUiFlowControl* flow)
{
    vlUiFlowControl::SelectionGroup* group = flow ? flow->GetCurrentGroup() : nullptr;
    vlUiFlowControl::SelectionGroup::Entry* entry = group ? group->GetSelectedEntry() : nullptr;
    return entry ? entry->item.Get() : nullptr;
}
}  // namespace

vlUiNavigator::vlUiNavigator(const char* name, vlUiFlowControl* flow, vlUiCentralMenu* centralMenu,
                             vlUiIconMenu* iconMenu, vlUiIconBase* iconView, uiMaster* parent)
    : uiWidget(name, parent, true, true), m_centralMenu(centralMenu), m_iconMenu(iconMenu), m_iconView(iconView),
      m_flow(flow)
{
    SetTuneInMaster(false);
    AttachToParent(kPriority);
}

vlUiNavigator::~vlUiNavigator() = default;

bool vlUiNavigator::IsA(const char* name) const { return std::strcmp(name, "vlUiNavigator") == 0 || uiWidget::IsA(name); }

void vlUiNavigator::SetCentralMenu(vlUiCentralMenu* menu) { m_centralMenu = menu; }
void vlUiNavigator::SetIconMenu(vlUiIconMenu* menu) { m_iconMenu = menu; }
void vlUiNavigator::SetIconView(vlUiIconBase* view) { m_iconView = view; }
void vlUiNavigator::SetSecondIconView(vlUiIconBase* view) { m_secondIconView = view; }
void vlUiNavigator::SetFlowControl(vlUiFlowControl* flow) { m_flow = flow; }
void vlUiNavigator::SetInput(uiInput* input) { m_input = input; }

// Force waives only the navigator's own holds, an automatic skip or queued steps, because those
// very moves have to get through. The views must be idle either way.
bool vlUiNavigator::CanNavigate(bool force)
{
    if (!force && (m_autoSkipping || m_pendingSteps != 0))
        return false;
    if (m_centralMenu && !m_centralMenu->UpdateAnimation())
        return false;
    if (m_iconMenu && !m_iconMenu->IsIdle())
        return false;
    if (m_iconView && !m_iconView->IsIdle())
        return false;
    return !(m_secondIconView && !m_secondIconView->IsIdle());
}

void vlUiNavigator::Navigate(int direction, int count)
{
    if (!m_flow || !CanNavigate(true))
        return;
    const bool sideways = direction == vlUiFlowControl::kPreviousItem || direction == vlUiFlowControl::kNextItem;
    // Sideways moves go one item at a time so the views can animate each step: a count of 3 moves
    // once and queues 2, which Update passes back in. Other directions hand the whole count to the
    // flow at once.
    const int  steps = sideways ? 1 : count;
    vlUiFlowControl::SelectionGroup* group = nullptr;
    int                              depth = 0, index = 0;
    if (m_flow->Preview(direction, steps, &group, &depth, &index)) {
        if (sideways)
            m_pendingSteps = count > 1 ? count - 1 : 0;
        // The paths are read after the move, so that the views receive both where the flow was and
        // where it is now.
        m_flow->Move(direction, steps);
        const vlUiFlowControl::Path& previous = m_flow->GetPreviousPath();
        const vlUiFlowControl::Path& current = m_flow->GetCurrentPath();
        if (m_centralMenu)
            m_centralMenu->OnFlowMove(direction, previous, current);
        if (m_iconMenu)
            m_iconMenu->OnNavigate(direction, previous, current);
        if (m_iconView)
            m_iconView->OnNavigate(direction, previous, current);
        if (m_secondIconView)
            m_secondIconView->OnNavigate(direction, previous, current);
    } else {
        // A refused step ends a multi-step move: retrying it every frame would hold input forever.
        m_pendingSteps = 0;
        if (m_centralMenu)
            m_centralMenu->OnFlowMove(direction, m_flow->GetCurrentPath(), m_flow->GetCurrentPath());
    }
    m_lastDirection = direction;
}

void vlUiNavigator::Update()
{
    uiWidget::Update();
    if (!m_flow)
        return;
    const vlUiFlowControl::Item* item = SelectedItem(m_flow.Get());
    vlUiFlowControl::SelectionGroup* group = m_flow->GetCurrentGroup();
    // A level with nothing enabled is passed over for one round, then input is taken again.
    if (item && item->IsDisabled() && group && m_skipped < group->GetEntryCount()) {
        m_autoSkipping = true;
        // Only frames in which the views are idle count as a skip; counting the waiting frames
        // would use up the round before the items had been passed. In a group of four disabled
        // items, input returns after four tries.
        if (CanNavigate(true))
            ++m_skipped;
        Navigate(m_lastDirection, 1);
        return;
    }
    m_autoSkipping = false;
    // The count is kept while a disabled item stays selected, otherwise the skipping would start
    // over on the next frame.
    if (!(item && item->IsDisabled()))
        m_skipped = 0;
    if (m_pendingSteps != 0) {
        Navigate(m_lastDirection, m_pendingSteps);
        return;
    }
    PollInput();
}

void vlUiNavigator::PollInput()
{
    // The unforced check means that input is not read during a skip, a queued move or a view's
    // animation.
    if (!IsEnabled() || !m_input || !m_input->IsEnabled() || !CanNavigate(false))
        return;
    if (m_iconMenu) {
        // The sign gives the direction and the size the count, so -3 becomes three steps to the
        // previous item. Any step here ends the poll, which puts the icon menu ahead of the mouse
        // command and the keys.
        const int steps = m_iconMenu->GetPendingSteps();
        if (steps < 0)
            Navigate(vlUiFlowControl::kPreviousItem, -steps);
        else if (steps > 0)
            Navigate(vlUiFlowControl::kNextItem, steps);
        if (steps != 0)
            return;
    }
    if (m_centralMenu) {
        int       direction = 0;
        const int steps = m_centralMenu->GetMouseCommand(&direction);
        if (steps != 0) {
            Navigate(direction, steps);
            return;
        }
    }
    // One key at most acts per frame, the first that matches in this order, so a move key wins
    // over the action key.
    if (m_input->IsKeyFired(kLeftKey)) {
        Navigate(vlUiFlowControl::kPreviousItem, 1);
    } else if (m_input->IsKeyFired(kRightKey)) {
        Navigate(vlUiFlowControl::kNextItem, 1);
    } else if (m_input->IsKeyFired(kUpKey)) {
        Navigate(vlUiFlowControl::kPreviousColumn, 1);
    } else if (m_input->IsKeyFired(kDownKey)) {
        Navigate(vlUiFlowControl::kNextColumn, 1);
    } else if (m_input->IsKeyFired(kActionKey)) {
        if (vlUiFlowControl::Item* selected = SelectedItem(m_flow.Get()))
            selected->Invoke();
    }
}
