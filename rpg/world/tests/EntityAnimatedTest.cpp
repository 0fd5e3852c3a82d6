/*
 * Checks how an animated entity keeps its frame, play direction, angles and opacity when they are
 * set directly. Each test gets a new entity on the same small model, changes it through the
 * setters and reads the state back at once; time never advances here.
 */
#include "rpg/world/EntityAnimated.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

// "Walk": 8 directions of 8 frames; "Ten": one direction of 10; "Still": one frame; "Empty": none.
class Animation : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        // Frames are given as a total over all directions, so 64 frames in 8 directions make a
        // cycle of 8.
        AddModel("Walker", {{"Walk", 64, 8}, {"Ten", 10, 1}, {"Still", 1, 1}, {"Empty", 0, 1}});
        m_walker = Make<CEntityAnimated>("Walker");
    }
    void TearDown() override
    {
        // The entity goes first, while the model list it was set up from is still in place.
        m_walker.reset();
        EntityModels::TearDown();
    }
    std::unique_ptr<CEntityAnimated> m_walker;
};

TEST_F(Animation, FramePositionsWrapIntoTheDirection)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Positions wrap by the frames of one direction: -0.5 + 8 = 7.5 and 17 - 16 = 1. The index is
    // the whole part. NaN and infinity give 0, and a sequence without frames behaves as if it had
    // one, so -2.5 becomes 0.5.
    const struct {
        const char*  sequence;
        float        position;
        float        frame;
        std::int32_t index;
    } cases[] = {
        {"Walk", -0.5f, 7.5f, 7},  {"Walk", 17.0f, 1.0f, 1},   {"Walk", 3.25f, 3.25f, 3},
        {"Walk", -16.0f, 0.0f, 0}, {"Still", 2.75f, 0.75f, 0}, {"Walk", kNaN, 0.0f, 0},
        {"Walk", std::numeric_limits<float>::infinity(), 0.0f, 0},
        {"Empty", 1e30f, 0.0f, 0},  {"Empty", -2.5f, 0.5f, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_walker->SetSequence(c.sequence));
        EXPECT_EQ(m_walker->SetCurFrame(c.position), c.index) << c.sequence << " " << c.position;
        EXPECT_FLOAT_EQ(m_walker->GetCurFrame(), c.frame) << c.sequence << " " << c.position;
    }
    // Huge positions settle at once instead of stepping a frame count at a time.
    m_walker->SetSequence("Walk");
    m_walker->SetCurFrame(-1e30f);
    EXPECT_GE(m_walker->GetCurFrame(), 0.0f);
    EXPECT_LT(m_walker->GetCurFrame(), 8.0f);
}

TEST_F(Animation, HeldFramesStayAndTheLastFrameIsReachable)
{
    m_walker->SetSequence("Ten");
    // The full fraction stops just short of 10, because 10 itself would wrap round to frame 0.
    m_walker->SetFrameFraction(1.0f);
    EXPECT_NEAR(m_walker->GetCurFrame(), 9.99f, 1e-4f);
    EXPECT_EQ(m_walker->GetFrameIndex(), 9);

    m_walker->SetCurFrame(4.5f);
    m_walker->SetHoldFrame(true);
    m_walker->SetCurFrame(2.0f);
    m_walker->SetFrameIndex(7);
    EXPECT_FLOAT_EQ(m_walker->GetCurFrame(), 4.0f) << "the frame index is kept, its fraction dropped";
    EXPECT_EQ(m_walker->GetFrameIndex(), 4);
    m_walker->SetHoldFrame(false);
    // An index past the end goes to 0 and does not wrap; wrapping 12 would have given 2.
    m_walker->SetFrameIndex(12);
    EXPECT_EQ(m_walker->GetFrameIndex(), 0) << "past the frames: the first";
}

TEST_F(Animation, BackwardsPlayingHasHysteresisAndTurnsThePlayRatio)
{
    // Without this flag the two angles follow each other, and no difference between them could
    // arise.
    m_walker->SetAnimationFlag(AnimationFlags::kUpperBodyPresent, true);
    m_walker->SetMovingAngle(0.0f, false);
    // A gap of 100 degrees starts backwards play, 90 keeps it going and 80 ends it.
    m_walker->SetAimingAngle(100 * kDegree, false);
    EXPECT_TRUE(m_walker->IsPlayingBackwards());
    m_walker->SetAimingAngle(90 * kDegree, false);
    EXPECT_TRUE(m_walker->IsPlayingBackwards()) << "85 degrees while backwards";
    m_walker->SetAimingAngle(80 * kDegree, false);
    EXPECT_FALSE(m_walker->IsPlayingBackwards());

    m_walker->SetAimingAngle(180 * kDegree, false);
    m_walker->SetPlayRatio(1.5f);
    // The change of sequence turns 1.5 into -1.5. Choosing the same one again, in whatever case,
    // must not turn it a second time.
    m_walker->SetSequence("Ten");
    EXPECT_FLOAT_EQ(m_walker->GetPlayRatio(), -1.5f);
    m_walker->SetSequence("ten");
    EXPECT_FLOAT_EQ(m_walker->GetPlayRatio(), -1.5f) << "the current sequence is kept as it is";
    EXPECT_FALSE(m_walker->SetSequence("Run"));
    EXPECT_STREQ(m_walker->GetCurrentSequenceName(), "Ten");
}

TEST_F(Animation, AnglesWrapOnceAndStayEqualWithoutAnUpperBody)
{
    m_walker->SetAimingAngle(-0.1f, false);
    EXPECT_FLOAT_EQ(m_walker->GetAimingAngle(), 2 * std::numbers::pi_v<float> - 0.1f);
    EXPECT_FLOAT_EQ(m_walker->GetMovingAngle(), m_walker->GetAimingAngle());
    // 7.0 is more than a full turn, so 2 pi is taken off once, leaving about 0.717. The aiming
    // angle follows although only the moving angle was set.
    m_walker->SetMovingAngle(7.0f, false);
    EXPECT_NEAR(m_walker->GetAimingAngle(), 7.0f - 2 * std::numbers::pi_v<float>, 1e-5f);
}

TEST_F(Animation, FadeFactorsHideTheEntityAndItsAnimatedChildren)
{
    auto* child = new CEntityAnimated;
    child->ResetToDefaults();
    m_walker->AddChild(child);
    m_walker->SetFadeFactor(1, 0.0f);
    EXPECT_FALSE(m_walker->HasFlags(LayerPartFlags::kVisible));
    EXPECT_FALSE(child->HasFlags(LayerPartFlags::kVisible));
    m_walker->SetFadeFactor(1, 0.5f);
    EXPECT_TRUE(m_walker->HasFlags(LayerPartFlags::kVisible));
    EXPECT_TRUE(child->HasFlags(LayerPartFlags::kVisible));
    EXPECT_FLOAT_EQ(m_walker->GetOpacity(), 0.5f);
    // Index 9 is ignored; had it been applied, the zero would have hidden the entity.
    m_walker->SetFadeFactor(9, 0.0f);
    EXPECT_FLOAT_EQ(m_walker->GetOpacity(), 0.5f) << "only four factors";
}

}  // namespace
