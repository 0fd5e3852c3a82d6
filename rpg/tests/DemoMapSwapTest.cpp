// Level swapping in the game object's frame loop on the generated demo's "Demo/A" and "Demo/B":
// the party opens A's gate and takes the way to B, which A's trigger asks for with "unlikely
// soon"; A runs on for 30 s of 1/30 s steps before the party arrives at B's "Player1", then is
// written to its temporary file (a compressed block) and unloaded. A saved game carries that
// file; the test program run again as a process of its own loads the save onto B, and back on A
// the gate stands open. A save with one damaged byte in its compressed block is refused with the
// error box and the game goes on.

#include "rpg/tests/DemoGame.h"

#include "rpg/ai/paths/EntityBehaviorMoveToPos.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/swap/SwappedLayerFilenameMapping.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/frames/MessageBox.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"

#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr float kStep = 1.0f / 30.0f;
const std::string kBlockTag("\xE9\x03\x00\x00", 4);

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DemoMapSwap : public ScreenTest {
protected:
    void TearDown() override
    {
        delete GetGame();
        ScreenTest::TearDown();
    }

    CKivLayerHolder& Game() { return *static_cast<CKivLayerHolder*>(GetGame()); }
    CLayer*          Map() { return Game().GetCurrentActiveLayer(); }
    std::string      MapName() { return Map() ? Map()->GetName() : ""; }
    CEntityWalking&  Hero() { return *static_cast<CEntityWalking*>(Game().GetFirstPlayerCharacter()); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Sleep(100);
            Game().RunFrame();
        }
    }
    CLayerPart* Find(const char* name)
    {
        CObjectList found;
        Map()->GetSortList().NameQuery(found, name, 0, 0, 0);
        CLayerPart* part = found.GetCount() ? static_cast<CLayerPart*>(found[0]) : nullptr;
        found.Clear();
        return part;
    }
    std::string GateSequence()
    {
        auto* gate = static_cast<CEntityAnimated*>(Find("Gate"));
        return gate ? gate->GetCurrentSequenceName() : "";
    }
    // A message box on the screen window shows the text.
    bool ShowsMessage(const char* text)
    {
        for (CJWindow* child = Game().GetScreenWindow()->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (!dynamic_cast<CJMessageBox*>(child)) continue;
            for (CJWindow* line = child->GetFirstChild(); line; line = line->GetNextSibling())
                if (dynamic_cast<CJStaticText*>(line) && std::strcmp(line->GetCaption().GetCString(), text) == 0) return true;
        }
        return false;
    }
    float HeroDistance(float x, float y)
    {
        SFloatPoint at{};
        Hero().GetMapPosition(at);
        return std::hypot(at.x - x, at.y - y);
    }
};

