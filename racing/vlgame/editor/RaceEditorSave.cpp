// Keeping the race editor's race: the record into its slot and its slot file, the race file and
// race-information file for the test race, the test race itself and leaving the editor.
//
// All files live in the user-data folder (the editor's "T:" mount): the race files are
// "myRaceFile.rac" and "myRaceFile.rinf", written as one pair (RacePair.h), the slot files
// "<save>LA<slot>.red". Each is written to a temporary file that then replaces the old one.

#include "racing/vlgame/editor/RaceEditor.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/editor/RacePair.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/core/Output.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// Turns the editor's race into a stored record, a slot file and the pair of race files, and fills
// the game configuration for a test race. SaveRace comes first in that chain: it copies the
// editor's state into the slot table's current record, which RaceFileText, RaceInfoText and
// StartTestRace then read. RaceFileText also reads the live nodes, shortcuts and paths, so record
// and editor must agree when it runs. LoadSlotFiles goes the other way, from slot files into the
// table. Text is built piece by piece with Append, which keeps at most 255 characters of each
// call.
void Append(std::string& out, const char* format, ...)
{
    char    text[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n > 0)
        out.append(text, static_cast<std::size_t>(n < static_cast<int>(sizeof text) ? n : sizeof text - 1));
}

// The result goes straight into a %s, which must not get a null pointer, so an index without a
// name gives an empty string.
const char* NameOr(const vlNameTable& table, int index)
{
    const char* name = vlNameOf(table, index);
    return name ? name : "";
}

// Without a game state the request is dropped silently.
void Post(int request)
{
    if (vlGameState* state = vlGameState::GetInstance())
        state->PostRequest(request);
}

// With the save name "Bob" and slot 3 the result is "BobLA3.red"; without a memory card object it
// is "LA3.red". snprintf returns the length it needed, so a result of size or more means the name
// was cut, and it is refused. The save name is part of the result, which is why the finished name
// is checked as well.
bool SlotFileName(int slot, char* out, std::size_t size)
{
    const vlMemCard* card = vlMemCard::GetInstance();
    const char*      save = card ? card->GetCurrentSaveName() : "";
    const int        n = std::snprintf(out, size, "%sLA%d.red", save, slot);
    return n > 0 && static_cast<std::size_t>(n) < size && IsPlainFileName(out);
}

} // namespace

bool vlRaceEditor::SaveRace()
{
    vlRaceSlotTable& slots = vlRaceSlots();
    slots.MarkInitialised();
    // ToRecord leaves the name alone, so the record starts as the stored one to keep it.
    vlRaceRecord record = slots.Get(slots.CurrentIndex());
    ToRecord(record);
    slots.Set(slots.CurrentIndex(), record);
    // The current record has to be replaced before WriteRaceFile, because both text builders read
    // it.
    slots.Current() = record;
    // A race of fewer than two checkpoints writes no race files and still counts as success, as
    // does a city other than 0 for the slot file. The two results are taken separately, so a
    // failed race file does not stop the slot file from being written.
    const bool raceWritten = GetNumCheckpoints() < 2 || WriteRaceFile();
    const bool slotWritten = m_city != 0 || WriteSlotFile(record);
    return raceWritten && slotWritten;
}

