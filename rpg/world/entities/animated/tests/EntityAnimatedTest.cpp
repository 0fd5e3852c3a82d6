/*
 * Checks the animation state of an entity: its frame position, play direction, angles, fade
 * factors, relocation counter and link to its creator. Most tests drive one walker, made anew by
 * the fixture, through setters and read the result back. Order matters in them, because a frame
 * position is wrapped by the sequence chosen before it, and the play direction depends on the
 * angles set earlier.
 */
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The entity takes and returns radians; the tests multiply by this to state angles in degrees.
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

// "Walk": 8 directions of 8 frames; "Ten": one direction of 10; "Still": one frame; "Empty": none.
class Animation : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        AddModel("Walker", {{"Walk", 64, 8}, {"Ten", 10, 1}, {"Still", 1, 1}, {"Empty", 0, 1}});
        m_walker = Make<CEntityAnimated>("Walker");
    }
    // The walker must go before the base fixture takes down what the walker was made from.
    void TearDown() override
    {
        m_walker.reset();
        EntityModels::TearDown();
    }
    std::unique_ptr<CEntityAnimated> m_walker;
};

// A position is taken modulo the frames of one direction, not of the whole sequence: "Walk" wraps
// at 8, not 64, so 17 becomes 1 and -0.5 becomes 7.5. "Empty" wraps as if it had one frame, so
// -2.5 gives 0.5 and nothing is divided by zero. NaN and infinity give 0.
TEST_F(Animation, FramePositionsWrapIntoTheDirection)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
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
    // The upper end is excluded, since a position of exactly 8 would name a ninth frame.
    EXPECT_GE(m_walker->GetCurFrame(), 0.0f);
    EXPECT_LT(m_walker->GetCurFrame(), 8.0f);
}

TEST_F(Animation, HeldFramesStayAndTheLastFrameIsReachable)
{
    m_walker->SetSequence("Ten");
    // A fraction of 1 would be position 10, which wraps to frame 0. It stops 0.01 short, at 9.99,
    // so that the last frame shows.
    m_walker->SetFrameFraction(1.0f);
    EXPECT_NEAR(m_walker->GetCurFrame(), 9.99f, 1e-4f);
    EXPECT_EQ(m_walker->GetFrameIndex(), 9);

    m_walker->SetCurFrame(4.5f);
    // While the frame is held, both setters leave the index at 4, although they ask for 2 and 7.
    m_walker->SetHoldFrame(true);
    m_walker->SetCurFrame(2.0f);
    m_walker->SetFrameIndex(7);
    EXPECT_FLOAT_EQ(m_walker->GetCurFrame(), 4.0f) << "the frame index is kept, its fraction dropped";
    EXPECT_EQ(m_walker->GetFrameIndex(), 4);
    m_walker->SetHoldFrame(false);
    // An index is not wrapped as a position is: 12 gives frame 0, where wrapping by 10 would give
    // 2.
    m_walker->SetFrameIndex(12);
    EXPECT_EQ(m_walker->GetFrameIndex(), 0) << "past the frames: the first";
}

TEST_F(Animation, BackwardsPlayingHasHysteresisAndTurnsThePlayRatio)
{
    // Without this flag the moving and aiming angles are kept equal, and the entity could never
    // play backwards.
    m_walker->SetAnimationFlag(AnimationFlags::kUpperBodyPresent, true);
    m_walker->SetMovingAngle(0.0f, false);
    m_walker->SetAimingAngle(100 * kDegree, false);
    EXPECT_TRUE(m_walker->IsPlayingBackwards());
    // Turning back takes a smaller angle than turning backwards did: 100 degrees starts it, 90
    // keeps it and 80 ends it. Without that gap an aim near the limit would flip the direction
    // again and again.
    m_walker->SetAimingAngle(90 * kDegree, false);
    EXPECT_TRUE(m_walker->IsPlayingBackwards()) << "85 degrees while backwards";
    m_walker->SetAimingAngle(80 * kDegree, false);
    EXPECT_FALSE(m_walker->IsPlayingBackwards());

    m_walker->SetAimingAngle(180 * kDegree, false);
    m_walker->SetPlayRatio(1.5f);
    // The ratio takes its sign when a sequence is chosen, so the aim has to be set first. Choosing
    // the same sequence again, in whatever case, must not negate it a second time and give 1.5.
    m_walker->SetSequence("Ten");
    EXPECT_FLOAT_EQ(m_walker->GetPlayRatio(), -1.5f);
    m_walker->SetSequence("ten");
    EXPECT_FLOAT_EQ(m_walker->GetPlayRatio(), -1.5f) << "the current sequence is kept as it is";
    // A failed choice leaves the current sequence in place.
    EXPECT_FALSE(m_walker->SetSequence("Run"));
    EXPECT_STREQ(m_walker->GetCurrentSequenceName(), "Ten");
}

