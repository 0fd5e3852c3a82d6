// The projectile launcher: what it launches by weapon mode, slot and inventory, the fan of shots
// around a fixed aim, the aim the first shot fixes, the launch point along the facing, the
// launcher's extra damages, the after-launch action, the part an unaimed shot meets within its
// reach, a player's multi-shot sparing non-enemies, the line of sight a wall blocks, and a
// spell or wand that pays nothing for a launch without a target; with a skeletal user, shots
// that leave from a bone and a line of sight taken from the bone at the launch frame.
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/plugins/use/PlugInBehaviorPlaySequence.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/Model.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/rules/actions/CharacterScriptActions.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/combat/QURNPlugInBehaviorLauncher.h"
#include "rpg/rules/skills/PlugInBehaviorWand.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/rules/skills/SpellCastTimeTracker.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/rules/tests/SkeletalWalker.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// Stands for a launchable item's projectile plug-in: keeps every request it is handed and, asked
// to aim itself, aims at 0.5 radians.
class CShotRecorder : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CShotRecorder)
public:
    ~CShotRecorder() override { DestroyOwnFields(); }
    struct SShot {
        CLayerPart*                   target;
        CContainerForPlugInBehaviors* item;
        float                         facing;
        bool                          aimed;
        SFloatPair                    start;
        float                         height;
        std::uint32_t                 extraDamages;
    };
    void CreateProjectile(CLaunchRequest& request) override
    {
        if (request.aimAtTarget) request.facing = kAimedAngle;
        s_Shots.push_back({request.target, request.item, request.facing, request.aimAtTarget != 0,
                           request.start ? *request.start : SFloatPair{}, request.height, request.additionalDamageCount});
        request.projectile = request.user;  // any part: the launcher hands it to the after-launch action
    }
    static constexpr float    kAimedAngle = 0.5f;
    static std::vector<SShot> s_Shots;
};
std::vector<CShotRecorder::SShot> CShotRecorder::s_Shots;
IMPLEMENT_CLASS_INFO(CShotRecorder, CPlugInBehavior, 1.0f)
void CShotRecorder::RegisterProperties(CClassInfo&) {}

// Counts the after-launch actions run.
class CLaunchCounter : public CAction {
    DECLARE_CLASS_INFO(CLaunchCounter)
public:
    ~CLaunchCounter() override { DestroyOwnFields(); }
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++s_nRuns;
        return true;
    }
    static int s_nRuns;
};
int CLaunchCounter::s_nRuns = 0;
IMPLEMENT_CLASS_INFO(CLaunchCounter, CAction, 1.0f)
void CLaunchCounter::RegisterProperties(CClassInfo&) {}

