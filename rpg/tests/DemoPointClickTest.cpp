// The mouse driving the hero in the program itself: QURN, headless, on a game folder whose first
// map is the mouse's scene ("Demo/Clicks": an L-shaped wall east of the hero, a sword on the
// ground, a standing goblin, a locked chest and its key on the ground). The session script takes
// the ready-made Aldric from the menu and begins, then presses over the HUD's button bar, clicks
// the chest, its key and the chest twice more, then the sword, behind the wall and the goblin.
// Screenshots pin where the hero stands and what floats over the chest ("Locked", "Unlocked",
// kept as digests); the quick save (F9) taken at the end, loaded by this process, shows what he
// carries and what he did to the chest and the goblin. Another run picks the chest's lock from
// the stat bar's lock-picking mode.

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/KeptScreenshot.h"
#include "rpg/tests/ScriptedProgram.h"

#include "rpg/ai/player/PointClickAI.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DemoPointClick : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopyDemoGame(m_root));
        const fs::path rules = m_root / "Data" / "Rules.txt";
        std::ifstream  in(rules);
        std::string    text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        Replace(text, std::string("First Map Name=") + demo::kTownMap, std::string("First Map Name=") + demo::kClicksMap);
        Replace(text, std::string("First Map Spawn Point=") + demo::kTownStart,
                std::string("First Map Spawn Point=") + demo::kClicksStart);
        std::ofstream(rules) << text;
        fs::copy_file(QURN_PROGRAM, m_root / "QURN");
    }
    void TearDown() override
    {
        delete GetGame();
        ScreenTest::TearDown();
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to)
    {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    // Runs QURN through the script to its end, which must close it with 0.
    void Run(const SessionScript& script) { RunScriptedProgram(script, m_root); }
    // The quick save loaded into a new game object of this process.
    void LoadQuickSave()
    {
        delete GetGame();
        CreateGameSession();
        if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();
        Game().SetActive(true);
        ASSERT_TRUE(Game().LoadGame(CQURNLayerHolder::kQuickSavePath));
        ASSERT_NE(Game().GetCurrentActiveLayer(), nullptr);
        ASSERT_NE(Game().GetFirstPlayerCharacter(), nullptr);
    }
    CQURNLayerHolder& Game() { return *static_cast<CQURNLayerHolder*>(GetGame()); }
    CLayerPart&       Hero() { return *Game().GetFirstPlayerCharacter(); }
    CLayerPart*       Find(const char* name)
    {
        CObjectList found;
        Game().GetCurrentActiveLayer()->GetSortList().NameQuery(found, name, 0, 0, 0);
        CLayerPart* part = found.GetCount() ? static_cast<CLayerPart*>(found[0]) : nullptr;
        found.Clear();
        return part;
    }
    float DistanceFromHero(float x, float y)
    {
        SFloatPoint at;
        Hero().GetMapPosition(at);
        return std::hypot(at.x - x, at.y - y);
    }
    CPointClickAI* Controller()
    {
        return static_cast<CPointClickAI*>(Hero().FindAI(CPointClickAI::GetStaticClassInfo(), false));
    }
};

// The map lies at the screen's top left: screen and map points are the same.
constexpr int kBehindWallX = 440, kBehindWallY = 300;  // east of the column, north of its foot
constexpr int kSwordX = 180, kSwordY = 379;
constexpr int kGoblinX = 240, kGoblinY = 180;
constexpr int kButtonBarX = 100, kButtonBarY = 540;     // the HUD's window at the bottom left
constexpr int kRestWhileThePathIsTested = 12;           // passes
constexpr int kChestX = demo::kClicksChestX, kChestY = demo::kClicksChestY - 2;
constexpr int kKeyX = demo::kClicksKeyX, kKeyY = demo::kClicksKeyY - 1;

