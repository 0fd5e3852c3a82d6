// The layer-part state actions: parts already in the asked state, staggered activation with a
// warp-in, renaming only entities, categories replaced, added and tested, the model check, and a
// deleted part still found in the same frame.

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/proxies/TemporaryTaskAI.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/models/ModelList.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/parts/DeleteAction.h"
#include "rpg/script/parts/StateActions.h"
#include "rpg/script/tests/DoorTestMap.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/session/behaviors/EntityBehaviorWarpEffect.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace LayerPartFlags;

// Sets the target after the reset, so that the defaults cannot replace it. The caller owns the
// action and can change further fields before running it.
template <typename T>
std::unique_ptr<T> Aimed(const char* target)
{
    auto action = std::make_unique<T>();
    action->ResetToDefaults();
    action->m_TargetName = target;
    return action;
}

class StateActions : public DoorTestMap {
protected:
    // Runs once, before the first test of the suite, so that GetCategoryBit finds these names
    // later.
    static void SetUpTestSuite()
    {
        for (const char* name : {"Player", "Player Friend", "Enemy", "Companion"}) GetOrRegisterCategoryBit(name);
    }

    // Posts are plain parts and not entities, which the renaming test relies on. The map takes
    // them over.
    CTestScriptPart* AddPost(const char* name, float x)
    {
        auto* post = new CTestScriptPart;
        post->ResetToDefaults();
        post->SetName(name);
        post->SetPosition(x, 100);
        m_map.AddLayerPart(post);
        return post;
    }

    // Passes no trigger part, AI or instigator, so the actions must find their parts by name
    // alone.
    bool Run(CAction& action) { return action.Execute(&m_map, nullptr, nullptr, nullptr); }
};

}  // namespace

// Uses two parts in different states, because an action answers true as soon as one of them
// changes. Showing "Post" first succeeds on account of the hidden part alone, and fails once both
// are visible.
TEST_F(StateActions, PartsAlreadyInTheAskedStateAnswerFalse)
{
    CTestScriptPart* shown = AddPost("Post", 100);
    CTestScriptPart* hidden = AddPost("Post", 200);
    hidden->RemoveFlags(kVisible);
    auto show = Aimed<CShowAction>("Post");
    EXPECT_TRUE(Run(*show));
    EXPECT_TRUE(hidden->HasFlags(kVisible));
    EXPECT_FALSE(Run(*show)) << "both visible now";
    auto hide = Aimed<CHideAction>("Post");
    EXPECT_TRUE(Run(*hide));
    EXPECT_FALSE(Run(*hide));
    EXPECT_FALSE(shown->HasFlags(kVisible));
    auto collide = Aimed<CSetCollidableAction>("Post");
    collide->m_bCollidable = 0;
    EXPECT_TRUE(Run(*collide));
    EXPECT_TRUE(Run(*collide)) << "the setters always answer true";
    EXPECT_FALSE(shown->HasFlags(kCollideable));
    auto deactivate = Aimed<CDeactivateAction>("Post");
    EXPECT_TRUE(Run(*deactivate));
    EXPECT_FALSE(Run(*deactivate));
}

