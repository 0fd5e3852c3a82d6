// The shoot behaviour over a test weapon: waiting for the aim, the refusal messages, the shot's
// animation and filler with the profile's shooting flag, a shot without an animation, and the
// upper-body hand-off.
#include "rpg/ai/attack/ShootEntityBehavior.h"
#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/ai/plugins/PlugInEvents.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A weapon plug-in that refuses with set flags, or plays "Shoot" (or no animation) for a set
// filler time.
class CTestShootPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CTestShootPlugIn)
public:
    bool CanUseNow(CPlugInUseContext& context) override
    {
        context.flags |= m_nRefusal;
        return m_nRefusal == 0;
    }
    void PlaySequence(SPlugInSequence& sequence) override
    {
        ++m_nShots;
        if (m_bAnimated)
            sequence.created = CEntityBehaviorPlaySequenceOnce::Create(sequence.entity, "Shoot", 1.0f, "Idle", 0.0f);
        sequence.duration = m_fDuration;
    }
    bool          m_bAnimated = true;
    std::uint32_t m_nRefusal = 0;
    float         m_fDuration = 0.0f;
    int           m_nShots = 0;
};
IMPLEMENT_CLASS_INFO(CTestShootPlugIn, CPlugInBehavior, 1.0f)
void CTestShootPlugIn::RegisterProperties(CClassInfo&) {}

// Keeps the names of the messages its part is handed.
class CTestMessageLog : public CAIBase {
    DECLARE_CLASS_INFO(CTestMessageLog)
public:
    bool HandleMessage(CLayerPart*, CMessage* message) override
    {
        m_Names.emplace_back(GetMessageTypeName(message->m_nTypeId));
        return false;
    }
    std::vector<std::string> m_Names;
};
IMPLEMENT_CLASS_INFO(CTestMessageLog, CAIBase, 1.0f)
void CTestMessageLog::RegisterProperties(CClassInfo&) {}

namespace {

class ShootBehavior : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        BuildMathTables();
        AddModel("Archer", {{"Idle", 4, 1}, {"Shoot", 4, 1}});  // 4 frames a second: a 1 s shot
        AddModel("Statue", {{"Stand", 4, 1}, {"Shoot", 4, 1}});
        target = Make<CEntityMovable>("Archer");
        target->SetMapPositionXY(100.0f, 0.0f);
        shoot.ResetToDefaults();
    }
    void TearDown() override
    {
        archer.reset();
        target.reset();
        EntityModels::TearDown();
    }

    // An armed character of the class and model, aiming at angle 0 toward the target.
    template <typename Entity>
    void Arm(const char* model = "Archer")
    {
        archer = Make<Entity>(model);
        auto* profile = new CAICharacterProfile;
        archer->AddAI(profile);
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        ASSERT_TRUE(LoadText(*inventory, "CAIInventory\n{\nDefault Inventory Item=CInventoryItem\n{\n"
                                         "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CTestShootPlugIn\n{\n}\n}\n}\n}\n"));
        archer->AddAI(inventory);
        log = new CTestMessageLog;
        archer->AddAI(log);
        weapon = static_cast<CTestShootPlugIn*>(CAICharacterProfile::GetWeaponInUse(archer.get())
                                                    ->FindPlugInOfClass(CTestShootPlugIn::GetStaticClassInfo()));
        ASSERT_NE(weapon, nullptr);
        archer->SetAimingAngle(GetAimAngle(), false);
        archer->SetTarget(target.get());
        log->m_Names.clear();
    }
    float GetAimAngle() const { return archer->GetAimingAngle(); }
    bool  Shooting() const { return CAICharacterProfile::GetFromLayerPart(archer.get())->IsShooting(); }
    // Updates until the behaviour answers false; the number of true answers.
    int   RunShot(float step)
    {
        int updates = 0;
        while (shoot.Update(step, archer.get()) && updates < 100) ++updates;
        return updates;
    }

    std::unique_ptr<CEntityAnimated> archer;
    std::unique_ptr<CEntityMovable>  target;
    CShootEntityBehavior             shoot;
    CTestShootPlugIn*                weapon = nullptr;  // the archer's default weapon's
    CTestMessageLog*                 log = nullptr;     // the archer's
};

}  // namespace

TEST_F(ShootBehavior, WaitsWhileTheAimErrorShrinksAndFiresOnceItIsSmallOrGrows)
{
    Arm<CEntityMovable>();
    const float toTarget = archer->GetAngleToPosition({100.0f, 0.0f}, archer->GetWeaponOffset(), 1.0f);
    // Aiming errors of successive updates, and whether each one fires.
    const struct {
        float error;
        bool  fires;
    } steps[] = {{1.5f, false}, {1.3f, false}, {1.4f, true}, {1.2f, false}, {0.9f, true}};
    for (const auto& s : steps) {
        archer->SetAimingAngle(toTarget - s.error, false);
        const bool fired = shoot.Update(0.01f, archer.get());
        EXPECT_EQ(fired, s.fires) << s.error;
        if (fired) shoot.Begin(archer.get());  // back to aiming, the shot left unfinished
    }
    EXPECT_EQ(weapon->m_nShots, 2);
    EXPECT_TRUE(log->m_Names.empty());
}