namespace {

// A walking character standing on a 10 x 10 box round its position, so that line tests meet it.
class CBoxedCharacter : public CEntityWalking {
public:
    const CPoly2D* GetBoundsPolygon() const override { return &m_box; }
    bool           GetScreenRect(RECT& out, int, const POINT*) const override
    {
        m_box.GetBoundsAt({GetX(), GetY()}, &out);
        return true;
    }

private:
    CPoly2D m_box = MakeBoxPolygon(-5.0f, -5.0f, 5.0f, 5.0f);
};

constexpr float kDegree = 3.1415927f / 180.0f;

class ProjectileLauncherTest : public CombatScene {
protected:
    void SetUp() override
    {
        CombatScene::SetUp();
        BuildMathTables();
        const std::string recorder = "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CShotRecorder\n{\n}\n}\n";
        Put("Resources/Items/Arrow.InventoryItem", Object("CInventoryItem", "Display Name=Arrow\nSlot Used In=Quiver\n" + recorder));
        Put("Resources/Items/Bolt.InventoryItem", Object("CInventoryItem", "Display Name=Bolt\n" + recorder));
        Put("Resources/Character Slot Types/!None.CharacterSlotType", Object("CCharacterSlotType", "Name=None\n"));
        Put("Resources/Character Slot Types/Quiver.CharacterSlotType",
            Object("CCharacterSlotType", "Name=Quiver\nNumber Of Slots=2\n"));
        for (const char* type : {"Hand", "Weapon"})
            Put(std::string("Resources/Character Slot Types/") + type + ".CharacterSlotType",
                Object("CCharacterSlotType", std::string("Name=") + type + "\n"));
        Rescan();
        GetCharacterSlotTypeList().Refresh();
        GetInventoryItemList().Refresh();
        m_arrow = GetInventoryItemList().FindIndexByName("Arrow", 0);
        m_bolt = GetInventoryItemList().FindIndexByName("Bolt", 0);
        CShotRecorder::s_Shots.clear();
        CLaunchCounter::s_nRuns = 0;
    }
    // A launcher read from its lines; "Bolt" then "Arrow" are its launchable types.
    void Load(const std::string& lines)
    {
        m_launcher.ResetToDefaults();
        const std::string types = "Secondary Launchable Types=Array\n{\nSecondary Launchable Type=Bolt\n"
                                  "Secondary Launchable Type=Arrow\n}\n";
        ASSERT_TRUE(LoadText(m_launcher, Object("CQURNPlugInBehaviorLauncher", types + lines)));
    }
    // A copy of the item carried by the character (its inventory made on first use).
    CInventoryItem* Carry(CLayerPart* part, std::uint32_t item)
    {
        CAIInventory* inventory = CAIInventory::GetFromLayerPart(part);
        if (!inventory) {
            inventory = new CAIInventory;
            inventory->ResetToDefaults();
            part->AddAI(inventory);
        }
        auto* copy = static_cast<CInventoryItem*>(GetInventoryItemList().GetAt(item)->Clone(0, 0));
        EXPECT_TRUE(inventory->AddItem(copy, part));
        return copy;
    }
    // A boxed character at (x, 100) in the categories, on the map.
    CBoxedCharacter* Body(float x, std::uint32_t categories)
    {
        auto* body = new CBoxedCharacter;
        body->ResetToDefaults();
        body->SetMapPositionXY(x, 100.0f);
        body->AddFlags(LayerPartFlags::kActive | LayerPartFlags::kCollideable | categories);
        m_map->AddLayerPart(body);
        return body;
    }
    void LaunchAt(CLayerPart* target, CLayerPart* user = nullptr)
    {
        CLaunchRequest launch;
        launch.user = user ? user : m_a;
        launch.profile = CAICharacterProfile::GetFromLayerPart(launch.user);
        launch.target = target;
        m_launcher.Launch(launch);
    }

