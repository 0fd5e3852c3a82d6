#include "rpg/ai/attack/PointWeaponAtTargetEntityBehavior.h"
#include "rpg/ai/attack/ShootEntityBehavior.h"
#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/ai/plugins/launch/PlugInBehaviorProjectile.h"
#include "rpg/ai/plugins/launch/PlugInBehaviorProjectileInstantHit.h"
#include "rpg/ai/plugins/launch/PlugInBehaviorUseAmmo.h"
#include "rpg/ai/plugins/use/PlugInBehaviorPlaySequence.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/combat/QURNProjectile.h"
#include "rpg/rules/damage/DamageCoordinator.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/EntityTestModels.h"

#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// A weapon's damage plug-in: notes the defender of every hit it values.
class CDefenderNotingPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CDefenderNotingPlugIn)

public:
    ~CDefenderNotingPlugIn() override { DestroyOwnFields(); }
    void AccumulateDamage(CPlugInUseContext& context) override
    {
        if (context.bundle) s_pDefender = context.target;
    }
    static CLayerPart* s_pDefender;
};
IMPLEMENT_CLASS_INFO(CDefenderNotingPlugIn, CPlugInBehavior, 1.0f)
void        CDefenderNotingPlugIn::RegisterProperties(CClassInfo&) {}
CLayerPart* CDefenderNotingPlugIn::s_pDefender = nullptr;

// Stands for the game's launcher: each launch has the item make one projectile; a blind one
// refuses use as unable to see the target.
class CTestLauncherPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CTestLauncherPlugIn)

public:
    ~CTestLauncherPlugIn() override { DestroyOwnFields(); }
    bool CanUseNow(CPlugInUseContext& context) override
    {
        if (m_bBlind) context.flags |= PlugInUseFlags::kNoLineOfSight;
        return !m_bBlind;
    }
    void Launch(CLaunchRequest& launch) override
    {
        ++m_nLaunches;
        if (launch.item) launch.item->CreateProjectile(launch);
    }
    int  m_nLaunches = 0;
    bool m_bBlind = false;
};
IMPLEMENT_CLASS_INFO(CTestLauncherPlugIn, CPlugInBehavior, 1.0f)
void CTestLauncherPlugIn::RegisterProperties(CClassInfo&) {}

// A plain container standing for the launched item.
class CTestItem : public CContainerForPlugInBehaviors {
    DECLARE_CLASS_INFO(CTestItem)

public:
    ~CTestItem() override { DestroyOwnFields(); }
};
IMPLEMENT_CLASS_INFO(CTestItem, CContainerForPlugInBehaviors, 1.0f)
void CTestItem::RegisterProperties(CClassInfo&) {}

// Keeps the names of the messages its part is handed.
class CTestRefusalLog : public CAIBase {
    DECLARE_CLASS_INFO(CTestRefusalLog)

public:
    bool HandleMessage(CLayerPart*, CMessage* message) override
    {
        const char* name = GetMessageTypeName(message->m_nTypeId);
        m_Names.emplace_back(name ? name : "");
        return false;
    }
    std::vector<std::string> m_Names;
};
IMPLEMENT_CLASS_INFO(CTestRefusalLog, CAIBase, 1.0f)
void CTestRefusalLog::RegisterProperties(CClassInfo&) {}

template <typename T>
void Load(T& plugIn, const std::string& lines)
{
    plugIn.ResetToDefaults();
    const std::string text = std::string(T::GetStaticClassInfo()->GetName()) + "\r\n{\r\n" + lines + "}\r\n";
    ASSERT_TRUE(LoadText(plugIn, text)) << text;
}

