// A player's death in the demo, played through QURN itself on the headless back end: a game folder
// whose games start on the crypt's stairs with a hero of 3 hit points. The ready-made Aldric
// begins, F9 saves, and a click sends him east, where the first goblin comes for him and its claws
// bring him down. The hero's death opens the game-over window (kept screenshot); its "Load Saved
// Game" opens the load window in its place, whose Load takes the quick save up again; the hero
// walks a little way east and F9 saves the game going on, which this process loads: the hero
// stands again, unhurt, where he walked.

#include "rpg/tests/DemoProgramTest.h"
#include "rpg/tests/KeptScreenshot.h"

#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/parts/LayerPart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Screen points of the demo at 800 x 600.
constexpr int kAldricRowX = 40, kAldricRowY = 120;       // the creator's ready-made list
constexpr int kBeginX = 437, kBeginY = 565;              // the creator's Begin
constexpr int kEastX = 600, kEastY = 250;                // the crypt's floor east of the stairs
constexpr int kLoadSavedGameX = 330, kLoadSavedGameY = 334;  // the game-over window's first button
constexpr int kFirstSaveRowX = 100, kFirstSaveRowY = 165;    // the load window's first row
constexpr int kLoadX = 215, kLoadY = 473;                    // and its Load
constexpr int kShortWalkX = 300, kShortWalkY = 290;          // east of the stairs, out of the goblins' sight
constexpr int kHeroHitPoints = 3;

class DemoGameOver : public DemoProgramTest {
protected:
    void SetUp() override
    {
        DemoProgramTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Replace(m_root / "Data" / "Rules.txt",
                                        {{std::string("First Map Name=") + demo::kTownMap,
                                          std::string("First Map Name=") + demo::kCryptMap},
                                         {std::string("First Map Spawn Point=") + demo::kTownStart,
                                          std::string("First Map Spawn Point=") + demo::kCryptArrival}}));
        const fs::path hitPoints =
            m_root / "Data/Resources/Derived Character Attributes/(HP) Hit Points.DerivedCharacterAttribute";
        const std::string value = ValueOf(hitPoints, "Constant Value");
        ASSERT_FALSE(value.empty());
        ASSERT_NO_FATAL_FAILURE(Replace(hitPoints, {{"Constant Value=" + value + "\r\n",
                                                     "Constant Value=" + std::to_string(kHeroHitPoints) + "\r\n"}}));
    }
    // The value of the file's first line "<key>=<value>", however the game wrote the number.
    static std::string ValueOf(const fs::path& file, const std::string& key)
    {
        const std::string text = ReadBytes(file);
        const std::size_t at = text.find(key + "=");
        if (at == std::string::npos)
            return "";
        const std::size_t from = at + key.size() + 1;
        return text.substr(from, text.find_first_of("\r\n", from) - from);
    }
    // Each text of the file replaced, once.
    static void Replace(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& changes)
    {
        std::string text = ReadBytes(file);
        for (const auto& [from, to] : changes) {
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from << " in " << file;
            text.replace(at, from.size(), to);
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
};

TEST_F(DemoGameOver, TheHerosDeathOffersToLoadAndTheLoadedGameGoesOn)
{
    const fs::path fallen = m_root / "fallen.tga";
    SessionScript  script(150);
    script.Key("S").Wait(20).Click(kAldricRowX, kAldricRowY).Click(kBeginX, kBeginY).Wait(40);
    script.Key("F9").Wait(15);
    script.Click(kEastX, kEastY).Wait(450);
    script.Screenshot(fallen);
    script.Click(kLoadSavedGameX, kLoadSavedGameY).Wait(15);
    script.Click(kFirstSaveRowX, kFirstSaveRowY).Click(kLoadX, kLoadY).Wait(20);
    script.Click(kShortWalkX, kShortWalkY).Wait(80);
    script.Key("F9").Wait(15);
    ASSERT_NO_FATAL_FAILURE(Run(script.Close()));
    ExpectScreenshotMatches(fallen, "GameOverScreen.tga");

    ASSERT_NO_FATAL_FAILURE(LoadQuickSave());
    auto* hero = dynamic_cast<CEntityDestructable*>(&Hero());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetHitPoints(), static_cast<float>(kHeroHitPoints)) << "the game loaded from before the fight";
    SFloatPoint at;
    hero->GetMapPosition(at);
    EXPECT_GT(at.x, 250.0f) << "the save was made after the loaded game went on";
}

}  // namespace
