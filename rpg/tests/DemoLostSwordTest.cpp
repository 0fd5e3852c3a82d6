// The demo adventure played as a player plays it, through QURN itself on the headless back end
// by one session script: the ready-made Corin begins and first waves off the question the smith
// asks as the town loads ("Not now."); the arrow keys scroll the view to the town's north-west,
// where clicks walk him up to the smith, whose first reply ("I will find it.") takes the quest
// "Lost Sword" on with an advance of 25 gold. Scrolled to the square, a click on the trader opens
// the trade, and Corin buys a healing draught for 22 of it; Escape ends the trade. Scrolled up to
// the crypt door, clicks walk him to it and through it onto "Demo/Crypt". There the goblins come
// for him one at a time as he walks east: a click on each attacks it until it falls and drops its
// seeded loot; a click on the chest in the east gives him the smith's sword, and the third goblin,
// by the chest, falls the same way. Back west, one click into the door in the wall by the stairs
// takes him up to the town, in front of the crypt door; a click on the smith, and his first reply ("Here it is.") hands the sword over, completing the quest
// for the reward of 50 gold. F9 quick saves in the town and the script closes the program.
// Each run of the script gives the kept screenshots and the kept saved bytes but for the wall
// clock's date and time of the save (the virtual clock and the seeded random numbers make the run
// repeat); two tests run it, each in a fresh game folder, side by side. In the second, a second
// QURN run loads the quick save from the main menu's load window, and the save, loaded by this
// process, holds the town, the gold, the goods and the completed quest where the script left
// them. The digests are kept in tests/data: LostSwordScreens.txt (the checkpoints),
// LostSwordQuickSave.txt and LostSwordReloaded.txt.

#include "rpg/tests/DemoProgramTest.h"
#include "rpg/tests/KeptScreenshot.h"

#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/ai/plugins/PlugInEvents.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/quests/QuestDefinition.h"
#include "rpg/content/quests/QuestStatus.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/core/properties/Property.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/rules/actions/ActionGiveInventoryItem.h"
#include "rpg/script/Action.h"
#include "rpg/script/triggers/TouchingTriggerAI.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/animated/EntityDestructable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Screen points of the demo at 800 x 600.
constexpr int kCorinRowX = 37, kCorinRowY = 148;          // the creator's ready-made list
constexpr int kBeginX = 437, kBeginY = 565;               // the creator's Begin
constexpr int kFirstReplyX = 472, kFirstReplyY = 523;     // the dialogue window's first reply, in the button bar
constexpr int kSecondReplyX = 480, kSecondReplyY = 549;   // and its second
constexpr int kGoodsFirstX = 457, kGoodsFirstY = 64;      // the merchant window's first item of the trader's
constexpr int kBuySellX = 765, kBuySellY = 408;           // the window's Buy/Sell button
constexpr int kFirstSaveRowX = 100, kFirstSaveRowY = 165; // the load window's first row
constexpr int kLoadX = 215, kLoadY = 473;                 // the load window's Load
constexpr RECT kFirstSaveLocation{34, 158, 158, 173};     // the first row's Location cell
constexpr int kRestWhileThePathIsTested = 12;             // passes
constexpr int kScrollPasses = 60;                         // an arrow key held to the map's edge
constexpr int kSettlePasses = 40;                         // the view coming to rest after it
constexpr int kLoadPasses = 40;                           // a quick load, its loading screen and fade
constexpr float kDraughtPrice = 22.0f;                    // 1.5 times its value of 15, rounded half to even

// The checkpoints' screenshots, by name, in the order the script takes them.
const char* const kCheckpoints[] = {"Smith",      "QuestTaken",   "Bought",     "Crypt",    "GoblinDown", "SecondGoblinDown",
                                    "SwordTaken", "CryptCleared", "BackInTown", "Returned", "QuestDone"};