TEST_F(Animation, AnglesWrapOnceAndStayEqualWithoutAnUpperBody)
{
    m_walker->SetAimingAngle(-0.1f, false);
    EXPECT_FLOAT_EQ(m_walker->GetAimingAngle(), 2 * std::numbers::pi_v<float> - 0.1f);
    EXPECT_FLOAT_EQ(m_walker->GetMovingAngle(), m_walker->GetAimingAngle());
    // 7.0 is more than one turn of about 6.283, so it lands near 0.717. The aim follows, as the
    // walker has no upper body.
    m_walker->SetMovingAngle(7.0f, false);
    EXPECT_NEAR(m_walker->GetAimingAngle(), 7.0f - 2 * std::numbers::pi_v<float>, 1e-5f);
}

TEST_F(Animation, FadeFactorsHideTheEntityAndItsAnimatedChildren)
{
    auto* child = new CEntityAnimated;
    child->ResetToDefaults();
    m_walker->AddChild(child);
    // One factor at 0 is enough to clear the visible flag on parent and child; raising it again
    // must bring both back.
    m_walker->SetFadeFactor(1, 0.0f);
    EXPECT_FALSE(m_walker->HasFlags(LayerPartFlags::kVisible));
    EXPECT_FALSE(child->HasFlags(LayerPartFlags::kVisible));
    m_walker->SetFadeFactor(1, 0.5f);
    EXPECT_TRUE(m_walker->HasFlags(LayerPartFlags::kVisible));
    EXPECT_TRUE(child->HasFlags(LayerPartFlags::kVisible));
    EXPECT_FLOAT_EQ(m_walker->GetOpacity(), 0.5f);
    // An index out of range is ignored. Were it stored or wrapped to a real factor, the opacity
    // would drop to 0.
    m_walker->SetFadeFactor(9, 0.0f);
    EXPECT_FLOAT_EQ(m_walker->GetOpacity(), 0.5f) << "only four factors";
}

}  // namespace

// A child that says it is an upper body.
class CTestUpperBody : public CEntityAnimated {
    DECLARE_CLASS_INFO(CTestUpperBody)

public:
    ~CTestUpperBody() override { DestroyOwnFields(); }
    bool HandleMessage(CMessage* message) override
    {
        // The answer travels in the message's payload, and returning true marks it as handled.
        // Other messages go on to the base class, so the child otherwise acts as a plain animated
        // entity.
        if (!message->IsType("Is Upper Body Present")) return CEntityAnimated::HandleMessage(message);
        message->m_nPayload = 1;
        return true;
    }
};

IMPLEMENT_CLASS_INFO(CTestUpperBody, CEntityAnimated, 1.0f)
void CTestUpperBody::RegisterProperties(CClassInfo&) {}