class LaunchPlugIns : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        BuildMathTables();
        AddModel("Caster", {{"Idle", 4, 1}, {"SpellCast", 4, 1}, {"SpellCast1", 4, 1}, {"SpellCast2", 4, 1},
                            {"SpellCastX", 4, 1}, {"Swing", 4, 1}});
        AddModel("Arrow", {{"Fly", 1, 1}}, {{"Max Velocity", "120"}});
        caster = Make<CEntityMovable>("Caster");
        target = Make<CEntityMovable>("Caster");
        caster->SetMapRecursive(&map);
        target->SetMapRecursive(&map);
        target->SetMapPositionXY(300.0f, 400.0f);
        caster->SetMapPositionXY(0.0f, 0.0f);
        item.ResetToDefaults();
        item.AddPlugIn(new CDefenderNotingPlugIn);
        CDefenderNotingPlugIn::s_pDefender = nullptr;
        CCountingAction::s_nRuns = 0;
        PutCharacterDerivedAttributes();
    }
    void TearDown() override
    {
        if (launch.projectile) map.DeleteLayerPart(launch.projectile);
        caster.reset();
        target.reset();
        EntityModels::TearDown();
        PutCharacterDerivedAttributes();  // the list forgets this test's attributes
    }
    CLaunchRequest Launch()
    {
        CLaunchRequest record;
        record.user = caster.get(), record.target = target.get(), record.item = &item;
        return record;
    }

    CLayer                          map;
    std::unique_ptr<CEntityMovable> caster, target;
    CTestItem                       item;
    CLaunchRequest                   launch;
};

std::string ArrowLines(const char* extra = "")
{
    return std::string("\tProjectile Model=Arrow\r\n\tNum Seconds Allowed To Live=3\r\n"
                       "\tHit Action=CCountingAction\r\n\t{\r\n\t}\r\n") +
           extra;
}

}  // namespace

TEST_F(LaunchPlugIns, AProjectileAimedAtItsTargetFliesAtItWithThePreparedHit)
{
    CPlugInBehaviorProjectile projectile;
    Load(projectile, ArrowLines());
    launch = Launch();
    launch.facing = kHalfPi + 3.14159265f;  // facing away from the target
    launch.aimAtTarget = 1;
    launch.height = 12.0f;
    projectile.CreateProjectile(launch);

    ASSERT_NE(launch.projectile, nullptr);
    ASSERT_TRUE(launch.projectile->IsKindOf(CQURNProjectile::GetStaticClassInfo()));
    auto& arrow = *static_cast<CQURNProjectile*>(launch.projectile);
    EXPECT_EQ(arrow.GetMap(), &map);
    EXPECT_EQ(arrow.GetTarget(), target.get());
    EXPECT_EQ(arrow.GetCreatedBy(), caster.get());
    EXPECT_TRUE(arrow.StopsAtTargetPosition());
    EXPECT_EQ(arrow.GetNumSecondsAllowedToLive(), 3.0f);
    EXPECT_EQ(arrow.GetRenderingHeightFloat(), 12.0f);
    EXPECT_NE(arrow.GetPreparedHit(), nullptr);
    EXPECT_EQ(CDefenderNotingPlugIn::s_pDefender, target.get());
    EXPECT_FALSE(arrow.HasFlags(LayerPartFlags::kStationary));
    EXPECT_TRUE(arrow.HasFlags(LayerPartFlags::kTriesToCollide));

    // It flies at the model's speed straight at the target: (300, 400) is 500 away.
    const float angle = std::atan2(400.0f, 300.0f);
    EXPECT_NEAR(launch.facing, angle, 1e-3f);
    const SVector3& velocity = arrow.GetVelocity();
    EXPECT_NEAR(velocity.x, 120.0f * 0.6f, 0.5f);
    EXPECT_NEAR(velocity.y, 120.0f * 0.8f, 0.5f);

    // The hit action travels with the projectile as its own copy.
    EXPECT_EQ(CCountingAction::s_nRuns, 0);
}

TEST_F(LaunchPlugIns, WithoutAimOrDirectDamageTheProjectileKeepsTheFacingAndCarriesNoHit)
{
    CPlugInBehaviorProjectile projectile;
    Load(projectile, ArrowLines("\tDoes Damage Directly=False\r\n\tStop At Target Position=False\r\n"));
    launch = Launch();
    launch.facing = 0.0f;
    const SFloatPair start{50.0f, 60.0f};
    launch.start = &start;
    projectile.CreateProjectile(launch);
    ASSERT_NE(launch.projectile, nullptr);
    auto& arrow = *static_cast<CQURNProjectile*>(launch.projectile);
    EXPECT_EQ(arrow.GetPreparedHit(), nullptr);
    EXPECT_EQ(CDefenderNotingPlugIn::s_pDefender, nullptr);  // no hit valued
    EXPECT_FALSE(arrow.StopsAtTargetPosition());
    SFloatPoint at{};
    arrow.GetMapPosition(at);
    EXPECT_EQ(at.x, 50.0f);
    EXPECT_EQ(at.y, 60.0f);
    EXPECT_NEAR(arrow.GetVelocity().x, 120.0f, 0.5f);
    EXPECT_NEAR(arrow.GetVelocity().y, 0.0f, 0.5f);
}

