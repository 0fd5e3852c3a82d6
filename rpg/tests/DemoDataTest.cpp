// The demo adventure in data/ is what the generator writes: a fresh generation equals the
// committed files byte for byte (so the generator is deterministic and data/ holds nothing else),
// and the whole demo stays small. A run of the program on it (a new game, F9, F11) writes back
// none of its files: what a run leaves is only what it makes (saves, the last character). Every
// name that an ordinary click makes the game look up, and end the program with the not-found
// report without, is in the demo as the game loads it.

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/DemoProgramTest.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// What the run command and the game put into a data folder beside the demo (ignored by git): the
// copied fonts, way-point caches, screenshots.
bool IsRunArtefact(const std::string& path)
{
    const auto ends = [&](const char* suffix) {
        const std::string tail(suffix);
        return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    return (path.rfind("Resources/", 0) == 0 && ends(".ttf")) || path.rfind("Cache/Levels/", 0) == 0 ||
           path.rfind("Screen Shot ", 0) == 0 || path.rfind("SaveGames/", 0) == 0 || path.rfind("Characters/", 0) == 0;
}

// Every file below the folder but the run's artefacts, by its path below the folder.
std::map<std::string, std::string> ReadFolder(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = fs::relative(entry.path(), folder).generic_string();
        if (IsRunArtefact(path)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[path] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(DemoData, AFreshGenerationEqualsTheCommittedDemo)
{
    const fs::path& generated = demo_game::Generated();
    ASSERT_FALSE(generated.empty()) << "the demo generator failed";
    const std::map<std::string, std::string> fresh = ReadFolder(generated / "Data");
    const std::map<std::string, std::string> committed = ReadFolder(fs::path(QURN_SAMPLE_DATA) / "Data");
    for (const auto& [path, bytes] : fresh) {
        const auto kept = committed.find(path);
        if (kept == committed.end())
            ADD_FAILURE() << path << " is generated but not in data/Data";
        else
            EXPECT_TRUE(kept->second == bytes) << path << " differs from the generated file";
    }
    for (const auto& [path, bytes] : committed)
        EXPECT_TRUE(fresh.count(path)) << path << " is in data/Data but not generated";
}

TEST(DemoData, TheWholeDemoStaysUnderTwoMegabytes)
{
    const fs::path& generated = demo_game::Generated();
    ASSERT_FALSE(generated.empty()) << "the demo generator failed";
    std::uintmax_t total = 0;
    for (const auto& [path, bytes] : ReadFolder(generated / "Data")) total += bytes.size();
    EXPECT_LT(total, 2u * 1024 * 1024);
}

using DemoDataRun = DemoProgramTest;

TEST_F(DemoDataRun, ARunOfTheGameWritesBackNoneOfTheDemosFiles)
{
    constexpr int kCorinRowX = 37, kCorinRowY = 148, kBeginX = 437, kBeginY = 565;  // the creator's
    constexpr int kFirstReplyX = 472, kFirstReplyY = 523;  // the first reply to the smith's question
    SessionScript script(150);
    script.Key("S").Wait(20).Click(kCorinRowX, kCorinRowY).Click(kBeginX, kBeginY).Wait(20);
    script.Click(kFirstReplyX, kFirstReplyY).Wait(20).Key("F9").Wait(10).Key("F11").Wait(20);
    ASSERT_NO_FATAL_FAILURE(Run(script.Close()));
    ASSERT_TRUE(fs::exists(m_root / "Data" / "SaveGames" / "QuickSave.sav")) << "the game was not played";

    const std::map<std::string, std::string> generated = ReadFolder(demo_game::Generated() / "Data");
    for (const auto& [path, bytes] : ReadFolder(m_root / "Data")) {
        const auto was = generated.find(path);
        if (was == generated.end())
            ADD_FAILURE() << path << " was made by the run";
        else
            EXPECT_TRUE(was->second == bytes) << path << " was written back";
    }
}

// The demo loaded into the game object of this process, as QURN loads it at start.
class DemoDataNames : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopyDemoGame(m_root));
        CreateGameSession();
        if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();
    }
    void TearDown() override
    {
        delete GetGame();
        ScreenTest::TearDown();
    }
};

