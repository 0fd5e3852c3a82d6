#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/script/triggers/TouchingTriggerAI.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

void Square(CPoly2D& polygon, float side)
{
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, std::pair{side, 0.0f}, std::pair{side, side}, std::pair{0.0f, side}})
        polygon.AddPoint(x, y);
    polygon.Close();
}

// A walker that can say it is on its way to interact with a part.
class CTestWalker : public CTestScriptPart {
public:
    bool HandleMessage(CMessage* message) override
    {
        if (message->m_nTypeId != CAreYouTryingToInteractWithLayerPartMessage::TypeId())
            return CTestScriptPart::HandleMessage(message);
        static_cast<CAreYouTryingToInteractWithLayerPartMessage*>(message)->m_bYes = m_bInteracting;
        return true;
    }
    std::uint8_t m_bInteracting = 0;
};

// An animated walker that stands on and is found by a 10-pixel box round its position.
class CBoxWalker : public CEntityWalking {
public:
    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        out = RECT{static_cast<LONG>(GetX()) - 5, static_cast<LONG>(GetY()) - 5, static_cast<LONG>(GetX()) + 5,
                   static_cast<LONG>(GetY()) + 5};
        return true;
    }
};

// An oval trigger on a switch post at (200, 100) and players walking along y = 100; update n
// runs at game time n/30 s.
class TouchingTriggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_map.SetSize(500, 500));
        CTestLogAction::Log().clear();
        CLayerHolder::SetGameTime(0.0);
        m_post = Add("Post", 200, 100, "");
        m_oval = new CTouchingOvalTriggerAI;
        m_oval->ResetToDefaults();
        m_oval->m_pEnterAction = NewLogAction("enter");
        m_oval->m_pExitAction = NewLogAction("exit");
        m_oval->m_pRepeatAction = NewLogAction("repeat");
        m_oval->m_fRepeatEvery = 0.35f;
        m_post->AddAI(m_oval);
    }

    CTestWalker* Add(const char* name, float x, float y, const char* category = "Player")
    {
        auto* part = new CTestWalker;
        part->ResetToDefaults();
        part->SetName(name);
        part->AddFlags(GetOrRegisterCategoryBit(category));
        part->SetPosition(x, y);
        m_map.AddLayerPart(part);
        return part;
    }

    void Step(int update)
    {
        CLayerHolder::SetGameTime(update / 30.0);
        m_oval->Update(m_post, 1.0f / 30);
    }

    static Names TakeLog()
    {
        Names log = CTestLogAction::Log();
        CTestLogAction::Log().clear();
        return log;
    }

    CLayer                  m_map;
    CTestScriptPart*        m_post = nullptr;
    CTouchingOvalTriggerAI* m_oval = nullptr;
};

TEST_F(TouchingTriggerTest, WalkingThroughRunsEnterRepeatAndExitOnce)
{
    CTestWalker* hero = Add("Hero", 101, 100);
    for (int update = 0; update <= 60; ++update) {
        hero->SetPosition(101.0f + update * 100.0f / 30.0f, 100.0f);
        Step(update);
    }
    // In at x 171 (update 21), out at x 231 (update 39); repeats 0.35 s apart from entering.
    EXPECT_EQ(TakeLog(), (Names{"21 enter Hero", "21 repeat Hero", "32 repeat Hero", "39 exit Hero"}));

    m_oval->m_fRepeatEvery = 0.0f;
    hero->SetPosition(200, 100);
    for (int update = 61; update <= 90; ++update) Step(update);
    EXPECT_EQ(TakeLog(), Names{"61 enter Hero"});
}

TEST_F(TouchingTriggerTest, OneToucherIsKeptWhileTheAreaStaysOccupied)
{
    CTestWalker* first = Add("First", 195, 100);
    CTestWalker* second = Add("Second", 205, 100);
    m_oval->m_fRepeatEvery = 0.0f;
    Step(0);
    const std::string toucher = m_oval->GetTouchingPart()->GetName();
    EXPECT_EQ(TakeLog(), Names{"0 enter " + toucher});
    (toucher == "First" ? first : second)->SetPosition(0, 0);
    Step(1);
    EXPECT_EQ(TakeLog(), Names{});
    // The one left is on its way to use the post: it does not count, and the area empties.
    (toucher == "First" ? second : first)->m_bInteracting = 1;
    Step(2);
    EXPECT_EQ(TakeLog(), Names{"2 exit " + std::string(toucher == "First" ? "Second" : "First")});
}

TEST_F(TouchingTriggerTest, ADeletedToucherLeavesWithoutAnExitAction)
{
    CTestWalker* hero = Add("Hero", 200, 100);
    Step(0);
    m_map.DeleteLayerPart(hero);
    EXPECT_EQ(m_oval->GetTouchingPart(), nullptr);
    Step(1);
    Add("Guard", 200, 100, "Enemy");  // not a valid triggerer
    Step(2);
    EXPECT_EQ(TakeLog(), (Names{"0 enter Hero", "0 repeat Hero"}));
}