TEST_F(LaunchPlugIns, AModelOfTheWrongEntityClassMakesNoProjectileAndLeavesNothingBehind)
{
    auto* wrong = new CEntityMovable;
    wrong->ResetToDefaults();
    GetModelList().GetAt(FindModel("Arrow"))->SetDefaultEntity(wrong);
    CPlugInBehaviorProjectile projectile;
    Load(projectile, ArrowLines());
    launch = Launch();
    projectile.CreateProjectile(launch);  // the made entity is on no map: it is deleted at once
    EXPECT_EQ(launch.projectile, nullptr);
}

TEST_F(LaunchPlugIns, AnInstantHitValuesTheHitAndRunsItsActionOnTheTarget)
{
    CPlugInBehaviorProjectileInstantHit instant;
    Load(instant, "\tHit Action=CCountingAction\r\n\t{\r\n\t}\r\n");
    launch = Launch();
    instant.CreateProjectile(launch);
    EXPECT_EQ(launch.projectile, nullptr);
    EXPECT_EQ(CDefenderNotingPlugIn::s_pDefender, target.get());
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    EXPECT_EQ(CCountingAction::s_pLastTriggerPart, target.get());
}

TEST_F(LaunchPlugIns, PlayingASequencePicksANumberedVariantOrTheExactNameAndBeginsIt)
{
    CPlugInBehaviorPlaySequence play;
    Load(play, "");
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const std::int32_t index = play.ResolveSequenceIndex(caster.get());
        ASSERT_GE(index, 0);
        seen.insert(caster->GetModel()->GetSequenceName(static_cast<std::uint32_t>(index)));
    }
    // "SpellCastX" is no numbered variant.
    EXPECT_EQ(seen, (std::set<std::string>{"SpellCast", "SpellCast1", "SpellCast2"}));

    Load(play, "\tSequence Name=Swing\r\n\tRandom Sequence Selection=False\r\n");
    SPlugInSequence record;
    record.entity = caster.get();
    record.startPartWay = 1;
    play.PlaySequence(record);
    ASSERT_NE(record.created, nullptr);
    EXPECT_STREQ(caster->GetCurrentSequenceName(), "Swing");
    EXPECT_EQ(record.duration, 0.0f);  // not a skeletal animation
    EXPECT_EQ(caster->GetCurFrame(), 0.0f);  // the sequence releases at its start
    EXPECT_EQ(play.GetAverageDuration(caster.get()), 0.0f);
    record.created->Release(caster.get());
}

TEST_F(LaunchPlugIns, ASequenceTheModelLacksEndsTheProgram)
{
    CPlugInBehaviorPlaySequence play;
    Load(play, "\tSequence Name=SpellCast\r\n\tRandom Sequence Selection=False\r\n");
    SPlugInSequence record;
    record.entity = target.get();
    play.PlaySequence(record);  // "SpellCast" itself exists
    ASSERT_NE(record.created, nullptr);
    record.created->Release(target.get());

    Load(play, "\tSequence Name=Jump\r\n");
    record = SPlugInSequence{};
    record.entity = caster.get();
    EXPECT_EQ(CatchProcessExit([&] { play.PlaySequence(record); }), static_cast<UINT>(-1));
}

TEST_F(LaunchPlugIns, AnOlderFileListingOnlyAnimationsPlaysTheFirstListedOne)
{
    std::filesystem::create_directories("Data/Resources/Models3D");
    for (const char* name : {"Cast01", "SpellCast2"}) std::ofstream(std::string("Data/Resources/Models3D/") + name + ".ANIMATION.GR2");
    CGrannyAnimationList& animations = GetGrannyAnimationList();
    animations.SetFolder("Granny Animations", "Resources|Models3D", 0);
    const std::string legacy = "\tGranny Animations=Array\r\n\t{\r\n\t\tItem Count=2\r\n"
                               "\t\tGranny Index=Models3D/SpellCast2\r\n\t\tGranny Index=Models3D/Cast01\r\n\t}\r\n";
    CPlugInBehaviorPlaySequence play;
    Load(play, legacy + "\tRandom Sequence Selection=False\r\n");
    EXPECT_STREQ(play.GetSequenceName().GetCString(), "SpellCast2");
    SPlugInSequence record;
    record.entity = caster.get();
    play.PlaySequence(record);
    EXPECT_STREQ(caster->GetCurrentSequenceName(), "SpellCast2");
    record.created->Release(caster.get());

    Load(play, legacy + "\tSequence Name=Swing\r\n");  // a name of its own wins
    EXPECT_STREQ(play.GetSequenceName().GetCString(), "Swing");
    animations.UnloadAll();
    animations.SetFolder("Granny Animations", "Resources|Models3D", 0);
}

