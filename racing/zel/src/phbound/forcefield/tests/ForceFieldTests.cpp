// Force fields: the file body and its defaults, the lifetime, fading and growth, the two force
// laws on sphere, capsule and polygon partners with their degenerate cases, and a field pushing
// a sphere away through the simulator.

#include "racing/zel/src/phcore/tests/SimulatorTestSupport.h"

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/forcefield/BoundForceField.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

class ForceFieldTest : public SimulatorFixture {
protected:
    std::unique_ptr<phBoundForceField> LoadField(const std::string& body)
    {
        WriteFile("bound/field.bnd", "version: 1.10\ntype: FORCESPHERE\n" + body);
        return std::unique_ptr<phBoundForceField>(static_cast<phBoundForceField*>(phBoundFile::Load("field")));
    }
    // An active field of radius 3 at the origin, with the coefficient and law given.
    phBoundForceField* Field(float coef, int type = 0)
    {
        auto* field = new phBoundForceField;
        field->SetForceCoef(coef);
        field->SetForceType(type);
        field->Activate(3.0f);
        return field;
    }
    // The impacts of the field (placed at the origin) on the partner placed at `at`.
    phImpactList& Impacts(phBoundForceField* field, phBound* partner, const Vector3& at)
    {
        phInst* a = Place(field, {0, 0, 0});
        phInst* b = Place(partner, at);
        list.InitInstances(a, field, b, partner);
        list.TestCollision();
        return list;
    }
    phImpactList list;
};

TEST_F(ForceFieldTest, AFieldWithOnlyItsCoefficientLivesTenSecondsAndExpiresOnce)
{
    const auto field = LoadField("forcecoef: 5\n");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetKind(), phBound::kForceField);
    EXPECT_FLOAT_EQ(field->GetStopRadius(), 10.0f);
    EXPECT_FLOAT_EQ(field->GetRadiusRate(), 1.0f);
    EXPECT_FLOAT_EQ(field->GetTimeLeft(), 10.0f);
    EXPECT_FALSE(field->Update());   // inactive

    field->Activate(0.5f);
    int expired = 0, first = -1;
    for (int frame = 1; frame <= 700; ++frame)
        if (field->Update() && ++expired == 1)
            first = frame;
    EXPECT_EQ(expired, 1);
    // The first update whose time left falls below 0: just past 10 s of 1/60 s frames.
    EXPECT_GE(first, 600);
    EXPECT_LE(first, 601);
    EXPECT_FLOAT_EQ(field->GetRadiusAroundCentroid(), 10.0f);   // growth stopped at the stop radius
    EXPECT_FALSE(field->IsActive());

    // Fading halves the coefficient each frame.
    const auto fading = LoadField("forcecoef: 8 stopradius: 2 radiusrate: 0 fadefactor: 0.5\n");
    ASSERT_TRUE(fading);
    fading->Activate(1.0f);
    EXPECT_FALSE(fading->Update());
    EXPECT_FLOAT_EQ(fading->GetForceCoef(), 4.0f);
    EXPECT_FLOAT_EQ(fading->GetRadiusAroundCentroid(), 1.0f);
}