// Needs at least one checkpoint, since the start position comes from m_order[0]; WriteRaceFile
// ensures two. It is not const because BuildOpponentRoute may have to rebuild the paths.
std::string vlRaceEditor::RaceFileText()
{
    const vlRaceRecord& record = vlRaceSlots().Current();
    const int           count = GetNumCheckpoints();
    std::string         out;
    Append(out, "RaceType %s\n", NameOr(vlRaceTypeNames, record.raceType));
    out += "RaceStartTime 0.000000\n";
    Append(out, "NumOfLaps %d \n", record.laps);
    Append(out, "RaceDensity %d\t%d\n", record.traffic, record.pedestrians);
    out += "RacePreAudio 0 0 0 0 0 0\n";
    out += "CountDownLength 3.000000\n";
    // Each shortcut holds its numbers in threes. The written count and the loop below both ignore
    // an incomplete last group: 7 values give a count of 2 and two lines.
    Append(out, "NumShortcut %d ", static_cast<int>(m_shortcuts.size()));
    for (const CityShortcut& shortcut : m_shortcuts) {
        Append(out, "\nShortcut\n{\n\tSourceIntersection %d \n\tDestinationIntersection %d \n\tnumShortcutNodes %d ",
               shortcut.source, shortcut.destination, static_cast<int>(shortcut.values.size() / 3));
        for (std::size_t i = 0; i + 2 < shortcut.values.size(); i += 3)
            Append(out, "\n\t%.6f 0.000000 %.6f %.6f 0 -1.00000", static_cast<double>(shortcut.values[i]),
                   static_cast<double>(shortcut.values[i + 1]), static_cast<double>(shortcut.values[i + 2]));
        out += "\n}\n\n";
    }
    // Without opponents the route stays empty, and the start direction below is then 0, 0.
    const std::vector<vlRaceEditorWaypoint> route =
        m_settings.opponents > 0 ? BuildOpponentRoute() : std::vector<vlRaceEditorWaypoint>();
    const vlRaceEditorNode& start = m_nodes[static_cast<std::size_t>(m_order[0])];
    float                   dx = 0.0f, dz = 0.0f;
    if (route.size() >= 2 && m_roads) {
        const aiRoad* a = m_roads->GetRoad(route[0].road);
        const aiRoad* b = m_roads->GetRoad(route[1].road);
        // The start direction runs from the first route intersection to the second, scaled to
        // length 10: a step of 30 and 40 has length 50 and gives 6 and 8. A missing road or two
        // equal centres leave length 0, which skips the division.
        const float   length = a && b ? std::hypot(b->centreX - a->centreX, b->centreZ - a->centreZ) : 0.0f;
        if (length > 0.0f) {
            dx = (b->centreX - a->centreX) / length * 10.0f;
            dz = (b->centreZ - a->centreZ) / length * 10.0f;
        }
    }
    Append(out, "PlayerPosDir %.5f\t0.0000\t%.5f\t", static_cast<double>(start.world.x), static_cast<double>(start.world.z));
    Append(out, "%.5f\t0.0000\t%.5f\n", static_cast<double>(dx), static_cast<double>(dz));
    Append(out, "numCheckpoints %d\n\n", count);
    for (int i = 0; i < count; ++i) {
        const vlRaceEditorNode& node = m_nodes[static_cast<std::size_t>(m_order[i])];
        const aiRoad*           road = !node.shortcut && m_roads ? m_roads->GetRoad(static_cast<int>(node.identifier)) : nullptr;
        // A shortcut node has no road to measure, so it gets fixed sizes. For a road of radius 20
        // the second size is 20 and the first 26; if the road cannot be found, both are 0.
        const float             w2 = node.shortcut ? 10.0f : (road ? road->radius : 0.0f);
        const float             w1 = node.shortcut ? 8.0f : w2 * 1.3f;
        Append(out, "Checkpoint %f\t%f\t%f  %f  %f  %f  %d \n", static_cast<double>(node.world.x),
               static_cast<double>(node.world.y), static_cast<double>(node.world.z), static_cast<double>(w1),
               static_cast<double>(w2), 300.0, node.time);
    }
    Append(out, "numOpponents %d\n\n", m_settings.opponents);
    // Without a progress manager both flags are false, so no Personality block is written.
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    const bool sst = progress && progress->GetUnlocking().IsSSTUnlocked(true);
    const bool burnout = progress && progress->GetUnlocking().IsBOUnlocked(true);
    for (int i = 0; i < m_settings.opponents; ++i) {
        // The opponent count is not limited by the record's car places, so an index past them must
        // not reach the array.
        const int car = i < vlRaceRecord::kCarPlaces ? record.cars[i] : vlRaceRecord::kNoCar;
        out += "Opponent\n{\n";
        Append(out, "\tCarType %s\n", NameOr(vlCarNames, car));
        Append(out, "\tPosDir %.5f\t0.0000\t%.5f\t", static_cast<double>(start.world.x + static_cast<float>(i + 1) * dz),
               static_cast<double>(start.world.z + static_cast<float>(i + 1) * dx));
        Append(out, "%.5f\t0.0000\t%.5f\n", static_cast<double>(dx), static_cast<double>(dz));
        out += "\tDisabledAtStart 0\n\tRemoveAtEnd 0\n\tRespawnCop 0\n\tCopBehaveRam 1\n\tCopBehaveNudge 1\n"
               "\tCopBehaveBlock 1\n\tCopBehaveAlongside 1\n\tAttackPlayersOnly 0\n";
        // The race-file reader asks for the personality count and the route's counts even when
        // they are 0, so they are always written.
        Append(out, "\tnumPersonality %d \n", (sst ? 1 : 0) + (burnout ? 1 : 0));
        if (sst || burnout) {
            out += "\tPersonality\n\t{\n";
            if (sst)
                out += "\t\tUseSST -5\n";
            if (burnout)
                out += "\t\tUseBurnoutStart -1\n";
            out += "\t}\n";
        }
        Append(out, "\tRoute\n\t{\n\t\tRedoStartCutOnLap 0\n\t\tNumOfLaps %d \n", record.laps);
        // The waypoint count must match the lines that follow, so both come from the same route,
        // which every opponent shares.
        Append(out, "\t\tnumWaypoints %d \n", static_cast<int>(route.size()));
        for (const vlRaceEditorWaypoint& w : route)
            Append(out, "\t\tWaypoint %d %d %f %f \n", w.road, w.checkpoint, -1.0, -1.0);
        // Edges join neighbouring waypoints, so 5 waypoints give 4 edges, numbered 0 to 3. An
        // empty route is handled apart, as it would otherwise give -1.
        Append(out, "\n\t\tnumEdges %d \n", route.empty() ? 0 : static_cast<int>(route.size()) - 1);
        for (std::size_t j = 0; j + 1 < route.size(); ++j)
            Append(out, "\t\tedge %d %d %f %d \n", static_cast<int>(j), route[j].next, 1.0, route[j].shortcut);
        out += "\t}\n}\n";
    }
    out += "NumTriggers 0\n";
    return out;
}