TEST_F(LaunchPlugIns, AmmunitionMustBeEquippedAndTheSlotIsReported)
{
    CPlugInBehaviorUseAmmo ammo;
    Load(ammo, "\tAmmo To Use Type=Arrows\r\n");  // the older key is read and ignored
    PlugInAttackParameters info;
    info.ammoSlot = 99;
    ammo.GetAttackParameters(info);
    EXPECT_EQ(info.ammoSlot, 0u);  // none chosen

    CAICharacterProfile profile;
    profile.ResetToDefaults();
    CPlugInUseContext context;
    context.user = caster.get(), context.profile = &profile;
    EXPECT_FALSE(ammo.CanUseNow(context));  // no inventory: refused without a reason
    EXPECT_EQ(context.flags, 0u);

    auto* inventory = new CAIInventory;
    inventory->ResetToDefaults();
    caster->AddAI(inventory);
    EXPECT_FALSE(ammo.CanUseNow(context));
    EXPECT_EQ(context.flags, PlugInUseFlags::kNoAmmoSelected);
    ammo.Launch(launch);  // nothing equipped: nothing to take
}

// A character facing a quarter turn away turns to its target at its turn speed; then its
// weapon's launcher has the projectile plug-in make one projectile, which flies to the target.
TEST_F(LaunchPlugIns, ACharacterFacingAwayTurnsThenOneProjectileFliesAtItsTarget)
{
    auto* launcher = new CTestLauncherPlugIn;
    auto* projectile = new CPlugInBehaviorProjectile;
    // At 120 pixels a second it needs 4 1/6 s for the 500 pixels; 5 s of life ends it beyond.
    Load(*projectile, ArrowLines("\tNum Seconds Allowed To Live=5\r\n"));
    item.AddPlugIn(launcher);
    item.AddPlugIn(projectile);

    const float toTarget = std::atan2(400.0f, 300.0f);
    caster->SetAimingAngle(toTarget + kHalfPi, true);
    caster->SetTarget(target.get());
    CPointWeaponAtTargetEntityBehavior aim;
    aim.ResetToDefaults();
    int turns = 0;
    while (std::fabs(GetAimErrorToPart(*caster, *target)) > 0.00174533f && turns < 100) {
        aim.Update(1.0f / 30.0f, caster.get());
        ++turns;
    }
    EXPECT_EQ(turns, 15);  // a quarter turn at 180 degrees a second

    launch = Launch();
    launch.facing = caster->GetAimingAngle();
    item.Launch(launch);
    EXPECT_EQ(launcher->m_nLaunches, 1);
    ASSERT_NE(launch.projectile, nullptr);

    // The map's frame steps fly it to the target and on until its lifetime ends the flight and
    // the map deletes it.
    const CTargetRef<CLayerPart> flying(launch.projectile);
    const std::vector<RECT>      everywhere{{-100, -100, 1000, 1000}};
    float                        closest = 1e9f;
    for (int frame = 0; frame < 200 && flying.Get(); ++frame) {
        SFloatPoint at{};
        flying.Get()->GetMapPosition(at);
        closest = std::min(closest, std::hypot(at.x - 300.0f, at.y - 400.0f));
        map.GetSaveData().Update(everywhere, 1.0f / 30.0f);
    }
    EXPECT_LT(closest, 3.0f);
    EXPECT_EQ(flying.Get(), nullptr);
    launch.projectile = flying.Get();  // the fixture deletes only a projectile still on the map
    caster->SetTarget(nullptr);
}

