// The creation actions: where new parts land, heights, names, the warp-in of plain entities and
// the legacy "Warp In" line, and the classes that cannot make their part.

#include "rpg/ai/base/proxies/TemporaryTaskAI.h"
#include "rpg/ai/paths/BehaviorActivity.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/parts/CreateLayerPartActions.h"
#include "rpg/script/tests/DoorTestMap.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/session/behaviors/EntityBehaviorWarpEffect.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace LayerPartFlags;

class CreateActions : public DoorTestMap {
protected:
    // Queries the map at each call, so it sees the parts an action has just added. The order of
    // the result is not relied on: a test that compares several parts sorts their values first.
    std::vector<CLayerPart*> Named(const char* name)
    {
        CObjectList found;
        m_map.GetSortList().NameQuery(found, name, 0, 0, 0);
        std::vector<CLayerPart*> parts;
        for (std::uint32_t i = 0; i < found.GetCount(); ++i) parts.push_back(static_cast<CLayerPart*>(found[i]));
        return parts;
    }

    // The map takes the marker and the test never deletes it. A marker is a plain script part, not
    // an entity, so it offers a position but no rendering height.
    CTestScriptPart* AddMarker(const char* name, float x, float y)
    {
        auto* marker = new CTestScriptPart;
        marker->ResetToDefaults();
        marker->SetName(name);
        marker->SetPosition(x, y);
        m_map.AddLayerPart(marker);
        return marker;
    }
};

}  // namespace

// Runs one action three times, changing only the fields each step is about: first with no
// location, then with a location that names three markers, and last with a source that does not
// exist.
TEST_F(CreateActions, ACloneLandsAtEachLocationOrWhereItsSourceIsAndIsActive)
{
    CEntityDestructable* crate = AddCrate("Crate", 100, 100);
    crate->SetRenderingHeightFloat(12.0f);
    // With the source inactive, an active copy shows that the action sets the flag itself instead
    // of carrying it over from the crate.
    crate->RemoveFlags(kActive);
    for (float x : {300.0f, 400.0f, 500.0f}) AddMarker("Spot", x, 50);

    CCloneAction clone;
    clone.ResetToDefaults();
    EXPECT_STREQ(clone.m_NewLocation.GetCString(), "") << "a clone stays where its source is by default";
    clone.m_SourceName = "Crate";
    clone.m_NewName = "Copy";
    ASSERT_TRUE(clone.Execute(&m_map, nullptr, nullptr, nullptr));
    ASSERT_EQ(Named("Copy").size(), 1u);
    auto* copy = static_cast<CEntityDestructable*>(Named("Copy")[0]);
    EXPECT_EQ(copy->GetX(), 100.0f);
    EXPECT_EQ(copy->GetRenderingHeightFloat(), 12.0f);
    EXPECT_TRUE(copy->HasFlags(kActive)) << "active although the source is not";

    // Three markers share this name, so a single Execute makes three copies, one at each x.
    clone.m_NewLocation = "Spot";
    clone.m_NewName = "Spotted";
    // The height now comes from the location, not the source: the crate is at 12, yet the copies
    // end at 0 because a marker has no height to give.
    clone.m_bCopyHeight = 1;
    ASSERT_TRUE(clone.Execute(&m_map, nullptr, nullptr, nullptr));
    std::vector<float> xs;
    for (CLayerPart* part : Named("Spotted")) {
        xs.push_back(part->GetX());
        EXPECT_EQ(static_cast<CEntityBase*>(part)->GetRenderingHeightFloat(), 0.0f) << "a marker is no entity";
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{300.0f, 400.0f, 500.0f}));

    // Created only now, so that a report from the earlier, successful runs could not satisfy the
    // check below.
    CReportRecorder recorder;
    clone.m_SourceName = "Nobody";
    EXPECT_FALSE(clone.Execute(&m_map, nullptr, nullptr, nullptr));
    EXPECT_FALSE(recorder.reports.empty());
}

// The action is loaded from text, since the old "Warp In" line must turn into a warp behavior
// while reading. The entity is then set by hand, because the text names none.
TEST_F(CreateActions, AWarpInRemakesAPlainEntityAsAnimatedAndHidesItUntilTheWarpIsDone)
{
    auto* plain = new CEntityBase;
    plain->ResetToDefaults();
    plain->SetModel(FindModel("Crate"));
    plain->SetRenderingHeightFloat(7.0f);
    plain->SetName("Ghost");
    CCreateCustomEntityAction create;
    ASSERT_TRUE(LoadText(create, "CCreateCustomEntityAction\n{\nNew Location=\nWarp In=1\n}\n"));
    ASSERT_NE(dynamic_cast<CEntityBehaviorWarpEffect*>(create.m_pWarpBehavior), nullptr);
    create.m_pEntity = plain;
    EXPECT_FALSE(CCreateCustomEntityAction().Execute(&m_map, nullptr, nullptr, nullptr)) << "no entity";
    ASSERT_TRUE(create.Execute(&m_map, nullptr, nullptr, nullptr));

    // The result is looked up by name and `plain` is not touched again, as the action puts a new
    // animated entity in its place.
    ASSERT_EQ(Named("Ghost").size(), 1u);
    auto* made = dynamic_cast<CEntityAnimated*>(Named("Ghost")[0]);
    ASSERT_NE(made, nullptr) << "the plain entity came back animated";
    EXPECT_EQ(made->GetRenderingHeightFloat(), 7.0f) << "with its values";
    EXPECT_EQ(made->GetFadeFactor(0), 0.0f) << "hidden until the warp raises it";
    // The warp runs as a behavior activity inside a temporary task AI, so the entity's own AI
    // updates drive the fade and the task can remove itself at the end.
    auto* task = static_cast<CTemporaryTaskAI*>(made->FindAI(CTemporaryTaskAI::GetStaticClassInfo(), false));
    ASSERT_NE(task, nullptr);
    ASSERT_NE(dynamic_cast<CBehaviorActivity*>(task->GetProxiedAI()), nullptr);
    // 40 updates of 0.05 seconds make 2 seconds, enough for the fade factor to climb from 0 to 1
    // and for the task to go away.
    for (int i = 0; i < 40; ++i) made->UpdateAIs(0.05f);
    EXPECT_EQ(made->GetFadeFactor(0), 1.0f);
    EXPECT_EQ(made->FindAI(CTemporaryTaskAI::GetStaticClassInfo(), false), nullptr) << "the task ended with the warp";

    // The same line with 0 must leave the behavior null, so that the entity appears at once.
    CCreateCustomEntityAction still;
    ASSERT_TRUE(LoadText(still, "CCreateCustomEntityAction\n{\nWarp In=0\n}\n"));
    EXPECT_EQ(still.m_pWarpBehavior, nullptr);
}