TEST_F(DemoMapSwap, ThePartyLeavesASwappedOutAndASaveBringsItBackWithItsGateOpen)
{
    ASSERT_NO_FATAL_FAILURE(CopyDemoGame(m_root));
    g_FirstRandom.Seed(1);
    g_SecondRandom.Seed(2);
    CreateGameSession();
    if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();  // its pause would hold the game
    Game().SetActive(true);
    ASSERT_TRUE(Game().StartNewGame(1, "Demo/A", "A Start", 0));
    ASSERT_EQ(MapName(), "Demo/A");
    ASSERT_NE(Game().GetFirstPlayerCharacter(), nullptr);
    for (int i = 0; i < 30 && GateSequence() != "Open"; ++i) Frames(1);
    EXPECT_EQ(GateSequence(), "Open") << "the gate opens as the party comes near";

    // The party walks onto the way to B, one update at a time, until the trigger asks for B.
    auto* walk = new CEntityBehaviorMoveToPos;
    walk->ResetToDefaults();
    walk->MoveTo(&Hero(), {420.0f, 300.0f}, 1.0f, false, 0.0f, 1.0f);
    Hero().GetBehaviorStack().Push(Hero(), walk, BlockingPriority::kInterruptable);
    for (int i = 0; i < 600 && !Game().HasPendingMapChange(); ++i) Game().Update(kStep);
    ASSERT_TRUE(Game().HasPendingMapChange());
    CLayer* a = Map();
    // A's screen shake counts down by each step's seconds: what is left tells the steps A ran.
    constexpr float kShakeSeconds = 100.0f;
    a->GetSaveData().m_fShakeTime = kShakeSeconds;
    Game().Update(kStep);
    EXPECT_EQ(MapName(), "Demo/B");
    EXPECT_LT(HeroDistance(200.0f, 200.0f), 20.0f) << "the party stands at B's Player1";
    for (const CLayer* loaded : Game().GetMaps()) EXPECT_NE(loaded, a) << "A is unloaded";

    const CSwappedLayerFilenameMapping* swapped = Game().GetLayerSwapTable().FindMapping("Demo/A");
    ASSERT_TRUE(swapped && swapped->HasCurrentFile());
    EXPECT_EQ(Contents(swapped->m_pszCurrentTempFile).substr(0, 4), kBlockTag);
    CLayer* copy = Game().LoadMap("Demo/A", 2);  // from its temporary file
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR((kShakeSeconds - copy->GetSaveData().m_fShakeTime) / kStep, 902.0f, 0.5f)
        << "901 steps run on, then the update that carried the change";
    delete copy;

    ASSERT_TRUE(Game().SaveGame("SaveGames/t.sav"));
    const std::filesystem::path save = m_root / "Data/SaveGames/t.sav";
    const std::string file = Contents(save);
    EXPECT_EQ(file.rfind("CSaveGameStats", 0), 0u);
    EXPECT_NE(file.find("CSwappedLayerFilenameMappingTable"), std::string::npos);
    EXPECT_NE(file.find("#### BEGIN TEMPORARY FILE ####"), std::string::npos);
    const std::size_t block = file.rfind(kBlockTag);
    ASSERT_NE(block, std::string::npos);

    // A program of its own loads the save onto B; back on A the gate is as the party left it.
    const std::string child = "QURN_SAVED_GAME_FOLDER='" + m_root.string() + "' '" +
                              std::filesystem::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=DemoMapSwap.AProcessOfItsOwnLoadsTheSaveOntoBWithAsGateOpen 2>&1";
    std::string report;
    if (FILE* output = popen(child.c_str(), "r")) {
        char chunk[4096];
        while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, output)) report.append(chunk, got);
        EXPECT_EQ(pclose(output), 0) << report;
    } else {
        ADD_FAILURE() << "the loading process did not start";
    }
    EXPECT_NE(report.find("[  PASSED  ] 1 test"), std::string::npos) << report;

    std::string damaged = file;
    damaged[block + 12 + 10] = static_cast<char>(damaged[block + 12 + 10] ^ 0x55);
    std::ofstream(save, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_FALSE(Game().LoadGame("SaveGames/t.sav"));
    EXPECT_EQ(MapName(), "Demo/B") << "the game goes on";
    EXPECT_TRUE(ShowsMessage("Error Reading SaveGame.  Unable to restore save game."));
}

// Run by the test above in a process of its own, on a copy of that test's game folder.
TEST_F(DemoMapSwap, AProcessOfItsOwnLoadsTheSaveOntoBWithAsGateOpen)
{
    const char* saved = std::getenv("QURN_SAVED_GAME_FOLDER");
    if (!saved) GTEST_SKIP() << "run by the map-swap test with the folder of its save";
    std::filesystem::copy(std::filesystem::path(saved) / "Data", m_root / "Data",
                          std::filesystem::copy_options::recursive);
    CreateGameSession();
    Game().SetActive(true);
    ASSERT_TRUE(Game().LoadGame("SaveGames/t.sav"));
    EXPECT_EQ(MapName(), "Demo/B");
    EXPECT_LT(HeroDistance(200.0f, 200.0f), 20.0f) << "the party stands at B's Player1";
    Game().SetPendingMapChange("Demo/A", "From B", SFloatPair{}, true, 1);
    Game().Update(kStep);
    ASSERT_EQ(MapName(), "Demo/A");
    EXPECT_GT(HeroDistance(256.0f, 200.0f), 150.0f) << "away from the gate's trigger";
    EXPECT_EQ(GateSequence(), "Open");
}

}  // namespace
