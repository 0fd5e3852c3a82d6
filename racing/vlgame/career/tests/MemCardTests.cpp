// Save games: writing and reading the file, the checks on loading, the timing and results of
// requests, and the names of saves.

#include "racing/vlgame/tests/CareerTestSupport.h"

#include "racing/zel/src/text/StringTable.h"

#include "platform/win32/system/Clock.h"

#include <algorithm>
#include <bit>
#include <filesystem>

namespace {

// Drives the save storage through real files in the test's user folder and compares both the bytes
// on disk and the game state afterwards. A request only starts an operation: Update does the work
// in passes, and GetResult hands over the outcome once. Sound saves are made by the storage
// itself, then patched at fixed offsets to give damaged ones. Restart replaces the global objects
// between saving and loading, so restored values can have come only from the file.
constexpr int kProgressAt = 510;
// The progress record takes the 40 bytes from 510 to 549, and the table of race slots follows it.
// The settings start at byte 2, after the two-byte version, which is why the patches below add 2
// to a settings offset.
constexpr int kTableAt = 550;

// Fixture for the storage tests. Call Run once for a request, since it fetches the result and a
// second fetch finds none.
class MemCard : public CareerTest {
protected:
    // Runs the storage's passes until it reports; the result.
    int Run()
    {
        // Stays 1 if no result arrives. The result is asked for before each pass, so a request
        // that is already finished needs no Update. A hundred passes of 20 ms wait about two
        // seconds, enough for a save, which holds back its result for at least one.
        int result = 1;
        for (int pass = 0; pass < 100 && !Card().GetResult(&result); ++pass) {
            Card().Update();
            Sleep(20);
        }
        return result;
    }
    std::string SaveWithProfile(const char* name)
    {
        // A new save takes its file name from the profile name, so the name must be set before the
        // request; the file is then read back as name plus ".sav".
        VLCONFIG.mPlayerSettings.SetProfileName(name);
        Card().RequestNewSave();
        EXPECT_EQ(Run(), vlMemCard::kSuccess);
        return ReadUserFile(std::string(name) + ".sav");
    }
    // A fresh start of the game: new settings, city data, career and storage.
    void Restart()
    {
        // Torn down in the reverse of the order in which they are created below. The configuration
        // and the race slots are replaced as well, otherwise values left in memory would pass for
        // loaded ones.
        vlMemCard::Destroy();
        vlProgressManager::Destroy();
        vlCityData::Destroy();
        vlConfig::Reset();
        vlRaceSlots() = vlRaceSlotTable();
        vlCityData::LoadAllCityData();
        vlProgressManager::Create();
        vlMemCard::Create();
    }
};

} // namespace

TEST_F(MemCard, SavedGameComesBackInAFreshStart)
{
    Career().Enable();
    Career().MarkRaceAsBeaten(kCityLosAngeles, 2);
    VLCONFIG.mPlayerSettings.SetVolume(0, 0.3f);
    // The last byte of record 44, at the far end of the table, so a table written or read short
    // would lose it.
    vlRaceSlots().Record(44)[221] = 0x5A;
    EXPECT_TRUE(Card().IsSaveNeeded());
    const std::string bytes = SaveWithProfile("ANNA");
    // 45 records of 222 bytes make 9990; with the 550 bytes before the table and 3 at its head
    // that gives 10543.
    ASSERT_EQ(bytes.size(), 10543u);
    EXPECT_EQ(bytes[0], 13);
    // The size of one record, kept in the file. The cast matters where char is signed: 222 would
    // read as -34.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[kTableAt + 1]), 222);
    EXPECT_STREQ(Card().GetCurrentSaveName(), "ANNA");
    EXPECT_FALSE(Card().IsSaveNeeded());

    Restart();
    EXPECT_FALSE(Career().IsRaceBeaten(kCityLosAngeles, 2));
    Card().SetCurrentSaveName("ANNA");
    ASSERT_TRUE(Card().Load());
    EXPECT_EQ(Run(), vlMemCard::kSuccess);
    EXPECT_TRUE(Career().IsRaceBeaten(kCityLosAngeles, 2));
    EXPECT_FLOAT_EQ(VLCONFIG.mPlayerSettings.GetVolume(0), 0.3f);
    // The squared gain is not left at its old value after loading: 0.3 * 0.3 = 0.09.
    EXPECT_FLOAT_EQ(VLCONFIG.mPlayerSettings.GetSquaredGain(0), 0.09f);
    EXPECT_STREQ(VLCONFIG.mPlayerSettings.GetProfileName(), "ANNA");
    EXPECT_EQ(vlRaceSlots().Record(44)[221], 0x5A);
    // A new progress manager starts disabled; loading a save brings it to the idle state.
    EXPECT_EQ(Career().GetState(), vlProgressManager::kIdle);
}