    CQURNPlugInBehaviorLauncher m_launcher;
    std::uint32_t               m_arrow = 0;
    std::uint32_t               m_bolt = 0;
};

TEST(ProjectileLauncher, ShotsFanOutAroundTheAim)
{
    const struct {
        std::uint32_t      count;
        std::vector<float> degrees;
    } cases[] = {
        {1, {0}}, {2, {15, -30}}, {3, {0, -15, 30}}, {4, {0, -7.5f, 15, -22.5f}},
    };
    for (const auto& c : cases)
        for (std::uint32_t shot = 0; shot < c.count; ++shot)
            EXPECT_NEAR(CQURNPlugInBehaviorLauncher::ShotAngle(1.0f, 30.0f, shot, c.count),
                        1.0f + c.degrees[shot] * kDegree, 1e-5f)
                << "shot " << shot << " of " << c.count;
}

TEST_F(ProjectileLauncherTest, ItLaunchesByWeaponModeFromTheSlotTheInventoryOrTheTypesDefinition)
{
    Load("");
    EXPECT_EQ(m_launcher.ChooseLaunchable(m_a), nullptr) << "mode 0 without an inventory";
    CInventoryItem* arrow = Carry(m_a, m_arrow);
    EXPECT_EQ(m_launcher.ChooseLaunchable(m_a), arrow) << "the first carried launchable type";
    CInventoryItem* bolt = Carry(m_a, m_bolt);
    EXPECT_EQ(m_launcher.ChooseLaunchable(m_a), bolt) << "the types' order decides, not the inventory's";

    // A creature casting (mode 1) launches the first type's definition, inventory or not.
    m_profileMonster->SetWeaponMode(CAICharacterProfile::kSecondaryWeapon);
    EXPECT_EQ(m_launcher.ChooseLaunchable(m_monster), GetInventoryItemList().GetAt(m_bolt));

    // With a primary slot only what is equipped there counts.
    Load("Primary Launchable Slot=Quiver\n");
    EXPECT_EQ(m_launcher.ChooseLaunchable(m_a), nullptr) << "an empty slot launches nothing";
    LaunchAt(m_monster);
    EXPECT_TRUE(CShotRecorder::s_Shots.empty());
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(m_a);
    m_profileA->ResetEquipmentSlots();
    ASSERT_TRUE(m_profileA->EquipItem(*inventory, 0, 1));
    EXPECT_EQ(m_launcher.ChooseLaunchable(m_a), arrow) << "the item in the slot's second position";
}

TEST_F(ProjectileLauncherTest, AFixedAimFansTheShotsFromTheFacingOffsetAndAnOpenAimIsFixedByTheFirstShot)
{
    Carry(m_a, m_arrow);
    Load("Num To Launch=3\nDispersion Angle=30\nAim At Parents Target=0\n"
         "Launch Offset=10,4\nAfter Launch Action=CLaunchCounter\n{\n}\n"
         "Damages=Array\n{\nDamage=CQURNDamage\n{\nDamage Type=Fire\n"
         "Damage Amount=" + Constant(2) + "}\n}\n");
    LaunchAt(m_monster);
    ASSERT_EQ(CShotRecorder::s_Shots.size(), 3u);
    const float degrees[3] = {0, -15, 30};
    for (int i = 0; i < 3; ++i) {
        const CShotRecorder::SShot& shot = CShotRecorder::s_Shots[i];
        EXPECT_FALSE(shot.aimed);
        EXPECT_NEAR(shot.facing, degrees[i] * kDegree, 1e-5f) << i;
        // A facing of 0 puts the launch point 10 px along +x from A at (100, 100).
        EXPECT_NEAR(shot.start.first, 110.0f, 1e-3f);
        EXPECT_NEAR(shot.start.second, 100.0f, 1e-3f);
        EXPECT_EQ(shot.height, 4.0f);
        EXPECT_EQ(shot.extraDamages, 1u);
    }
    EXPECT_EQ(CLaunchCounter::s_nRuns, 1);

    // Aimed at the parent's target the first shot aims itself and the rest fan around its angle.
    CShotRecorder::s_Shots.clear();
    Load("Num To Launch=2\nDispersion Angle=30\n");
    LaunchAt(m_monster);
    ASSERT_EQ(CShotRecorder::s_Shots.size(), 2u);
    EXPECT_TRUE(CShotRecorder::s_Shots[0].aimed);
    EXPECT_EQ(CShotRecorder::s_Shots[0].target, m_monster);
    EXPECT_FALSE(CShotRecorder::s_Shots[1].aimed);
    EXPECT_EQ(CShotRecorder::s_Shots[1].target, m_monster);
    EXPECT_NEAR(CShotRecorder::s_Shots[1].facing, CShotRecorder::kAimedAngle - 30.0f * kDegree, 1e-5f);
}

TEST_F(ProjectileLauncherTest, NothingIsLaunchedWithoutATargetOrALaunchableItem)
{
    Load("After Launch Action=CLaunchCounter\n{\n}\n");
    LaunchAt(m_monster);  // no inventory in mode 0
    Carry(m_a, m_arrow);
    LaunchAt(nullptr);
    EXPECT_TRUE(CShotRecorder::s_Shots.empty());
    EXPECT_EQ(CLaunchCounter::s_nRuns, 0);

    m_launcher.ResetToDefaults();
    EXPECT_EQ(m_launcher.ChooseLaunchable(m_a), nullptr) << "no launchable types at all";
}

// The caster's launch frame fires the spell "Fire Bolt" (5 mana, 3 s recast, a launcher of bolts),
// cast directly or from a wand of two charges.
TEST_F(ProjectileLauncherTest, ALaunchWithoutATargetIsRefusedBeforeTheSpellOrWandPays)
{
    PutDerived("SkillMultiplier", 1.0f);
    const std::string plugIns = "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CPlugInBehaviorSpell\n{\nManaUse=" +
                                Constant(5) + "Duration=" + Constant(3) +
                                "}\nPlugIn Behavior=CQURNPlugInBehaviorLauncher\n{\nSecondary Launchable Types="
                                "Array\n{\nSecondary Launchable Type=Bolt\n}\n}\n}\n";
    Put("Resources/Skills/!None.Skill", Object("CSkillDescription", ""));
    Put("Resources/Skills/Fire Bolt.Skill",
        Object("CSkillDescription", "Initial Value=" + Constant(50) + "Initial Minimum & Maximum=0,100\n" + plugIns));
    Rescan();
    const std::uint32_t bolt = GetSkillDescriptionList().FindIndexByName("Fire Bolt", 0);
    CEntityWalking*     caster = AddCharacter(300.0f, true);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(caster);
    profile->SelectSkill(bolt);
    profile->SetWeaponMode(CAICharacterProfile::kSecondaryWeapon);
    CActionExecutePlugInBehaviorMethod cast;
    ASSERT_TRUE(LoadText(cast, Object("CActionExecutePlugInBehaviorMethod",
                                      "Method to execute=Launch At Current Target\nTarget Selection=Trigger Layer Part\n")));

    const struct {
        const char* what;
        bool        wand;
        bool        target;
        float       mana;
        int         charges;
        float       recast;
    } cases[] = {
        {"cast without a target", false, false, 20, 0, 0}, {"cast at the orc", false, true, 15, 0, 3},
        {"wand without a target", true, false, 20, 2, 0},  {"wand at the orc", true, true, 15, 1, 3},
    };
    for (const auto& c : cases) {
        CShotRecorder::s_Shots.clear();
        CLayerHolder::SetGameTime(CLayerHolder::GetGameTime() + 10.0);
        profile->SpendMana(profile->GetManaAvailable() - 20.0f);
        CLayerPart* target = c.target ? m_monster : nullptr;
        bool        launched = false;
        if (c.wand) {
            CContainerForPlugInBehaviors item;
            item.ResetToDefaults();
            auto* wand = new CPlugInBehaviorWand;  // the item's
            ASSERT_TRUE(LoadText(*wand, Object("CPlugInBehaviorWand", "Spell=Fire Bolt\nMaximum Charges=" + Constant(2))));
            item.AddPlugIn(wand);
            CPlugInUseContext check;
            check.user = caster;
            check.profile = profile;
            ASSERT_TRUE(item.CanUseNow(check)) << c.what;
            CLaunchRequest launch;
            launch.user = caster;
            launch.profile = profile;
            launch.target = target;
            launch.item = &item;
            launched = item.Launch(launch);
            EXPECT_EQ(wand->GetChargesRemaining(), c.charges) << c.what;
        } else {
            launched = cast.Execute(m_map, target, nullptr, caster);
        }
        EXPECT_EQ(launched, c.target) << c.what;
        EXPECT_EQ(CShotRecorder::s_Shots.size(), c.target ? 1u : 0u) << c.what;
        EXPECT_EQ(profile->GetManaAvailable(), c.mana) << c.what;
        EXPECT_EQ(GetSpellCastTimeTracker(caster)->GetRemainingTime(bolt), c.recast) << c.what;
    }
}

TEST_F(ProjectileLauncherTest, AWallBetweenUserAndTargetRefusesTheUseUnlessNoLineOfSightIsRequired)
{
    Load("");
    CPlugInUseContext context;
    context.user = m_a;
    context.target = m_monster;
    EXPECT_TRUE(m_launcher.CanUseNow(context)) << "B stands between, but characters do not block";
    EXPECT_EQ(context.flags & PlugInUseFlags::kNoLineOfSight, 0u);

    // A wall from x 128 to 132 between A at 100 and the monster at 140.
    auto* wall = new CTestSolidPart;
    wall->ResetToDefaults();
    wall->m_nWidth = 4;
    wall->m_nHeight = 40;
    wall->SetPosition(128.0f, 80.0f);
    wall->SetFlags(LayerPartFlags::kActive | LayerPartFlags::kCollideable);
    m_map->AddLayerPart(wall);
    EXPECT_FALSE(m_launcher.CanUseNow(context));
    EXPECT_EQ(context.flags, PlugInUseFlags::kNoLineOfSight);

    context.flags = 0;
    Load("Requires Line Of Sight=0\n");
    EXPECT_TRUE(m_launcher.CanUseNow(context));
    EXPECT_EQ(context.flags, 0u);
}

// Not aimed at the parent's target, a shot is given the first part along its line within its
// 2048 px reach (A stands at x 100; a body's near edge is 5 px before its position).
TEST_F(ProjectileLauncherTest, AnUnaimedShotIsGivenThePartItMeetsWithinItsReach)
{
    Carry(m_a, m_arrow);
    Load("Aim At Parents Target=0\n");
    const struct {
        float x;
        bool  met;
    } cases[] = {{60.0f + 100.0f, true}, {2040.0f + 100.0f, true}, {2060.0f + 100.0f, false}};
    for (const auto& c : cases) {
        CShotRecorder::s_Shots.clear();
        CBoxedCharacter* body = Body(c.x, GetCategoryBit("Enemy"));
        LaunchAt(m_monster);
        ASSERT_EQ(CShotRecorder::s_Shots.size(), 1u);
        EXPECT_EQ(CShotRecorder::s_Shots[0].target, c.met ? body : nullptr) << "body at " << c.x;
        m_map->DeleteLayerPart(body);
    }
}

// A player's fan of shots is given only enemies to hit; one shot, or a monster's fan, keeps
// whatever it meets first (the body 40 px past the shooter, met by the fan's first shot only).
TEST_F(ProjectileLauncherTest, APlayersMultiShotIsGivenOnlyEnemiesToHit)
{
    Carry(m_a, m_arrow);
    Carry(m_monster, m_arrow);
    const std::uint32_t player = CLayerHolder::GetPlayerCategoryBit();
    const std::uint32_t enemy = GetCategoryBit("Enemy");
    ASSERT_NE(enemy, 0u);
    const struct {
        const char*   shooter;
        std::uint32_t shots;
        std::uint32_t body;
        bool          kept;
    } cases[] = {
        {"A", 1, player, true},    {"A", 3, player, false},     {"A", 3, 0, false},
        {"A", 3, enemy, true},     {"Orc", 3, player, true},
    };
    for (const auto& c : cases) {
        CShotRecorder::s_Shots.clear();
        CLayerPart*      shooter = std::string(c.shooter) == "A" ? static_cast<CLayerPart*>(m_a) : m_monster;
        CBoxedCharacter* body = Body(shooter->GetX() + 40.0f, c.body);
        Load("Aim At Parents Target=0\nDispersion Angle=30\nNum To Launch=" + std::to_string(c.shots) + "\n");
        LaunchAt(m_b, shooter);
        ASSERT_EQ(CShotRecorder::s_Shots.size(), c.shots);
        EXPECT_EQ(CShotRecorder::s_Shots[0].target, c.kept ? body : nullptr)
            << c.shooter << ", " << c.shots << " shots, categories " << c.body;
        for (std::uint32_t shot = 1; shot < c.shots; ++shot)
            EXPECT_EQ(CShotRecorder::s_Shots[shot].target, nullptr) << "the fan's side shots pass the body";
        m_map->DeleteLayerPart(body);
    }
}

// The user A wears the skeletal walker, whose walk's one trigger is the launch frame.
class ProjectileLauncherBoneTest : public ProjectileLauncherTest {
protected:
    void SetUp() override
    {
        ProjectileLauncherTest::SetUp();
        const std::uint32_t walker = InstallSkeletalWalker(&Put);
        ASSERT_NE(walker, kNoIndex);
        m_head = GetGrannyBoneNameList().FindIndexByName("Bip01 Head", 0);
        ASSERT_NE(m_head, 0u);
        m_root = GetGrannyBoneNameList().FindIndexByName("Bip01", 0);
        ASSERT_NE(m_root, 0u);
        m_a->SetModel(walker);
        ASSERT_TRUE(m_a->SetSequence("Walk01"));
    }
    void TearDown() override
    {
        ProjectileLauncherTest::TearDown();
        UnloadSkeletalWalker();
    }
    // The head's screen and ground points relative to A at a frame of a sequence (null: A's
    // current one), of the point `local` in the head's frame when given.
    void Head(float screen[2], float ground[2], const CSequence* sequence = nullptr,
              std::uint32_t frame = kCurrentGrannyFrame, const float* local = nullptr)
    {
        ASSERT_TRUE(GetGrannyBonePosition(m_a, m_head, screen, ground, sequence, frame, true, local));
    }
    // The screen point of the root bone relative to A at A's current frame, of the point `local`
    // in the root's frame when given. The sample hero's root lies on the ground at its feet, and
    // at the walk's first frame every bone has the root's orientation, the head straight above
    // it: so this is the ground point under the head, or under the point `local` reaches from it.
    void GroundUnderHead(float ground[2], const float* local = nullptr)
    {
        ASSERT_EQ(m_a->GetCurFrame(), 0.0f) << "the rest pose";
        ASSERT_TRUE(GetGrannyBonePosition(m_a, m_root, ground, nullptr, nullptr, kCurrentGrannyFrame, true, local));
    }

