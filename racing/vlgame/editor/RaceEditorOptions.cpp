// The race editor's option menus and their mirror in the race settings.

#include "racing/vlgame/editor/RaceEditorOptions.h"

#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/editor/RaceEditorText.h"

#include <string>

namespace {

using SelectionGroup = vlUiFlowControl::SelectionGroup;

// The car tables run over indexes 0 to 31. AddCars makes one item per index, with the index as its
// value, and Show turns an index outside that range into 0.
constexpr int kCars = 32;
constexpr int kRaceSlotItems = 15;

// A group's selected value, or `fallback` while the selected item is locked or there is none.
int Selected(SelectionGroup& group, int fallback)
{
    // A locked item counts as no choice, so CopySelection, which passes the present setting as
    // `fallback`, keeps the old car while the menu stands on a locked one.
    const SelectionGroup::Entry* entry = group.GetSelectedEntry();
    return entry && entry->item && !entry->item->IsDisabled() ? entry->item->GetValue() : fallback;
}

} // namespace

// Builds the whole menu graph once. The groups are made before any item, because items name their
// successor group by pointer, and each group's id is its Group value, which is what lets
// CurrentGroup turn an id back into an index of m_groups. The callbacks get `this`, so the object
// has to stay at its address while the menus are in use. `isUnlocked` is called for every car and
// must not be null.
vlRaceEditorOptions::vlRaceEditorOptions(bool (*isUnlocked)(int car))
    : m_flow(new vlUiFlowControl), m_carFlow(new vlUiFlowControl)
{
    for (int g = 0; g < kGroups; ++g)
        m_groups[g] = new SelectionGroup(0, static_cast<std::uint32_t>(g));
    // Plain pointers for the wiring below; the references that hold the groups stay in m_groups.
    SelectionGroup* g[kGroups];
    for (int i = 0; i < kGroups; ++i)
        g[i] = m_groups[i].Get();

    g[kTop]->AddItem("RE_RACE_OPTIONS", nullptr, 0, g[kTimeOfDay], -1, false);
    // A callback rather than a fixed successor, since m_playerOnly can change after the menus are
    // built.
    g[kTop]->AddEntryWithCallback(new vlUiFlowControl::Item("RE_OPPONENT_OPTIONS"), OpponentOptions, this);

    // The values of this group are not its positions (dusk is item 0 with value 2), so the
    // settings are matched by value and not by index.
    g[kTimeOfDay]->AddItem("RO_Dusk", "ui_icon_time_dusk", 2, g[kWeather], -1, false);
    g[kTimeOfDay]->AddItem("RO_Midnight", "ui_icon_time_midnight", 1, g[kWeather], -1, false);
    g[kWeather]->AddItem("RO_Clear", nullptr, 0, g[kOrder], -1, false);
    g[kOrder]->AddItem("CM_cp_ordered", nullptr, kOrdered, nullptr, -1, false);
    g[kOrder]->AddItem("CM_cp_unordered", nullptr, kUnordered, nullptr, -1, false);
    // The order items carry no successor of their own: AfterOrder picks the laps or the timer from
    // the chosen value.
    g[kOrder]->SetSuccessorCallback(AfterOrder, this);
    // The count is read before the item goes in, so the values are 1 to 4 at indexes 0 to 3.
    // LockLaps relies on one lap being index 0.
    for (const char* laps : {"RE_ONE_LAP", "RE_TWO_LAP", "RE_THREE_LAP", "RE_FOUR_LAP"})
        g[kLaps]->AddItem(laps, nullptr, g[kLaps]->GetEntryCount() + 1, g[kTimer], -1, false);
    g[kTimer]->AddItem("CM_time_global", nullptr, 2, g[kPedestrians], -1, false);
    g[kTimer]->AddItem("CM_time_local", nullptr, 1, g[kPedestrians], -1, false);
    g[kTimer]->AddItem("CM_no_time", nullptr, 0, g[kPedestrians], -1, false);
    g[kPedestrians]->AddItem("RO_Pedestrian_Density_None", nullptr, 0, g[kTraffic], -1, false);
    g[kPedestrians]->AddItem("RO_Pedestrian_Density_On", nullptr, 3, g[kTraffic], -1, false);
    // Here value and index are equal, 0 to 3, which is why Show and CopySelection may use the
    // index for the traffic.
    for (const char* traffic : {"RO_Traffic_Density_None", "RO_Traffic_Density_Low", "RO_Traffic_Density_Medium",
                                "RO_Traffic_Density_High"})
        g[kTraffic]->AddItem(traffic, nullptr, g[kTraffic]->GetEntryCount(), nullptr, -1, false);

    for (int count = 0; count <= 4; ++count) {
        const std::string key = "RO_AIPlayers_" + std::to_string(count);
        g[kOpponents]->AddItem(key.c_str(), nullptr, count, nullptr, -1, false);
    }
    g[kOpponents]->SetSuccessorCallback(AfterOpponents, this);
    g[kPlayerOnly]->AddItem("RE_PlayerOnlyMessage", nullptr, 0, nullptr, -1, false);
    AddCars(kCarA, "RE_Vehicle_Select_A", nullptr, isUnlocked);
    // Car B's items lead on to car A, so a race with several opponents asks for B first and then
    // A, while one opponent goes straight to A.
    AddCars(kCarB, "RE_Vehicle_Select_B", g[kCarA], isUnlocked);
    AddCars(kVehicles, nullptr, nullptr, isUnlocked);
    // The slots start without text; SetRaceSlotName fills them in later.
    for (int slot = 0; slot < kRaceSlotItems; ++slot)
        g[kRaceSlots]->AddItemWithText("", nullptr, slot, nullptr, -1, false);
    m_flow->SetFirstGroup(g[kTop]);
    m_flow->Restart();
    m_carFlow->SetFirstGroup(g[kVehicles]);
    m_carFlow->Restart();
}

