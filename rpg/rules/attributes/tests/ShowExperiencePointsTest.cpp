// The experience audit of a map, counted through the session's frames.
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/attributes/CharacterLevels.h"
#include "rpg/rules/attributes/ShowExperiencePoints.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs a real session over an empty hall, so that an audit attached to a part is updated by the
// session's own frames rather than called directly.
class ShowExperiencePointsTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        m_session = std::make_unique<CTestQurnGame>();
        ASSERT_TRUE(WriteEmptyHall(*m_session));
    }
    void TearDown() override
    {
        // The session is released before the base fixture tears down the data it runs on, the
        // reverse of the order in SetUp.
        m_session.reset();
        RolePlayingDataTest::TearDown();
    }
    CLayerPart* AddPart(CLayer& map, float x, std::int32_t experience)
    {
        auto* part = new CEntityWalking;
        part->ResetToDefaults();
        part->SetMapPosition({x, 300.0f});
        SetExperiencePointsOf(*part, experience);
        map.AddLayerPart(part);
        map.GetSaveData().AddMonitor(part);  // no model: kept updated by request
        return part;
    }
    void RunSeconds(float seconds)
    {
        // A quarter of a second is exact in binary, so the steps add up without drift: 4 seconds
        // are exactly 16 updates.
        for (float t = 0.0f; t < seconds; t += 0.25f) m_session->Update(0.25f);
    }

    std::unique_ptr<CTestQurnGame> m_session;
};

TEST_F(ShowExperiencePointsTest, TheAuditCountsTheWholeMapAtOnceAndThenEveryFiveSeconds)
{
    ASSERT_TRUE(m_session->StartNewGame(1, "Hall", nullptr, 0));
    CLayer* map = m_session->GetCurrentActiveLayer();
    ASSERT_NE(map, nullptr);
    CLayerPart* chest = AddPart(*map, 100.0f, 300);
    AddPart(*map, 450.0f, 200);
    auto* audit = new CShowExperiencePoints;
    // The settings are loaded before the audit is attached, so its first frame already counts the
    // entire level.
    ASSERT_TRUE(LoadText(*audit, "CShowExperiencePoints\n{\nAudit Entire Level=1\n}\n"));
    AddPart(*map, 500.0f, 0)->AddAI(audit);

    // 300 + 200 + 0 gives 500; the part that carries the audit adds nothing.
    RunSeconds(0.5f);
    EXPECT_EQ(audit->GetTotalExperienceOnMap(), 500);
    SetExperiencePointsOf(*chest, 1000);
    // About 4.5 seconds have now run, short of the next count. One more second passes the
    // five-second mark, and the total becomes 1000 + 200 = 1200.
    RunSeconds(4.0f);
    EXPECT_EQ(audit->GetTotalExperienceOnMap(), 500) << "not yet counted again";
    RunSeconds(1.0f);
    EXPECT_EQ(audit->GetTotalExperienceOnMap(), 1200);
    m_session->EndGame();
}

}  // namespace