// A press that begins over the HUD and is released on the goblin does nothing; a click on the
// locked chest without its key floats "Locked"; a click on the key picks it up; the next click on
// the chest uses the key up and floats "Unlocked", the one after opens it (a healing draught); a
// click on the sword walks there and picks it up; a click behind the L-shaped wall walks round it to the
// point, where the screen equals the kept one; a click on the goblin walks into the sword's reach
// and attacks it (the standing goblin, which does not fight back, is struck until it falls). The
// quick save taken at the end holds the outcome.
TEST_F(DemoPointClick, ClicksWalkBehindTheWallPickUpTheSwordAndAttackTheGoblin)
{
    const fs::path shot = m_root / "behind-wall.tga";
    SessionScript  script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565).Wait(30);  // Start Game, Aldric, Begin
    script.Drag(kButtonBarX, kButtonBarY, kGoblinX, kGoblinY).Wait(60);
    script.Screenshot(m_root / "after-drag.tga");
    const auto click = [&script](int x, int y, unsigned long passes) {
        script.Hover(x, y).Wait(kRestWhileThePathIsTested).Click(x, y).Wait(passes);
    };
    click(kChestX, kChestY, 90);
    script.Screenshot(m_root / "chest-locked.tga");
    click(kKeyX, kKeyY, 200);
    click(kChestX, kChestY, 140);
    script.Screenshot(m_root / "chest-unlocked.tga");
    click(kChestX, kChestY, 60);
    script.Hover(kSwordX, kSwordY).Wait(kRestWhileThePathIsTested).Click(kSwordX, kSwordY).Wait(120);
    script.Hover(kBehindWallX, kBehindWallY).Wait(kRestWhileThePathIsTested).Click(kBehindWallX, kBehindWallY).Wait(300);
    script.Screenshot(shot);
    script.Hover(kGoblinX, kGoblinY).Wait(kRestWhileThePathIsTested).Click(kGoblinX, kGoblinY).Wait(300);
    script.Key("F9").Wait(10).Close();
    ASSERT_NO_FATAL_FAILURE(Run(script));
    ExpectScreenshotMatches(m_root / "after-drag.tga", "PointClickStartScreen.tga");  // the hero has not moved
    ExpectScreenshotMatches(shot, "PointClickBehindWallScreen.tga");
    ExpectDigestMatches(ReadBytes(m_root / "chest-locked.tga"), "PointClickChestLocked.txt", "qurn-chest-locked.tga");
    ExpectDigestMatches(ReadBytes(m_root / "chest-unlocked.tga"), "PointClickChestUnlocked.txt", "qurn-chest-unlocked.tga");

    ASSERT_NO_FATAL_FAILURE(LoadQuickSave());
    EXPECT_STREQ(Game().GetCurrentActiveLayer()->GetName(), demo::kClicksMap);
    EXPECT_EQ(Find(demo::kClicksSword), nullptr) << "the sword was picked up";
    const CAIInventory* inventory = CAIInventory::GetFromLayerPart(&Hero());
    ASSERT_NE(inventory, nullptr);
    const auto carries = [inventory](const char* name) {
        for (std::uint32_t i = 0; i < inventory->GetItemCount(); ++i)
            if (inventory->GetItemAt(i) && std::string(inventory->GetItemAt(i)->GetDisplayName().GetCString()) == name)
                return true;
        return false;
    };
    EXPECT_TRUE(carries("Short Sword"));
    EXPECT_FALSE(carries("Chest Key")) << "the key was used up";
    EXPECT_EQ(Find(demo::kClicksKey), nullptr) << "the key was picked up";
    EXPECT_TRUE(carries("Healing Draught")) << "the unlocked chest was opened";
    CLayerPart* chest = Find(demo::kClicksChest);
    ASSERT_NE(chest, nullptr);
    const CAIInteractionSpecifier* lock = FindInteractionSpecifier(chest);
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->IsLocked());
    ASSERT_NE(Controller(), nullptr);
    EXPECT_LE(DistanceFromHero(240, 170), 40.0f * 1.45f) << "within the sword's reach";
    auto* goblin = static_cast<CEntityWalking*>(Find(demo::kClicksGoblin));
    ASSERT_NE(goblin, nullptr);
    EXPECT_LT(goblin->GetHitPoints(), goblin->GetMaxHitPoints()) << "the hero attacked the goblin";
}