TEST_F(MemCard, UnsoundSaveFilesAreRefusedAndChangeNothing)
{
    Career().Enable();
    const std::string good = SaveWithProfile("ANNA");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The length must match exactly: a single byte more or less is refused, even with sound
    // contents.
    std::vector<Case> cases = {
        {"one byte long", good + '\0'},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"empty", ""},
    };
    // `count` bytes from `at` set to `value`.
    const auto patched = [&](const char* what, int at, std::uint8_t value, int count = 1) {
        std::string bytes = good;
        std::fill_n(bytes.begin() + at, count, static_cast<char>(value));
        cases.push_back({what, bytes});
    };
    // Offsets here count from the start of the progress record. Byte 15 holds the current hookman,
    // where 255 means none, so a range check has to refuse 11 and still let 255 through.
    patched("current hookman 11", kProgressAt + 15, 11);
    patched("races won 16", kProgressAt + 4, 16);
    patched("career city 12", kProgressAt, 12);
    patched("next city 255", kProgressAt + 20, 255);
    patched("records of another size", kTableAt + 1, 200);
    patched("a later version, 0x9999", 0, 0x99, 2);
    patched("every beaten-race bit set", kProgressAt + 24, 0xFF, 8);
    // The beaten-race bits are the eight bytes from 24 to 31, lowest first. The top bit of byte 31
    // is 7 * 8 + 7 = 63.
    patched("race 63 beaten, which the city lacks", kProgressAt + 31, 0x80);
    std::string unterminated = good;
    // Overwrites the whole nine-byte name field, terminator included, so reading it as a string
    // would run on into the phrases.
    std::fill(unterminated.begin() + 2 + 64, unterminated.begin() + 2 + 73, 'N');
    cases.push_back({"profile name without terminator", unterminated});
    std::string chat = good;
    // Phrase 9 starts at 73 + 9 * 40 = 433 and ends before 473; all 40 bytes are filled, leaving
    // no terminator.
    std::fill(chat.begin() + 2 + 433, chat.begin() + 2 + 473, 'c');
    cases.push_back({"last phrase without terminator", chat});
    // Volume levels are kept from 0 to 1: NaN, an infinity and 2 are damage.
    const auto volume = [&](const char* what, int index, std::uint32_t bits) {
        // Writes the float's bits lowest byte first. The levels start at settings offset 44, so
        // index 2 goes to file bytes 54 to 57.
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(2 + 44 + 4 * index + i)] = static_cast<char>(bits >> (8 * i));
        cases.push_back({what, bytes});
    };
    volume("music volume NaN", 2, 0x7FC00000u);
    volume("effects volume infinite", 0, 0x7F800000u);
    volume("voice volume 2", 1, 0x40000000u);

    // Each reports that it cannot be read and leaves no save active, so no save overwrites it;
    // the listing marks it as not valid.
    for (const Case& c : cases) {
        WriteUserFile("ANNA.sav", c.bytes);
        // A level that the good file does not hold, so a load that applied some settings before
        // refusing the file would show up below.
        VLCONFIG.mPlayerSettings.SetVolume(1, 0.5f);
        Card().SetCurrentSaveName("ANNA");
        // True means that the request was accepted; the verdict on the file comes with the result.
        EXPECT_TRUE(Card().Load()) << c.what;
        EXPECT_EQ(Run(), vlMemCard::kCannotRead) << c.what;
        EXPECT_FALSE(Card().IsSaveActive()) << c.what;
        EXPECT_EQ(ReadUserFile("ANNA.sav"), c.bytes) << c.what;
        EXPECT_FLOAT_EQ(VLCONFIG.mPlayerSettings.GetVolume(1), 0.5f) << c.what;
        // Preparing a new name also reads the folder again, which brings the listing up to date
        // with the file just written.
        Card().PrepareNewSaveName();
        int count = 0;
        // The comma makes the call fill count before it is compared. The check is an ASSERT
        // because the next line reads entry 0.
        ASSERT_EQ((Card().GetSaveList(&count), count), 1) << c.what;
        EXPECT_EQ(Card().GetSaveList(&count)[0].valid, 0) << c.what;
    }
    // An older version has the same layout and loads.
    std::string older = good;
    // The low byte of the version, 13 in a current file.
    older[0] = 12;
    WriteUserFile("ANNA.sav", older);
    Card().SetCurrentSaveName("ANNA");
    EXPECT_TRUE(Card().Load());
    EXPECT_EQ(Run(), vlMemCard::kSuccess);
    // A save that does not exist gives the same result as a damaged one.
    Card().SetCurrentSaveName("NOBODY");
    EXPECT_TRUE(Card().Load());
    EXPECT_EQ(Run(), vlMemCard::kCannotRead);
}

