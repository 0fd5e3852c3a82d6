// The effect, damage and test actions: counting against a minimum, strict health, the
// after-effect delay from the effect's sequence (none at 0 frames a second), drawing and sorting
// shifts, destruction with and without an "Unavoidable" type, and the screen shake.

#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/effects/EffectActions.h"
#include "rpg/script/tests/DoorTestMap.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <gtest/gtest.h>

namespace {

using namespace LayerPartFlags;

// The target name is set after the reset, so that the reset cannot overwrite it.
template <typename T>
std::unique_ptr<T> Aimed(const char* target)
{
    auto action = std::make_unique<T>();
    action->ResetToDefaults();
    action->m_TargetName = target;
    return action;
}

// Run passes the map and no parts, so an action has to find its targets on the map by name.
class EffectActions : public DoorTestMap {
protected:
    bool Run(CAction& action) { return action.Execute(&m_map, nullptr, nullptr, nullptr); }
};

}  // namespace

TEST_F(EffectActions, CountsMeetTheirMinimumAndHealthMustExceedIt)
{
    // The two crates share a name, so one target name matches both and the counts below can reach
    // 2.
    CEntityDestructable* strong = AddCrate("Crate", 100, 100);
    CEntityDestructable* weak = AddCrate("Crate", 200, 100);
    // Crates start with 100 hit points: 49.5 damage leaves 50.5, just above the limit, and 50
    // leaves exactly the limit.
    strong->TakeDamage(49.5f, 0, nullptr, true);
    weak->TakeDamage(50.0f, 0, nullptr, true);
    auto health = Aimed<CHealthIsAtLeast>("Crate");
    health->m_fMinimumHealth = 50.0f;
    EXPECT_TRUE(Run(*health)) << "50.5 counts";
    EXPECT_EQ(health->m_nCount, 1u) << "50 does not";
    // One crate passes the health test, so a minimum of 2 fails although both crates exist.
    health->m_nDesiredMinimumCount = 2;
    EXPECT_FALSE(Run(*health));

    auto exists = Aimed<CCheckExistenceAction>("Crate");
    exists->m_nDesiredMinimumCount = 2;
    // A part without the active flag is not counted, which leaves one crate against a minimum of
    // 2. Setting the flag again brings the count back.
    weak->RemoveFlags(kActive);
    EXPECT_FALSE(Run(*exists));
    weak->AddFlags(kActive);
    EXPECT_TRUE(Run(*exists));
    // A name in the list that matches no part does no harm as long as the others meet the default
    // minimum.
    auto alive = Aimed<CIsAliveAction>("Crate, Nobody");
    EXPECT_TRUE(Run(*alive));
}

TEST_F(EffectActions, AnAfterEffectWaitsForTheEffectsSequenceUnlessItNeverEnds)
{
    AddCrate("Spot", 100, 100);
    CModel* burst = GetModelList().GetAt(FindModel("Burst"));
    // Two seconds at 15 frames a second correspond to 30 frames. At 0 the sequence has no end to
    // wait for, so nothing is queued and the seconds of that row are not checked.
    const struct {
        const char* fps;
        std::uint32_t queued;
        float         seconds;
    } cases[] = {{"15", 1, 2.0f}, {"0", 0, 0.0f}};
    for (const auto& c : cases) {
        // The sequence belongs to the model in the shared list, so the rate stays set until the
        // next case replaces it.
        burst->GetDefaultSequence()->SetPropertyFromText("Frames Per Second", c.fps, nullptr);
        auto spawn = Aimed<CSpawnEffectAction>("Spot");
        spawn->m_nExplosionModel = FindModel("Burst");
        spawn->m_pAfterEffect = NewLogAction("after");
        EXPECT_TRUE(Run(*spawn));
        CActionQueue& queue = m_map.GetActionQueue();
        // A wrong count ends the test here, before GetItem(0) could read an entry that does not
        // exist.
        ASSERT_EQ(queue.GetCount(), c.queued) << c.fps;
        if (c.queued) {
            EXPECT_FLOAT_EQ(queue.GetItem(0).timeToExecute, c.seconds);
        }
        // Ten seconds is longer than the 2 second delay, so the queued action is due and the next
        // case starts with an empty queue.
        queue.Update(10.0f);
    }
    auto none = Aimed<CSpawnEffectAction>("Spot");
    EXPECT_FALSE(Run(*none)) << "no model";
}

TEST_F(EffectActions, DrawingAndSortingShifts)
{
    CEntityDestructable* crate = AddCrate("Crate", 100, 100);
    // Going from height 10 to 30 moves Y by the same 20, from 100 to 120, and leaves X alone.
    crate->SetRenderingHeight(10);
    auto fake = Aimed<CFakeRenderHeightAction>("Crate");
    fake->m_nNewRenderHeight = 30;
    EXPECT_TRUE(Run(*fake));
    EXPECT_EQ(crate->GetRenderingHeight(), 30);
    EXPECT_EQ(crate->GetY(), 120.0f);
    EXPECT_EQ(crate->GetX(), 100.0f);

    CModel* model = crate->GetModel();
    const std::int32_t before = model->GetSortingY();
    auto sort = Aimed<COffsetYSortAction>("Crate");
    sort->m_nYSortOffset = 10;
    // The offset adds to the model's current value: two runs of 10 give 20.
    EXPECT_TRUE(Run(*sort));
    EXPECT_TRUE(Run(*sort));
    EXPECT_EQ(model->GetSortingY(), before + 20);
    EXPECT_TRUE(crate->HasFlags(kVisible));

    // Made without Aimed because it has no target. Its default shake time of 1 ends up in the
    // map's save data.
    auto shake = std::make_unique<CShakeScreenAction>();
    shake->ResetToDefaults();
    EXPECT_TRUE(Run(*shake)) << "no target needed";
    EXPECT_EQ(m_map.GetSaveData().m_fShakeTime, 1.0f);
}

TEST_F(EffectActions, DestroyingTakesWhatIsLeftAndNeedsTheUnavoidableType)
{
    CEntityDestructable* crate = AddCrate("Crate", 100, 100);
    auto* post = new CTestScriptPart;
    post->ResetToDefaults();
    post->SetName("Post");
    m_map.AddLayerPart(post);
    // Created before the run, so that it is in place when the skipped target is reported.
    CReportRecorder recorder;
    auto destroy = Aimed<CDestroyAction>("Post");
    EXPECT_FALSE(Run(*destroy)) << "not destructable: skipped";
    EXPECT_FALSE(recorder.reports.empty());

    // With 30 of 100 points already gone, destroying has to take the remaining 70 and not a full
    // 100.
    crate->TakeDamage(30.0f, 0, nullptr, true);
    // Without the "Unavoidable" type the action fails and the 70 points stay. Adding that name is
    // the one change before the run that succeeds.
    SetDamageTypes({"Fire"});
    destroy->m_TargetName = "Crate";
    EXPECT_FALSE(Run(*destroy));
    EXPECT_FLOAT_EQ(crate->GetHitPoints(), 70.0f);
    SetDamageTypes({"Fire", "Unavoidable"});
    EXPECT_TRUE(Run(*destroy));
    EXPECT_FLOAT_EQ(crate->GetHitPoints(), 0.0f);
}