// With a delay of 2 seconds, the three doors are due at 0, 2 and 4: one is activated during
// Execute and two are queued.
TEST_F(StateActions, ActivationIsStaggeredAndWarpsInOnlyPartsThatWereInactive)
{
    std::vector<CEntityAnimated*> gates;
    for (float x : {100.0f, 200.0f, 300.0f}) {
        gates.push_back(AddDoor("Gate", "Gate", x, 100));
        // The doors must start inactive, since an active one is refused and would get neither a
        // place in the queue nor a warp-in.
        gates.back()->RemoveFlags(kActive);
    }
    auto activate = Aimed<CActivateAction>("Gate");
    activate->m_fDelayBetweenActivations = 2.0f;
    auto* warp = new CEntityBehaviorWarpEffect;
    warp->ResetToDefaults();
    activate->m_pWarpBehavior = warp;
    ASSERT_TRUE(Run(*activate));
    int active = 0;
    // Counts the active doors instead of naming one, because the test does not rely on the order
    // in which the name query returns them.
    for (CEntityAnimated* gate : gates) active += gate->HasFlags(kActive);
    EXPECT_EQ(active, 1);
    const CActionQueue& queue = m_map.GetActionQueue();
    ASSERT_EQ(queue.GetCount(), 2u);
    std::vector<float> times = {queue.GetItem(0).timeToExecute, queue.GetItem(1).timeToExecute};
    // Sorted before comparing, so the order of the items in the queue does not matter.
    std::sort(times.begin(), times.end());
    EXPECT_EQ(times, (std::vector<float>{2.0f, 4.0f}));
    for (CEntityAnimated* gate : gates) {
        // The two queued doors are still inactive, so only the one already activated can show the
        // effects of the warp.
        if (!gate->HasFlags(kActive)) continue;
        EXPECT_EQ(gate->GetFadeFactor(0), 0.0f) << "hidden behind the warp-in";
        EXPECT_NE(gate->FindAI(CTemporaryTaskAI::GetStaticClassInfo(), false), nullptr);
    }

    for (CEntityAnimated* gate : gates) {
        if (!gate->HasFlags(kActive)) continue;
        // Calls the door directly, past the name query and the delay, to ask again for a part that
        // is already active.
        EXPECT_FALSE(activate->ExecuteOnTarget(nullptr, nullptr, nullptr, gate)) << "already active";
        std::uint32_t tasks = 0;
        // Counts the tasks one by one, since finding a task by class would not reveal a second one
        // beside it.
        for (std::uint32_t i = 0; i < gate->GetAICount(); ++i)
            tasks += gate->GetAI(i) && gate->GetAI(i)->IsKindOf(CTemporaryTaskAI::GetStaticClassInfo());
        EXPECT_EQ(tasks, 1u) << "no second warp-in";
    }
}

// One long sequence in which later steps build on earlier ones: the gate is called "Pole" from the
// rename onwards, and the post keeps its own name because its rename was refused.
TEST_F(StateActions, NamesCategoriesAndModels)
{
    CTestScriptPart* post = AddPost("Post", 100);
    CEntityAnimated* gate = AddDoor("Gate", "Gate", 200, 100);
    AddDoor("HalfGate", "Twin", 300, 100);
    AddDoor("HalfGate", "Twin", 400, 100);

    CReportRecorder recorder;
    auto rename = Aimed<CSetName>("Post");
    rename->m_NewName = "Pole";
    EXPECT_FALSE(Run(*rename)) << "only entities are renamed";
    EXPECT_FALSE(recorder.reports.empty());
    rename->m_TargetName = "Gate";
    EXPECT_TRUE(Run(*rename));
    EXPECT_STREQ(gate->GetName(), "Pole");

    const std::uint32_t enemy = GetCategoryBit("Enemy"), companion = GetCategoryBit("Companion");
    post->AddFlags(enemy | kCollideable);
    // The new category is left at its default of 0, so replacing clears both the enemy bit and any
    // other category. The collision flag lies outside the category bits and survives.
    auto replace = Aimed<COldBad_S_e_t__C_a_t_e_g_o_r_y_Action>("Post");
    EXPECT_TRUE(Run(*replace));
    EXPECT_EQ(post->GetFlags() & kCategoryBits, 0u);
    EXPECT_TRUE(post->HasFlags(kCollideable)) << "state flags stay";
    auto add = Aimed<CAddCategoryAction>("Post");
    add->m_nCategories = companion;
    EXPECT_TRUE(Run(*add));
    auto check = Aimed<CCheckCategoryAction>("Post");
    EXPECT_FALSE(Run(*check)) << "an empty mask matches nothing";
    // The post has only the companion bit, yet the check passes: one shared bit is enough, and not
    // all bits of the mask are needed. That is also why a mask of 0 can never match.
    check->m_nCategories = companion | enemy;
    EXPECT_TRUE(Run(*check));
    auto erase = Aimed<CDeleteAction>("");
    erase->SetTargetName("Post");
    EXPECT_TRUE(Run(*erase));
    // Deleting leaves the part in the map for now, so an action run later in the same frame can
    // still act on it.
    EXPECT_TRUE(Run(*check)) << "a deleted part is found until the next update";

    auto models = Aimed<CCheckModelAction>("Pole");
    EXPECT_FALSE(Run(*models)) << "an empty list allows nothing";
    // Grows the list through its property, which returns the new element to fill in. The action
    // owns that array, so its pointer, count and capacity have to stay in step.
    const auto* list = static_cast<const CArrayProperty*>(CCheckModelAction::GetStaticClassInfo()->FindProperty("Allowable Models"));
    *static_cast<std::uint32_t*>(list->AppendElement(models.get())) = FindModel("Gate");
    EXPECT_TRUE(Run(*models));
    models->m_TargetName = "Twin";
    EXPECT_FALSE(Run(*models)) << "two entities match";
}
