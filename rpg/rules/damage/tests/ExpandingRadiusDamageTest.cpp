// The expanding ring of damage: the one radius rule, the falloff toward the edge, the cone in
// front of the source, the creator spared, a fireball that grows for a second over two goblins
// of the combat scene, its growth kept across a save, and a ring centred on a tracked bone.
#include "rpg/ai/attack/DamageExpandingRadiusAI.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/Model.h"
#include "rpg/rules/damage/QURNDamageExpandingRadiusAI.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/rules/tests/SkeletalWalker.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr float kMapYXRatio = 0.71276593f;

// A character without a model, filed on the map by a 4 x 4 box around its position.
class CBoxedCharacter : public CEntityWalking {
public:
    bool GetScreenRect(RECT& out, int, const POINT* offset) const override
    {
        const LONG x = GetXInt() + (offset ? offset->x : 0), y = GetYInt() + (offset ? offset->y : 0);
        out = {x - 2, y - 2, x + 2, y + 2};
        return true;
    }
};

TEST(ExpandingRadius, GrowsOrShrinksOverItsTimeThenStaysAtTheEnd)
{
    const struct {
        float start, end, seconds, elapsed, radius;
    } cases[] = {
        {10, 100, 2, 1, 55}, {10, 100, 2, 3, 100}, {100, 10, 2, 1, 55}, {100, 10, 2, 3, 10}, {10, 100, 0, 0.5f, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandingRadiusAt(c.start, c.end, c.seconds, c.elapsed), c.radius)
            << c.start << " to " << c.end << " over " << c.seconds << " s after " << c.elapsed << " s";
}

class ExpandingRadiusDamageTest : public CombatScene {
protected:
    // A goblin `distance` px from the blast at `degrees` from the blast's facing (0: +x).
    CEntityWalking* Goblin(float distance, float degrees)
    {
        const float radians = degrees / 57.295776f;
        auto* goblin = new CBoxedCharacter;
        goblin->ResetToDefaults();
        goblin->SetMapPositionXY(kX + distance * std::cos(radians), kY + distance * std::sin(radians) * kMapYXRatio);
        m_map->AddLayerPart(goblin);
        auto* profile = new CAICharacterProfile;
        profile->ResetToDefaults();
        goblin->AddAI(profile);
        profile->SetActor(goblin);
        return goblin;
    }
    // The blast: the AI read from the text, attached to a part the player A made at the centre.
    CQURNDamageExpandingRadiusAI* Blast(const std::string& body)
    {
        m_blast = new CEntityWalking;
        m_blast->ResetToDefaults();
        m_blast->SetMapPositionXY(kX, kY);
        m_blast->SetCreatedBy(m_a);
        m_map->AddLayerPart(m_blast);
        auto* ai = new CQURNDamageExpandingRadiusAI;
        EXPECT_TRUE(LoadText(*ai, Object("CQURNDamageExpandingRadiusAI", body)));
        m_blast->AddAI(ai);
        ai->Begin(m_blast);
        return ai;
    }
    static std::string Fire(float perSecond)
    {
        return "Damages per second=Array\n{\nDamage per second=CQURNDamage\n{\nDamage Type=Cold\nDamage Amount=" +
               Constant(perSecond) + "}\n}\n";
    }
    static std::string Radii(float start, float end, float seconds)
    {
        return "Start Radius Expression=" + Constant(start) + "End Radius Expression=" + Constant(end) +
               "Start To End Time Expression=" + Constant(seconds);
    }
    static constexpr float kX = 300.0f, kY = 300.0f;
    CEntityWalking*        m_blast = nullptr;
};

TEST_F(ExpandingRadiusDamageTest, DamageFallsOffTowardTheEdgeAndStaysInTheCone)
{
    // The cone is measured from the source: the blast itself here, facing along +x.
    const std::string cone = "Creator Should Do Damage=0\nCone Angle Expression=" + Constant(45);
    const struct {
        const char* what;
        const char* edge;  // "Outside Edge Percent"
        std::string extra;
        float       distance, degrees, damage;
    } cases[] = {
        {"at the centre's side", "50", "", 0.5f, 0, 100},
        {"half the end radius", "50", "", 50, 0, 75},
        {"at the end radius", "50", "", 99.5f, 0, 50},
        {"outside", "50", "", 101, 0, 0},
        {"30 degrees in a 45 degree cone", "50", cone, 50, 30, 75},
        {"50 degrees off a 45 degree cone", "50", cone, 50, 50, 0},
        {"330 degrees is 30 the other way", "50", cone, 50, 330, 75},
        {"an edge percent above 100 adds nothing", "300", "", 50, 0, 100},
    };
    for (const auto& c : cases) {
        CEntityWalking* goblin = Goblin(c.distance, c.degrees);
        CQURNDamageExpandingRadiusAI* ai =
            Blast(Fire(100) + Radii(100, 100, 0) + "Outside Edge Percent=" + c.edge + "\n" + c.extra);
        ai->Update(m_blast, 1.0f / 30.0f);
        EXPECT_NEAR(100.0f - goblin->GetHitPoints(), c.damage, 1.0f) << c.what;
        m_map->RemoveLayerPart(goblin);
        m_map->RemoveLayerPart(m_blast);
        delete goblin;
        delete m_blast;
    }
}

TEST_F(ExpandingRadiusDamageTest, AFireballGrowingForASecondBurnsTheNearGoblinAndSparesItsCaster)
{
    m_a->SetMapPositionXY(kX, kY);
    CEntityWalking* near = Goblin(50, 0);
    CEntityWalking* far = Goblin(150, 0);
    CQURNDamageExpandingRadiusAI* ai = Blast(Fire(10) + Radii(10, 100, 1) + "Outside Edge Percent=50\n");
    for (int frame = 1; frame <= 60; ++frame) ai->Update(m_blast, 1.0f / 30.0f);
    // The ring reaches 50 px at frame 14 (10 + 3 px a frame); each frame deals 10 / 30 x 0.75,
    // which a blow rounds up to 1 point: frames 14 to 60.
    EXPECT_EQ(near->GetHitPoints(), 100.0f - 47.0f);
    EXPECT_EQ(far->GetHitPoints(), 100.0f);
    EXPECT_EQ(m_a->GetHitPoints(), 100.0f) << "the creator does the damage and is spared";
    EXPECT_EQ(ai->GetCurrentRadius(), 100.0f);
}

TEST_F(ExpandingRadiusDamageTest, ARingSavedWhileItGrowsGoesOnFromItsRadiusAfterALoad)
{
    m_a->SetMapPositionXY(kX, kY);
    CEntityWalking* near = Goblin(50, 0);
    CEntityWalking* far = Goblin(150, 0);
    CQURNDamageExpandingRadiusAI* ai = Blast(Fire(10) + Radii(10, 100, 1) + "Outside Edge Percent=50\n");
    for (int frame = 1; frame <= 20; ++frame) ai->Update(m_blast, 1.0f / 30.0f);
    const std::string saved = WriteText(*ai, StreamMode::SavedGame);
    m_blast->DeleteAI(ai);
    auto* loaded = new CQURNDamageExpandingRadiusAI;
    ASSERT_TRUE(LoadText(*loaded, saved, StreamMode::SavedGame));
    m_blast->AddAI(loaded);
    loaded->Begin(m_blast);
    EXPECT_NEAR(loaded->GetCurrentRadius(), 70.0f, 0.01f) << "10 px + 3 px a frame for 20 frames";
    loaded->Update(m_blast, 1.0f / 30.0f);
    EXPECT_NEAR(loaded->GetCurrentRadius(), 73.0f, 0.01f) << "the ring goes on growing, it does not start again";
    for (int frame = 22; frame <= 60; ++frame) loaded->Update(m_blast, 1.0f / 30.0f);
    // The same hit points as a ring never saved: frames 14 to 60 burn the near goblin.
    EXPECT_EQ(near->GetHitPoints(), 100.0f - 47.0f);
    EXPECT_EQ(far->GetHitPoints(), 100.0f);
    EXPECT_EQ(loaded->GetCurrentRadius(), 100.0f);
}

TEST_F(ExpandingRadiusDamageTest, ASavedElapsedTimeBelowZeroReadsAsZero)
{
    auto* ai = new CQURNDamageExpandingRadiusAI;
    ASSERT_TRUE(LoadText(*ai, Object("CQURNDamageExpandingRadiusAI", Radii(10, 100, 1) + "Debug/Elapsed Time=-5\n"),
                         StreamMode::SavedGame));
    m_blast = new CEntityWalking;
    m_blast->ResetToDefaults();
    m_blast->SetMapPositionXY(kX, kY);
    m_map->AddLayerPart(m_blast);
    m_blast->AddAI(ai);
    ai->Begin(m_blast);
    ai->Update(m_blast, 1.0f / 30.0f);
    EXPECT_NEAR(ai->GetCurrentRadius(), 13.0f, 0.01f) << "not the end radius a time before the start would give";
}

// The blast wears the skeletal walker.
class ExpandingRadiusBoneTest : public ExpandingRadiusDamageTest {
protected:
    void SetUp() override
    {
        ExpandingRadiusDamageTest::SetUp();
        m_walker = InstallSkeletalWalker(&Put);
        ASSERT_NE(m_walker, kNoIndex);
    }
    void TearDown() override
    {
        ExpandingRadiusDamageTest::TearDown();
        UnloadSkeletalWalker();
    }
    std::uint32_t m_walker = kNoIndex;
};

// The sample hero stands upright on its feet at the blast's position, its head straight above
// them: a ring of 20 px tracking the head is centred on the feet, so a goblin standing there
// burns and one 30 px to the side does not.
TEST_F(ExpandingRadiusBoneTest, TheRingIsCentredOnTheGroundUnderItsTrackedBone)
{
    const struct {
        const char* where;
        float       dx;  // from the blast's position, px
        bool        burns;
    } cases[] = {{"on the feet", 0.0f, true}, {"30 px to the left", -30.0f, false}, {"30 px to the right", 30.0f, false}};
    for (const auto& c : cases) {
        CQURNDamageExpandingRadiusAI* ai = Blast(Fire(100) + Radii(20, 20, 0) + "Track Parents Bone=Bip01 Head\n");
        m_blast->SetModel(m_walker);
        ASSERT_TRUE(m_blast->SetSequence("Walk01"));
        CEntityWalking* goblin = Goblin(0, 0);
        goblin->SetMapPositionXY(kX + c.dx, kY);
        ai->Update(m_blast, 1.0f / 30.0f);
        EXPECT_EQ(goblin->GetHitPoints() < 100.0f, c.burns) << c.where;
        m_map->RemoveLayerPart(goblin);
        m_map->RemoveLayerPart(m_blast);
        delete goblin;
        delete m_blast;
    }
}

}  // namespace