class DemoLostSword : public DemoProgramTest {
protected:
    // A new game of one player, active, its main menu gone.
    bool StartNewGameWithoutMenu()
    {
        CreateGameSession();
        if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();
        Game().SetActive(true);
        return Game().StartNewGame(1, nullptr, nullptr, 0);
    }
    // The one part of the map with that name, or null when there is none or more than one.
    static CLayerPart* FindOnly(CLayer& map, const char* name)
    {
        CObjectList found;
        map.GetSortList().NameQuery(found, name, 0, 0, 0);
        auto* part = found.GetCount() == 1 ? static_cast<CLayerPart*>(found[0]) : nullptr;
        found.Clear();
        return part;
    }
    // The steps of the adventure's script: a click that walks the hero, resting first so that the
    // path under the pointer is tested, then the passes he takes; an arrow key held to the map's
    // edge; a checkpoint's screenshot written into the game folder.
    static void Walk(SessionScript& script, int x, int y, unsigned long passes)
    {
        script.Hover(x, y).Wait(kRestWhileThePathIsTested).Click(x, y).Wait(passes);
    }
    static void Scroll(SessionScript& script, const char* key)
    {
        script.Hover(400, 300).Hold(key, kScrollPasses).Wait(kSettlePasses);
    }
    static void Shot(SessionScript& script, const fs::path& game, const char* name)
    {
        script.Screenshot(game / (std::string(name) + ".tga"));
    }
    // The adventure from the main menu to the hero's arrival in the crypt: the smith's quest, the
    // draught bought from the trader, the crypt door. With `quickSaveInTown`, F9 and at once F11
    // in the town once the quest is taken, and the rest is played on the game loaded.
    static SessionScript ToTheCrypt(const fs::path& game, bool quickSaveInTown)
    {
        SessionScript script(150);
        const auto walk = [&script](int x, int y, unsigned long passes) { Walk(script, x, y, passes); };
        const auto scroll = [&script](const char* key) { Scroll(script, key); };
        const auto shot = [&script, &game](const char* name) { Shot(script, game, name); };
        script.Key("S").Wait(20).Click(kCorinRowX, kCorinRowY).Click(kBeginX, kBeginY).Wait(20);
        script.Click(kSecondReplyX, kSecondReplyY).Wait(20);  // "Not now." to the question at the town's first load
        // The view at the town's top left: the smith stands at his map point.
        scroll("Up");
        scroll("Left");
        walk(demo::kSmithX + 40, demo::kSmithY + 60, 200);  // out of the fog round him
        walk(demo::kSmithX, demo::kSmithY + 5, 60);
        shot("Smith");
        script.Click(kFirstReplyX, kFirstReplyY).Wait(20);
        shot("QuestTaken");
        if (quickSaveInTown) script.Key("F9").Wait(10).Key("F11").Wait(kLoadPasses);
        // The view at the town's bottom right, the trader on the square near its top.
        scroll("Right");
        scroll("Down");
        walk(280, 65, 700);
        script.Click(kGoodsFirstX, kGoodsFirstY).Wait(5).Click(kBuySellX, kBuySellY).Wait(40);
        shot("Bought");
        script.Key("Esc").Wait(20);
        // The view at the town's top right: the door, and through it the crypt.
        scroll("Up");
        walk(520, 370, 400);
        walk(520, 300, 250);
        shot("Crypt");
        return script;
    }
    // The whole adventure, its screenshots written into the game folder.
    static SessionScript Adventure(const fs::path& game)
    {
        SessionScript script = ToTheCrypt(game, false);
        const auto walk = [&script](int x, int y, unsigned long passes) { Walk(script, x, y, passes); };
        const auto scroll = [&script](const char* key) { Scroll(script, key); };
        const auto shot = [&script, &game](const char* name) { Shot(script, game, name); };
        // Near the first goblin it sees him and comes; a click on it fights it until it falls.
        walk(347, 240, 20);
        walk(450, 200, 40);
        script.Wait(15);
        walk(470, 226, 148);
        shot("GoblinDown");
        // The view to the east: the second goblin comes the same way.
        scroll("Right");
        walk(340, 310, 40);
        script.Wait(89);
        walk(358, 322, 150);
        shot("SecondGoblinDown");
        script.Wait(60);
        // A click on the chest takes the sword; the third goblin, by the chest, falls to a click.
        walk(656, 92, 200);
        shot("SwordTaken");
        walk(597, 112, 200);
        shot("CryptCleared");
        // Back west, the view at the crypt's top left: a click on the step of the door in the
        // north wall, which opens as he comes near, walks him into its doorway, which takes him up.
        walk(10, 211, 0);
        scroll("Left");
        scroll("Up");
        walk(170, 212, 200);
        // In the town, in front of the crypt door: he sets off west while the pointer in the
        // window's top left corner scrolls the view to the smith; a click on him, who takes his
        // sword back with reply 1 and pays the reward.
        walk(20, 150, 0);
        script.Hover(0, 0).Wait(110).Hover(400, 300).Wait(30);
        shot("BackInTown");
        walk(demo::kSmithX, demo::kSmithY + 5, 160);
        shot("Returned");
        script.Click(kFirstReplyX, kFirstReplyY).Wait(20);
        shot("QuestDone");
        script.Key("F9").Wait(10);
        return script.Close();
    }
    fs::path QuickSaveFile() const { return m_root / "Data" / "SaveGames" / "QuickSave.sav"; }
    // Plays the adventure in this test's game folder: the checkpoints' screenshots and the quick
    // save's bytes, but for the date of the save, must equal the kept digests.
    void PlayAndExpectTheKeptResults();
};

