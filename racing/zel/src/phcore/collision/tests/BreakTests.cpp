/*
 * Breaks props inside a real level and simulator and checks what is left afterwards. Each test
 * sets a prop's threshold, break code and pieces, then either asks the simulator for a break
 * directly or lets bodies meet and runs one step. The prop's Break override hands its pieces over
 * through the static phBreakPieces listing, which the simulator reads to put them into the level.
 * Outcomes are read from level indices and states, since a break gives the prop another index, and
 * from the impulses waiting in the bodies.
 */
#include "racing/zel/src/phcore/tests/SimulatorTestSupport.h"

#include "racing/zel/src/phbound/box/BoundBox.h"

namespace {

// A prop with a chosen threshold that breaks with a chosen code into listed pieces.
class Prop : public phInstBreakable {
public:
    float GetImpactThreshold() const override { return threshold; }
    // Fills the shared static listing that the simulator reads after the call. The loop stops at
    // kMax so that no pointer is written past it, while listedCount reports all the pieces: 12 for
    // a prop with twelve.
    bool  Break(phImpactList&, phLevel*, int& code) override
    {
        code = breakCode;
        for (int k = 0; k < static_cast<int>(pieces.size()) && k < phBreakPieces::kMax; ++k)
            phBreakPieces::listedInstances[k] = pieces[static_cast<std::size_t>(k)];
        phBreakPieces::listedCount = static_cast<int>(pieces.size());
        return true;
    }
    float                threshold = 4.0f;
    // With code 1 the tests find the prop itself active under a new index; with code 3 the listed
    // pieces enter the level in its place.
    int                  breakCode = 1;
    std::vector<phInst*> pieces;
};

// A prop that takes whatever hits it out of the impact before the response.
class AloofProp : public Prop {
public:
    // Runs before the impulses are worked out, so once the other side is forgotten the response
    // has no partner there to move or notify.
    bool PreImpact(phImpactList& list, phInst* other) override
    {
        list.RemovePartner(other);
        return false;
    }
};

class BreakTest : public SimulatorFixture {
protected:
    BreakTest() : SimulatorFixture(32, 64) {}
};

TEST_F(BreakTest, AStaticBreaksOnlyWhenTheSquaredImpulsePassesItsThreshold)
{
    struct Case {
        float threshold;
        float squaredImpulse;
        bool  breaks;
    };
    // The threshold is in squared units and must be exceeded: 4.0 against 4.0 holds, 4.01 breaks.
    // A negative threshold does not break even at 1e6.
    const Case cases[] = {{-1.0f, 1e6f, false}, {4.0f, 4.0f, false}, {4.0f, 4.01f, true}};
    for (const Case& c : cases) {
        auto* prop = Sphere<Prop>(Vector3{0.0f, 0.0f, 0.0f});
        prop->threshold = c.threshold;
        const std::uint16_t index = level->AddStaticObject(prop, false);
        EXPECT_EQ(simulator->ShouldBreak(prop, nullptr, c.squaredImpulse), c.breaks) << c.threshold;
        EXPECT_EQ(prop->levelIndex != index, c.breaks);
        // Deleted by instance, because after a break `index` no longer names the prop.
        level->DeleteObject(static_cast<phInst*>(prop));
    }
}

TEST_F(BreakTest, ABreakIntoTwelvePiecesAddsOnlyTheFirstTen)
{
    auto* prop = Sphere<Prop>(Vector3{0.0f, 0.0f, 0.0f});
    prop->breakCode = 3;
    for (int k = 0; k < 12; ++k)
        prop->pieces.push_back(Sphere(Vector3{static_cast<float>(k), 0.0f, 0.0f}, 0.2f));
    const std::uint16_t index = level->AddStaticObject(prop, false);
    EXPECT_TRUE(simulator->BreakResponse(nullptr, prop));
    EXPECT_EQ(phBreakPieces::count, 10);
    EXPECT_EQ(level->ActiveCount(), 10);
    // Piece 10 is the eleventh, the first one past the limit, so it must not have been given a
    // place in the level.
    EXPECT_EQ(prop->pieces[10]->levelIndex, phLevel::kNone);
    EXPECT_TRUE(level->IsRemoved(index));
}

TEST_F(BreakTest, PiecesNeverTakeMoreThanTheSpeedLimitFromAHit)
{
    auto* prop = Sphere<Prop>(Vector3{0.0f, 0.5f, 0.0f}, 0.5f, 0.001f);
    prop->breakCode = 3;
    prop->threshold = 0.0f;
    prop->pieces.push_back(Sphere(Vector3{0.0f, 0.5f, 0.0f}, 0.2f, 0.001f));
    level->AddStaticObject(prop, false);
    // The centres are 0.95 apart and the radii add up to 1.0, so the ball already overlaps the
    // prop by 0.05 and the first step finds the contact.
    phInst* ball = Sphere(Vector3{0.0f, 1.45f, 0.0f}, 0.5f, 1000.0f);
    level->AddActiveObject(ball, false);
    level->GetCollider(ball->levelIndex)->GetRigidBody()->SetVelocity(Vector3{30.0f, -200.0f, 0.0f});
    simulator->Step();
    phRigidBody* piece = level->GetCollider(prop->pieces[0]->levelIndex)->GetRigidBody();
    // The gain from the hit is still held as an impulse after the step, so it is turned into a
    // speed here with the inverse mass.
    const Vector3 v = piece->GetImpulse() * piece->GetInvMass();
    // Without this check a piece that received nothing would pass the limits below. Those hold for
    // each axis by itself, not for the length of the velocity.
    EXPECT_GT(v.Mag2(), 0.0f);
    EXPECT_LE(std::fabs(v.x), 100.0f + 1e-3f);
    EXPECT_LE(std::fabs(v.y), 100.0f + 1e-3f);
    EXPECT_LE(std::fabs(v.z), 100.0f + 1e-3f);
}

TEST_F(BreakTest, OfTwoStaticsThatMeetTheOneWithTheLowerThresholdBreaksFirst)
{
    auto* strong = Sphere<Prop>(Vector3{20.0f, 0.0f, 0.0f}, 1.0f);
    auto* weak = Sphere<Prop>(Vector3{0.0f, 0.0f, 0.0f}, 1.0f);
    strong->threshold = 50.0f;
    weak->threshold = 1.0f;
    const std::uint16_t strongIndex = level->AddStaticObject(strong, false);
    const std::uint16_t weakIndex = level->AddStaticObject(weak, false);
    // The two start 20 apart and are brought together only now: with radii of 1 and centres 1.5
    // apart they overlap by 0.5. The matrix is written directly, so the level has to be told of
    // the new place before the retest is queued.
    strong->OwnMatrix().d.Set(1.5f, 0.0f, 0.0f);
    level->UpdateObjectLocation(strongIndex);
    ASSERT_TRUE(simulator->AddStaticToRetest(strongIndex));
    simulator->Step();
    EXPECT_EQ(strong->levelIndex, strongIndex);
    EXPECT_NE(weak->levelIndex, weakIndex);
    EXPECT_EQ(level->GetState(weak->levelIndex), phLevel::STATE_ACTIVE);
}

TEST_F(BreakTest, AForceOnAStaticBreaksItAndIsReducedByWhatTheBreakTook)
{
    auto* prop = Sphere<Prop>(Vector3{0.0f, 0.0f, 0.0f});
    prop->threshold = 1.0f;
    const std::uint16_t index = level->AddStaticObject(prop, false);
    const float dt = datFrameTimer::Seconds();
    // Dividing by the frame time makes the impulse 0.5; its square, 0.25, stays below the
    // threshold of 1, so the force must come back unchanged.
    Vector3 gentle{0.5f / dt, 0.0f, 0.0f};
    EXPECT_FALSE(simulator->ApplyForceToObject(index, gentle, Vector3{0.0f, 0.0f, 0.0f}, 1.0f));
    EXPECT_FLOAT_EQ(gentle.x, 0.5f / dt);
    // An impulse of 4 has the square 16 and breaks the prop. The call rewrites the vector to what
    // the pusher still has to feel: 1 for the break and 1.5 as its share, 2.5 in all.
    Vector3 hard{4.0f / dt, 0.0f, 0.0f};
    EXPECT_TRUE(simulator->ApplyForceToObject(index, hard, Vector3{0.0f, 0.0f, 0.0f}, 1.0f));
    // Of the impulse 4 the break takes 1; the prop and the pusher share the other 3 by mass.
    EXPECT_NEAR(hard.x * dt, 4.0f - 1.5f, 1e-3f);
    phRigidBody* piece = level->GetCollider(prop->levelIndex)->GetRigidBody();
    EXPECT_NEAR(piece->GetImpulse().x, 1.5f, 1e-3f);
}

TEST_F(BreakTest, APropThatTakesItsHitterOutOfTheImpactBreaksAndTheHitterFeelsNothing)
{
    // A sphere prop is the list's second partner (the ball, tested first, is A); a box prop,
    // of the higher bound kind, is the first and the ball the second.
    for (const bool propIsBox : {false, true}) {
        AloofProp* prop = nullptr;
        if (propIsBox) {
            auto* box = new phBoundBox;
            box->SetSize(Vector3{1.0f, 1.0f, 1.0f});
            prop = Place<AloofProp>(box, Vector3{0.0f, 0.5f, 0.0f});
        } else {
            prop = Sphere<AloofProp>(Vector3{0.0f, 0.5f, 0.0f});
        }
        // Far above what a ball at 5 m/s delivers here, so a break cannot come from the threshold
        // being passed.
        prop->threshold = 1e6f;
        const std::uint16_t home = level->AddStaticObject(prop, false);
        phInst* ball = Sphere(Vector3{0.0f, 1.45f, 0.0f}, 0.5f, 10.0f);
        level->AddActiveObject(ball, false);
        phRigidBody* body = level->GetCollider(ball->levelIndex)->GetRigidBody();
        const Vector3 velocity{0.0f, -5.0f, 0.0f};
        body->SetVelocity(velocity);
        simulator->Step();
        EXPECT_NE(prop->levelIndex, home) << "the prop breaks loose however hard the hit (box " << propIsBox << ")";
        EXPECT_EQ(level->GetState(prop->levelIndex), phLevel::STATE_ACTIVE);
        EXPECT_FLOAT_EQ(body->GetImpulse().y, 0.0f) << "the ball takes nothing from the prop";
        // Both rounds use the same places, so the level is emptied before the next prop is set up.
        level->DeleteObject(ball->levelIndex);
        level->DeleteObject(prop->levelIndex);
    }
}

}   // namespace
