// Quips: the per-category timers (delay, cool-down, re-triggers), the chance roll and condition
// of CSayQuip, the block that carries the result to the player's machine, and the sounds found
// beside a category's file.
#include "rpg/content/dialog/QuipCategory.h"
#include "rpg/content/dialog/SayQuip.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A server of one player that keeps the player's outgoing blocks.
class CQuipSession : public CRemoteCallSession {
public:
    bool           IsServer() const override { return true; }
    std::uint32_t  GetPlayerCount() const override { return 1; }
    CMessageBlock* BeginBlockToClient(const CBlockReader&, std::uint32_t) override
    {
        ++m_nBlocks;
        return &m_Block;
    }
    CMessageBlock m_Block;
    int           m_nBlocks = 0;
};

std::string Category(float delay, float between, const std::string& extra = "")
{
    return "CQuipCategory\n{\nDelay Before Saying=" + std::to_string(delay) +
           "\nMinimum Time Between Saying=" + std::to_string(between) + "\n" + extra + "}\n";
}

class QuipTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        Put("Resources/Quips/A Mineral.Quips", Category(3, 30));
        Put("Resources/Quips/A Mineral/one.wav", "RIFF");
        Put("Resources/Quips/A Mineral/two.ogg", "OggS");
        Put("Resources/Quips/A Mineral/deeper/three.wav", "RIFF");
        Put("Resources/Quips/A Mineral/notes.txt", "");
        Put("Resources/Quips/Instant.Quips", Category(0, 5));
        // A condition that fails: a conditional action whose condition is false.
        Put("Resources/Quips/Never.Quips", Category(0, 5, "Condition=CFailAction\n{\n}\n"));
        Rescan();
        SetRemoteCallSession(&m_session);
    }
    void TearDown() override
    {
        SetRemoteCallSession(nullptr);
        RolePlayingDataTest::TearDown();
    }

    static CQuipCategory& Get(const char* name)
    {
        CQuipCategoryList& list = GetQuipCategoryList();
        return *list.GetAt(list.FindIndexByName(name, 0));
    }
    // Runs the category in updates of half a second, passing triggers before the updates given;
    // answers the half seconds at whose end a remark was said.
    static std::vector<int> Run(CQuipCategory& category, const std::vector<int>& triggerHalves, int lastUpdate)
    {
        std::vector<int> said;
        for (int t = 0; t <= lastUpdate; ++t) {
            for (int trigger : triggerHalves)
                if (trigger == t) category.TryTrigger();
            const bool pending = category.IsPending();
            category.Update(0.5f);
            if (pending && !category.IsPending()) said.push_back(t + 1);
        }
        return said;
    }

    CQuipSession m_session;
};

TEST_F(QuipTest, ReTriggersPostponeTheRemarkAndTheCoolDown)
{
    const struct {
        float            delay;
        std::vector<int> triggers;  // half seconds
        std::vector<int> said;
    } cases[] = {
        {3, {0, 4, 8}, {14}},      // each re-trigger restarts the delay: said at 7 s
        {3, {0, 4}, {10}},
        {0, {0}, {1}},             // no delay: said at the next update
        {3, {0, 4, 8, 20}, {14}},  // cooling down and not pending at 10 s: nothing
    };
    for (const auto& c : cases) {
        CQuipCategory category;
        ASSERT_TRUE(LoadText(category, Category(c.delay, 30)));
        EXPECT_EQ(Run(category, c.triggers, 40), c.said) << "delay " << c.delay;
    }

    CQuipCategory category;
    ASSERT_TRUE(LoadText(category, Category(3, 30)));
    Run(category, {0, 4, 8}, 66);
    EXPECT_GT(category.GetCoolDown(), 0.0f) << "30 s after the last re-trigger, at 34 s";
    Run(category, {}, 0);
    EXPECT_EQ(category.GetCoolDown(), 0.0f);
    EXPECT_TRUE(category.TryTrigger()) << "idle again";
}

TEST_F(QuipTest, AFailedRollStartsTheCoolDown)
{
    CQuipCategory category;
    ASSERT_TRUE(LoadText(category, Category(1, 10)));
    category.Retrigger();
    EXPECT_FALSE(category.IsPending());
    EXPECT_FALSE(category.TryTrigger()) << "a passed roll during the cool-down says nothing";
    EXPECT_FALSE(category.IsPending());
}

TEST_F(QuipTest, TheRollNeverPassesAtZeroAndAlwaysAtOneHundred)
{
    CServerTellsClientToSayQuipBlockReader& reader = CServerTellsClientToSayQuipBlockReader::Get();
    for (const auto& [percent, expected] : {std::pair{"0", false}, std::pair{"100", true}}) {
        CSayQuip action;
        ASSERT_TRUE(LoadText(action, RolePlayingDataTest::Object(
                                         "CSayQuip", std::string("Quip Category=Instant\nProbablity Of Saying Quip=") +
                                                         percent + "\n")));
        for (int roll = 0; roll < 200; ++roll) {
            m_session.m_Block.Reset();
            ASSERT_TRUE(action.Execute(nullptr, nullptr, nullptr, nullptr));
            Get("Instant").Update(100.0f);  // idle again before each roll
            reader.Read(m_session.m_Block);
            ASSERT_EQ(Get("Instant").IsPending(), expected) << percent << "% roll " << roll;
        }
    }
}

TEST_F(QuipTest, AFailingConditionOrAnEmptyListSendsNothing)
{
    CSayQuip never;
    ASSERT_TRUE(LoadText(never, Object("CSayQuip", "Quip Category=Never\n")));
    EXPECT_FALSE(never.Execute(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(m_session.m_nBlocks, 0);

    for (const char* name : {"A Mineral", "Instant", "Never"})
        std::filesystem::remove(std::filesystem::path("Data/Resources/Quips") / (std::string(name) + ".Quips"));
    Rescan();
    ASSERT_EQ(GetQuipCategoryList().GetCount(), 0u);
    EXPECT_FALSE(CSayQuip().Execute(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(m_session.m_nBlocks, 0);
}

TEST_F(QuipTest, ACategoryFindsTheSoundsInTheFolderOfItsName)
{
    EXPECT_EQ(Get("A Mineral").GetSoundCount(), 2u) << "wav and ogg, not below, not other files";
    EXPECT_EQ(Get("Instant").GetSoundCount(), 0u);
    EXPECT_FALSE(PlayQuipCategory(Get("Instant")));
}

}  // namespace