// The light pixels of the screenshot's rectangle: the strokes of a text drawn light on the load
// window's dark rows. 0 when the screenshot cannot be read.
int LightPixels(const fs::path& shot, const RECT& rect)
{
    int                              width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = DecodeScreenshot(ReadBytes(shot), width, height);
    if (pixels.empty() || rect.left < 0 || rect.top < 0 || rect.right > width || rect.bottom > height) return 0;
    int light = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width + x)];
            light += (pixel >> 16 & 0xFFu) + (pixel >> 8 & 0xFFu) + (pixel & 0xFFu) > 360u;
        }
    return light;
}

// The saved game without what the wall clock writes into it: its summary's date and time of the
// save (the load window shows them), and so the check line at its end.
std::string WithoutSaveDate(std::string save)
{
    constexpr std::size_t kCheckLine = 26;
    save.resize(save.size() > kCheckLine ? save.size() - kCheckLine : 0);
    for (const char* field : {"Save Date and Time=", "SaveDateAndTimeNumeric="})
        if (const std::size_t at = save.find(field); at != std::string::npos)
            save.erase(at, save.find('\n', at) - at);
    return save;
}

void DemoLostSword::PlayAndExpectTheKeptResults()
{
    ASSERT_NO_FATAL_FAILURE(Run(Adventure(m_root)));
    std::map<std::string, std::string> shots;
    for (const char* name : kCheckpoints) {
        shots[name] = ReadBytes(m_root / (std::string(name) + ".tga"));
        EXPECT_FALSE(shots[name].empty()) << name;
    }
    ExpectDigestsMatch(shots, "LostSwordScreens.txt", "qurn-lost-sword-");
    const std::string saved = ReadBytes(QuickSaveFile());
    ASSERT_FALSE(saved.empty()) << "F9 saved nothing";
    ExpectDigestMatches(WithoutSaveDate(saved), "LostSwordQuickSave.txt", "qurn-lost-sword-QuickSave.sav");
}

// The index of the quest's state "Return" (the sword found); past its last state when the quest
// has none, and no index at all when there is no such quest.
std::uint32_t ReturnState(std::uint32_t questIndex)
{
    const CQuestDefinition* definition = GetQuestList().GetAt(questIndex);
    if (!definition) return ~0u;
    std::uint32_t state = 0;
    while (definition->GetState(state) &&
           definition->GetState(state)->GetID().Compare(CStr(demo::kQuestReturnState)) != 0)
        ++state;
    return state;
}

