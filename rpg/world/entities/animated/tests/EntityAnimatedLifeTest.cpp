// The animated entity's end: playing once and vanishing, and dying with its explosion.

#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/world/behaviors/EntityBehaviorWait.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/sorting/SortList2D.h"
#include "rpg/world/tests/EntityTestModels.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// An animated entity filed on its map by the one pixel at its position.
class CPlacedAnimated : public CEntityAnimated {
    DECLARE_CLASS_INFO(CPlacedAnimated)

public:
    ~CPlacedAnimated() override { DestroyOwnFields(); }

    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        out = RECT{GetXInt(), GetYInt(), GetXInt() + 1, GetYInt() + 1};
        return true;
    }
};

IMPLEMENT_CLASS_INFO(CPlacedAnimated, CEntityAnimated, 1.0f)
void CPlacedAnimated::RegisterProperties(CClassInfo&) {}

namespace {

// A map with entities of "Bang" (an "Idle" of 4 frames at 4 a second: one second), "Dud" (an
// "Idle" without frames) and "Crate", which explodes into a "Bang".
class AnimatedLife : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        AddModel("Air", {});  // first in the list: model 0 stands for none
        AddModel("Bang", {{"Idle", 4, 1}});
        AddModel("Dud", {{"Idle", 0, 1}});
        AddModel("Crate", {{"Idle", 1, 1}}, {{"Explosion", "Bang"}, {"Explosion Radial Damage", "50"}});
        ASSERT_TRUE(m_map.SetSize(1024, 1024));
        // Explosions are made as the model's default entity.
        auto* prototype = new CPlacedAnimated;
        prototype->ResetToDefaults();
        GetModelList().GetAt(FindModel("Bang"))->SetDefaultEntity(prototype);
    }
    CEntityAnimated* Place(const char* model, float x, float y)
    {
        CEntityAnimated* entity = Make<CPlacedAnimated>(model).release();
        entity->SetPosition(x, y);
        m_map.AddLayerPart(entity);
        return entity;
    }
    std::vector<CEntityAnimated*> AnimatedOnMap(const char* model)
    {
        CObjectList all;
        m_map.GetSortList().ClassQuery(all, CPlacedAnimated::GetStaticClassInfo(), 0, 0, 0);
        std::vector<CEntityAnimated*> found;
        for (std::uint32_t i = 0; i < all.GetCount(); ++i)
            if (CEntityAnimated* entity = AsAnimatedEntity(static_cast<CLayerPart*>(all[i]));
                entity && entity->GetModelIndex() == FindModel(model))
                found.push_back(entity);
        all.Clear();
        return found;
    }
    // Updates at 30 a second until no entity of the model is left; the count of updates, or
    // -1 after `most`.
    int UpdatesUntilGone(const char* model, int most)
    {
        for (int update = 1; update <= most; ++update) {
            m_map.UpdateSingleView(1.0f / 30);
            if (AnimatedOnMap(model).empty()) return update;
        }
        return -1;
    }

    CLayer m_map;
};

TEST_F(AnimatedLife, AnEffectPlaysItsSequenceOnceAndIsThenGone)
{
    CEntityAnimated* bang = Place("Bang", 100, 100);
    ASSERT_EQ(AnimatedOnMap("Bang").size(), 1u);
    ASSERT_TRUE(bang->PlaySequenceThenDelete("Idle", 1.0f));
    const int updates = UpdatesUntilGone("Bang", 60);
    EXPECT_GE(updates, 30) << "one second of frames";
    EXPECT_LE(updates, 33);
}

TEST_F(AnimatedLife, EffectsWithoutTheSequenceOrWithoutFramesGoAtOnce)
{
    CEntityAnimated* dud = Place("Dud", 100, 100);
    EXPECT_TRUE(dud->PlaySequenceThenDelete("Idle", 1.0f));
    CEntityAnimated* lost = Place("Bang", 200, 100);
    EXPECT_FALSE(lost->PlaySequenceThenDelete("Boom", 1.0f));
    EXPECT_TRUE(lost->HasFlags(LayerPartFlags::kMarkedForDeletion));
    EXPECT_LE(UpdatesUntilGone("Dud", 10), 3);
    EXPECT_TRUE(AnimatedOnMap("Bang").empty());
}

TEST_F(AnimatedLife, DeathExplodesTellsTheEntityAndEndsItsAIsAndBehaviours)
{
    CEntityAnimated* crate     = Place("Crate", 300, 200);
    CEntityAnimated* neighbour = Place("Crate", 320, 200);
    Place("Crate", 400, 200);
    std::vector<std::string> log;
    auto* ai = new CTestAI;
    ai->ResetToDefaults();
    ai->m_pLog = &log;
    crate->AddAI(ai);
    auto* wait = new CEntityBehaviorWait;
    wait->ResetToDefaults();
    crate->GetBehaviorStack().Push(*crate, wait, BlockingPriority::kMustComplete);

    crate->Die(nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "ai:Message:EntityAnimatedDiedMessageID"), log.end());
    EXPECT_TRUE(ai->IsMarkedForDeletion());
    EXPECT_EQ(crate->GetBehaviorStack().GetCount(), 0u);

    // Its blast hurts the neighbour within 50 units (queued to arrive as sound would), not itself
    // and not the one farther away.
    ASSERT_EQ(m_map.GetActionQueue().GetCount(), 1u);
    EXPECT_EQ(m_map.GetActionQueue().GetItem(0).triggerPart, neighbour);

    const std::vector<CEntityAnimated*> bangs = AnimatedOnMap("Bang");
    ASSERT_EQ(bangs.size(), 1u);
    EXPECT_FLOAT_EQ(bangs[0]->GetX(), 300.0f);
    EXPECT_FLOAT_EQ(bangs[0]->GetY(), 200.0f);
    EXPECT_GT(UpdatesUntilGone("Bang", 60), 0) << "the explosion plays once and goes";
}

}  // namespace
