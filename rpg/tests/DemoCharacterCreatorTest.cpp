// The character creator as the program opens it on the demo (Enter on the main menu presses
// Start Game): page 1 refuses Begin without a character, "Custom" leads to the race page, which
// refuses to go on before a race is chosen; the head arrows cycle through the four heads, the
// name takes at most 20 characters, and the sheet beside the pages shows the working character
// and a readout row per damage type. Going back to page 1 and on again keeps what was chosen,
// and Escape on page 1 closes the creator without writing a character file, giving the menu
// back; a creator with a finish callback hands its character to the callback instead of starting
// a game. The whole creation script of a custom character ends in the new game, walked here and
// through the program started as a process of its own, and so does a ready-made character taken
// on page 1. Time is the headless back end's virtual clock.

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/KeptScreenshot.h"
#include "rpg/tests/LastCharacterFileChecks.h"
#include "rpg/tests/ScriptedProgram.h"

#include "rpg/core/objects/links/Callback.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/rules/character/Spirit.h"
#include "rpg/screens/common/ScrollingStaticText.h"
#include "rpg/screens/creation/TraitSpiritTagPanels.h"
#include "rpg/windows/controls/LatchingPictureButton.h"
#include "rpg/windows/lists/DropDownList.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/world/saves/SavedCharacter.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/screens/creation/CharacterCreatorPages.h"
#include "rpg/screens/creation/CharacterCreatorWindow.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/screens/creation/CharacterSheetPanel.h"
#include "rpg/screens/creation/DamageReadoutPanel.h"
#include "rpg/screens/creation/RaceAndAppearancePanels.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/controls/ThemedWindow.h"
#include "rpg/windows/frames/MessageBox.h"
#include "rpg/world/holder/LayerHolder.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr DWORD kFrameMilliseconds = 100;

class DemoCharacterCreator : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopyDemoGame(m_root));
        g_FirstRandom.Seed(1);
        g_SecondRandom.Seed(2);
        CMousePointer::GetInstance().SetPosition(400, 300);
        CreateGameSession();
    }
    void TearDown() override
    {
        delete GetGame();
        ScreenTest::TearDown();
    }

    CLayerHolder& Game() { return *static_cast<CLayerHolder*>(GetGame()); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Sleep(kFrameMilliseconds);
            Game().RunFrame();
        }
    }
    // The panel of that class on the page.
    template <class T>
    static T* PanelOf(CJWindow& page)
    {
        for (CJWindow* child = page.GetFirstChild(); child; child = child->GetNextSibling())
            if (auto* panel = dynamic_cast<T*>(child)) return panel;
        return nullptr;
    }
    // Every label text under the window, one a line.
    static std::string Texts(const CJWindow& window)
    {
        std::string texts;
        for (const CJWindow* child = window.GetFirstChild(); child; child = child->GetNextSibling()) {
            if (dynamic_cast<const CJStaticText*>(child)) texts += std::string(child->GetCaptionText()) + "\n";
            texts += Texts(*child);
        }
        return texts;
    }
    // The screen after a frame, as a 24-bit TGA file's bytes; the pointer's animation starts
    // afresh first, so that the picture does not depend on what ran before.
    std::string Screenshot(const char* name)
    {
        CMousePointer::GetInstance().RestartSequence();
        Frames(1);
        const std::string file = std::string("Creator ") + name + ".tga";
        EXPECT_TRUE(Game().GetBackBuffer()->SaveTga(file.c_str(), 0));
        return ReadBytes(m_root / "Data" / file);
    }
    // The hover text the description box shows with the pointer over the list's first row.
    static std::string FirstRowHoverText(CCharacterCreatorWindow& creator, CJListBox& list)
    {
        const RECT rect = list.GetScreenRect();
        list.OnHover(POINT{rect.left + 6, rect.top + 4});
        return creator.GetDescriptionBox()->GetCaptionText();
    }
    // Selects the list's row as a click does (the panel hears of it).
    static void SelectRow(CJListBox& list, std::int32_t row) { list.SelectId(row, false); }
    static std::string RowText(const CJListBox& list, std::int32_t row)
    {
        CStr text;
        list.GetItemText(text, row);
        return text.GetCString();
    }

    // The "Incomplete Character" box in front, which must say `message`; it is closed.
    void ExpectIncomplete(const char* message)
    {
        auto* box = dynamic_cast<CJMessageBox*>(Game().GetScreenWindow()->GetFirstChild());
        ASSERT_NE(box, nullptr) << "no box for: " << message;
        EXPECT_STREQ(box->GetCaptionText(), "Incomplete Character");
        EXPECT_NE(Texts(*box).find(message), std::string::npos) << Texts(*box);
        box->Close();
    }
};