// How many of the inventory's items carry the name.
std::uint32_t CountNamed(const CAIInventory& inventory, const char* name)
{
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < inventory.GetItemCount(); ++i)
        if (const CInventoryItem* item = inventory.GetItemAt(i); item && item->GetDisplayName().Compare(CStr(name)) == 0) ++count;
    return count;
}

TEST_F(DemoLostSword, TheAdventurePlayedByClicksLeavesTheKeptScreensAndQuickSave) { PlayAndExpectTheKeptResults(); }

// The same script in a game folder of its own repeats the run above (both equal the kept
// digests); a second QURN run then loads its quick save from the main menu.
TEST_F(DemoLostSword, TheAdventurePlayedAgainRepeatsAndItsQuickSaveLoadsInASecondRun)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndExpectTheKeptResults());
    SessionScript load(150);
    load.Key("L").Wait(5).Click(kFirstSaveRowX, kFirstSaveRowY).Click(kLoadX, kLoadY).Wait(20);
    load.Screenshot(m_root / "Reloaded.tga");
    ASSERT_NO_FATAL_FAILURE(Run(load.Close()));
    ExpectDigestMatches(ReadBytes(m_root / "Reloaded.tga"), "LostSwordReloaded.txt", "qurn-lost-sword-Reloaded.tga");

    ASSERT_NO_FATAL_FAILURE(LoadQuickSave());
    EXPECT_STREQ(Game().GetCurrentActiveLayer()->GetName(), demo::kTownMap);
    const CAIInventory* inventory = CAIInventory::GetFromLayerPart(&Hero());
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->GetMoney(), demo::kSmithAdvance - kDraughtPrice + demo::kSmithReward)
        << "the smith's advance less the draught, and his reward";
    EXPECT_EQ(CountNamed(*inventory, "Healing Draught"), 1u);
    EXPECT_EQ(CountNamed(*inventory, "Short Sword"), 1u) << "the town's first load gave it";
    EXPECT_EQ(CountNamed(*inventory, "Smith's Sword"), 0u) << "handed over to the smith";
    const CQuestStatusManager* quests = GetQuestStatusManager();
    ASSERT_NE(quests, nullptr);
    const CQuestStatus* quest = quests->FindQuestStatus(GetQuestList().FindIndexByName(demo::kQuest, 0));
    ASSERT_NE(quest, nullptr) << "the quest was taken on";
    EXPECT_EQ(quest->GetStatusCode(), 2u) << "completed";
}

// Quick saves played on: in the town, F9 once the smith's quest is taken and at once F11, and the
// adventure goes on from the game loaded (the trader, the crypt door); in the crypt, F9 on
// arrival, a step, F11 back to the arrival, and the same step again, then F9. The save, loaded
// here, holds the crypt with the hero off the stairs, the draught bought after the town's load
// and the rest of the advance. A second run then loads it from the main menu's Load Game, whose
// row names the crypt in its Location column, the hero walks on, and F9 saves him farther along.
TEST_F(DemoLostSword, QuickSavesInTheTownAndTheCryptLoadAndTheGameGoesOn)
{
    constexpr int kStepX = 347, kStepY = 240;  // the adventure's first step in the crypt
    SessionScript script = ToTheCrypt(m_root, true);
    script.Key("F9").Wait(10);
    Walk(script, kStepX, kStepY, 40);
    script.Key("F11").Wait(kLoadPasses);
    Walk(script, kStepX, kStepY, 60);
    script.Key("F9").Wait(10);
    ASSERT_NO_FATAL_FAILURE(Run(script.Close()));

    ASSERT_NO_FATAL_FAILURE(LoadQuickSave());
    EXPECT_STREQ(Game().GetCurrentActiveLayer()->GetName(), demo::kCryptMap);
    const FloatPoint walked = Hero().GetMapPosition();
    CLayerPart* stairs = Find(demo::kCryptArrival);
    ASSERT_NE(stairs, nullptr);
    const FloatPoint arrival = stairs->GetMapPosition();
    EXPECT_GT(std::hypot(walked.x - arrival.x, walked.y - arrival.y), 30.0f) << "the step after the crypt's load";
    const CAIInventory* inventory = CAIInventory::GetFromLayerPart(&Hero());
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(CountNamed(*inventory, "Healing Draught"), 1u) << "bought after the town's load";
    EXPECT_EQ(inventory->GetMoney(), demo::kSmithAdvance - kDraughtPrice);

    const fs::path saves = m_root / "saves.tga";
    SessionScript load(150);
    load.Key("L").Wait(5).Screenshot(saves).Click(kFirstSaveRowX, kFirstSaveRowY).Click(kLoadX, kLoadY).Wait(kLoadPasses);
    Walk(load, 450, 200, 60);
    load.Key("F9").Wait(10);
    ASSERT_NO_FATAL_FAILURE(Run(load.Close()));
    EXPECT_GT(LightPixels(saves, kFirstSaveLocation), 20) << "the save's Location names the crypt";
    ASSERT_NO_FATAL_FAILURE(LoadQuickSave());
    EXPECT_STREQ(Game().GetCurrentActiveLayer()->GetName(), demo::kCryptMap);
    const FloatPoint farther = Hero().GetMapPosition();
    EXPECT_GT(std::hypot(farther.x - walked.x, farther.y - walked.y), 10.0f) << "he walked on after Load Game";
}

