// The level-up trigger on a character of the combat scene: it records the first level it sees,
// runs its action once for any change of level (several at once, or down), and never on a part
// without character statistics.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/attributes/QURNAITriggerWhenLevelUp.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <string>

// Counts its runs and keeps the trigger, trigger AI and instigator of the last.
class CLevelUpCountingAction : public CAction {
    DECLARE_CLASS_INFO(CLevelUpCountingAction)
public:
    bool Execute(CMap*, CLayerPart* trigger, CAI* triggerAI, CLayerPart* instigator) override
    {
        ++s_nRuns;
        s_pTrigger = trigger;
        s_pTriggerAI = triggerAI;
        s_pInstigator = instigator;
        return true;
    }
    static int         s_nRuns;
    static CLayerPart* s_pTrigger;
    static CAI*        s_pTriggerAI;
    static CLayerPart* s_pInstigator;
};
int         CLevelUpCountingAction::s_nRuns = 0;
CLayerPart* CLevelUpCountingAction::s_pTrigger = nullptr;
CAI*        CLevelUpCountingAction::s_pTriggerAI = nullptr;
CLayerPart* CLevelUpCountingAction::s_pInstigator = nullptr;
IMPLEMENT_CLASS_INFO(CLevelUpCountingAction, CAction, 1.0f)
void CLevelUpCountingAction::RegisterProperties(CClassInfo&) {}

namespace {

class LevelUpTriggerTest : public CombatScene {
protected:
    void SetUp() override
    {
        CombatScene::SetUp();
        CLevelUpCountingAction::s_nRuns = 0;
        ASSERT_TRUE(LoadText(m_trigger, Object("CQURNAITriggerWhenLevelUp", "Action=CLevelUpCountingAction\n{\n}\n")));
        m_hero.ResetToDefaults();
        m_hero.AddAI(m_profile);
    }
    // The hero's statistics read from a character file of that level.
    void SetLevel(std::int32_t level)
    {
        ASSERT_TRUE(LoadText(*m_profile, Object("CAICharacterProfile", "Character Level=" + std::to_string(level) + "\n")));
        ASSERT_EQ(m_profile->GetCharacterLevel(), level);
    }
    CQURNAITriggerWhenLevelUp m_trigger;
    CEntityWalking            m_hero;
    CAICharacterProfile*      m_profile = new CAICharacterProfile;  // the hero's
};

TEST_F(LevelUpTriggerTest, AnyChangeOfLevelRunsTheActionOnce)
{
    m_trigger.Update(&m_hero, 0.1f);
    EXPECT_EQ(CLevelUpCountingAction::s_nRuns, 0) << "the first frame only records the level";
    const struct {
        std::int32_t level;
        int          runs;  // after the next frame
    } steps[] = {{1, 0}, {3, 1}, {3, 1}, {2, 2}, {2, 2}};
    for (const auto& step : steps) {
        SetLevel(step.level);
        m_trigger.Update(&m_hero, 0.1f);
        EXPECT_EQ(CLevelUpCountingAction::s_nRuns, step.runs) << "level " << step.level;
    }
    EXPECT_EQ(CLevelUpCountingAction::s_pTrigger, &m_hero);
    EXPECT_EQ(CLevelUpCountingAction::s_pInstigator, &m_hero);
    EXPECT_EQ(CLevelUpCountingAction::s_pTriggerAI, nullptr);
}

TEST_F(LevelUpTriggerTest, APartWithoutStatisticsOrATriggerWithoutActionRecordsNothing)
{
    CEntityWalking barrel;
    barrel.ResetToDefaults();
    m_trigger.Update(&barrel, 0.1f);
    CQURNAITriggerWhenLevelUp silent;
    silent.ResetToDefaults();
    silent.Update(&m_hero, 0.1f);
    for (CQURNAITriggerWhenLevelUp* trigger : {&m_trigger, &silent}) {
        trigger->Update(&m_hero, 0.1f);
        SetLevel(4);
        trigger->Update(&m_hero, 0.1f);
        SetLevel(1);
    }
    EXPECT_EQ(CLevelUpCountingAction::s_nRuns, 1) << "the barrel recorded no level; the silent trigger has no action";
}

}  // namespace