// The stat bar's Pick Lock button, one of the row along the panel's top.
constexpr int kPickLockX = 176, kPickLockY = 454;

// L switches the hero to picking locks: the Pick Lock button shows down. A click on the locked
// chest, whose key he does not carry, walks him there and picks the lock (the adventurers' lock
// picking of 100 always succeeds): the chest opens at once (a healing draught), the pick earns
// experience, and the mode ends, so the button shows up again. The key still lies on the ground.
TEST_F(DemoPointClick, PickLockModePicksTheChestWithoutItsKeyAndEndsOnSuccess)
{
    const fs::path before = m_root / "before.tga", picking = m_root / "picking.tga", after = m_root / "after.tga";
    SessionScript  script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565).Wait(30);  // Start Game, Aldric, Begin
    script.Hover(kChestX, kChestY).Wait(10).Screenshot(before);
    script.Key("L").Wait(30).Screenshot(picking);
    script.Wait(kRestWhileThePathIsTested).Click(kChestX, kChestY).Wait(140);
    script.Screenshot(after);
    script.Key("F9").Wait(10).Close();
    ASSERT_NO_FATAL_FAILURE(Run(script));
    const auto pickLockButton = [](const fs::path& shot) {
        int width = 0, height = 0;
        const std::vector<std::uint32_t> pixels = DecodeScreenshot(ReadBytes(shot), width, height);
        return pixels.empty() ? 0u : pixels[std::size_t(kPickLockY) * std::size_t(width) + std::size_t(kPickLockX)];
    };
    EXPECT_NE(pickLockButton(picking), pickLockButton(before)) << "the Pick Lock button is down";
    EXPECT_EQ(pickLockButton(after), pickLockButton(before)) << "and up again after the pick";

    ASSERT_NO_FATAL_FAILURE(LoadQuickSave());
    const CAIInventory* inventory = CAIInventory::GetFromLayerPart(&Hero());
    ASSERT_NE(inventory, nullptr);
    std::vector<std::string> carried;
    for (std::uint32_t i = 0; i < inventory->GetItemCount(); ++i)
        if (inventory->GetItemAt(i)) carried.emplace_back(inventory->GetItemAt(i)->GetDisplayName().GetCString());
    EXPECT_NE(std::find(carried.begin(), carried.end(), "Healing Draught"), carried.end()) << "the picked chest opened";
    EXPECT_NE(Find(demo::kClicksKey), nullptr) << "no key was used";
    const CAIInteractionSpecifier* lock = FindInteractionSpecifier(Find(demo::kClicksChest));
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->IsLocked());
    const CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(&Hero());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetExperiencePoints(), 20) << "a pick without adjustment earns the least";
}

// The pointer over the sword lying on the ground shows the cursor the server chose for it: the
// "Pick Up" picture (a green arrow down into a box) centred on the pointer, which the game draws
// in place of its menu pointer.
TEST_F(DemoPointClick, ThePointerOverTheSwordShowsThePickUpCursor)
{
    const fs::path shot = m_root / "sword-cursor.tga";
    SessionScript  script(150);
    script.Key("S").Wait(20).Click(40, 120).Click(437, 565).Wait(30);  // Start Game, Aldric, Begin
    script.Hover(kSwordX, kSwordY).Wait(kRestWhileThePathIsTested).Screenshot(shot).Wait(2).Close();
    ASSERT_NO_FATAL_FAILURE(Run(script));
    const std::string image = ReadBytes(shot);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = DecodeScreenshot(image, width, height);
    ASSERT_FALSE(pixels.empty());
    // The arrow's shaft runs from 7 to 1 pixels above the pointer.
    const std::uint32_t arrow = pixels[std::size_t(kSwordY - 4) * std::size_t(width) + std::size_t(kSwordX + 1)];
    EXPECT_GT(arrow >> 8 & 0xFF, 150u) << std::hex << arrow;
    EXPECT_LT(arrow >> 16 & 0xFF, 120u) << std::hex << arrow;
    ExpectDigestMatches(image, "PointClickSwordCursor.txt", "qurn-sword-cursor.tga");
}

}  // namespace