TEST_F(ForceFieldTest, ForceLawsOnASpherePartner)
{
    const struct {
        int     type;
        Vector3 at;
        float   force;   // expected magnitude, 0 for none
        float   u;       // expected length of the contact direction
    } cases[] = {
        {0, {2, 0, 0}, 10.0f / 4.0f * 0.25f * 3.14159265f, 1.0f},
        {0, {0.5f, 0, 0}, 10.0f / 1.0f * 0.25f * 3.14159265f, 0.5f},   // held to the minimum force radius
        {1, {2, 0, 0}, (1.0f - 0.25f / 4.0f) * 10.0f * 0.25f * 3.14159265f, 1.0f},
        // Beyond the rim the overlap law, x = q - s^2 - R^2: 0.99 at 3.2, negative (held at 0) at 4.
        {1, {3.2f, 0, 0}, (0.25f - 0.99f * 0.99f / (4.0f * 10.24f)) * 10.0f * 3.14159265f, 1.0f},
        {1, {4, 0, 0}, 0.0f, 1.0f},
        {7, {2, 0, 0}, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        phImpactList& impacts = Impacts(Field(10.0f, c.type), new phBoundSphere(0.5f), c.at);
        ASSERT_EQ(impacts.Count(), 1);
        const phImpact& impact = impacts.Impact(0);
        EXPECT_EQ(impact.forceFlag, 1);
        EXPECT_EQ(impacts.impulsesGiven, 1);
        // The force is the law's value along the (possibly shortened) direction.
        EXPECT_NEAR(impact.impulse.Mag(), c.force * c.u, 1e-4f);
        EXPECT_NEAR(impact.normal.Mag(), c.u, 1e-5f);
        // The partner (B) receives the negation: pushed away from the centre.
        EXPECT_LE(impact.impulse.x, 0.0f);
    }
    // A partner exactly at the centre is not pushed.
    EXPECT_EQ(Impacts(Field(10.0f), new phBoundSphere(0.5f), {0, 0, 0}).Count(), 0);
}

TEST_F(ForceFieldTest, CapsuleAndPolygonPartnersArePushedWithoutNaN)
{
    auto* capsule = new phBoundHotdog;
    capsule->SetRadiusAndLength(0.25f, 2.0f);
    phImpactList& onCapsule = Impacts(Field(10.0f), capsule, {2, 0, 0});
    ASSERT_EQ(onCapsule.Count(), 2);
    EXPECT_EQ(onCapsule.Impact(0).partA, 0);
    EXPECT_EQ(onCapsule.Impact(1).partA, 1);

    // A box beside the field: its faces towards the centre are pushed along their normals.
    auto* box = new phBoundBox;
    box->SetSize({1, 1, 1});
    phImpactList& onBox = Impacts(Field(10.0f), box, {2, 0, 0});
    ASSERT_GT(onBox.Count(), 0);
    for (int i = 0; i < onBox.Count(); ++i) {
        const phImpact& impact = onBox.Impact(i);
        EXPECT_TRUE(std::isfinite(impact.impulse.Mag()) && std::isfinite(impact.positionA.Mag())) << i;
        EXPECT_NEAR(impact.normal.x, -1.0f, 1e-5f) << i;
    }

    // Degenerate cases give no force: a corner at the centre, a zero minimum force radius.
    auto* cornered = new phBoundBox;
    cornered->SetSize({1, 1, 1});
    EXPECT_EQ(Impacts(Field(10.0f), cornered, {0.5f, 0.5f, 0.5f}).Count(), 0);
    phBoundForceField* zero = Field(10.0f);
    zero->SetMinForceRadius(0.0f);
    auto* plain = new phBoundBox;
    plain->SetSize({1, 1, 1});
    EXPECT_EQ(Impacts(zero, plain, {2, 0, 0}).Count(), 0);
}

TEST_F(ForceFieldTest, ProbesMeetTheActiveSphereOnly)
{
    phBoundForceField field;
    phProbeHit hit{};
    const phProbe probe{0, {-5, 0, 0}, {5, 0, 0}};
    EXPECT_FALSE(field.TestProbe(probe, &hit, 1.0f));
    field.SetPosition({1, 0, 0});
    field.Activate(2.0f);
    ASSERT_TRUE(field.TestProbe(probe, &hit, 1.0f));
    EXPECT_NEAR(hit.fraction, 0.4f, 1e-6f);
    ExpectVector(hit.position, -2, 0, 0);   // relative to the field's position
    phProbeHit second{};
    EXPECT_EQ(field.TestCrossing(probe, &hit, &second), 2);
    EXPECT_NEAR(second.fraction, 0.8f, 1e-6f);
    // The field cannot be saved as a bound file: it has no type line.
    EXPECT_TRUE(CatchProcessExit([&] {
                    Written<datAsciiTokenizer>([&](datAsciiTokenizer& out) { phBoundFile::Save(out, field, 110); });
                }).has_value());
}

TEST_F(ForceFieldTest, AFieldInTheLevelPushesARestingSphereAway)
{
    auto* floor = new phBoundBox;
    floor->SetSize({40, 1, 40});
    level->AddFixedObject(Place(floor, {0, -0.5f, 0}));
    phInst* ball = Sphere({1.5f, 0.5f, 0}, 0.5f);
    const std::uint16_t index = level->AddActiveObject(ball, false);
    // Resting on the floor, still awake (a sleeping body is not tested against fixed partners).
    for (int step = 0; step < 5; ++step)
        simulator->Step();
    EXPECT_NEAR(ball->GetMatrix()->d.x, 1.5f, 1e-3f) << "rests before the field starts";

    phBoundForceField* field = Field(20.0f);
    field->SetPosition({0, 0.5f, 0});
    field->CalculateExtents();
    level->AddFixedObject(Place(field, {0, 0.5f, 0}));
    for (int step = 0; step < 60; ++step) {
        field->Update();
        simulator->Step();
    }
    EXPECT_GT(ball->GetMatrix()->d.x, 1.7f);
    EXPECT_GT(ball->GetMatrix()->d.y, 0.4f) << "pushed through the floor";
    EXPECT_EQ(level->GetState(index), phLevel::STATE_ACTIVE);
}

}   // namespace
