// The demo archive broken on purpose: a required member missing (the program reports the name in
// one line and carries on or ends through the fatal report naming it), the archive cut short
// (the mount refuses it, and the program ends through the fatal box) and one byte flipped in any
// member (opening the member ends the program through the fatal box). And what the archive
// gives the menus: the cursor's own colour, hints that name the keys that work, a name for each
// car and display mode the main menu's rows offer, and fonts that the kit measures as high as
// their line.

#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/DemoTestSupport.h"
#include "racing/vlgame/tests/ZipTestSupport.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/ZipFile.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/text/FontTex.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/KeyTable.h"
#include "platform/win32/ui/MessageBox.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// How far one run went: the race asked for, then a second of it once it runs. A race that cannot
// start (its race file missing) leaves the program in the front end: the run quits there once
// the race has been asked for twice as long as a launch from the title takes (about 300 frames).
constexpr int kRaceRefusedFrames = 600;
struct ShortRun {
    bool raceAsked = false, quitAsked = false;
    int  gameFrames = 0, frontEndFramesAsked = 0;
};
ShortRun* gShort = nullptr;

void WatchShortRun()
{
    ShortRun*    run = gShort;
    vlGameState* machine = vlGameState::GetInstance();
    if (!run || !machine)
        return;
    if (machine->GetState() == kStateFrontEnd && !vlFirstFrontEndAfterLegal() && !run->raceAsked) {
        run->raceAsked = AskForDemoSprint();
    }
    if (machine->GetState() == kStateGame)
        ++run->gameFrames;
    if (machine->GetState() == kStateFrontEnd && run->raceAsked)
        ++run->frontEndFramesAsked;
    if ((run->gameFrames > 60 || run->frontEndFramesAsked > kRaceRefusedFrames) && !run->quitAsked) {
        machine->PostRequest(kRequestQuit);
        run->quitAsked = true;
    }
}

using FrontEndReader = bool (*)();

class DemoArchive : public DemoGameFolder {
protected:
    // Plays the program until its front end is up and `read` has read it once, then quits
    // (`read` returns false while what it looks at is not there yet; a session close is the
    // safety net). True when the run read the front end and ended through its quit.
    static bool RunReadingFrontEnd(FrontEndReader read);
};