namespace {

// The caster carries and equips a bow (the test launcher, ammunition use, a "Swing" shot and the
// arrow) and, when asked, an unlimited stack of arrows in its "Ammo" slot.
class ShootWithEquipment : public LaunchPlugIns {
protected:
    void SetUp() override
    {
        LaunchPlugIns::SetUp();
        std::filesystem::create_directories("Data/Resources/Character Slot Types");
        for (const char* name : {"!None", "Ammo", "Hand", "Weapon"})  // entry 0 cannot be equipped
            std::ofstream(std::string("Data/Resources/Character Slot Types/") + name + ".CharacterSlotType")
                << "CCharacterSlotType\r\n{\r\n\tNumber Of Slots=1\r\n}\r\n";
        ScanSlotTypes();
        profile = new CAICharacterProfile;
        caster->AddAI(profile);
        inventory = new CAIInventory;
        inventory->ResetToDefaults();
        caster->AddAI(inventory);
        log = new CTestRefusalLog;
        caster->AddAI(log);
        const std::string one = "CConstant\r\n\t{\r\n\tConstant Value=1\r\n\t}\r\n";
        Carry("Weapon", "\tPlugIn Behavior=CTestLauncherPlugIn\r\n\t{\r\n\t}\r\n"
                        "\tPlugIn Behavior=CPlugInBehaviorUseAmmo\r\n\t{\r\n\tAmmo To Use Slot=Ammo\r\n"
                        "\tHow Much To Use On Launch=" + one + "\tMinimum Needed To Launch=" + one + "\t}\r\n"
                        "\tPlugIn Behavior=CPlugInBehaviorPlaySequence\r\n\t{\r\n\tSequence Name=Swing\r\n"
                        "\tRandom Sequence Selection=False\r\n\t}\r\n"
                        "\tPlugIn Behavior=CPlugInBehaviorProjectile\r\n\t{\r\n" +
                            ArrowLines("\tNum Seconds Allowed To Live=8\r\n") + "\t}\r\n",
              1);
        ASSERT_TRUE(profile->EquipItem(*inventory, 0, CAICharacterProfile::kFirstEmptySlot));
        bow = CAICharacterProfile::GetWeaponInUse(caster.get());
        ASSERT_EQ(bow, inventory->GetItemAt(0));
        launcher = static_cast<CTestLauncherPlugIn*>(bow->FindPlugInOfClass(CTestLauncherPlugIn::GetStaticClassInfo()));
        ASSERT_NE(launcher, nullptr);
        shoot.ResetToDefaults();
    }
    void TearDown() override
    {
        LaunchPlugIns::TearDown();
        ScanSlotTypes();  // the list forgets this test's types
    }
    static void ScanSlotTypes()
    {
        GetCharacterSlotTypeList().SetFolder("Character Slot Types", "Resources|Character Slot Types", 0);
    }
    // Carries a new item for the slot type with the plug-ins and count; answers the item.
    CInventoryItem* Carry(const char* slot, const std::string& plugIns, int count)
    {
        auto* item = new CInventoryItem;
        item->ResetToDefaults();
        const std::string text = std::string("CInventoryItem\r\n{\r\n\tSlot Used In=") + slot +
                                 "\r\n\tPlugIn Behaviors=Array\r\n\t{\r\n" + plugIns +
                                 "\tPlugIn Behavior=CInventoryItemPlugInBehaviorMergeMultipleInstances\r\n\t{\r\n"
                                 "\tCurrent Count=" + std::to_string(count) + "\r\n\tMaximum Count=1\r\n\t}\r\n\t}\r\n}\r\n";
        EXPECT_TRUE(LoadText(*item, text)) << text;
        inventory->AddItem(item, caster.get());
        return item;
    }

    CAICharacterProfile*          profile = nullptr;    // the caster's
    CAIInventory*                 inventory = nullptr;  // the caster's
    CTestRefusalLog*              log = nullptr;        // the caster's
    CContainerForPlugInBehaviors* bow = nullptr;        // the caster's equipped weapon
    CTestLauncherPlugIn*          launcher = nullptr;   // the bow's
    CShootEntityBehavior          shoot;
};

}  // namespace