// The smith's conversation and the crypt's chest in this process, as the clicks run them: the
// smith first asks again, and his first reply takes the quest on with the advance; then he waits
// for the sword; the chest gives it and moves the quest on ("Return"); then he takes it, and his
// first reply hands it over, completing the quest for the reward; after that he only thanks.
TEST_F(DemoLostSword, TheSmithSaysWhatSuitsTheQuestAndTheCryptChestHoldsHisSword)
{
    ASSERT_TRUE(StartNewGameWithoutMenu());
    CDialogTreeDisplay::CancelDialogOf(&Hero());
    CLayerPart* smith = Find(demo::kSmith);
    ASSERT_NE(smith, nullptr);
    CAIInteractionSpecifier* click = FindInteractionSpecifier(smith);
    ASSERT_TRUE(click && click->GetAction());
    const auto talk = [&] {
        CDialogTreeDisplay::CancelDialogOf(&Hero());
        click->GetAction()->Execute(Game().GetCurrentActiveLayer(), smith, click, &Hero());
        const CDialogTreeInProgress* talking = GetDialogInProgress(&Hero());
        return std::string(talking ? talking->GetNodeID().GetCString() : "(none)");
    };
    const auto firstReply = [&] { CDialogTreeDisplay::EndNode(&Hero(), 0, false, true, true); };
    const CAIInventory& inventory = *CAIInventory::GetFromLayerPart(&Hero());
    const std::uint32_t questIndex = GetQuestList().FindIndexByName(demo::kQuest, 0);
    const auto quest = [&] { return GetQuestStatusManager()->FindQuestStatus(questIndex); };

    EXPECT_EQ(talk(), "Again");
    EXPECT_EQ(quest(), nullptr);
    firstReply();
    ASSERT_NE(quest(), nullptr);
    EXPECT_EQ(quest()->GetStatusCode(), 0u);
    EXPECT_EQ(inventory.GetMoney(), float(demo::kSmithAdvance));
    EXPECT_EQ(talk(), "Waiting");

    std::unique_ptr<CLayer> crypt(Game().LoadMap(demo::kCryptMap, 2));
    ASSERT_NE(crypt, nullptr);
    CObjectList found;
    crypt->GetSortList().NameQuery(found, demo::kCryptChest, 0, 0, 0);
    ASSERT_EQ(found.GetCount(), 1u);
    auto* chest = static_cast<CLayerPart*>(found[0]);
    found.Clear();
    CAIInteractionSpecifier* open = FindInteractionSpecifier(chest);
    ASSERT_TRUE(open && open->GetAction());
    EXPECT_TRUE(open->GetAction()->Execute(crypt.get(), chest, open, &Hero()));
    EXPECT_EQ(CountNamed(inventory, "Smith's Sword"), 1u);
    EXPECT_TRUE(quest()->IsCurrentState(ReturnState(questIndex))) << "the sword found";

    EXPECT_EQ(talk(), "Found");
    firstReply();
    EXPECT_EQ(CountNamed(inventory, "Smith's Sword"), 0u) << "handed over";
    EXPECT_EQ(quest()->GetStatusCode(), 2u) << "completed";
    EXPECT_EQ(inventory.GetMoney(), float(demo::kSmithAdvance + demo::kSmithReward));
    EXPECT_EQ(talk(), "Thanks");
}