// Each car of the table, its text "<prefix> <car name>" (the car name alone without a prefix).
void vlRaceEditorOptions::AddCars(Group group, const char* prefixKey, SelectionGroup* successor, bool (*isUnlocked)(int))
{
    const std::u16string prefix = prefixKey ? vlRaceEditorText::Lookup(prefixKey) + u" " : std::u16string();
    for (int car = 0; car < kCars; ++car) {
        const char*       identifier = vlNameOf(vlCarNames, car);
        // A car without a name in the table gives the bare key "CM_" instead of a null string.
        const std::string key = std::string("CM_") + (identifier ? identifier : "");
        const std::u16string text = prefix + vlRaceEditorText::Lookup(key.c_str());
        auto* item = new vlUiFlowControl::Item(nullptr);
        item->SetName(reinterpret_cast<const std::uint16_t*>(text.c_str()), true);
        item->SetValue(car);
        item->SetSecondValue(car);   // the car view's key
        // The lock is asked when the item is made; nothing in this class asks again afterwards.
        item->SetDisabled(!isUnlocked(car));
        m_groups[group]->AddEntry(item, successor);
    }
}

SelectionGroup* vlRaceEditorOptions::OpponentOptions(void* options, SelectionGroup*, int)
{
    auto* self = static_cast<vlRaceEditorOptions*>(options);
    return self->m_groups[self->m_playerOnly ? kPlayerOnly : kOpponents].Get();
}

// Called by the flow with the index of the chosen entry. An unordered race skips the laps, as it
// has just one, and goes on to the timer; a missing entry counts as ordered.
SelectionGroup* vlRaceEditorOptions::AfterOrder(void* options, SelectionGroup* group, int entry)
{
    auto*                        self = static_cast<vlRaceEditorOptions*>(options);
    const SelectionGroup::Entry* chosen = group->GetEntry(entry);
    const bool unordered = chosen && chosen->item && chosen->item->GetValue() == kUnordered;
    return self->m_groups[unordered ? kTimer : kLaps].Get();
}

SelectionGroup* vlRaceEditorOptions::AfterOpponents(void* options, SelectionGroup* group, int entry)
{
    auto*                        self = static_cast<vlRaceEditorOptions*>(options);
    const SelectionGroup::Entry* chosen = group->GetEntry(entry);
    const int                    count = chosen && chosen->item ? chosen->item->GetValue() : 0;
    // No opponents means no car to choose, and the null successor ends the chain. A count of 1
    // gives kCarA, 2 to 4 give kCarB.
    if (count <= 0)
        return nullptr;
    return self->m_groups[count == 1 ? kCarA : kCarB].Get();
}

void vlRaceEditorOptions::Restart() { m_flow->Restart(); }

void vlRaceEditorOptions::Move(int direction)
{
    // The lock is set before the flow moves, while the order group is still current. It is needed
    // even though an unordered race never shows the laps next, because it also puts the laps
    // selection back to one.
    if (CurrentGroup() == kOrder && direction == vlUiFlowControl::kNextColumn)
        LockLaps(Selected(*m_groups[kOrder], kOrdered) == kUnordered);
    m_flow->Move(direction, 1);
}

// An unordered race has one lap: the laps group then offers only that.
void vlRaceEditorOptions::LockLaps(bool unordered)
{
    SelectionGroup& laps = *m_groups[kLaps];
    // Starts at 1 so that the one-lap item stays enabled in both cases.
    for (int i = 1; i < laps.GetEntryCount(); ++i)
        laps.GetEntry(i)->item->SetDisabled(unordered);
    // Disabling alone would leave an earlier choice of, say, three laps selected.
    if (unordered)
        laps.SetSelectedIndex(0);
}

int vlRaceEditorOptions::CurrentGroup() const
{
    // kGroups is one past the last valid index, so callers must test for it before they index
    // m_groups.
    const SelectionGroup* current = m_flow->GetCurrentGroup();
    return current ? static_cast<int>(current->GetId()) : kGroups;
}

