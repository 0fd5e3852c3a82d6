#pragma once
// A physics test fixture with the found lists of both tree kinds sized for small meshes.

#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

class TreeFixture : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        phBoundOctree::InitScratch(64, 64, 64);
        phBoundQuadtree::InitScratch(64, 64, 64);
    }
    void TearDown() override
    {
        phBoundOctree::ShutdownScratch();
        phBoundQuadtree::ShutdownScratch();
        PhysicsFixture::TearDown();
    }
};