// A crypt goblin goes for the hero's throat only within its claws' reach: set farther (the
// default was 200 pixels) it stood off across the hall and its blows still landed.
TEST_F(DemoLostSword, TheCryptGoblinsAttackOnlyWithinTheirClawsReach)
{
    ASSERT_TRUE(StartNewGameWithoutMenu());
    std::unique_ptr<CLayer> crypt(Game().LoadMap(demo::kCryptMap, 2));
    ASSERT_NE(crypt, nullptr);
    for (const char* name : {"Goblin 1", "Goblin 2", "Goblin 3"}) {
        CLayerPart* goblin = FindOnly(*crypt, name);
        ASSERT_NE(goblin, nullptr) << name;
        const CAIBase* brain = goblin->FindAI(CSkeletonAI::GetStaticClassInfo(), false);
        ASSERT_NE(brain, nullptr) << name;
        const CProperty* attackDistance = brain->GetClassInfo()->FindProperty("Attack/Max Dist");
        ASSERT_NE(attackDistance, nullptr);
        CStr distance;
        attackDistance->GetValueText(brain, distance);
        CContainerForPlugInBehaviors* claws = CAICharacterProfile::GetWeaponInUse(goblin);
        ASSERT_NE(claws, nullptr) << name;
        PlugInAttackParameters reach;
        claws->GetAttackParameters(reach);
        EXPECT_GT(reach.range, 0.0f) << name;
        EXPECT_LE(std::stof(distance.GetCString()), reach.range) << name;
    }
}

// The crypt's way back, where one click sends the hero: the door's picture stands on the door's
// position, its threshold there (drawn 80 pixels lower, its passage lay below the doorway, and a
// click into it left the hero standing there untouched); and the doorway takes a hero standing at
// the foot of the closed door anywhere along its width, where a click on it ends the walk.
TEST_F(DemoLostSword, TheCryptDoorStandsOnItsDoorwayWhichReachesTheFootOfTheClosedDoor)
{
    ASSERT_TRUE(StartNewGameWithoutMenu());
    std::unique_ptr<CLayer> crypt(Game().LoadMap(demo::kCryptMap, 2));
    ASSERT_NE(crypt, nullptr);
    CLayerPart* door = FindOnly(*crypt, demo::kCryptStairsDoor);
    CLayerPart* doorway = FindOnly(*crypt, "Crypt Stairs Up");
    ASSERT_TRUE(door && doorway);

    RECT drawn{};
    ASSERT_TRUE(door->GetScreenRect(drawn, RectKind::kDrawn, nullptr));
    EXPECT_GE(drawn.bottom, demo::kCryptStairsDoorY) << "the picture reaches down to the position";
    EXPECT_LE(drawn.bottom, demo::kCryptStairsDoorY + 8) << "and no farther";

    auto* trigger =
        static_cast<CTouchingOvalTriggerAI*>(doorway->FindAI(CTouchingOvalTriggerAI::GetStaticClassInfo(), false));
    ASSERT_NE(trigger, nullptr);
    RECT closed{};
    ASSERT_TRUE(door->GetScreenRect(closed, RectKind::kBounds, nullptr));
    const float foot = static_cast<float>(closed.bottom) + 4.0f;  // the hero's bounds reach 4 pixels up
    const FloatPoint middle = doorway->GetMapPosition();
    for (const float x : {static_cast<float>(closed.left), middle.x, static_cast<float>(closed.right)}) {
        const float dx = x - middle.x, dy = (foot - middle.y) / trigger->GetYXRatio();
        EXPECT_LE(dx * dx + dy * dy, trigger->m_fXRadius * trigger->m_fXRadius) << "at the door's foot, x " << x;
    }
}