TEST_F(MemCard, ListingShowsTheSavesOfTheFolderInNameOrder)
{
    Career().Enable();
    Career().MarkRaceAsBeaten(kCityLosAngeles, 2);
    Career().MarkRaceAsBeaten(kCityLosAngeles, 5);
    SaveWithProfile("BEA");
    // The extension alone earns a place in the list; the contents decide the valid mark. The text
    // file, the folder and the link below are left out, the link even though it leads to a sound
    // save.
    WriteUserFile("ANNA.sav", "short");
    WriteUserFile("notes.txt", "not a save");
    std::filesystem::create_directories(UserFile("DIR.sav"));
    std::filesystem::create_symlink(UserFile("BEA.sav"), UserFile("LINK.sav"));
    EXPECT_TRUE(Card().PrepareNewSaveName());
    int count = 0;
    const vlSaveListEntry* list = Card().GetSaveList(&count);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(list[0].fileName, "ANNA");
    EXPECT_EQ(list[0].valid, 0);
    EXPECT_STREQ(list[1].displayName, "BEA");
    EXPECT_EQ(list[1].valid, 1);
    EXPECT_EQ(list[1].values[0], kCityLosAngeles);
    EXPECT_EQ(list[1].values[1], std::popcount(Career().GetProgressRecord().beatenRaces));
    EXPECT_GE(list[1].values[1], 2);
    EXPECT_GE(list[1].year, 2020);
    // BEA is chosen although ANNA.sav was written after it: ANNA is not valid.
    EXPECT_EQ(Card().GetTheMostRecentlyPlayedSavegame(), 1);

    // A folder of many saves lists the first in name order, the storage's whole list.
    for (char c = 'C'; c <= 'Z'; ++c)
        WriteUserFile(std::string(1, c) + ".sav", "x");
    Card().PrepareNewSaveName();
    list = Card().GetSaveList(&count);
    // ANNA and BEA, then the eleven letters C to M, make 13 entries. Had DIR been counted, the
    // list would have ended at L.
    ASSERT_EQ(count, vlMemCard::kSaveListSize);
    EXPECT_STREQ(list[count - 1].fileName, "M");
}

TEST_F(MemCard, SavingTakesAtLeastASecond)
{
    Card().SetCurrentSaveName("ANNA");
    EXPECT_TRUE(Card().RequestSave());
    Card().Update();
    int result = 1;
    EXPECT_FALSE(Card().GetResult(&result));
    EXPECT_EQ(ReadUserFile("ANNA.sav").size(), 10543u);   // written on the first pass
    // The wait starts after both the request and the first pass, so a full second has gone by
    // whichever of them the time counts from.
    Sleep(1000);
    Card().Update();
    EXPECT_TRUE(Card().GetResult(&result));
    EXPECT_EQ(result, vlMemCard::kSuccess);
    EXPECT_FALSE(Card().GetResult(&result));   // fetched once
}

TEST_F(MemCard, FailedWritesReportAndKeepTheChanges)
{
    // A folder where the save should go cannot be replaced.
    std::filesystem::create_directories(UserFile("ANNA.sav"));
    Card().SetCurrentSaveName("ANNA");
    VLCONFIG.mPlayerSettings.SetVolume(0, 0.1f);
    Card().RequestSave();
    EXPECT_EQ(Run(), vlMemCard::kCannotWrite);
    // The flag falls only with a successful write, so the player's change is still waiting to be
    // saved.
    EXPECT_TRUE(VLCONFIG.mPlayerSettings.IsDirty());
    EXPECT_TRUE(Card().IsSaveNeeded());

    // A profile name that would leave the folder is not written anywhere.
    for (const char* name : {"..\\..\\x", "../x", ""}) {
        // These names are at most eight characters long, so they reach the storage uncut.
        VLCONFIG.mPlayerSettings.SetProfileName(name);
        Card().RequestNewSave();
        EXPECT_EQ(Run(), vlMemCard::kCannotWrite) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "x.sav"));
    EXPECT_FALSE(std::filesystem::exists(folder / "config" / "x.sav"));
}

