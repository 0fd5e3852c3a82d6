// The race editor's records and slots: defaults, checks on stored bytes, loading a record,
// names, saving into the slot and its files.

#include "racing/vlgame/editor/tests/RaceEditorTestSupport.h"

#include <cstring>

namespace {

using RaceEditorRecord = RaceEditorTest;

// Returns the record as Write lays it out, exactly kBytes long. The string may hold zero bytes, so
// tests compare it whole, poke single offsets or cut it short to build damaged files.
std::string Bytes(const vlRaceRecord& record)
{
    std::string bytes(vlRaceRecord::kBytes, '\0');
    record.Write(reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

// SetUp gives each test a new slot table, so slot 0 is untouched here. Names count from 1 while
// slots count from 0, hence "LA 45" for slot 44. CheckpointCount() reads 0 although a default
// record stores 234 for "not set".
TEST_F(RaceEditorRecord, AFreshSlotIsADefaultRace)
{
    const vlRaceRecord slot = vlRaceSlots().Get(0);
    EXPECT_STREQ(slot.name, "LA 1");
    EXPECT_STREQ(vlRaceSlots().Get(44).name, "LA 45");
    EXPECT_EQ(slot.timeOfDay, 1);
    EXPECT_EQ(slot.weather, 0);
    EXPECT_EQ(slot.raceType, 7);
    EXPECT_EQ(slot.OpponentCount(), 4);
    EXPECT_EQ(slot.CheckpointCount(), 0);
    EXPECT_EQ(slot.laps, 1);
    EXPECT_TRUE(vlRaceEditor::HasDefaultName());
    EXPECT_FALSE(vlRaceEditor::IsRaceSlotPlayable());
}

// Slot 11's default name is "LA 12". The cut-down forms "LA 1", "LA" and the empty name still
// count as default, while a longer name ("LA 123") or one that differs inside it ("LA 13") does
// not.
TEST_F(RaceEditorRecord, ShortenedDefaultNamesCountAsDefault)
{
    struct Case {
        const char* name;
        bool        isDefault;
    };
    for (const Case c : {Case{"LA 12", true}, Case{"LA 1", true}, Case{"LA", true}, Case{"", true},
                         Case{"LA 123", false}, Case{"LA 13", false}, Case{"MYRACE", false}}) {
        vlRaceRecord record = vlRaceRecord::Default(11);
        std::strcpy(record.name, c.name);
        vlRaceSlots().Set(11, record);
        // HasDefaultName takes no slot, so the slot just written has to be selected before asking.
        vlRaceEditor::SelectRaceSlot(11);
        EXPECT_EQ(vlRaceEditor::HasDefaultName(), c.isDefault) << c.name;
    }
}

TEST_F(RaceEditorRecord, StoredBytesThatWouldIndexPastTheirTablesAreRefused)
{
    struct Case {
        const char* what;
        int         at;
        int         value;
        bool        taken;
    };
    // Offset 17 holds the opponent count, 18 to 23 the six cars and 26 the checkpoint count. The
    // limits are tried on both sides: 64 passes and 65 fails, yet 234 passes because it marks a
    // count that is not set, as 255 marks a seat without a car.
    const Case cases[] = {
        {"64 checkpoints", 26, 64, true},   {"65 checkpoints", 26, 65, false}, {"checkpoints not set", 26, 234, true},
        {"6 opponents", 17, 6, true},       {"7 opponents", 17, 7, false},     {"car 31", 18, 31, true},
        {"car 32", 23, 32, false},          {"no car", 23, 255, true},         {"name without end", 12, 'A', false},
    };
    for (const Case& c : cases) {
        std::string bytes = Bytes(vlRaceRecord::Default(0));
        // The name takes bytes 0 to 12. Setting byte 12 alone would leave "LA 1" ended by its own
        // zero at byte 4, so the whole field is filled to leave no terminator.
        if (c.at == 12)
            std::memset(bytes.data(), 'A', 13);
        bytes[static_cast<std::size_t>(c.at)] = static_cast<char>(c.value);
        // The target starts as slot 3's default so that the name tells the outcome: "LA 1" came
        // from the bytes, "LA 4" means the refused read left the name as it was.
        vlRaceRecord record = vlRaceRecord::Default(3);
        EXPECT_EQ(record.Read(reinterpret_cast<const std::uint8_t*>(bytes.data())), c.taken) << c.what;
        EXPECT_STREQ(record.name, c.taken ? "LA 1" : "LA 4") << c.what;
    }
}

TEST_F(RaceEditorRecord, LoadingARecordSetsTheEditor)
{
    vlRaceEditor& e = Build(3, 2);
    vlRaceRecord  record = vlRaceRecord::Default(0);
    record.raceType = 8;
    record.opponents = 1;
    record.checkpoints = 3;
    // The ids are out of order on purpose: checkpoint 0 sits on node 4 and checkpoint 2 on node 2.
    // The times are 0, 10 and 20, so node 2 must end up with 20, and the first checkpoint's node,
    // 4, becomes the selected one.
    const std::uint16_t ids[] = {4, 0, 2};
    for (int i = 0; i < 3; ++i) {
        record.nodes[i] = ids[i];
        record.times[i] = static_cast<std::uint8_t>(10 * i);
    }
    ASSERT_TRUE(e.LoadRace(record));
    EXPECT_EQ(e.RaceSettings().timer, 1);
    EXPECT_EQ(e.RaceSettings().raceType - e.RaceSettings().timer, 7);
    EXPECT_EQ(vlRaceEditor::GetNumCheckpoints(), 3);
    EXPECT_EQ(e.CheckpointAt(0), 4);
    EXPECT_EQ(e.Nodes()[2].time, 20);
    EXPECT_EQ(e.SelectedNode(), 4);
    EXPECT_EQ(e.Paths().size(), 2u);

    record.raceType = 5;
    record.checkpoints = 234;
    // Build replaces the fixture's editor, so the reference e must not be used from here on. A
    // checkpoint count of 234 still loads, as a race with no checkpoints.
    vlRaceEditor& fresh = Build(3, 2);
    ASSERT_TRUE(fresh.LoadRace(record));
    EXPECT_EQ(fresh.RaceSettings().timer, 1);
    EXPECT_EQ(vlRaceEditor::GetNumCheckpoints(), 0);

    // A checkpoint on a node the map does not have refuses the record's checkpoints.
    record.checkpoints = 2;
    // The grid has six nodes, 0 to 5. Node 4 in the first entry is valid, but one bad id drops the
    // list as a whole, leaving a count of 0 rather than 1.
    record.nodes[1] = 60000;
    vlRaceEditor& other = Build(3, 2);
    EXPECT_FALSE(other.LoadRace(record));
    EXPECT_EQ(vlRaceEditor::GetNumCheckpoints(), 0);
}

TEST_F(RaceEditorRecord, SavingKeepsTheOpponentsCarsAndLapsAsTheMenusSay)
{
    vlRaceEditor& e = Build(3, 2);
    Place({0, 1, 2});
    e.SetOpponents(3, 5, 9);
    e.RaceSettings().laps = 3;
    e.RaceSettings().raceType = 4;
    e.SaveRace();
    const vlRaceRecord saved = vlRaceSlots().Get(0);
    // Three opponents with the two cars 5 and 9 alternate as 5, 9, 5; the unused seats hold 255.
    const std::uint8_t cars[6] = {5, 9, 5, 255, 255, 255};
    EXPECT_EQ(std::memcmp(saved.cars, cars, 6), 0);
    // Three laps were set, but with race type 4 the record stores 1.
    EXPECT_EQ(saved.laps, 1);
    EXPECT_EQ(saved.raceType, 4);
    EXPECT_EQ(saved.checkpoints, 3);
    EXPECT_EQ(saved.nodes[2], 2);
    EXPECT_EQ(saved.times[2], 15);
    EXPECT_EQ(saved.times[3], 255);
    EXPECT_STREQ(vlRaceSlots().Current().name, "LA 1");
    EXPECT_EQ(ReadUserFile("LA0.red"), Bytes(saved));
}

TEST_F(RaceEditorRecord, ANameOfAnotherSlotOfTheCityIsRefused)
{
    vlRaceEditor& e = Build(3, 2);
    // "LA 5" is the default name of slot 4, so it is taken even though nobody has saved a race
    // there. The third name has 13 characters and would leave no room for the terminator.
    EXPECT_FALSE(e.RenameRace("LA 5"));
    EXPECT_FALSE(e.RenameRace(""));
    EXPECT_FALSE(e.RenameRace("THIRTEEN CHAR"));
    EXPECT_TRUE(e.RenameRace("LA 20"));   // a name of the second city only
    EXPECT_STREQ(vlRaceSlots().Get(0).name, "LA 20");
    EXPECT_STREQ(vlRaceSlots().Current().name, "LA 20");
    EXPECT_FALSE(vlRaceEditor::HasDefaultName());
}

TEST_F(RaceEditorRecord, EachSlotFileFillsItsOwnSlot)
{
    vlRaceRecord first = vlRaceRecord::Default(0);
    std::strcpy(first.name, "FIRST");
    first.checkpoints = 2;
    vlRaceRecord late = vlRaceRecord::Default(30);
    std::strcpy(late.name, "LATE");
    WriteUserFile("LA0.red", Bytes(first));
    WriteUserFile("LA30.red", Bytes(late));
    // 99 checkpoints exceed the limit of 64, and the next file stops after 100 bytes. Both are
    // passed over, so slots 2 and 3 stay default; slots 1 and 31 have no file and show that a
    // neighbour's file does not spill into them.
    std::string unsound = Bytes(first);
    unsound[26] = 99;
    WriteUserFile("LA2.red", unsound);
    WriteUserFile("LA3.red", Bytes(first).substr(0, 100));
    vlRaceEditor::LoadSlotFiles();
    EXPECT_STREQ(vlRaceSlots().Get(0).name, "FIRST");
    EXPECT_EQ(vlRaceSlots().Get(0).checkpoints, 2);
    EXPECT_STREQ(vlRaceSlots().Get(30).name, "LATE");
    for (const int slot : {1, 2, 3, 31}) {
        EXPECT_EQ(vlRaceSlots().Get(slot).checkpoints, 234) << slot;
        EXPECT_EQ(vlRaceSlots().Get(slot).raceType, 0) << slot;
        EXPECT_EQ(vlRaceSlots().Get(slot).name, "LA " + std::to_string(slot + 1)) << slot;
    }
}

TEST_F(RaceEditorRecord, TheSaveGamesTableKeepsDefaultsForUnsoundRecords)
{
    vlRaceSlotTable table;
    vlRaceRecord    named = vlRaceRecord::Default(7);
    std::strcpy(named.name, "KEPT");
    table.Set(7, named);
    // The buffer covers the header and the table, so a record's position is the header size plus
    // its slot times kBytes.
    std::vector<std::uint8_t> bytes(vlRaceSlotTable::kHeaderBytes + vlRaceSlotTable::kTableBytes);
    table.Write(bytes.data());
    bytes[vlRaceSlotTable::kHeaderBytes + 8 * vlRaceRecord::kBytes + 17] = 200;   // slot 8's opponents
    vlRaceSlotTable read;
    read.Read(bytes.data());
    EXPECT_STREQ(read.Get(7).name, "KEPT");
    // One damaged record does not cost the others: slot 7 keeps its name while slot 8 comes back
    // with its opponents not set.
    EXPECT_EQ(read.Get(8).opponents, vlRaceRecord::kNotSet);
}

} // namespace