// The demo's figures stand on their positions: the lowest row of a standing figure's picture
// (its feet) lies on the position or just below it, its head well above it.
TEST_F(DemoLostSword, TheFiguresStandOnTheirPositions)
{
    ASSERT_TRUE(StartNewGameWithoutMenu());
    CLayer* town = Game().GetCurrentActiveLayer();
    ASSERT_NE(town, nullptr);
    const struct {
        const char* name;
        CLayerPart* part;
    } figures[] = {{"hero", &Hero()}, {demo::kSmith, FindOnly(*town, demo::kSmith)}, {demo::kTrader, FindOnly(*town, demo::kTrader)}};
    for (const auto& figure : figures) {
        ASSERT_NE(figure.part, nullptr) << figure.name;
        const CModel* model = static_cast<CEntityBase*>(figure.part)->GetModel();
        ASSERT_NE(model, nullptr) << figure.name;
        const CRotationSequence* idle = model->GetSequence(static_cast<std::uint32_t>(model->FindSequenceIndex("Idle")));
        ASSERT_NE(idle, nullptr) << figure.name;
        for (std::uint32_t rotation = 0; rotation < idle->GetFrameCount(); ++rotation) {
            const CFrame* frame = idle->GetFrame(rotation);
            ASSERT_NE(frame, nullptr) << figure.name;
            RECT content{};  // the figure's pixels, from the frame's top left
            frame->GetContentBounds(&content);
            const std::int32_t feet = content.bottom + frame->GetYOffset(), head = content.top + frame->GetYOffset();
            EXPECT_GE(feet, 0) << figure.name << " " << rotation << ": the feet reach down to the position";
            EXPECT_LE(feet, 4) << figure.name << " " << rotation << ": and no farther";
            EXPECT_LE(head, -30) << figure.name << " " << rotation << ": the head above it";
        }
    }
}

// The trader's healing draught, drunk from the inventory (a right click uses it), gives the
// wounded hero kDraughtHealing hit points back and is used up.
TEST_F(DemoLostSword, TheHealingDraughtHealsTheDrinkerAndIsUsedUp)
{
    ASSERT_TRUE(StartNewGameWithoutMenu());
    auto& hero = static_cast<CEntityDestructable&>(Hero());
    const CAIInventory& inventory = *CAIInventory::GetFromLayerPart(&hero);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(&hero);
    ASSERT_NE(profile, nullptr);
    CActionGiveStandardInventoryItem give;
    give.SetPropertyFromText("Inventory Item To Give", "Items/Healing Draught", nullptr);
    give.SetPropertyFromText("Who to give to", "$instigator", nullptr);
    ASSERT_TRUE(give.Execute(Game().GetCurrentActiveLayer(), nullptr, nullptr, &hero));
    hero.SetPropertyFromText("Cur Damage", "30", nullptr);
    const float wounded = hero.GetHitPoints();
    std::uint32_t draught = 0;
    while (draught < inventory.GetItemCount() &&
           inventory.GetItemAt(draught)->GetDisplayName().Compare(CStr("Healing Draught")) != 0)
        ++draught;
    ASSERT_LT(draught, inventory.GetItemCount());
    EXPECT_TRUE(profile->UseItem(draught, &hero));
    EXPECT_EQ(hero.GetHitPoints(), wounded + float(demo::kDraughtHealing));
    EXPECT_EQ(CountNamed(inventory, "Healing Draught"), 0u) << "drunk";
}

}  // namespace