TEST_F(DemoCharacterCreator, IncompletePagesAreRefusedChoicesStayAndEscapeWritesNothing)
{
    CMainMenuBase* menu = CMainMenuBase::GetCurrent();
    ASSERT_NE(menu, nullptr);
    CKeyboardState::GetInstance().PushTypedChar(13);
    Frames(2);
    CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen();
    ASSERT_NE(creator, nullptr);
    EXPECT_STREQ(creator->GetBackButton()->GetCaptionText(), "Cancel");
    EXPECT_STREQ(creator->GetForwardButton()->GetCaptionText(), "Begin");
    creator->Forward();
    ExpectIncomplete("You must select a character before you can continue.");

    // "Custom": the race page, which wants a race first.
    CPregeneratedCharacterPanel* pageOne = FindCharacterPanel(*creator->GetPage(0));
    ASSERT_NE(pageOne, nullptr);
    pageOne->GetCustomButton()->Click();
    ASSERT_EQ(creator->GetCurrentPage(), 1u);
    EXPECT_STREQ(creator->GetBackButton()->GetCaptionText(), "Previous");
    EXPECT_STREQ(creator->GetForwardButton()->GetCaptionText(), "Next");
    creator->Forward();
    ExpectIncomplete("You must select a race before you can continue.");

    auto* look = PanelOf<CAppearancePanel>(*creator->GetPage(1));
    ASSERT_NE(look, nullptr);
    CAICharacterProfile& character = *creator->GetWorkingCharacter();

    // The name takes 20 characters and no more; the head arrows go round the four heads.
    CJTextEdit* name = look->GetNameEdit();
    for (const char c : std::string("Aldo the Unstoppable!")) name->Key(static_cast<std::uint8_t>(c));
    EXPECT_STREQ(name->GetCaptionText(), "Aldo the Unstoppable");
    EXPECT_STREQ(character.GetUserAssignedName().GetCString(), "Aldo the Unstoppable");
    for (const std::int32_t head : {1, 2, 3, 0}) {
        look->StepHead(1);
        EXPECT_EQ(character.GetHead(), head);
    }

    // The sheet shows the chosen race and the attribute values as they stand now.
    CCharacterSheetPanel* sheet = creator->GetSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(Texts(*sheet->GetPage(0)).find("Race:\nLevel:\n"), std::string::npos) << "no race chosen yet";
    EXPECT_NE(Texts(*sheet->GetPage(0)).find("-- Tag Skills --"), std::string::npos);
    EXPECT_EQ(Texts(*sheet->GetPage(0)).find("-- Traits --"), std::string::npos);
    auto* readout = dynamic_cast<CDamageReadoutPanel*>(sheet->GetPage(2));
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->GetRowCount(), 5u) << "the demo's six damage types less entry 0";

    // Back to page 1 and "Custom" again: the choices of page 2 stand.
    creator->Back();
    ASSERT_EQ(creator->GetCurrentPage(), 0u);
    pageOne->GetCustomButton()->Click();
    ASSERT_EQ(creator->GetCurrentPage(), 1u);
    EXPECT_STREQ(name->GetCaptionText(), "Aldo the Unstoppable");
    EXPECT_EQ(character.GetHead(), 0);

    // Escape on page 1 presses "Cancel": the creator closes without a character file and the
    // menu comes back.
    creator->Back();
    ASSERT_EQ(creator->GetCurrentPage(), 0u);
    CKeyboardState::GetInstance().PushTypedChar(27);
    Frames(2);
    EXPECT_EQ(CCharacterCreatorWindow::GetOpen(), nullptr);
    EXPECT_EQ(CMainMenuBase::GetCurrent(), menu);
    EXPECT_TRUE(menu->IsShown());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
        EXPECT_NE(entry.path().filename(), std::string(kLastCharacterName) + ".RPG") << entry.path();

    // Opened with a finish callback and the final text "Done" (as the multiplayer menu does), an
    // accepted character is written and handed to the callback; no game starts and the menu
    // comes back.
    static int finished = 0;
    CJThemedWindow skin("QURN Primary Skin Theme");
    creator = new CCharacterCreatorWindow(&skin, "Done");
    menu->ReplaceWith(creator, false);
    creator->SetFinishCallback(new CFunctionCallback([] { ++finished; }));
    EXPECT_STREQ(creator->GetForwardButton()->GetCaptionText(), "Done");
    creator->Accept();
    Frames(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(CCharacterCreatorWindow::GetOpen(), nullptr);
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(Game().GetCurrentActiveLayer(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_root / "Data" / kCharacterFolder / (std::string(kLastCharacterName) + ".RPG")));
}