namespace {

TEST_F(Animation, AnEntityWithAnUpperBodyChildKnowsItWhenActivated)
{
    m_walker->Activate();
    EXPECT_FALSE(m_walker->HasUpperBody());
    auto* body = new CTestUpperBody;
    body->ResetToDefaults();
    m_walker->AddChild(body);
    // The upper body is looked for on activation, so the walker is activated again once the child
    // has been added.
    m_walker->Activate();
    EXPECT_TRUE(m_walker->HasUpperBody());
}

TEST_F(Animation, TheFrameToDrawFollowsTheFacingDirectionAndTheFrameIndex)
{
    // "Walk" has 8 directions of 8 frames: direction d shows frames 8d to 8d + 7.
    m_walker->SetSequence("Walk");
    CRotationSequence* walk = m_walker->GetCurrentSequence();
    m_walker->SetFrameIndex(3);
    for (int direction = 0; direction < 8; ++direction) {
        // Directions are 45 degrees apart, starting at 0. Direction 2 is 90 degrees and draws
        // frame 2 * 8 + 3 = 19.
        m_walker->SetMovingAngle(static_cast<float>(direction) * 45.0f * kDegree, true);
        EXPECT_EQ(m_walker->GetDirectionIndex(walk), direction);
        EXPECT_EQ(m_walker->GetFrameNumberToDraw(*walk), direction * 8 + 3);
        EXPECT_EQ(m_walker->GetFrameToDraw(walk), walk->GetFrame(static_cast<std::uint32_t>(direction * 8 + 3)));
    }
    // With no sequence the direction is -1, which must not be used to work out a frame number.
    EXPECT_EQ(m_walker->GetDirectionIndex(nullptr), -1);
    EXPECT_EQ(m_walker->GetFrameToDraw(nullptr), nullptr);

    m_walker->SetSequence("Empty");
    EXPECT_EQ(m_walker->GetFrameToDraw(m_walker->GetCurrentSequence()), nullptr) << "a sequence without frames";
}

TEST_F(Animation, AnglePropertiesTurnTheWholeEntityAndSetTheStartFacing)
{
    auto* child = new CEntityAnimated;
    child->ResetToDefaults();
    m_walker->AddChild(child);
    // Files hold radians.
    m_walker->SetPropertyFromText("Movement Angle", "1.5707964", nullptr);
    EXPECT_NEAR(m_walker->GetMovingAngle(), 90 * kDegree, 1e-4f);
    EXPECT_NEAR(m_walker->GetStartFacingAngle(), 90 * kDegree, 1e-4f);
    EXPECT_NEAR(child->GetMovingAngle(), 90 * kDegree, 1e-4f);
    m_walker->SetPropertyFromText("Aiming Angle", "3.1415927", nullptr);
    EXPECT_NEAR(m_walker->GetMovingAngle(), 180 * kDegree, 1e-4f) << "the aiming property turns the movement too";

    EXPECT_TRUE(m_walker->GetSynchAimingAndMoving()) << "on after construction";
    m_walker->SetSynchAimingAndMoving(false);
    EXPECT_FALSE(m_walker->GetSynchAimingAndMoving());
}

TEST_F(Animation, AnglesThatAreNoNumberOrFarOutsideATurnSettleAtOnce)
{
    // Read from a file: NaN reads as 0, an infinity as an end of the range (a whole turn is 0).
    for (const char* text : {"nan", "-nan", "inf", "1e39", "-inf"}) {
        // Starting from 1.0 shows that the odd text was really read as 0; had it been ignored, the
        // angle would still be 1. The text 1e39 is too large for a float and counts as an
        // infinity.
        m_walker->SetPropertyFromText("Movement Angle", "1.0", nullptr);
        m_walker->SetPropertyFromText("Movement Angle", text, nullptr);
        EXPECT_EQ(m_walker->GetMovingAngle(), 0.0f) << text;
        EXPECT_EQ(m_walker->GetAimingAngle(), 0.0f) << text;
    }
    // Set by code: NaN changes nothing; an angle many turns out lands inside one turn.
    m_walker->SetMovingAngle(1.0f, true);
    m_walker->SetAimingAngle(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_FLOAT_EQ(m_walker->GetAimingAngle(), 1.0f);
    // At 1e30 neighbouring floats lie far more than a turn apart, so taking off one turn at a time
    // would change nothing and never end.
    for (const float far : {1.0e6f, -3.0e5f, 1.0e30f}) {
        m_walker->SetMovingAngle(far, true);
        EXPECT_GE(m_walker->GetMovingAngle(), 0.0f) << far;
        EXPECT_LT(m_walker->GetMovingAngle(), 2.0f * std::numbers::pi_v<float>) << far;
        EXPECT_EQ(m_walker->GetMovingAngle(), m_walker->GetAimingAngle()) << far;
    }
}

TEST_F(Animation, TheRelocationCounterCountsTenActiveUpdatesThenDisappears)
{
    EXPECT_EQ(m_walker->GetNumUpdatesSinceRelocate(), 0);
    // Setting the counter starts the tracking, even when the value is the 0 it already reads as.
    m_walker->SetNumUpdatesSinceRelocate(0);
    EXPECT_TRUE(m_walker->HasAnimationFlag(AnimationFlags::kTrackingRelocation));
    for (int update = 1; update <= 10; ++update) {
        m_walker->UpdateAIs(1.0f / 30);
        EXPECT_EQ(m_walker->GetNumUpdatesSinceRelocate(), update);
    }
    // Taken after the tenth update, while the counter still exists as a dynamic value. The
    // eleventh update removes both the flag and that value, so the count falls by one.
    const std::uint32_t valuesWhileCounting = m_walker->GetDynamicValueCount();
    m_walker->UpdateAIs(1.0f / 30);
    EXPECT_FALSE(m_walker->HasAnimationFlag(AnimationFlags::kTrackingRelocation));
    EXPECT_EQ(m_walker->GetDynamicValueCount(), valuesWhileCounting - 1) << "the property is gone";

    // A new count can start after the old one has gone, and from a number other than 0.
    m_walker->SetNumUpdatesSinceRelocate(3);
    m_walker->RemoveFlags(LayerPartFlags::kActive);
    m_walker->UpdateAIs(1.0f / 30);
    EXPECT_EQ(m_walker->GetNumUpdatesSinceRelocate(), 3) << "inactive entities do not count";
}

TEST_F(Animation, TheCreatorIsForgottenWhenItGoes)
{
    auto creator = Make<CEntityAnimated>("Walker");
    m_walker->SetCreatedBy(creator.get());
    EXPECT_EQ(m_walker->GetCreatedBy(), creator.get());
    // The creator is still alive here; the message alone clears the link. That is why the same
    // creator can be set again for the next check, where its destruction has to clear it.
    creator->Publish("Dying");
    EXPECT_EQ(m_walker->GetCreatedBy(), nullptr);

    m_walker->SetCreatedBy(creator.get());
    creator.reset();
    EXPECT_EQ(m_walker->GetCreatedBy(), nullptr) << "told by the creator's destruction";

    auto other = Make<CEntityAnimated>("Walker");
    m_walker->SetCreatedBy(other.get());
    // Now the entity goes first. A subscription left with the creator would later notify a
    // destroyed object.
    m_walker.reset();
    EXPECT_EQ(other->GetPublisher(), nullptr) << "the entity's destruction leaves no subscription";
}

}  // namespace