TEST_F(ShootBehavior, ARefusalSendsOneMessageAndNoTargetSendsNone)
{
    Arm<CEntityMovable>();
    const struct {
        std::uint32_t flags;
        const char*   message;
    } cases[] = {{0x18, "Weapon Has No Line Of Sight"},
                 {0x08, "No Ammo Type Selected"},
                 {0x04, "Weapon Can't Be Used Now"}};
    for (const auto& c : cases) {
        log->m_Names.clear();
        weapon->m_nRefusal = c.flags;
        EXPECT_FALSE(shoot.Update(0.1f, archer.get()));
        ASSERT_EQ(log->m_Names.size(), 1u) << c.flags;
        EXPECT_EQ(log->m_Names[0], c.message);
    }
    log->m_Names.clear();
    weapon->m_nRefusal = 0;
    archer->SetTarget(nullptr);
    log->m_Names.clear();
    EXPECT_FALSE(shoot.Update(0.1f, archer.get()));
    EXPECT_TRUE(log->m_Names.empty());
    EXPECT_EQ(weapon->m_nShots, 0);
}

TEST_F(ShootBehavior, AShotPlaysItsAnimationThenTheFillerForTheWeaponsTime)
{
    // Filler time, model, and the updates of 0.25 s that answer true after the firing one.
    const struct {
        float       duration;
        const char* model;
        int         updates;
    } cases[] = {
        {0.5f, "Archer", 6},  // 3 while the 1 s animation plays, 1 starting the filler, 2 of it
        {0.0f, "Archer", 3},  // no filler
        {0.5f, "Statue", 3},  // no "Idle" to fill with
    };
    for (const auto& c : cases) {
        Arm<CEntityMovable>(c.model);
        weapon->m_fDuration = c.duration;
        shoot.Begin(archer.get());
        ASSERT_TRUE(shoot.Update(0.25f, archer.get())) << c.model;  // fires
        EXPECT_TRUE(Shooting());
        EXPECT_FALSE(shoot.HasShootSequence(archer.get())) << "the animation has not moved yet";
        EXPECT_TRUE(shoot.Update(0.25f, archer.get()));
        EXPECT_TRUE(shoot.HasShootSequence(archer.get()));
        EXPECT_EQ(RunShot(0.25f) + 1, c.updates) << c.duration << c.model;
        EXPECT_FALSE(Shooting());
        EXPECT_FALSE(shoot.HasShootSequence(archer.get()));
        EXPECT_EQ(weapon->m_nShots, 1);
        archer.reset();
    }
}

TEST_F(ShootBehavior, AShotWithoutAnAnimationEndsAfterItsFillerAndFiresOnce)
{
    // Filler time, and the updates of 0.25 s that answer true after the firing one.
    const struct {
        float duration;
        int   updates;
    } cases[] = {
        {0.0f, 0},  // ends at the next update
        {0.5f, 3},  // 1 starting the filler, 2 of it
    };
    for (const auto& c : cases) {
        Arm<CEntityMovable>();
        weapon->m_bAnimated = false;
        weapon->m_fDuration = c.duration;
        shoot.Begin(archer.get());
        ASSERT_TRUE(shoot.Update(0.25f, archer.get())) << c.duration;  // fires
        EXPECT_TRUE(Shooting());
        EXPECT_EQ(RunShot(0.25f), c.updates) << c.duration;
        EXPECT_FALSE(Shooting()) << c.duration;
        EXPECT_EQ(weapon->m_nShots, 1) << "not fired again while the shot lasts";
        EXPECT_TRUE(shoot.Update(0.25f, archer.get())) << "the next shot";
        EXPECT_EQ(weapon->m_nShots, 2);
        archer.reset();
    }
}

TEST_F(ShootBehavior, AWalkerWithAnUpperBodyIsToldToFireThroughIt)
{
    Arm<CEntityWalking>();
    archer->SetAnimationFlag(AnimationFlags::kUpperBodyPresent, true);
    EXPECT_FALSE(shoot.Update(0.1f, archer.get()));
    EXPECT_FALSE(shoot.Update(0.1f, archer.get()));
    EXPECT_EQ(log->m_Names, (std::vector<std::string>{"CUpperBodyFirePrimaryMessage", "CUpperBodyFirePrimaryMessage"}));
    EXPECT_EQ(weapon->m_nShots, 0);
    archer->SetTarget(nullptr);
}