// A ready-made character taken on page 1 starts the game: Begin writes it as the last character,
// and the new game's hero is that character, not the one a player without a character is given
// (the demo's second, "Brenna"), with its own attribute values, not its race's.
TEST_F(DemoCharacterCreator, AReadyMadeCharacterTakenOnPageOneStartsTheGameAsTheHero)
{
    CKeyboardState::GetInstance().PushTypedChar(13);
    Frames(2);
    CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen();
    ASSERT_NE(creator, nullptr);
    CPregeneratedCharacterPanel* pageOne = FindCharacterPanel(*creator->GetPage(0));
    ASSERT_NE(pageOne, nullptr);
    CJListBox& readyMade = *pageOne->GetList();
    std::int32_t corin = -1;
    for (std::uint32_t row = 0; row < readyMade.GetItemCount(); ++row)
        if (RowText(readyMade, static_cast<std::int32_t>(row)).find("Corin") != std::string::npos)
            corin = static_cast<std::int32_t>(row);
    ASSERT_GE(corin, 0) << "the demo offers Aldric, Brenna and Corin";
    SelectRow(readyMade, corin);

    creator->Forward();  // Begin
    Frames(3);
    EXPECT_EQ(CCharacterCreatorWindow::GetOpen(), nullptr);
    EXPECT_EQ(CMainMenuBase::GetCurrent(), nullptr);
    ASSERT_NE(Game().GetCurrentActiveLayer(), nullptr) << "the game runs on the demo's first map";
    const CAICharacterProfile* hero = CAICharacterProfile::GetFromLayerPart(Game().GetFirstPlayerCharacter());
    ASSERT_NE(hero, nullptr);
    EXPECT_STREQ(hero->GetUserAssignedName().GetCString(), "Corin");
    const float agilityEnduranceStrength[] = {6, 7, 5};
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(hero->GetAttributePermanentValue(i), agilityEnduranceStrength[i]) << i;

    const std::unique_ptr<CSavedCharacter> saved = ReadLastCharacterFile(m_root / "Data");
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(saved->GetProfile(), nullptr);
    EXPECT_STREQ(saved->GetProfile()->GetUserAssignedName().GetCString(), "Corin");
}

// The names of the sounds the program is asked to play while it is alive.
std::vector<std::string> g_PlayedSounds;
bool NoteSound(CMessage& message)
{
    g_PlayedSounds.emplace_back(static_cast<CPlaySoundMessage&>(message).m_SoundName.GetCString());
    return false;
}