// The shoot behaviour over an equipped bow: a refusal names the blind launcher, listed first,
// ahead of missing ammunition; seeing and with arrows it turns, fires once per shot at its target through the map's frame
// steps, and an unlimited stack of arrows outlasts every shot.
TEST_F(ShootWithEquipment, RefusalsNameLineOfSightFirstThenTheCasterTurnsAndShootsWithoutRunningOut)
{
    const float toTarget = std::atan2(400.0f, 300.0f);
    caster->SetAimingAngle(toTarget + kHalfPi, true);
    caster->SetTarget(target.get());

    CInventoryItem* arrows = Carry("Ammo", "", -1);
    const struct {
        bool        blind;
        bool        arrowsEquipped;
        const char* message;
    } refusals[] = {{true, false, "Weapon Has No Line Of Sight"},
                    {false, false, "No Ammo Type Selected"},
                    {true, true, "Weapon Has No Line Of Sight"}};
    for (const auto& r : refusals) {
        if (r.arrowsEquipped) {
            ASSERT_TRUE(profile->EquipItem(*inventory, 1, CAICharacterProfile::kFirstEmptySlot));
        }
        launcher->m_bBlind = r.blind;
        log->m_Names.clear();
        EXPECT_FALSE(shoot.Update(1.0f / 30.0f, caster.get()));
        EXPECT_EQ(log->m_Names, std::vector<std::string>{r.message}) << r.blind << r.arrowsEquipped;
    }
    EXPECT_FALSE(profile->IsShooting());
    launcher->m_bBlind = false;
    log->m_Names.clear();

    // The caster turns while the shoot behaviour waits; each shot launches once, at the release
    // point of its animation, and the map's frame steps fly the arrows.
    CPointWeaponAtTargetEntityBehavior aim;
    aim.ResetToDefaults();
    const std::vector<RECT> everywhere{{-100, -100, 1000, 1000}};
    constexpr int kShots = 3;
    int           waits = 0, shots = 0, flown = 0;
    bool          launched = false;
    float         errorAtFirstShot = 0.0f, closest = 1e9f;
    CTargetRef<CLayerPart> first(nullptr), last(nullptr);  // the map deletes each arrow when its lifetime ends
    for (int frame = 0; frame < 600 && (shots < kShots || flown < 200); ++frame) {
        aim.Update(1.0f / 30.0f, caster.get());
        if (shots < kShots) {
            const float error = std::fabs(GetAimErrorToPart(*caster, *target));
            const bool  busy = shoot.Update(1.0f / 30.0f, caster.get());
            if (!busy && !launched && shots == 0) ++waits;
            if (busy && !launched && shoot.HasShootSequence(caster.get())) {
                if (shots == 0) errorAtFirstShot = error;
                launch = CLaunchRequest{};
                launch.user = caster.get(), launch.profile = profile, launch.target = target.get(), launch.item = bow;
                launch.facing = caster->GetAimingAngle();
                launch.aimAtTarget = 1;
                bow->Launch(launch);
                EXPECT_EQ(launcher->m_nLaunches, shots + 1);
                EXPECT_NE(launch.projectile, nullptr);
                if (!flown && !first.Get()) first = CTargetRef<CLayerPart>(launch.projectile);
                last = CTargetRef<CLayerPart>(launch.projectile);
                launched = true;
            }
            if (!busy && launched) ++shots, launched = false;
        }
        map.GetSaveData().Update(everywhere, 1.0f / 30.0f);
        if (CLayerPart* arrow = first.Get()) {
            ++flown;
            SFloatPoint at{};
            arrow->GetMapPosition(at);
            closest = std::min(closest, std::hypot(at.x - 300.0f, at.y - 400.0f));
        }
    }
    launch.projectile = last.Get();  // the fixture deletes only a projectile still on the map
    EXPECT_EQ(shots, kShots);
    EXPECT_EQ(waits, 5);  // a quarter turn at 180 degrees a second comes within 1 radian at the 6th update
    EXPECT_LT(errorAtFirstShot, 1.0f);
    EXPECT_LT(closest, 3.0f);
    EXPECT_FALSE(profile->IsShooting());
    // No refusal once it sees and has arrows: each shot only tells the caster its animation ended.
    EXPECT_EQ(log->m_Names, std::vector<std::string>(kShots, "CPlayOnceAnimationDoneMessage"));

    // The unlimited stack is still carried and equipped.
    EXPECT_EQ(arrows->GetItemCount(), -1);
    EXPECT_EQ(inventory->GetItemAt(1), arrows);
    EXPECT_EQ(profile->GetEquippedItem(GetCharacterSlotTypeList().FindIndexByName("Ammo", 0), 0), arrows);
    caster->SetTarget(nullptr);
}