TEST_F(MemCard, NoSaveSwitchSucceedsAtOnceWithoutFiles)
{
    argParseString("vl2.exe -nosave");
    VLCONFIG.mPlayerSettings.SetProfileName("ANNA");
    int result = 1;
    for (bool (vlMemCard::*request)() : {&vlMemCard::RequestNewSave, &vlMemCard::RequestSave,
                                         &vlMemCard::RequestReloadCustomRaces, &vlMemCard::Load,
                                         &vlMemCard::PrepareNewSaveName}) {
        // False says that no operation was started, yet a success is ready without any Update, so
        // code waiting for a result goes on as usual.
        EXPECT_FALSE((Card().*request)());
        EXPECT_EQ(Card().GetState(), vlMemCard::kIdle);
        EXPECT_TRUE(Card().GetResult(&result));
        EXPECT_EQ(result, vlMemCard::kSuccess);
    }
    EXPECT_FALSE(std::filesystem::exists(UserFile("ANNA.sav")));
}

namespace {
// Receiver for the storage's callback. It derives from datBase because the callback is held as a
// method of that type.
struct Listener : datBase {
    void Heard(int result) { heard.push_back(result); }
    std::vector<int> heard;
};
} // namespace

TEST_F(MemCard, OperationsReportThroughTheCallbackAndTheProbeWaits)
{
    Listener listener;
    // Casting the method to the base type is valid only while the object given with it really is a
    // Listener.
    Card().SetCallback(&listener, static_cast<vlMemCard::ResultMethod>(&Listener::Heard));
    EXPECT_TRUE(Card().ProbeCard());
    Card().RequestReloadCustomRaces();
    EXPECT_FALSE(Card().ProbeCard());
    EXPECT_TRUE(Printed("ProbeCard: failed - already another operation in progress"));
    Card().Update();
    // One zero for the accepted probe and one for the reload; the refused probe adds nothing.
    EXPECT_EQ(listener.heard, (std::vector<int>{0, 0}));
    // A null method switches reporting off: the next probe still succeeds and the count stays at
    // two.
    Card().SetCallback(&listener, nullptr);
    EXPECT_TRUE(Card().ProbeCard());
    EXPECT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(Card().GetFreeSpace(), 65535);
}

TEST_F(MemCard, NamesOfSaves)
{
    EXPECT_TRUE(Card().PrepareNewSaveName());
    // One element longer than the copy and zeroed, since CopyWideToAscii adds no terminator beyond
    // its count.
    char name[vlMemCard::kNewNameSize + 1] = {};
    CopyWideToAscii(name, Card().GetNewSaveName(), vlMemCard::kNewNameSize);
    EXPECT_STREQ(name, "default_save_name 1");
    EXPECT_EQ(Card().GetTheMostRecentlyPlayedSavegame(), -1);
    Card().SetCurrentSaveName(std::string(40, 'n').c_str());
    EXPECT_EQ(std::string(Card().GetCurrentSaveName()), std::string(32, 'n'));
    EXPECT_EQ(Card().GetUserDataFolder(), userData);
}

TEST_F(MemCard, ANewSaveIsNamedAfterATableTextShorterThanTheName)
{
    // A key missing from the table gets a temporary entry of its own key marked with "!!": 21
    // characters, fewer than the 31 that a new save's name holds.
    const int mode = txtMissingStringMode;
    // A global setting, put back below. The checks in between are EXPECTs, which go on after a
    // failure, so the restore is still reached.
    txtMissingStringMode = 2;
    STRINGTABLE.Init();
    EXPECT_TRUE(Card().PrepareNewSaveName());
    STRINGTABLE.Unload();
    txtMissingStringMode = mode;
    char name[vlMemCard::kNewNameSize + 1] = {};
    CopyWideToAscii(name, Card().GetNewSaveName(), vlMemCard::kNewNameSize);
    EXPECT_STREQ(name, "!!default_save_name!! 1");
}

TEST_F(MemCard, TextConversionsCopyOnlyTheirCount)
{
    std::uint16_t wide[4] = {9, 9, 9, 9};
    // The escape ends at 'x', which is no hex digit, so this is two characters. 0xE9 must widen as
    // unsigned; from a signed char it would become 0xFFE9.
    EXPECT_EQ(CopyAsciiToWide(wide, "\xE9x", 2), wide);
    EXPECT_EQ(wide[0], 0xE9);
    EXPECT_EQ(wide[2], 9);
    const std::uint16_t source[] = {0x141, 'b'};
    char narrow[3] = {'z', 'z', 'z'};
    CopyWideToAscii(narrow, source, 2);
    // 0x141 keeps its low byte, 0x41, which is 'A'. The third element is untouched, so no
    // terminator was added.
    EXPECT_EQ(narrow[0], 'A');
    EXPECT_EQ(narrow[2], 'z');
    CopyWideToAscii(narrow, source, 0);
    EXPECT_EQ(narrow[0], 'A');
}