std::uint64_t Digest(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// The creation script on the demo: Start Game, Custom, race 2 ("Human"), every attribute point
// spent, the name "Aldo" (a 21st character refused with the error sound), the racial trait (the
// greyed one refused first), Next, two traits, spirit 1, three tags (two are refused first),
// Begin. The last-character file is a compressed block that reads back as the character, the
// new game's player has the profile, and the menu is gone. Each page's screen matches the kept
// digest (tests/data/CreatorPages.txt; UPDATE_QURN_SCREENSHOT rewrites it).
TEST_F(DemoCharacterCreator, TheCreationScriptWritesTheCharacterFileAndStartsTheGameWithIt)
{
    CGlobalFunctionHandler sounds(&NoteSound, "CPlaySoundMessage");
    std::map<std::string, std::string> shots;
    CKeyboardState::GetInstance().PushTypedChar(13);
    Frames(2);
    CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen();
    ASSERT_NE(creator, nullptr);
    shots["Page1"] = Screenshot("Page1");
    FindCharacterPanel(*creator->GetPage(0))->GetCustomButton()->Click();
    ASSERT_EQ(creator->GetCurrentPage(), 1u);
    CAICharacterProfile& character = *creator->GetWorkingCharacter();

    // Race 2 gives its attribute values and five points; the header counts them down.
    auto* race = PanelOf<CRaceAttributePanel>(*creator->GetPage(1));
    ASSERT_NE(race, nullptr);
    CJRadioButton* human = nullptr;
    for (CJRadioButton* button : race->GetRaceButtons())
        if (std::string(button->GetCaptionText()) == demo::kCreationRace) human = button;
    ASSERT_NE(human, nullptr);
    human->Click();
    EXPECT_EQ(character.GetRaceIndex(), 2u);
    EXPECT_EQ(race->GetPointsLeft(), 5);
    EXPECT_STREQ(race->GetHeader()->GetCaptionText(), "Attributes: 5 Points Left");
    for (int step = 0; step < 4; ++step) race->Raise(0);
    EXPECT_STREQ(race->GetHeader()->GetCaptionText(), "Attributes: 1 Point Left");
    race->Raise(1);
    EXPECT_EQ(race->GetPointsLeft(), 0);
    EXPECT_STREQ(race->GetHeader()->GetCaptionText(), "Attributes: 0 Points Left");
    EXPECT_FALSE(race->GetPlusButton(2)->IsEnabled());

    // The name: 20 characters are taken, the 21st is refused with the error sound; then "Aldo".
    auto* look = PanelOf<CAppearancePanel>(*creator->GetPage(1));
    ASSERT_NE(look, nullptr);
    CJTextEdit* name = look->GetNameEdit();
    g_PlayedSounds.clear();
    for (int i = 0; i < 20; ++i) name->Key('x');
    EXPECT_TRUE(g_PlayedSounds.empty());
    name->Key('y');
    EXPECT_EQ(std::string(name->GetCaptionText()), std::string(20, 'x'));
    EXPECT_EQ(g_PlayedSounds, std::vector<std::string>{"Player Error.wav"});
    name->SetCaption("");
    for (const char c : std::string("Aldo")) name->Key(static_cast<std::uint8_t>(c));
    EXPECT_STREQ(character.GetUserAssignedName().GetCString(), "Aldo");

    // The racial traits: "-Select-", the one every character may take, and a greyed one, which
    // "Next" refuses as incompatible; the row's hover text is the trait's description.
    auto* racial = PanelOf<CRacialTraitPanel>(*creator->GetPage(1));
    ASSERT_NE(racial, nullptr);
    creator->Forward();
    ExpectIncomplete("You must select a racial trait before you can continue.");
    ASSERT_TRUE(racial->IsRowEnabled(1));
    ASSERT_FALSE(racial->IsRowEnabled(2));
    racial->GetDropDown()->SelectId(2, false);
    EXPECT_EQ(character.GetSelectedRacialTraits().GetCount(), 0u);
    creator->Forward();
    ExpectIncomplete("You must select a compatible racial trait before you can continue.");
    racial->GetDropDown()->SelectId(1, false);
    ASSERT_EQ(character.GetSelectedRacialTraits().GetCount(), 1u);
    shots["Page2"] = Screenshot("Page2");
    creator->Forward();
    ASSERT_EQ(creator->GetCurrentPage(), 2u);
    EXPECT_STREQ(creator->GetForwardButton()->GetCaptionText(), "Begin");

    // Traits: up to two; a greyed one cannot be added; each row shows its description.
    auto* traits = PanelOf<CTraitPanel>(*creator->GetPage(2));
    ASSERT_NE(traits, nullptr);
    CJListBox& available = *traits->GetAvailableList();
    EXPECT_EQ(RowText(available, 0), "Hardy");
    EXPECT_EQ(FirstRowHoverText(*creator, available), "Shrugs off the cold.");
    SelectRow(available, 2);  // "Wise" asks for what no character has
    EXPECT_FALSE(traits->GetAddButton()->IsEnabled());
    for (int added = 0; added < 2; ++added) {
        SelectRow(available, 0);
        ASSERT_TRUE(traits->GetAddButton()->IsEnabled());
        traits->GetAddButton()->Click();
    }
    EXPECT_EQ(character.GetSelectedTraits().GetCount(), 2u);
    SelectRow(available, 0);
    EXPECT_FALSE(traits->GetAddButton()->IsEnabled()) << "two traits at most";
    EXPECT_EQ(RowText(*traits->GetChosenList(), 0), "Quick") << "the latest choice first";
    EXPECT_EQ(FirstRowHoverText(*creator, *traits->GetChosenList()), "Moves before others think.  Tires sooner.");

    // Without a spirit "Begin" is refused; spirit 1.
    creator->Forward();
    ExpectIncomplete("You must select a spirit before you can continue.");
    auto* spirits = PanelOf<CSpiritPanel>(*creator->GetPage(2));
    ASSERT_NE(spirits, nullptr);
    ASSERT_EQ(spirits->GetButtons().size(), 3u);
    spirits->GetButtons()[0]->Click();
    EXPECT_EQ(GetCharacterSpirit(character), 1u);

    // Tag skills: the race wants three; with two "Begin" says so with 3.
    auto* tags = PanelOf<CTagSkillPanel>(*creator->GetPage(2));
    ASSERT_NE(tags, nullptr);
    CJListBox& skills = *tags->GetAvailableList();
    EXPECT_EQ(RowText(skills, 0), "Melee: Polearms");
    EXPECT_EQ(FirstRowHoverText(*creator, skills), "Reach and the long haft.");
    for (int tagged = 0; tagged < 2; ++tagged) {
        SelectRow(skills, 0);
        tags->GetAddButton()->Click();
    }
    creator->Forward();
    ExpectIncomplete("You must select 3 tag skills before you can continue.");
    SelectRow(skills, 0);
    tags->GetAddButton()->Click();
    EXPECT_EQ(character.GetTagSkills().GetCount(), 3u);
    shots["Page3"] = Screenshot("Page3");

    // "Previous" keeps every choice; "Next" comes back to them.
    creator->Back();
    ASSERT_EQ(creator->GetCurrentPage(), 1u);
    creator->Forward();
    ASSERT_EQ(creator->GetCurrentPage(), 2u);
    EXPECT_EQ(character.GetTagSkills().GetCount(), 3u);
    EXPECT_EQ(character.GetSelectedTraits().GetCount(), 2u);
    std::vector<float> attributes;
    for (std::uint32_t i = 0; i < 3; ++i) attributes.push_back(character.GetAttributeValue(i));

    creator->Forward();  // Begin
    Frames(3);
    EXPECT_EQ(CCharacterCreatorWindow::GetOpen(), nullptr);
    EXPECT_EQ(CMainMenuBase::GetCurrent(), nullptr);

    // The file: lead byte 1, lengths that fit, the character with its attributes and no equipment.
    ExpectLastCharacterFile(m_root / "Data", attributes);

    // The new game's player is the character.
    CAICharacterProfile* player = CAICharacterProfile::GetLocalPlayerProfile();
    ASSERT_NE(player, nullptr);
    EXPECT_STREQ(player->GetUserAssignedName().GetCString(), "Aldo");
    EXPECT_EQ(player->GetRaceIndex(), 2u);
    EXPECT_EQ(GetCharacterSpirit(*player), 1u);
    EXPECT_EQ(player->GetTagSkills().GetCount(), 3u);

    const std::filesystem::path digests = std::filesystem::path(QURN_TEST_DATA) / "CreatorPages.txt";
    const auto keep = [](const std::string& shotPage) {
        return std::filesystem::temp_directory_path() / ("qurn-creator-" + shotPage + ".tga");
    };
    if (std::getenv("UPDATE_QURN_SCREENSHOT")) {
        std::ofstream out(digests);
        for (const auto& [shotPage, shot] : shots) {
            out << shotPage << ' ' << std::hex << Digest(shot) << '\n';
            std::ofstream(keep(shotPage), std::ios::binary) << shot;  // to look at what is kept
        }
        return;
    }
    std::map<std::string, std::uint64_t> kept;
    std::ifstream in(digests);
    std::string page;
    std::uint64_t digest = 0;
    while (in >> page >> std::hex >> digest) kept[page] = digest;
    for (const auto& [shotPage, shot] : shots) {
        EXPECT_EQ(Digest(shot), kept[shotPage]) << shotPage << " differs from the kept screen; this run's is " << keep(shotPage);
        if (Digest(shot) != kept[shotPage]) std::ofstream(keep(shotPage), std::ios::binary) << shot;
    }
}

// The same creation through the program itself, started as a process of its own on a copy of the
// demo with private lock and registry folders, driven by a session script: S on the main menu
// opens the creator; Custom, race 2 ("Human"), its five points spent (four on Agility, one on
// Endurance), "Aldo" typed into the name field, the racial trait chosen in the drop-down's pop-up,
// Next, two traits, spirit 1, three tags, Begin. The program writes the character file, which the
// game loaded here reads back as that character, and starts the game on the demo's first map (the
// screen equals the kept one); the script's close ends it with 0. The points are where the
// creator lays out its controls on the 800 x 600 screen.
TEST_F(DemoCharacterCreator, TheProgramDrivenByTheCreationScriptWritesTheCharacterFileAndStartsTheGame)
{
    const std::filesystem::path program = m_root / "Program";
    ASSERT_NO_FATAL_FAILURE(CopyDemoGame(program));
    std::filesystem::copy_file(QURN_PROGRAM, program / "QURN");
    const std::filesystem::path started = program / "started.tga";
    SessionScript script(150);
    script.Key("S").Wait(20).Click(138, 426);                                   // Start Game, Custom
    script.Click(140, 102);                                                     // Human
    for (int point = 0; point < 4; ++point) script.Click(221, 194);             // Agility +
    script.Click(221, 226);                                                     // Endurance +
    script.Click(420, 374).Type("Aldo");                                        // the name field
    script.Click(509, 430).Click(300, 464);                                     // the racial traits' row 1
    script.Click(437, 565);                                                     // Next
    for (int trait = 0; trait < 2; ++trait) script.Click(27, 110).Click(65, 351);  // first row, Add
    script.Click(270, 150);                                                     // spirit 1
    for (int tag = 0; tag < 3; ++tag) script.Click(353, 110).Click(393, 351);      // first row, Add
    script.Click(437, 565).Wait(20).Screenshot(started).Close();                // Begin
    ASSERT_NO_FATAL_FAILURE(RunScriptedProgram(script, program, ""));

    ExpectLastCharacterFile(program / "Data", {9, 5, 6});  // Human starts at 5, 4 and 6
    const std::unique_ptr<CSavedCharacter> saved = ReadLastCharacterFile(program / "Data");
    ASSERT_TRUE(saved && saved->GetProfile());
    const CAICharacterProfile& character = *saved->GetProfile();
    EXPECT_STREQ(character.GetUserAssignedName().GetCString(), "Aldo");
    EXPECT_EQ(character.GetRaceIndex(), 2u);
    EXPECT_EQ(character.GetSelectedRacialTraits().GetCount(), 1u);
    EXPECT_EQ(character.GetSelectedTraits().GetCount(), 2u);
    EXPECT_EQ(GetCharacterSpirit(character), 1u);
    EXPECT_EQ(character.GetTagSkills().GetCount(), 3u);
    ExpectScreenshotMatches(started, "CreationScriptGameScreen.tga");
}

}  // namespace
