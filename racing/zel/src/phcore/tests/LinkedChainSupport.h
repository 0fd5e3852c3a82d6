#pragma once
// Shared by the linked-body tests: a ball-elbow-ball chain of links 0.5 m long hanging from the
// body, the ragdoll's frame of link updates, and the check that every link keeps within its
// limits and spin.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/phcore/bodies/LinkedBody.h"

namespace linked_chain {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kBone = 0.5f;          // each link hangs this far below its parent
constexpr float kBallLimit = 1.0f;     // radians
constexpr float kElbowLimit = 0.8f;    // either side of the centre angle
constexpr float kElbowCentre = 0.5f;
constexpr float kElbowInitial = 0.3f;

inline Matrix34 Identity()
{
    Matrix34 m;
    m.Identity();
    return m;
}

// Ball (link 0 on the body), elbow (link 1), ball (link 2); part i belongs to link i, and the
// bound may have more parts than links.
inline std::unique_ptr<phLinkSet> Chain(float flex = 1.0f, int parts = 3)
{
    auto          set = std::make_unique<phLinkSet>(3, parts);
    const Vector3 down{0, -kBone, 0};
    EXPECT_TRUE(set->CreateBallJoint(0, 0, kBallLimit, Identity(), Identity(), down, 1, 0, flex, 0.5f, -1));
    EXPECT_TRUE(set->CreateElbowJoint(1, 1, kElbowLimit, kElbowCentre, kElbowInitial, down, 1, 0, flex, 0.5f, 0));
    EXPECT_TRUE(set->CreateBallJoint(2, 2, kBallLimit, Identity(), Identity(), down, 1, 0, flex, 0.5f, 1));
    return set;
}

// One frame of the links, as the ragdoll drives them: each anchor where its parent holds it,
// the lever down the link.
inline void UpdateLinks(phLinkedBody& body, phLinkSet& set, float dropPerFrame)
{
    for (int i = 0; i < set.GetNumLinks(); ++i) {
        const phLink& link = body.GetLink(i);
        Vector3       lever, anchor;
        link.current.q.Transform(Vector3{0, -kBone, 0}, lever);
        link.parentWorld->Transform(link.local.p, anchor);
        set.GetJoint(i)->Update(body.GetLinks(), kStep, anchor, body.GetAngVelocity(), lever, dropPerFrame);
    }
}

// Answers how many links rest against their limits.
inline int ExpectWithinLimits(const phLinkedBody& body)
{
    int atLimit = 0;
    for (int i = 0; i < 3; ++i) {
        const phLink& link = body.GetLink(i);
        atLimit += link.atLimit;
        for (const float w : {link.angularVelocity.x, link.angularVelocity.y, link.angularVelocity.z})
            EXPECT_LE(std::fabs(w), phJoint::kMaxSpin) << i;
        if (i == 1)
            EXPECT_LE(std::fabs(link.relative.x - kElbowCentre), kElbowLimit + 1e-5f);
        else
            EXPECT_GE(std::fabs(link.relative.w), std::cos(kBallLimit * 0.5f) - 1e-4f) << i;
    }
    return atLimit;
}

}   // namespace linked_chain
