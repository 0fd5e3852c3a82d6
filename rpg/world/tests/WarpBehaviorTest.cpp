// The warp behaviour: the visibility ratio and effect strength along a warp in and a warp out,
// the effect on the entity while it runs, the Stationary flag, an entity that ends first, and a
// warp in progress saved with its entity and read back.

#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/session/behaviors/EntityBehaviorWarpEffect.h"
#include "rpg/world/behaviors/EntityBehaviorStack.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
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

TEST_F(WarpBehavior, ZeroTimeFinishesAtOnceAndAWarpThatOutlivesItsEntityNeitherDeletesNorSavesIt)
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

    // The entity's effect list deletes the effect with the entity; the behaviour then does not,
    // and a save of it names no entity.
    auto late = Made(true);
    ASSERT_TRUE(late->Begin(ghost.get()));
    EXPECT_NE(WriteText(*late, StreamMode::SavedGame).find("WhoWereConnectedTo=0x"), std::string::npos);
    ghost.reset();
    const std::string saved = WriteText(*late, StreamMode::SavedGame);
    EXPECT_EQ(saved.find("WhoWereConnectedTo"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Warp Effect=CSimpleWarpEffect"), std::string::npos) << "its own effect, alive";
    late.reset();  // the leak and address checks see a double delete
}

TEST_F(WarpBehavior, AWarpReadFromASavedGameIsOnTheReadEntityAndPutsItsEffectBack)
{
    for (const bool binary : {false, true}) {
        auto ghost = Make<CEntityAnimated>("Ghost");
        CEntityBehaviorStack::Replace(ghost.get(), Made(true).release(), BlockingPriority::kMustComplete);
        ghost->GetBehaviorStack().Update(*ghost, 1.0f);
        ASSERT_NE(ghost->GetFirstRenderEffect(nullptr), nullptr);
        const std::string saved = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
            if (binary) ghost->WriteBinary(stream);
            else ghost->WriteText(stream, true);
        });

        auto read = Make<CEntityAnimated>("Ghost");
        ASSERT_TRUE(ReadFromMemory(saved, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
            return binary ? read->ReadBinary(stream) : read->LoadFromStream(stream);
        })) << binary;
        ghost.reset();  // the saved entity ends: the read warp must not name it
        auto* warp = dynamic_cast<CEntityBehaviorWarpEffect*>(read->GetBehaviorStack().GetTop());
        ASSERT_NE(warp, nullptr) << binary;
        EXPECT_EQ(read->GetFirstRenderEffect(nullptr), nullptr) << "effect lists are not saved";
        read->GetBehaviorStack().Update(*read, 0.5f);
        EXPECT_EQ(read->GetFirstRenderEffect(nullptr), warp->GetRenderEffect()) << binary;
        EXPECT_NEAR(Strength(*warp), 0.75f, 1e-5f) << "1.5 of 3 s: the distortion half faded";
        read->GetBehaviorStack().Update(*read, 2.0f);
        read->GetBehaviorStack().Update(*read, 0.1f);
        EXPECT_EQ(read->GetFirstRenderEffect(nullptr), nullptr) << "taken off when done";
    }
}

}  // namespace
