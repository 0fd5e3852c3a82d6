// The race editor's settings and records: the race slots of the game, putting a stored record
// into the editor and taking the editor's race back into a record, and race names.

#include "racing/vlgame/editor/RaceEditor.h"

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// Moves a race between the slot table, the editor's settings and nodes, and the menus. LoadRace
// turns a stored record into settings and ordered nodes, and ToRecord does the reverse, so a
// change to the encoding in one needs the same change in the other. The slot table is shared
// through vlRaceSlots(), which holds the stored records and a separate current record. Changes to
// the opponents, the menu settings or the checkpoints end in RebuildPaths, because the opponents'
// paths depend on all of them.
bool vlRaceEditor::InitRaceSlots()
{
    vlRaceSlots().InitDefaults();
    return true;
}

void vlRaceEditor::SelectRaceSlot(int index)
{
    if (!vlRaceSlots().SelectCurrent(index))
        coreErrorf("vlRaceEditor::SelectRaceSlot - slot %d is not in the table", index);
}

bool vlRaceEditor::IsRaceSlotPlayable() { return vlRaceSlots().IsCurrentPlayable(); }

bool vlRaceEditor::HasDefaultName() { return vlRaceSlots().HasDefaultName(); }

// A record is taken only when each checkpoint names a node of this map; otherwise the editor
// keeps an empty race with the record's settings.
bool vlRaceEditor::LoadRace(const vlRaceRecord& record)
{
    // The settings are taken before the checkpoints are looked at, so they stay changed even when
    // the function answers false.
    m_settings.timeOfDay = record.timeOfDay;
    m_settings.weather = record.weather;
    m_settings.raceType = record.raceType;
    // The stored type is a base plus the timer setting: 5 gives timer 1 over base 4, and 8 gives
    // timer 1 over base 7. ToRecord adds the same bases back.
    m_settings.timer = record.raceType < 7 ? record.raceType - 4 : record.raceType - 7;
    m_settings.opponents = record.OpponentCount();
    m_settings.laps = record.laps;
    // Two cars are enough to restore the opponents, since ToRecord fills the places by turns from
    // these two. An index outside the car table becomes car 0.
    m_settings.carA = record.cars[0] < vlRaceRecord::kCarTableSize ? record.cars[0] : 0;
    m_settings.carB = record.cars[1] < vlRaceRecord::kCarTableSize ? record.cars[1] : 0;
    m_settings.pedestrians = record.pedestrians;
    m_settings.traffic = record.traffic;
    const int count = record.CheckpointCount();
    if (count == 0)
        return true;
    // All checkpoints are resolved into this list before a node is touched, so a bad one late in
    // the record cannot leave half a race behind.
    std::vector<int> nodes;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t id = record.nodes[i];
        int                 node = -1;
        // Numbers below the road count are road identifiers and need a search; the rest are the
        // road count plus a node index. With 200 roads, 205 means node 5, taken only if that node
        // is marked as a shortcut.
        if (id < static_cast<std::uint32_t>(m_roadCount)) {
            for (std::size_t n = 0; n < m_nodes.size() && node < 0; ++n)
                if (!m_nodes[n].shortcut && m_nodes[n].identifier == id)
                    node = static_cast<int>(n);
        } else if (id - static_cast<std::uint32_t>(m_roadCount) < m_nodes.size() &&
                   m_nodes[id - static_cast<std::uint32_t>(m_roadCount)].shortcut) {
            node = static_cast<int>(id) - m_roadCount;
        }
        // A node has one order value, so a record that names the same node twice is refused too.
        if (node < 0 || std::find(nodes.begin(), nodes.end(), node) != nodes.end()) {
            coreErrorf("vlRaceEditor::LoadRace - checkpoint %d names node %u, which the map does not offer", i, id);
            return false;
        }
        nodes.push_back(node);
    }
    SetNumCheckpoints(count);
    for (int i = 0; i < count; ++i) {
        vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)])];
        node.order = static_cast<std::int16_t>(i);
        m_order[i] = nodes[static_cast<std::size_t>(i)];
        // The record's time is added to what the node already holds, and a sum above 60 becomes 0:
        // 0 + 45 stays 45, while 30 + 45 gives 0.
        const int time = node.time + record.times[i];
        node.time = time > 60 ? 0 : time;
        node.highlighted = false;
    }
    // A count of 0 has returned earlier, so the first entry exists. The paths come last because
    // they read the finished order.
    Select(m_order[0]);
    RebuildPaths();
    return true;
}