void vlRaceEditorOptions::Show(const vlRaceEditorSettings& s)
{
    const auto car = [](int index) { return index >= 0 && index < kCars ? index : 0; };
    m_groups[kTimeOfDay]->SelectItemByValue(s.timeOfDay);
    m_groups[kWeather]->SelectItemByValue(s.weather);
    // raceType holds the order plus the timer value 0 to 2: 7 to 9 are ordered, 4 to 6 unordered.
    // So 8 is ordered with timer 1, and 5 is unordered with timer 1.
    const int order = s.raceType >= kOrdered ? kOrdered : kUnordered;
    m_groups[kOrder]->SelectItemByValue(order);
    // Comes before the laps are selected: it enables the items again for an ordered race and would
    // otherwise overwrite the selection for an unordered one.
    LockLaps(order == kUnordered);
    m_groups[kLaps]->SelectItemByValue(order == kUnordered ? 1 : s.laps);
    m_groups[kTimer]->SelectItemByValue(s.timer);
    m_groups[kPedestrians]->SelectItemByValue(s.pedestrians);
    // SetSelectedIndex takes a position, so a traffic setting out of range leaves the selection as
    // it is.
    if (s.traffic >= 0 && s.traffic < m_groups[kTraffic]->GetEntryCount())
        m_groups[kTraffic]->SetSelectedIndex(s.traffic);
    m_groups[kOpponents]->SelectItemByValue(s.opponents);
    m_groups[kCarA]->SelectItemByValue(car(s.carA));
    m_groups[kCarB]->SelectItemByValue(car(s.carB));
    m_flow->Restart();
}

bool vlRaceEditorOptions::CopySelection(vlRaceEditorSettings& s)
{
    const int group = CurrentGroup();
    if (group == kGroups)
        return false;
    SelectionGroup& shown = *m_groups[group];
    const int       opponents = s.opponents;
    switch (group) {
    case kTimeOfDay: s.timeOfDay = Selected(shown, s.timeOfDay); break;
    case kWeather: s.weather = Selected(shown, s.weather); break;
    case kOrder:
        // Rebuilt from both parts: unordered with timer 2 gives 4 + 2 = 6, still below kOrdered,
        // so the test that follows tells the two kinds apart for every timer value.
        s.raceType = Selected(shown, kOrdered) + s.timer;
        if (s.raceType < kOrdered)
            s.laps = 1;
        break;
    case kTimer:
        s.timer = Selected(shown, s.timer);
        // The timer is part of raceType too, so a new timer needs the order group read again,
        // after s.timer has its new value.
        s.raceType = Selected(*m_groups[kOrder], kOrdered) + s.timer;
        break;
    case kLaps: s.laps = Selected(shown, s.laps); break;
    case kOpponents: s.opponents = Selected(shown, s.opponents); break;
    case kPedestrians: s.pedestrians = Selected(shown, s.pedestrians); break;
    case kTraffic: s.traffic = shown.GetSelectedIndex(); break;
    case kCarA: s.carA = Selected(shown, s.carA); break;
    case kCarB: s.carB = Selected(shown, s.carB); break;
    // The top group, the player-only message, the test cars and the race slots have no field in
    // the settings.
    default: break;
    }
    return s.opponents != opponents;
}

int vlRaceEditorOptions::TestCar()
{
    SelectionGroup&              vehicles = *m_groups[kVehicles];
    const SelectionGroup::Entry* entry = vehicles.GetSelectedEntry();
    if (!entry || !entry->item || entry->item->IsDisabled())
        return -1;
    return entry->item->GetValue();
}

void vlRaceEditorOptions::SelectTestCar(int car)
{
    m_groups[kVehicles]->SelectItemByValue(car);
    m_carFlow->ApplyPath(true);
}

void vlRaceEditorOptions::Step(SelectionGroup& group, int delta)
{
    const int count = group.GetEntryCount();
    // The remainder of a negative delta is negative, so `count` is added first: from item 0 of 15,
    // a step of -1 gives (0 + 15 - 1) % 15 = 14. An empty group is skipped, as the remainder by
    // zero is undefined. Locked items are not passed over; TestCar answers -1 on one.
    if (count > 0)
        group.SetSelectedIndex((group.GetSelectedIndex() + count + delta % count) % count);
}

void vlRaceEditorOptions::StepTestCar(int delta)
{
    Step(*m_groups[kVehicles], delta);
    m_carFlow->ApplyPath(true);
}

void vlRaceEditorOptions::SetRaceSlotName(int item, const char* name)
{
    SelectionGroup::Entry* entry = m_groups[kRaceSlots]->GetEntry(item);
    if (!entry || !entry->item)
        return;
    const std::u16string text = vlRaceEditorText::Widen(name);
    entry->item->SetName(reinterpret_cast<const std::uint16_t*>(text.c_str()), true);
}

void vlRaceEditorOptions::SelectRaceSlot(int item) { m_groups[kRaceSlots]->SetSelectedIndex(item); }

void vlRaceEditorOptions::StepRaceSlot(int delta) { Step(*m_groups[kRaceSlots], delta); }