// A trigger read back from a save holds its toucher by subscription: the toucher's deletion is
// heard, and so is the trigger's own end by the toucher, whichever goes first.
TEST_F(TouchingTriggerTest, AToucherReadFromASaveIsHeldBySubscription)
{
    Add("Hero", 200, 100);
    Step(0);
    TakeLog();
    const std::string saved =
        WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) { m_map.GetSortList().WriteText(stream, true); });
    const auto find = [](CLayer& map, const char* name) {
        CObjectList found;
        map.GetSortList().NameQuery(found, name, 0, 0, 0);
        auto* part = found.GetCount() ? static_cast<CLayerPart*>(found[0]) : nullptr;
        found.Clear();
        return part;
    };
    for (bool toucherFirst : {true, false}) {
        CLayer copy;
        ASSERT_TRUE(copy.SetSize(500, 500));
        ASSERT_TRUE(ReadFromMemory(saved, StreamMode::SavedGame,
                                   [&](CObjectFileStream& stream) { return copy.GetSortList().LoadFromStream(stream); }));
        copy.GetSortList().ResolveReferences();
        CLayerPart* post = find(copy, "Post");
        CLayerPart* hero = find(copy, "Hero");
        ASSERT_NE(post, nullptr);
        ASSERT_NE(hero, nullptr);
        auto* trigger = static_cast<CTouchingTriggerAI*>(post->FindAI(CTouchingTriggerAI::GetStaticClassInfo(), false));
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->GetTouchingPart(), hero);
        if (toucherFirst) {
            copy.DeleteLayerPart(hero);
            EXPECT_EQ(trigger->GetTouchingPart(), nullptr);
            CLayerHolder::SetGameTime(1.0 / 30);
            trigger->Update(post, 1.0f / 30);
            EXPECT_EQ(TakeLog(), Names{}) << "no exit action for a part that is gone";
        } else {
            copy.DeleteLayerPart(post);
            copy.DeleteLayerPart(hero);  // tells no one that is gone
        }
    }
}

TEST_F(TouchingTriggerTest, InactiveAndSpentTriggersAndInactivePartsRunNothing)
{
    CTestWalker* hero = Add("Hero", 200, 100);
    hero->SetFlags(hero->GetFlags() & ~LayerPartFlags::kActive);
    Step(0);
    EXPECT_EQ(TakeLog(), Names{});

    hero->SetFlags(hero->GetFlags() | LayerPartFlags::kActive);
    m_oval->m_bTriggerOnlyOnce = 1;
    Step(1);
    hero->SetPosition(0, 0);
    for (int update = 2; update < 30; ++update) Step(update);
    EXPECT_EQ(TakeLog(), Names{"1 enter Hero"});
}

// An animated part is held back only in the first updates after a relocation put it there, while
// its relocation counter runs: one never relocated, or whose counter has run out, sets the
// trigger off at once.
TEST_F(TouchingTriggerTest, OnlyAFreshRelocationHoldsAnAnimatedToucherBack)
{
    const struct {
        const char* label;
        int         counter;  // the relocation counter's count, -1 when it does not run
        bool        enters;
    } cases[] = {{"never relocated", -1, true}, {"relocated 2 updates ago", 2, false},
                 {"relocated 4 updates ago", 4, true}, {"counter run out", 11, true}};
    m_oval->m_fRepeatEvery = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* walker = new CBoxWalker;
        walker->ResetToDefaults();
        walker->SetName("Hero");
        walker->AddFlags(GetOrRegisterCategoryBit("Player") | LayerPartFlags::kActive);
        walker->SetPosition(200, 100);
        if (c.counter >= 0) walker->SetNumUpdatesSinceRelocate(c.counter);
        m_map.AddLayerPart(walker);
        Step(0);
        EXPECT_EQ(TakeLog(), c.enters ? Names{"0 enter Hero"} : Names{});
        m_map.DeleteLayerPart(walker);
        Step(1);
        TakeLog();
    }
}

TEST_F(TouchingTriggerTest, TheOvalSpansItsRadiusAcrossAndTheRatioDown)
{
    m_oval->m_fXRadius = 100.0f;
    RECT area;
    EXPECT_EQ(m_oval->GetQueryArea(m_post, area), 4);
    EXPECT_EQ(area.left, 100);
    EXPECT_EQ(area.right, 300);
    EXPECT_EQ(area.top, 29);  // 100 - 71.276593, to the nearest
    EXPECT_EQ(area.bottom, 171);

    // A ratio that is no positive number is refused, whether set or read.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        m_oval->SetYXRatio(bad);
        EXPECT_FLOAT_EQ(m_oval->GetYXRatio(), 0.71276593f);
    }
    CTouchingOvalTriggerAI loaded;
    ASSERT_TRUE(LoadText(loaded, "CProximitySwitchAI\n{\nYX Ratio=0\n}\n"));
    EXPECT_FLOAT_EQ(loaded.GetYXRatio(), 0.71276593f);
    m_oval->SetYXRatio(0.5f);

    const struct {
        float x, y;
        bool  inside;
    } cases[] = {{300, 100, true}, {301, 100, false}, {200, 150, true}, {200, 151, false}, {270, 135, true},
                 {271, 137, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        CTestWalker* walker = Add("Walker", c.x, c.y);
        Step(0);
        EXPECT_EQ(m_oval->GetTouchingPart() == walker, c.inside);
        m_map.DeleteLayerPart(walker);
    }
}

TEST_F(TouchingTriggerTest, APolygonTriggerLetsMoversThroughAndTouchesByOverlap)
{
    auto* polygon = new CTouchingPolygonTriggerAI;
    polygon->ResetToDefaults();
    polygon->m_pEnterAction = NewLogAction("in");
    CTestScriptPart* rug = Add("Rug", 300, 300, "");
    Square(rug->m_Polygon, 40);
    rug->AddAI(polygon);
    CTestWalker* hero = Add("Hero", 305, 305);
    Square(hero->m_Polygon, 5);
    polygon->Update(rug, 1.0f / 30);
    EXPECT_EQ(TakeLog(), Names{"0 in Hero"});

    CCheckIfShouldCalculateCollision_Message ask(hero, nullptr);
    EXPECT_TRUE(polygon->HandleMessage(rug, &ask));
    EXPECT_FALSE(ask.ShouldCalculate());
}

}  // namespace