void vlRaceEditor::BuildMenus()
{
    // The progress manager is looked up at each call, and without one every car counts as
    // unlocked.
    m_options = std::make_unique<vlRaceEditorOptions>([](int car) {
        const vlProgressManager* progress = vlProgressManager::GetInstance();
        return !progress || progress->GetUnlocking().IsVehicleUnlocked(car);
    });
    const int car = VLCONFIG.mRaceConfig.mPlayers[0].mCar;
    m_testCar = car >= 0 && car < vlRaceRecord::kCarTableSize ? car : 0;
    m_options->SelectTestCar(m_testCar);
    // Only the first three cities have race slots.
    const int first = m_city * vlRaceSlotTable::kSlotsPerCity;
    for (int item = 0; item < vlRaceSlotTable::kSlotsPerCity && first + item < vlRaceSlotTable::kRecordCount; ++item) {
        const vlRaceRecord record = vlRaceSlots().Get(first + item);
        // The stored name may fill its array without an ending zero, so its length is bounded
        // first and the string adds the zero.
        m_options->SetRaceSlotName(item, std::string(record.name, strnlen(record.name, sizeof record.name)).c_str());
    }
}

void vlRaceEditor::CopyMenuSelection()
{
    if (m_options && m_options->CopySelection(m_settings))
        RebuildPaths();
}

void vlRaceEditor::ShowSettings()
{
    if (m_options)
        m_options->Show(m_settings);
    // Taking the timer off again prints the base type: 8 with timer 1 shows as 7.
    coreDisplayf("TOD: %d, weather: %d, Race Type: %d", m_settings.timeOfDay, m_settings.weather,
                 m_settings.raceType - m_settings.timer);
    coreDisplayf("laps: %d, timer: %d, peds: %d", m_settings.laps, m_settings.timer, m_settings.pedestrians);
    coreDisplayf("traffic: %d, num opponents: %d", m_settings.traffic, m_settings.opponents);
    coreDisplayf("car1: %d, car2: %d", m_settings.carA, m_settings.carB);
}

void vlRaceEditor::SetOpponents(int count, int carA, int carB)
{
    m_settings.opponents = count;
    m_settings.carA = carA;
    m_settings.carB = carB;
    RebuildPaths();
}

// All checks come before the first write, so a refused name changes nothing. The name must be a
// non-null, zero-ended string, and the length limit leaves room for the zero in the record.
bool vlRaceEditor::RenameRace(const char* name)
{
    const std::size_t length = std::strlen(name);
    if (length == 0 || length >= vlRaceRecord::kNameSize)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (!std::isprint(static_cast<unsigned char>(name[i])))
            return false;
    vlRaceSlotTable& slots = vlRaceSlots();
    if (slots.IsNameTaken(m_city, name))
        return false;
    vlRaceRecord stored = slots.Get(slots.CurrentIndex());
    // Clearing the whole array first removes the tail of a longer old name.
    std::memset(stored.name, 0, sizeof stored.name);
    std::memcpy(stored.name, name, length);
    slots.Set(slots.CurrentIndex(), stored);
    // Only the name goes into the current record, so its other fields are kept as they are.
    std::memcpy(slots.Current().name, stored.name, sizeof stored.name);
    if (m_options)
        m_options->SetRaceSlotName(slots.CurrentIndex() % vlRaceSlotTable::kSlotsPerCity, name);
    return true;
}

// The editor's race into `record` (its name untouched); answers the checkpoint count.
int vlRaceEditor::ToRecord(vlRaceRecord& record) const
{
    const bool unordered = m_settings.raceType < 7;
    record.city = static_cast<std::uint8_t>(m_city);
    record.timeOfDay = static_cast<std::uint8_t>(m_settings.timeOfDay);
    record.weather = static_cast<std::uint8_t>(m_settings.weather);
    record.raceType = static_cast<std::uint8_t>((unordered ? 4 : 7) + m_settings.timer);
    record.opponents = static_cast<std::uint8_t>(m_settings.opponents);
    // The two cars alternate: three opponents get carA, carB, carA, and the places left over are
    // marked as having no car.
    for (int i = 0; i < vlRaceRecord::kCarPlaces; ++i)
        record.cars[i] = i < m_settings.opponents
                             ? static_cast<std::uint8_t>(i % 2 == 0 ? m_settings.carA : m_settings.carB)
                             : vlRaceRecord::kNoCar;
    record.traffic = static_cast<std::uint8_t>(m_settings.traffic);
    record.pedestrians = static_cast<std::uint8_t>(m_settings.pedestrians);
    record.laps = static_cast<std::uint8_t>(unordered ? 1 : m_settings.laps);
    const int count = GetNumCheckpoints();
    record.checkpoints = static_cast<std::uint8_t>(count);
    // The loop covers every checkpoint place, not just the used ones, so nothing of an earlier,
    // longer race stays in the record.
    for (int i = 0; i < kMaxCheckpoints; ++i) {
        const bool used = i < count && m_order[i] >= 0;
        const vlRaceEditorNode* node = used ? &m_nodes[static_cast<std::size_t>(m_order[i])] : nullptr;
        record.nodes[i] = node ? static_cast<std::uint16_t>(node->identifier) : 0;
        record.times[i] = node ? static_cast<std::uint8_t>(node->time) : vlRaceRecord::kNoTime;
    }
    return count;
}
