// The AI and message actions: staggered copies of an AI, removal by class, messages that answer
// true whatever their parts say, the subjects message, the broadcast box, descriptions and a
// weapon-discharged message without a trigger part.

#include "rpg/ai/base/control/IdleAI.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/parts/MessageActions.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers "Who Asks" and keeps the subjects when the message carries them.
class CSubjectsAI : public CLayerPartAI {
public:
    // Answers true for the right type even when the message carries no subjects, and then leaves
    // `last` as it was. The broadcast below needs only the answer, the subjects message needs
    // both.
    bool HandleMessage(CLayerPart*, CMessage* message) override
    {
        if (!message->IsType("Who Asks")) return false;
        if (auto* subjects = dynamic_cast<CTriggerSubjectsMessage*>(message)) last = *subjects;
        return true;
    }
    // Starts with null pointers, so the values compared later can only have come from a message.
    CTriggerSubjectsMessage last{0, nullptr, nullptr, nullptr};
};

class MessageActions : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_map.SetSize(1000, 1000)); }

    CTestScriptPart* Add(const char* name, float x, float y)
    {
        auto* part = new CTestScriptPart;
        part->ResetToDefaults();
        part->SetName(name);
        part->SetPosition(x, y);
        m_map.AddLayerPart(part);
        return part;
    }

    // Resets before naming the target, so that the defaults cannot replace the name.
    template <typename T>
    std::unique_ptr<T> Aimed(const char* target)
    {
        auto action = std::make_unique<T>();
        action->ResetToDefaults();
        action->m_TargetName = target;
        return action;
    }

    CLayer m_map;
};

}  // namespace

// Follows one AI from the action to three parts and off them again. The first copy is made during
// Execute and the others wait in the map's action queue, due after 2 and 4 seconds.
TEST_F(MessageActions, AIsAreCopiedToEachTargetInTurnAndRemovedByClass)
{
    std::vector<CTestScriptPart*> posts = {Add("Post", 100, 100), Add("Post", 200, 100), Add("Post", 300, 100)};
    auto add = Aimed<CAddAIAction>("Post");
    auto* idle = new CIdleAI;
    idle->ResetToDefaults();
    add->m_pAI = idle;
    add->m_fDelayBetweenAdds = 2.0f;
    EXPECT_TRUE(add->Execute(&m_map, nullptr, nullptr, nullptr));
    // Adds up the counts of all posts, because the test does not depend on which of the three is
    // served first.
    std::uint32_t now = 0;
    for (CTestScriptPart* post : posts) now += post->GetAICount();
    EXPECT_EQ(now, 1u);
    ASSERT_EQ(m_map.GetActionQueue().GetCount(), 2u);
    // 4.5 seconds pass both due times, so a single update runs both queued copies.
    m_map.GetActionQueue().Update(4.5f);
    for (CTestScriptPart* post : posts) {
        ASSERT_EQ(post->GetAICount(), 1u);
        EXPECT_NE(post->GetAI(0), idle) << "each target has its own copy";
    }

    auto remove = Aimed<CRemoveAIAction>("Post");
    CStr text;
    remove->GetDescription(text, "Action");
    // With no class chosen yet, the description leaves the place after the comma empty instead of
    // failing.
    EXPECT_STREQ(text.GetCString(), "RemoveAI(Post, )");
    remove->m_pAIClass = CIdleAI::GetStaticClassInfo();
    EXPECT_TRUE(remove->Execute(&m_map, nullptr, nullptr, nullptr));
    for (CTestScriptPart* post : posts) {
        // The count is read after an update, which gives the removal time to take effect.
        post->UpdateAIs(0.1f);
        EXPECT_EQ(post->GetAICount(), 0u);
    }
}

TEST_F(MessageActions, MessagesReachTheirPartsAndAnswerTrueRegardless)
{
    CTestScriptPart* lever = Add("Lever", 100, 100);
    CTestScriptPart* hero = Add("Hero", 150, 100);
    auto* listener = new CSubjectsAI;
    lever->AddAI(listener);

    auto send = Aimed<CSendMessageIncludeTriggerAndInstigatorAndAIBaseAction>("Lever");
    // ExecuteOnTarget reports the missing message, while Execute hides that answer and returns
    // true, as it also does when no part has the name.
    EXPECT_FALSE(send->ExecuteOnTarget(nullptr, nullptr, nullptr, lever)) << "no message named";
    EXPECT_TRUE(send->Execute(&m_map, nullptr, nullptr, nullptr));
    send->m_Message = "Who Asks";
    // The arguments are the trigger part, its AI, the instigator and the target. The checks after
    // it confirm that each of the first three arrives in its own field.
    EXPECT_TRUE(send->ExecuteOnTarget(lever, listener, hero, lever));
    EXPECT_EQ(listener->last.m_pInstigator, hero);
    EXPECT_EQ(listener->last.m_pTriggerPart, lever);
    EXPECT_EQ(listener->last.m_pTriggerAI, listener);
    send->m_TargetName = "Nobody";
    EXPECT_TRUE(send->Execute(&m_map, nullptr, nullptr, nullptr)) << "true with no target";

    // The box around the hero reaches 100 across and 71 down: the lever at 50 across is in it.
    auto broadcast = Aimed<CBroadcastMessageToAreaAction>("Hero");
    broadcast->m_Message = "Who Asks";
    EXPECT_TRUE(broadcast->ExecuteOnTarget(nullptr, nullptr, nullptr, hero));
    // The lever is now straight below the hero, 80 down. That is beyond the 71 the box reaches,
    // though it would be within the 100 allowed across.
    lever->SetPosition(150, 180);
    EXPECT_FALSE(broadcast->ExecuteOnTarget(nullptr, nullptr, nullptr, hero));

    // Takes no target name: it needs the trigger part, which is null here, so it answers false.
    CSendWeaponDischargedMessage discharged;
    discharged.ResetToDefaults();
    EXPECT_FALSE(discharged.Execute(&m_map, nullptr, nullptr, nullptr)) << "no trigger part";
}
