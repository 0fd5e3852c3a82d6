#include "racing/vlgame/world/props/PropHinge.h"

#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDt = 1.0f / 30.0f;

// A rotation of `angle` about the unit axis (row vectors), at the position.
Matrix34 Turned(const Vector3& axis, float angle, const Vector3& position)
{
    Matrix34 m;
    m.Identity();
    m.Rotate(axis, angle);
    m.d = position;
    return m;
}

class HingedProp : public phInst {
public:
    explicit HingedProp(phArchetype& archetype) { SetArchetype(&archetype); }
    ~HingedProp() override { SetArchetype(nullptr); }
};

} // namespace

// The pull measures the turn from the placement about the prop's own axis, so that a hinge
// swings back the same whichever way the prop was placed and whichever its axis; the body keeps
// its place and turns only about the axis.
TEST(PropHinge, APropTurnedFromItsPlacementSwingsBackThroughItAboutItsAxisAlone)
{
    phArchetypePhys archetype;
    archetype.AddRef();
    archetype.SetMass(20.0f);
    archetype.SetAngInertia(Vector3{4.0f, 2.0f, 6.0f});
    struct Case {
        const char* what;
        Vector3     placementAxis;
        float       placementAngle;
        Vector3     hingeAxis;   // in the prop's frame
    };
    const Case cases[] = {
        {"upright, about y", {0.0f, 1.0f, 0.0f}, 0.0f, {0.0f, 1.0f, 0.0f}},
        {"placed a quarter turn round, about y", {0.0f, 1.0f, 0.0f}, 1.5707964f, {0.0f, 1.0f, 0.0f}},
        {"upright, about x", {0.0f, 1.0f, 0.0f}, 0.0f, {1.0f, 0.0f, 0.0f}},
        {"tilted, about an unnormalised z", {1.0f, 0.0f, 0.0f}, 0.3f, {0.0f, 0.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HingedProp prop(archetype);
        const Vector3 at{3.0f, 1.0f, -2.0f};
        const Matrix34 placement = Turned(c.placementAxis, c.placementAngle, at);
        prop.OwnMatrix() = placement;
        vlPropHinge hinge;
        ASSERT_TRUE(hinge.Attach(prop, placement, c.hingeAxis, 1.5f, 4.0f));
        EXPECT_NEAR(hinge.Deflection(), 0.0f, 1e-5f);

        // Turned 0.5 rad about the hinge axis, then left to the pull.
        phRigidBody& body = *hinge.Collider().GetRigidBody();
        Matrix34 turned = placement;
        turned.Rotate(hinge.Axis(), 0.5f);
        turned.d = at;
        body.GetMatrix() = turned;
        EXPECT_NEAR(hinge.Deflection(), 0.5f, 1e-4f);
        float least = 0.5f, most = 0.5f;
        for (int frame = 0; frame < 60; ++frame) {
            hinge.Restore(kDt);
            body.Update(kDt);
            least = std::min(least, hinge.Deflection());
            most = std::max(most, hinge.Deflection());
        }
        EXPECT_LT(least, -0.3f) << "it swings back through the placement";
        EXPECT_LT(most, 0.51f) << "the pull adds no swing";
        EXPECT_LT((body.GetPosition() - at).Mag(), 1e-4f);
        // Only about the axis: the axis itself stays where the placement put it.
        const Vector3 axisNow = phRotateToWorld(body.GetMatrix(), phRotateToLocal(placement, hinge.Axis()));
        EXPECT_NEAR(axisNow.Dot(hinge.Axis()), 1.0f, 1e-3f);
    }
}

TEST(PropHinge, AZeroOrNotFiniteAxisOrAPropWithoutArchetypeGetsNoJoint)
{
    phArchetypePhys archetype;
    archetype.AddRef();
    archetype.SetMass(20.0f);
    HingedProp prop(archetype);
    Matrix34 placement;
    placement.Identity();
    vlPropHinge hinge;
    EXPECT_FALSE(hinge.Attach(prop, placement, Vector3{0.0f, 0.0f, 0.0f}, 1.0f, 4.0f));
    EXPECT_FALSE(hinge.Attach(prop, placement, Vector3{NAN, 1.0f, 0.0f}, 1.0f, 4.0f));
    phInst bare;
    EXPECT_FALSE(hinge.Attach(bare, placement, Vector3{0.0f, 1.0f, 0.0f}, 1.0f, 4.0f));
    EXPECT_EQ(hinge.Collider().GetInstance(), nullptr);
}