    std::uint32_t m_head = 0;
    std::uint32_t m_root = 0;
};

TEST_F(ProjectileLauncherBoneTest, ShotsLeaveFromTheBoneAndItsDirectionFixesTheAim)
{
    Carry(m_a, m_arrow);
    Load("Aim At Parents Target=0\nLaunch Offset=10,4\n");
    LaunchAt(m_monster);
    ASSERT_EQ(CShotRecorder::s_Shots.size(), 1u);
    const CShotRecorder::SShot plain = CShotRecorder::s_Shots[0];

    float screen[2] = {}, unused[2] = {}, ground[2] = {};
    Head(screen, unused);
    GroundUnderHead(ground);
    ASSERT_LT(screen[1], ground[1] - 10.0f) << "the head stands well above the ground on the screen";
    const struct {
        const char* what;
        std::string direction;
        bool        aimedByBone;
    } cases[] = {{"the head", "", false}, {"the head, pointing along its x axis", "Direction From Bone X=10\n", true}};
    for (const auto& c : cases) {
        CShotRecorder::s_Shots.clear();
        Load("Aim At Parents Target=0\nLaunch Offset=10,4\nParents Bone Launch Location=Bip01 Head\n" + c.direction);
        LaunchAt(m_monster);
        ASSERT_EQ(CShotRecorder::s_Shots.size(), 1u) << c.what;
        const CShotRecorder::SShot& shot = CShotRecorder::s_Shots[0];
        EXPECT_NEAR(shot.start.first, plain.start.first + screen[0], 1e-3f) << c.what;
        EXPECT_NEAR(shot.start.second, plain.start.second + screen[1], 1e-3f) << c.what;
        EXPECT_NEAR(shot.height, (screen[1] - ground[1]) * 0.71276593f - 4.0f, 1e-3f) << c.what;
        float expected = 0.0f;  // the fixed aim without a direction
        if (c.aimedByBone) {
            const float along[3] = {10.0f, 0.0f, 0.0f};
            float       towardsGround[2] = {};
            GroundUnderHead(towardsGround, along);
            expected = std::atan2(towardsGround[1] - ground[1], towardsGround[0] - ground[0]);
            if (expected < 0.0f) expected += 2.0f * 3.1415927f;
            ASSERT_GT(std::fabs(towardsGround[0] - ground[0]) + std::fabs(towardsGround[1] - ground[1]), 1.0f)
                << "the direction reaches another ground point";
        }
        EXPECT_NEAR(shot.facing, expected, 1e-4f) << c.what;
        EXPECT_FALSE(shot.aimed) << c.what;
    }
}

// The line of sight of a shooting use starts at the head as it stands at the launch frame: a wall
// across the line from A's feet to a target level with that point blocks only the plain use.
TEST_F(ProjectileLauncherBoneTest, AShootingUseLooksFromTheBoneAtTheLaunchFrame)
{
    CContainerForPlugInBehaviors item;
    item.ResetToDefaults();
    auto* play = new CPlugInBehaviorPlaySequence;
    ASSERT_TRUE(LoadText(*play, Object("CPlugInBehaviorPlaySequence", "Sequence Name=Walk01\nRandom Sequence Selection=0\n")));
    item.AddPlugIn(play);
    const CModel* model = m_a->GetModel();
    ASSERT_NE(model, nullptr);
    const std::int32_t index = play->ResolveSequenceIndex(m_a);
    ASSERT_GE(index, 0);
    CRotationSequence* walk = model->GetSequence(static_cast<std::uint32_t>(index));
    std::uint32_t launchFrame = 0;
    while (launchFrame < walk->GetTriggerCount() &&
           !(walk->GetTrigger(launchFrame) && walk->GetTrigger(launchFrame)->GetAction()))
        ++launchFrame;
    ASSERT_LT(launchFrame, walk->GetTriggerCount());
    float screen[2] = {}, ground[2] = {};
    Head(screen, ground, walk, launchFrame);
    ASSERT_LT(screen[1], -12.0f) << "the head at the launch frame stands above A";

    // A at (100, 100); the target 200 px on, level with the head; the wall stands across the
    // line from A's feet halfway there, clear of the line from the head.
    const float targetY = 100.0f + screen[1];
    m_monster->SetMapPositionXY(300.0f + screen[0], targetY);
    auto* wall = new CTestSolidPart;
    wall->ResetToDefaults();
    const float feetLineY = 100.0f + screen[1] / 2.0f;
    wall->m_nWidth = 4;
    wall->m_nHeight = static_cast<std::int32_t>(std::fabs(screen[1]) / 2.0f);
    wall->SetPosition(198.0f + screen[0] / 2.0f, feetLineY - static_cast<float>(wall->m_nHeight) / 2.0f);
    wall->SetFlags(LayerPartFlags::kActive | LayerPartFlags::kCollideable);
    m_map->AddLayerPart(wall);

    Load("Parents Bone Launch Location=Bip01 Head\n");
    const struct {
        std::uint32_t flags;
        bool          clear;
    } cases[] = {{0, false}, {PlugInUseFlags::kShooting, true}};
    for (const auto& c : cases) {
        CPlugInUseContext context;
        context.user = m_a;
        context.target = m_monster;
        context.container = &item;
        context.flags = c.flags;
        EXPECT_EQ(m_launcher.CanUseNow(context), c.clear) << "flags " << c.flags;
        EXPECT_EQ(context.flags & PlugInUseFlags::kNoLineOfSight, c.clear ? 0u : PlugInUseFlags::kNoLineOfSight);
    }
}

}  // namespace
