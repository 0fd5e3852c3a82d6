// The oval manager's triggers, limits and affected list, the attract-camera AI's hold on the
// players' camera tracking, and the map's list of points of interest.
#include "rpg/ai/rendering/tests/LocalMapTest.h"
#include "rpg/ai/script/AIAreaOvalManager.h"
#include "rpg/ai/script/AIAttractCamera.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/map/UpdateMonitors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs "<label>:<index of the trigger part>" for every run.
class COvalLogAction : public CAction {
    DECLARE_CLASS_INFO(COvalLogAction)

public:
    ~COvalLogAction() override { DestroyOwnFields(); }
    // The number logged is the trigger part's whole x position, so the tests tell parts apart by
    // where AddPart placed them. A missing trigger part is logged as -1.
    bool Execute(CMap*, CLayerPart* triggerPart, CAI*, CLayerPart*) override
    {
        s_Log.push_back(m_Label + ":" + std::to_string(triggerPart ? triggerPart->GetXInt() : -1));
        return true;
    }
    // Shared by all instances, so the entries of different actions land in one sequence and their
    // order can be compared. It outlives a test, which is why SetUp clears it.
    static std::vector<std::string> s_Log;
    std::string                     m_Label;
};
IMPLEMENT_CLASS_INFO(COvalLogAction, CAction, 1.0f)
void COvalLogAction::RegisterProperties(CClassInfo&) {}
std::vector<std::string> COvalLogAction::s_Log;

COvalLogAction* Log(const char* label)
{
    auto* action = new COvalLogAction;
    action->m_Label = label;
    return action;
}

// The field must hold null or an expression it owns, since the old one is deleted before the
// constant takes its place.
void SetConstant(CExpression*& field, float value)
{
    delete field;
    field = new CConstant(value);
}

class ScriptAreaAITest : public LocalMapTest {
protected:
    // The base SetUp runs first because AddPart needs the map. The centre part gets a profile,
    // which the manager's actions need as context.
    void SetUp() override
    {
        LocalMapTest::SetUp();
        COvalLogAction::s_Log.clear();
        m_centre = AddPart(500.0f, 500.0f);
        auto* profile = new CAICharacterProfile;
        profile->ResetToDefaults();
        m_centre->AddAI(profile);
        // The manager is not attached yet: adding it to a part starts the scan at once, so a test
        // changes its fields first and calls AddAI afterwards.
        m_oval = new CAIAreaOvalManager;
        m_oval->ResetToDefaults();
        SetConstant(m_oval->m_pRadius, 100.0f);
        m_oval->m_bAnything = 1;
        m_oval->m_bOnlyWithHP = 0;  // the test entities have no hit points
        m_oval->m_pEveryAction = Log("every");
        m_oval->m_pFirstAction = Log("first");
        m_oval->m_pReTriggerAction = Log("again");
        m_oval->m_pAfterLastAction = Log("last");
    }
    CTestAnimatedEntity* AddPart(float x, float y)
    {
        auto* part = new CTestAnimatedEntity;
        part->ResetToDefaults();
        part->SetPosition(x, y);
        m_map->AddLayerPart(part);
        return part;
    }

    CTestAnimatedEntity* m_centre = nullptr;  // owned by the map
    CAIAreaOvalManager*  m_oval = nullptr;    // owned by m_centre once added
};

