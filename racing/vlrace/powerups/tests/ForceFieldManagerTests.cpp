// The race's force-field pool: defaults of a request, the filed instance, a full pool, a level
// that refuses, running down and leaving the level, the reset, and a field pushing a body.

#include "racing/zel/src/phcore/tests/SimulatorTestSupport.h"

#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/zel/src/phbound/box/BoundBox.h"

#include <memory>

namespace {

class ForceFieldPool : public SimulatorFixture {
protected:
    void SetUp() override
    {
        SimulatorFixture::SetUp();
        phLevel::SetCurrent(level.get());
        fields = std::make_unique<vlForceFieldManager>();
    }
    void TearDown() override
    {
        fields.reset();   // leaves the level before it goes
        phLevel::SetCurrent(nullptr);
        SimulatorFixture::TearDown();
    }
    std::unique_ptr<vlForceFieldManager> fields;
};

TEST_F(ForceFieldPool, ARequestWithoutRadiiGrowsFromOneToTwentyAsAFixedFieldOfTheLevel)
{
    vlForceField* field = fields->GetActiveForceField({5, 1, 0}, 3, 40.0f, -1.0f, 0.0f, 0.0f);
    ASSERT_NE(field, nullptr);
    EXPECT_NE(console.find("minRadius 1.000000, maxRadius 20.000000"), std::string::npos);
    const phBoundForceField& bound = field->Bound();
    EXPECT_TRUE(bound.IsActive());
    EXPECT_FLOAT_EQ(bound.GetMinForceRadius(), 1.0f);
    EXPECT_FLOAT_EQ(bound.GetStopRadius(), 20.0f);
    EXPECT_FLOAT_EQ(bound.GetRadiusRate(), vlForceFieldManager::kGrowth);
    EXPECT_FLOAT_EQ(bound.GetForceCoef(), 40.0f);
    EXPECT_FLOAT_EQ(bound.GetFadeFactor(), 1.0f);
    EXPECT_EQ(bound.GetPosition().x, 5.0f);
    EXPECT_EQ(field->GetMatrix()->d.y, 1.0f);
    EXPECT_EQ(field->flag, 3);
    EXPECT_EQ(field->GetClassType(), 11);
    EXPECT_EQ(field->Archetype().IncludeFlags() & 0x8011u, 0x8000u);
    EXPECT_EQ(field->Archetype().TypeFlags() & 0x4010u, 0x4000u);
    EXPECT_EQ(level->GetState(field->levelIndex), phLevel::STATE_FIXED);
    EXPECT_TRUE(fields->IsAnyLive());

    // The field follows a new position while it lives.
    fields->SetPosition(*field, {-30, 1, 0});
    EXPECT_EQ(field->GetMatrix()->d.x, -30.0f);
    EXPECT_EQ(bound.GetPosition().x, -30.0f);

    // It reaches 20 m after (20 - 1) / 160 s and ends at 20 / 160 s: out of the level and free.
    const std::uint16_t index = field->levelIndex;
    int frames = 0;
    while (fields->IsAnyLive() && frames < 60) {
        fields->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 8);   // 0.125 s at 1/60 s a frame
    EXPECT_FALSE(bound.IsActive());
    EXPECT_EQ(field->levelIndex, phInst::kNoIndex);
    EXPECT_EQ(level->GetState(index), phLevel::STATE_NONEXISTANT);
}

TEST_F(ForceFieldPool, TheThirteenthFieldIsRefusedAndAResetFreesThemAll)
{
    for (int i = 0; i < vlForceFieldManager::kFields; ++i)
        ASSERT_NE(fields->GetActiveForceField({float(i), 0, 0}, 1, 10.0f, 0.5f, 2.0f, 8.0f), nullptr) << i;
    EXPECT_EQ(fields->GetActiveForceField({0, 0, 0}, 1, 10.0f, 0.5f, 2.0f, 8.0f), nullptr);
    EXPECT_EQ(fields->LiveCount(), vlForceFieldManager::kFields);

    fields->DeactivateAll();
    EXPECT_EQ(fields->LiveCount(), 0);
    EXPECT_FALSE(fields->IsAnyLive());
    for (int i = 0; i < vlForceFieldManager::kFields; ++i) {
        EXPECT_EQ(fields->Field(i).levelIndex, phInst::kNoIndex) << i;
        EXPECT_EQ(fields->Field(i).flag, 1) << i;
    }
    // A field taken again without a fade holds its force: the last requester's 0.5 is gone; a
    // fade above 1, which would grow the force each frame, holds it too.
    for (const float fade : {0.0f, 30.0f}) {
        vlForceField* again = fields->GetActiveForceField({0, 0, 0}, 1, 10.0f, fade, 2.0f, 8.0f);
        ASSERT_NE(again, nullptr);
        EXPECT_FLOAT_EQ(again->Bound().GetFadeFactor(), 1.0f) << fade;
        EXPECT_FLOAT_EQ(again->Bound().GetMinForceRadius(), 2.0f);
        fields->DeactivateAll();
    }
}

TEST_F(ForceFieldPool, WithoutALevelTheRequestWarnsAndTheFieldStaysFree)
{
    phLevel::SetCurrent(nullptr);
    EXPECT_EQ(fields->GetActiveForceField({0, 0, 0}, 1, 10.0f, 1.0f, 1.0f, 5.0f), nullptr);
    EXPECT_NE(console.find("couldn't add forcefield to physics level"), std::string::npos);
    EXPECT_EQ(fields->LiveCount(), 0);
    EXPECT_EQ(fields->Field(0).levelIndex, phInst::kNoIndex);
}

TEST_F(ForceFieldPool, AFieldPushesABodyThatMeetsFields)
{
    auto* floor = new phBoundBox;
    floor->SetSize({80, 1, 80});
    level->AddFixedObject(Place(floor, {0, -0.5f, 0}));
    phInst* ball = Sphere({3.0f, 0.5f, 0}, 0.5f);
    ball->GetArchetype()->SetIncludeFlag(0x4000, true);   // meets fields, as the cars do
    level->AddActiveObject(ball, false);
    for (int step = 0; step < 5; ++step)
        simulator->Step();
    ASSERT_NEAR(ball->GetMatrix()->d.x, 3.0f, 1e-3f);

    ASSERT_NE(fields->GetActiveForceField({0, 0.5f, 0}, 1, 400.0f, 0.0f, 1.0f, 10.0f), nullptr);
    for (int step = 0; step < 30; ++step) {
        fields->Update();
        simulator->Step();
    }
    EXPECT_FALSE(fields->IsAnyLive());
    EXPECT_GT(ball->GetMatrix()->d.x, 3.1f);
}

}   // namespace