// The pictures, sequences and list entries that the stat bar's Target button, an item dragged
// over the map, the inventory's and the merchant's filter and close buttons and the character
// screens ask for by name.
TEST_F(DemoDataNames, EveryNameTheScreensRequireIsThere)
{
    const struct {
        const CVirtualArrayBase& list;
        std::string              name;
    } required[] = {
        {GetSequenceList(), "Drop Cursor"},
        {GetTargetBodyPartList(), "Arms"},
        {GetTargetBodyPartList(), "Head"},
        {GetTargetBodyPartList(), "Legs"},
        {GetTargetBodyPartList(), "Torso"},
        {GetDerivedCharacterAttributeList(), "Sneak Enabled"},
        {GetDerivedCharacterAttributeList(), "Companion Follow Enabled"},
        {GetDerivedCharacterAttributeList(), "Skill Points Per Level"},
    };
    for (const auto& [list, name] : required)
        EXPECT_NE(list.FindIndexByName(name.c_str(), 0), kNoIndex) << name;
    for (const char* picture : {"Arms", "Head", "Legs", "Torso", "Show All", "Show Armor", "Show Weapons", "Show Misc",
                                "Show Quest Items", "Close Inventory Button", "Merchant Window Close Button",
                                "Close Character Window"})
        for (const char* state : {" Pressed", " Hover"})
            EXPECT_NE(GetFrameList().FindIndexByName((std::string(picture) + state).c_str(), 0), kNoIndex)
                << picture << state;
}

// The targeting window's buttons stand for the body part list's entries 0 to 3.
TEST_F(DemoDataNames, TheBodyPartsStandInTheTargetingButtonsOrder)
{
    const char* const parts[] = {"Arms", "Head", "Legs", "Torso"};
    ASSERT_EQ(GetTargetBodyPartList().GetCount(), std::size(parts));
    for (std::uint32_t i = 0; i < std::size(parts); ++i)
        EXPECT_EQ(GetTargetBodyPartList().FindIndexByName(parts[i], 0), i) << parts[i];
}

// What the client reads of the sheet is sent to it, and each attribute has the label the
// character screens show.
TEST_F(DemoDataNames, TheClientGetsWhatItReadsAndEveryAttributeHasItsLabel)
{
    CDerivedCharacterAttributeList& derived = GetDerivedCharacterAttributeList();
    for (const char* name : {"Sneak Enabled", "Companion Follow Enabled", "Skill Points Per Level", "Mana Capacity",
                             "(HP) Hit Points", "CarryWeight"}) {
        const std::uint32_t index = derived.FindIndexByName(name, 0);
        ASSERT_NE(index, kNoIndex) << name;
        EXPECT_TRUE(derived.GetAt(index)->IsDisplayed()) << name << " is sent to the client";
    }
    CNamedResourceList<CCharacterAttribute>& attributes = GetCharacterAttributeList();
    ASSERT_GT(attributes.GetCount(), 0u);
    for (std::uint32_t i = 0; i < attributes.GetCount(); ++i)
        EXPECT_FALSE(attributes.GetAt(i)->GetShortName().IsEmpty()) << attributes.GetItemName(i);
}

// Every skill a character is given a value of, but for the tree's root, starts where the demo
// puts it: one without a starting value would start at its maximum.
TEST_F(DemoDataNames, EverySkillHasItsStartingValue)
{
    CSkillDescriptionList& skills = GetSkillDescriptionList();
    ASSERT_GT(skills.GetCount(), 1u);
    for (std::uint32_t i = 1; i < skills.GetCount(); ++i)
        EXPECT_NE(skills.GetAt(i)->GetInitialValue(), nullptr) << skills.GetItemName(i);
}

}  // namespace
