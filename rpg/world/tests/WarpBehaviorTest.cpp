// The warp behaviour: the visibility ratio and effect strength along a warp in and a warp out,
// the effect on the entity while it runs, the Stationary flag, and an entity that ends first.

#include "rpg/session/EntityBehaviorWarpEffect.h"
#include "rpg/world/entities/EntityAnimated.h"
#include "rpg/world/render/WarpEffect.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

namespace {

using namespace LayerPartFlags;

class WarpBehavior : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        AddModel("Ghost", {{"Idle", 4, 1}});
    }
    static std::unique_ptr<CEntityBehaviorWarpEffect> Made(bool in)
    {
        auto warp = std::make_unique<CEntityBehaviorWarpEffect>();
        warp->ResetToDefaults();
        warp->SetWarpIn(in);
        warp->SetWarpTime(3.0f);
        return warp;
    }
    static float Strength(CEntityBehaviorWarpEffect& warp) { return static_cast<CWarpEffect*>(warp.GetRenderEffect())->GetStrength(); }
};

TEST_F(WarpBehavior, WarpsInAndOutAlongTheirThirds)
{
    struct Step {
        float dt, ratio, strength;
    };
    const struct {
        bool        in;
        Step        steps[4];
        float       finalRatio;
    } cases[] = {
        // In: visible over the first third at full distortion, then the distortion fades.
        {true, {{0.5f, 0.5f, 1.0f}, {0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.0f}}, 1.0f},
        // Out: the distortion grows over two thirds, then the entity fades away.
        {false, {{1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 1.0f}, {0.5f, 0.0f, 1.0f}}, 0.0f},
    };
    for (const auto& c : cases) {
        auto ghost = Make<CEntityAnimated>("Ghost");
        ghost->AddFlags(kStationary);
        auto warp = Made(c.in);
        ASSERT_TRUE(dynamic_cast<CSimpleWarpEffect*>(warp->GetRenderEffect())) << "a simple warp by default";
        ASSERT_TRUE(warp->Begin(ghost.get()));
        EXPECT_FALSE(ghost->HasFlags(kStationary)) << "a warping entity is redrawn";
        EXPECT_EQ(ghost->GetFirstRenderEffect(nullptr), warp->GetRenderEffect());
        for (const Step& step : c.steps) {
            ASSERT_TRUE(warp->Update(step.dt, ghost.get()));
            EXPECT_NEAR(ghost->GetFadeFactor(0), step.ratio, 1e-5f) << c.in;
            EXPECT_NEAR(Strength(*warp), step.strength, 1e-5f) << c.in;
        }
        EXPECT_FALSE(warp->Update(0.1f, ghost.get())) << "done once the time is up";
        EXPECT_EQ(ghost->GetFadeFactor(0), c.finalRatio);
        EXPECT_EQ(ghost->GetFirstRenderEffect(nullptr), nullptr);
        EXPECT_TRUE(ghost->HasFlags(kStationary));
    }
}

TEST_F(WarpBehavior, ZeroTimeFinishesAtOnceAndAnEntityThatEndsFirstKeepsTheEffect)
{
    auto ghost = Make<CEntityAnimated>("Ghost");
    ghost->RemoveFlags(kStationary);
    ghost->SetFadeFactor(0, 0.0f);
    auto warp = Made(true);
    warp->SetWarpTime(0.0f);
    ASSERT_TRUE(warp->Begin(ghost.get()));
    EXPECT_FALSE(warp->Update(0.1f, ghost.get()));
    EXPECT_EQ(ghost->GetFadeFactor(0), 1.0f);
    EXPECT_FALSE(ghost->HasFlags(kStationary)) << "it was not stationary before";

    // The entity's effect list deletes the effect with the entity; the behaviour then does not.
    auto late = Made(true);
    ASSERT_TRUE(late->Begin(ghost.get()));
    ghost.reset();
    late.reset();  // the leak and address checks see a double delete
}

}  // namespace