// Follows the default manager from its first scan to its end. The centre part is itself affected,
// so it appears in the log beside the part at 590. Each round runs "every" before "first" or
// "again" for one part and then moves to the next, while "last" waits until all parts have had
// their second round.
TEST_F(ScriptAreaAITest, DefaultManagerTriggersTwiceThenRunsTheLastActionAndGoes)
{
    // This part is 90 away along x, within the radius of 100. The next one is only 80 away but
    // along y, where the oval ends sooner.
    AddPart(590.0f, 500.0f);  // inside
    AddPart(500.0f, 580.0f);  // y reaches 71.3: outside the oval, inside its box
    m_centre->AddAI(m_oval);
    EXPECT_EQ(COvalLogAction::s_Log, (std::vector<std::string>{"every:500", "first:500", "every:590", "first:590"}));
    EXPECT_EQ(m_centre->GetMap()->GetSaveData().GetMonitors().IndexOf(m_centre), 0) << "kept awake";
    COvalLogAction::s_Log.clear();
    m_oval->Update(m_centre, 0.0f);
    EXPECT_TRUE(COvalLogAction::s_Log.empty()) << "a delay of 0 needs time to pass";
    // The new part is well inside the oval, yet 520 must not show up in the log below: the second
    // round uses the parts found by the first scan.
    AddPart(520.0f, 500.0f);  // not rescanned
    m_oval->Update(m_centre, 0.1f);
    EXPECT_EQ(COvalLogAction::s_Log, (std::vector<std::string>{"every:500", "again:500", "every:590", "again:590",
                                                               "last:500", "last:590"}));
    EXPECT_TRUE(m_oval->IsMarkedForDeletion());
}

// The centre and the five new parts make six candidates, so a count of 4 shows that the limit cut
// the scan short. Publishing "Dying" is enough to take a part off the list; afterwards the old
// pointer is only compared, not followed.
TEST_F(ScriptAreaAITest, ScanStopsAtTheEntityLimitAndTheListForgetsDeletedParts)
{
    for (int i = 1; i <= 5; ++i) AddPart(500.0f + static_cast<float>(i), 500.0f);
    m_oval->m_pMaxEntities = new CConstant(4.0f);
    m_centre->AddAI(m_oval);
    EXPECT_EQ(m_oval->GetAffectedCount(), 4u);
    CLayerPart* gone = m_oval->GetAffected(1);
    gone->Publish("Dying");
    EXPECT_EQ(m_oval->GetAffectedCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_NE(m_oval->GetAffected(i), gone);
}

// The bare part has no profile, so its first trigger runs no action, yet the manager counts as
// begun.
TEST_F(ScriptAreaAITest, WithoutContextTheFirstTriggerIsLostAndZeroAspectScansNothing)
{
    CTestAnimatedEntity* bare = AddPart(100.0f, 100.0f);
    AddPart(110.0f, 100.0f);
    auto* oval = new CAIAreaOvalManager;
    oval->ResetToDefaults();
    SetConstant(oval->m_pRadius, 50.0f);
    oval->m_bAnything = 1;
    oval->m_bOnlyWithHP = 0;
    oval->m_pEveryAction = Log("every");
    bare->AddAI(oval);
    EXPECT_TRUE(COvalLogAction::s_Log.empty()) << "no profile anywhere";
    EXPECT_TRUE(oval->m_bBegun);

    // The centre does have a profile, so here the empty log comes from the aspect of 0: the oval
    // has no height and not even the centre part is triggered.
    m_oval->m_fAspect = 0.0f;
    m_centre->AddAI(m_oval);
    EXPECT_TRUE(COvalLogAction::s_Log.empty());
}

// Both AIs register in one list reached through the map's save data. The first deactivation leaves
// one entry and the second removes the list itself, so the pointer held here must not be used
// after that.
TEST_F(ScriptAreaAITest, TwoPointsOfInterestShareOneListThatGoesWithTheLast)
{
    CTestAnimatedEntity* other = AddPart(10.0f, 10.0f);
    auto* first = new CPointOfIntrestAI;
    auto* second = new CPointOfIntrestAI;
    m_centre->AddAI(first);
    other->AddAI(second);
    CUpdateMonitorList* list = CPointOfIntrestAI::GetPointsOfInterest(m_map->GetSaveData());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2u);
    CAIBeingDeactivatedMessage deactivated;
    EXPECT_TRUE(first->HandleMessage(m_centre, &deactivated));
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_TRUE(second->HandleMessage(other, &deactivated));
    EXPECT_EQ(CPointOfIntrestAI::GetPointsOfInterest(m_map->GetSaveData()), nullptr);
}

}  // namespace