// Each case runs in a child process of its own (a death test), since a run that ends through
// the fatal report leaves the engine's process-wide state behind it; the child prints its log
// and leaves with 0 when the run quit or ended through the fatal report, so that a crash fails.
TEST_F(DemoArchive, EachRequiredMemberMissingIsNamedInOneLineAndTheRunEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Members all = DemoArchiveMembers(ReadWhole(DemoDataFolder() / "assets_d.dat"));
    ASSERT_FALSE(all.empty());
    const struct {
        const char* member;
        const char* report;   // the line that names what is missing, as an extended regular expression
    } cases[] = {
        {"bound/losangeles.bnd", "couldn't open filename 'losangeles'"},
        {"tune/race/losangeles/demo_sprint.rac", "demo_sprint"},
        {"bound/vp_escort_bound.bnd", "vp_escort_bound"},
        {"fonts/vlstrings.strtbl", "Failed to load stringtable vlstrings"},
        {"fonts/arial12.fonttex", "Failed to load default font \\(arial12\\)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        Members kept;
        for (const auto& member : all)
            if (member.first != c.member)
                kept.push_back(member);
        ASSERT_EQ(kept.size() + 1, all.size());
        Write("assets_d.dat", StoredZip(kept));
        EXPECT_EXIT(
            {
                ResetForRun();
                ShortRun run;
                gShort = &run;
                AddHeadlessClockListener(WatchShortRun);
                LoadHeadlessScript("12000 close\n", nullptr);
                std::optional<int>        code;
                const std::optional<UINT> exit = CatchProcessExit([&] { code = Main(); });
                std::fputs(console.c_str(), stderr);
                std::_Exit(code == std::optional<int>(0) || exit == std::optional<UINT>(1) ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), c.report);
    }
}

TEST_F(DemoArchive, AnArchiveCutShortIsRefusedByTheMount)
{
    const std::string archive = ReadWhole(DemoDataFolder() / "assets_d.dat");
    for (const std::size_t length : {std::size_t(0), std::size_t(21), archive.size() / 2, archive.size() - 1}) {
        SCOPED_TRACE(length);
        const std::string cut = archive.substr(0, length);
        console.clear();
        zipFile zip;
        EXPECT_FALSE(zip.MountMemory("cut", cut.data(), std::uint32_t(cut.size())));
        EXPECT_NE(console.find("cut:"), std::string::npos) << console;
    }
}

TEST_F(DemoArchive, AByteFlippedInAnyMemberEndsTheProgramThroughTheFatalBoxWhenTheMemberIsOpened)
{
    const std::string archive = ReadWhole(DemoDataFolder() / "assets_d.dat");
    std::vector<zipEntry> entries;
    std::vector<std::string> names;
    {
        zipFile zip;
        ASSERT_TRUE(zip.MountMemory("demo", archive.data(), std::uint32_t(archive.size())));
        for (int i = 0; i < zip.MemberCount(); ++i)
            if (zip.Entry(i).storedSize > 0) {
                entries.push_back(zip.Entry(i));
                names.emplace_back(zip.MemberName(i));
            }
    }
    ASSERT_GT(entries.size(), 50u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(names[i]);
        std::string flipped = archive;
        flipped[entries[i].dataOffset + entries[i].storedSize / 2] ^= 0x20;
        console.clear();
        ResetMessageBoxRecord();
        zipFile zip;
        ASSERT_TRUE(zip.MountMemory("flipped", flipped.data(), std::uint32_t(flipped.size())));
        const std::optional<UINT> exit = CatchProcessExit([&] {
            // Opened where the string table opens its file: read from a seek, not from the start.
            if (Stream* stream = Stream::OpenOn(names[i].c_str(), &zipFile::GetDevice(), true)) {
                char byte = 0;
                stream->Seek(int(entries[i].size / 2));
                stream->Read(&byte, 1);
                stream->Close();
            }
        });
        EXPECT_EQ(exit, std::optional<UINT>(1)) << console;
        EXPECT_NE(console.find("member '" + names[i] + "' is damaged"), std::string::npos) << console;
        EXPECT_EQ(LastMessageBox().caption, "Fatal Error: ");
        EXPECT_EQ(LastMessageBox().text, "Fatal disc error");
    }
}

// The program on a damaged demo archive: the fatal box, never a black window or a game that
// plays on with its texts missing. Each run is a child process (see above); it prints its log
// and its last box and leaves with 0 only when the run ended with exit code 1.
TEST_F(DemoArchive, TheProgramOnADamagedArchiveEndsThroughTheFatalBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string archive = ReadWhole(DemoDataFolder() / "assets_d.dat");
    std::string flipped = archive;
    {
        zipFile zip;
        ASSERT_TRUE(zip.MountMemory("demo", archive.data(), std::uint32_t(archive.size())));
        const int table = zip.Find("fonts/vlstrings.strtbl");
        ASSERT_GE(table, 0);
        flipped[zip.Entry(table).dataOffset + zip.Entry(table).storedSize / 2] ^= 0x01;
    }
    const struct {
        const char*        what;
        const std::string& contents;
        std::size_t        length;
        const char*        box;   // the box's text, as an extended regular expression
    } cases[] = {
        {"cut in half", archive, archive.size() / 2, "Failed to load archive 'assets_d.dat'"},
        {"a byte of the string table flipped", flipped, flipped.size(), "Fatal disc error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("assets_d.dat", c.contents.substr(0, c.length));
        EXPECT_EXIT(
            {
                ResetForRun();
                LoadHeadlessScript("12000 close\n", nullptr);
                const std::optional<UINT> exit = CatchProcessExit([&] { Main(); });
                const MessageBoxRecord&   box = LastMessageBox();
                std::fprintf(stderr, "%s\nbox [%s] [%s]\n", console.c_str(), box.caption.c_str(), box.text.c_str());
                std::_Exit(exit == std::optional<UINT>(1) ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), std::string("box \\[Fatal Error: \\] \\[") + c.box + "\\]");
    }
}

// Each colour set of the demo gives the cursor of the central menu and of the lists a colour of
// its own, so that the player sees which line or row it is on: the colour table's default is
// the same white for all of them.
TEST_F(DemoArchive, EveryColourSetShowsTheMenuAndListCursorsInAColourOfTheirOwn)
{
    std::string tune;
    for (const auto& [member, bytes] : DemoArchiveMembers(ReadWhole(DemoDataFolder() / "assets_d.dat")))
        if (member == "tune/ui/640x480/en/colors.ui")
            tune = bytes;
    ASSERT_FALSE(tune.empty());
    const auto colour = [&](const std::string& set, const char* name) {
        const std::string key = "Colors." + set + ".Color." + name + " ";
        const std::size_t at = tune.find(key);
        return at == std::string::npos ? std::string("1 1 1 1") : tune.substr(at + key.size(), tune.find('\n', at) - at - key.size());
    };
    for (int set = 0; set < vlFeColors::kSets; ++set) {
        const std::string name = vlFeColors::SetName(set);
        SCOPED_TRACE(name);
        EXPECT_NE(colour(name, "central_menu_cursor"), colour(name, "central_menu_rest_of_text"));
        EXPECT_NE(colour(name, "central_menu_cursor"), colour(name, "central_menu_next_to_cursor"));
        EXPECT_NE(colour(name, "list_menu_cursor"), colour(name, "list_menu_regular"));
    }
}

FrontEndReader gFrontEndReader = nullptr;
bool           gFrontEndRead = false;

void ReadFrontEndOnce()
{
    vlGameState* machine = vlGameState::GetInstance();
    if (!gFrontEndReader || gFrontEndRead || !machine || machine->GetState() != kStateFrontEnd || !vlFeHUB::Get())
        return;
    if (!gFrontEndReader())
        return;
    gFrontEndRead = true;
    machine->PostRequest(kRequestQuit);
}

bool DemoArchive::RunReadingFrontEnd(FrontEndReader read)
{
    gFrontEndReader = read;
    gFrontEndRead = false;
    AddHeadlessClockListener(ReadFrontEndOnce);
    const bool ended = LoadHeadlessScript("12000 close\n", nullptr) && Main() == 0;
    gFrontEndReader = nullptr;
    return ended && gFrontEndRead;
}

std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (const char16_t unit : text)
        narrow += char(unit);
    return narrow;
}

// The perimeter's hints name the key that gives each event on the keyboard: the screens' input
// goes back on Backspace, and the main menu changes the car's colour on F1 and helps on F2.
constexpr const char* kHintKeys[] = {"BT_back_to_previous_screen", "BT_back_cancel_keyboard_input",
                                     "BT_help_button_for_help", "BT_change_color_button_explanation"};
std::vector<std::string>* gHints = nullptr;

// The hints as the string table gives them.
bool ReadHints()
{
    for (const char* key : kHintKeys)
        gHints->push_back(Narrow(vlFeLookup(key)));
    return true;
}

TEST_F(DemoArchive, EachButtonHintNamesTheKeyThatGivesItsEvent)
{
    std::vector<std::string> hints;
    gHints = &hints;
    EXPECT_TRUE(RunReadingFrontEnd(ReadHints));
    gHints = nullptr;
    ASSERT_EQ(hints.size(), std::size(kHintKeys));
    const unsigned keys[] = {14, 14, 60, 59};   // Backspace, Backspace, F2, F1
    for (std::size_t i = 0; i < hints.size(); ++i) {
        SCOPED_TRACE(hints[i]);
        const KeyInfo* key = FindKeyByName(hints[i].substr(0, hints[i].find(':')).c_str());
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->keyNumber, keys[i]);
    }
}

// Every line the main menu offers on its car and resolution rows reads as something a player can
// choose: each car the archive holds has its name after the row's prefix (a name missing from
// the string table leaves a bare "Car: "), and each display mode reads as its width and height
// (a format without them gives every mode the same text).
struct MenuRowTexts {
    std::vector<std::string> cars, resolutions, modes;
    std::string              carPrefix;
};
MenuRowTexts* gRowTexts = nullptr;

std::vector<std::string> ItemTexts(vlUiFlowControl::SelectionGroup& row)
{
    std::vector<std::string> texts;
    for (int i = 0; i < row.GetEntryCount(); ++i) {
        std::string text;
        for (const std::uint16_t* c = row.GetEntry(i)->item->GetName(); c && *c; ++c)
            text += char(*c);
        texts.push_back(text);
    }
    return texts;
}

// The car and resolution rows, once the main menu is built, and the display modes they offer.
bool ReadMenuRows()
{
    const auto* menu = dynamic_cast<vlFeMainMenu*>(vlFeHUB::Get()->GetScreen(eMainMenu));
    if (!menu || !menu->GetRows())
        return false;
    const vlFeMainMenu::Rows& rows = *menu->GetRows();
    gRowTexts->cars = ItemTexts(*rows.arcadeVehicles.Get());
    gRowTexts->resolutions = ItemTexts(*rows.resolution.Get());
    for (int mode = 0; mode < PIPE.GetModeCount(0); ++mode) {
        int width = 0, height = 0, bits = 0;
        PIPE.GetMode(0, mode, &width, &height, &bits);
        gRowTexts->modes.push_back(std::to_string(width) + " x " + std::to_string(height));
    }
    gRowTexts->carPrefix = Narrow(vlFeLookup("CM_VehiclePrefix"));
    return true;
}

TEST_F(DemoArchive, EachCarAndDisplayModeOnTheMenuRowsReadsAsItsName)
{
    MenuRowTexts run;
    gRowTexts = &run;
    const bool read = RunReadingFrontEnd(ReadMenuRows);
    gRowTexts = nullptr;
    ASSERT_TRUE(read);
    ASSERT_FALSE(run.cars.empty());
    for (const std::string& car : run.cars) {
        SCOPED_TRACE(car);
        ASSERT_EQ(car.compare(0, run.carPrefix.size(), run.carPrefix), 0);
        EXPECT_NE(car.find_first_not_of(' ', run.carPrefix.size()), std::string::npos);
    }
    ASSERT_EQ(run.resolutions.size(), run.modes.size());
    ASSERT_FALSE(run.modes.empty());
    for (std::size_t m = 0; m < run.modes.size(); ++m)
        EXPECT_NE(run.resolutions[m].find(run.modes[m]), std::string::npos) << run.resolutions[m];
}

// The kit sizes a text box from a measured line (the keyboard clips its text to two of them): each
// font of the demo measures a line of capitals as high as its line advance.
TEST_F(DemoArchive, EachFontMeasuresALineAsHighAsItsLineAdvance)
{
    const std::string kSuffix = ".fonttex";
    int               fonts = 0;
    for (const auto& [member, bytes] : DemoArchiveMembers(ReadWhole(DemoDataFolder() / "assets_d.dat"))) {
        if (member.size() <= kSuffix.size() || member.compare(member.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
            continue;
        SCOPED_TRACE(member);
        ++fonts;
        Write(member, bytes);
        const std::string name = std::filesystem::path(member).stem().string();
        txtFontTex*       font = txtGetFontTex(name.c_str(), false);
        ASSERT_NE(font, nullptr);
        static const std::uint16_t kLine[] = {'W', 'M', 'Y', 0};
        std::int32_t width = 0, height = 0;
        font->GetTextSize(&width, &height, kLine, 1.0f, 1.0f, nullptr);
        EXPECT_EQ(height, font->GetLineHeight());
        txtFreeFontTex(font);
    }
    EXPECT_GT(fonts, 0);
}

} // namespace