// The city comes from the editor and the rest from the current record, so SaveRace has to have
// filled that record for the text to match the editor.
std::string vlRaceEditor::RaceInfoText() const
{
    const vlRaceRecord& record = vlRaceSlots().Current();
    std::string         out;
    Append(out, "City %s\nTime %s\nWeather %s\nRaceType %s\n", NameOr(vlCityNames, m_city),
           NameOr(vlTimeOfDayNames, record.timeOfDay), NameOr(vlWeatherNames, record.weather),
           NameOr(vlRaceTypeNames, record.raceType));
    return out;
}

bool vlRaceEditor::WriteRaceFile()
{
    if (GetNumCheckpoints() < 2)
        return false;
    // Both texts are built before anything is written, so the pair describes one state of the
    // race.
    const std::string race = RaceFileText();
    const std::string info = RaceInfoText();
    const bool        written = vlWriteRacePair(race, info);
    if (!written)
        coreWarningf("vlRaceEditor::WriteRaceFile - the race files cannot be written");
    return written;
}

// Only city 0 has slot files, so other cities get false here; SaveRace tests the city first and
// does not count that as a failure. The file is named after the current slot, whichever record is
// passed in.
bool vlRaceEditor::WriteSlotFile(const vlRaceRecord& record) const
{
    char name[96];
    if (m_city != 0 || !SlotFileName(vlRaceSlots().CurrentIndex(), name, sizeof name))
        return false;
    std::uint8_t bytes[vlRaceRecord::kBytes];
    record.Write(bytes);
    return vlWriteUserFile(name, bytes, sizeof bytes);
}

void vlRaceEditor::LoadSlotFiles()
{
    vlRaceSlotTable& slots = vlRaceSlots();
    for (int slot = 0; slot < vlRaceSlotTable::kRecordCount; ++slot) {
        vlRaceRecord              record = slots.Get(slot);
        std::vector<std::uint8_t> bytes;
        char                      name[96];
        // The order of the tests matters: Read gets the bytes only once there are exactly kBytes
        // of them. The read limit is one byte higher, and the size test then turns away a file of
        // that length.
        const bool read = SlotFileName(slot, name, sizeof name) &&
                          vlReadUserFile(name, bytes, vlRaceRecord::kBytes + 1) &&
                          bytes.size() == vlRaceRecord::kBytes && record.Read(bytes.data());
        // A slot without a usable file is marked as not set, so checkpoints from the table do not
        // show up as a saved race. Fields not listed here are not reset, so with no file at all
        // the slot keeps its name.
        if (!read) {
            record.checkpoints = vlRaceRecord::kNotSet;
            record.opponents = vlRaceRecord::kNotSet;
            record.weather = 0;
            record.timeOfDay = 1;
            record.traffic = 0;
            record.pedestrians = 0;
            record.raceType = 0;
        }
        slots.Set(slot, record);
    }
}

// Starts the race held in the current record, not the editor's live settings, so unsaved changes
// do not take part. The request is posted last, when the configuration is complete.
void vlRaceEditor::StartTestRace()
{
    if (vlProgressManager* progress = vlProgressManager::GetInstance())
        progress->Enable();
    const vlRaceRecord& record = vlRaceSlots().Current();
    vlRaceConfig&       race = VLCONFIG.mRaceConfig;
    race.mCustomRaceSlot = static_cast<std::uint8_t>(vlRaceSlots().CurrentIndex());
    race.mCustomRace = 1;
    race.SetRaceName("");
    race.mCity = m_city;
    race.mTimeOfDay = record.timeOfDay;
    race.mWeather = record.weather;
    race.mTrafficLevel = record.traffic;
    race.mPedLevel = record.pedestrians;
    race.mStartedFromMenu = 1;
    // With fewer than two checkpoints there is no course, so the test becomes a roam whatever type
    // is stored. This matches SaveRace, which writes no race files in that case.
    race.mRaceType = record.CheckpointCount() >= 2 ? static_cast<std::int32_t>(record.raceType) : std::int32_t{kRaceRoam};
    VLCONFIG.mGameMode = kModeArcade;
    race.mNumPlayers = 1;
    race.mNumViews = 1;
    race.mLayout = kLayoutSingle;
    vlPlayerConfig& player = race.mPlayers[0];
    // The player drives the car chosen for testing; the cars in the record belong to the
    // opponents. mChosenCar is copied from this value further down, so this must come first.
    player.mCar = m_testCar;
    race.mWeaponMode = kWeaponNone;
    race.mRaceOptionValue = 0;
    race.mRaceOptionFlag = 0;
    race.mTimeLimit = 0;
    player.mView = 0;
    player.mController = 0;
    player.mLocalController = 0;
    player.mChosenCar = player.mCar;
    Post(kRequestGame);
}

// The flag lets the request through once, so repeated calls do not post a second one.
void vlRaceEditor::ExitToFrontEnd()
{
    if (m_exitPosted)
        return;
    m_exitPosted = true;
    Post(kRequestFrontEnd);
}
