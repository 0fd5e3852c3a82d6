/*
 * Tests the cut scene's begin and end actions, its saving and loading, and fast forward with and
 * without an end. The fixture creates a session first, because the active scene lives in that
 * session's saved-game data. The session replaces the game's update with a counter that can run
 * the end action at a chosen update, so the tests can check exactly how many updates and messages
 * a fast forward produced.
 */
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/saves/SaveGameData.h"

#include "platform/win32/headless/Headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A session whose updates only count (the fast forward is what is tested), that counts the
// fast-forward messages, and runs the end action in the update numbered m_nEndAt (0: never).
class CCutSceneSession : public CTestLayerHolder {
public:
    CCutSceneSession() : CTestLayerHolder(800, 600) {}

    bool HandleMessage(CMessage& message) override
    {
        if (message.m_nTypeId == CNonInteractiveSequenceFastForwardBeginingMessage::TypeId()) ++m_nBegins;
        if (message.m_nTypeId == CNonInteractiveSequenceFastForwardFinishedMessage::TypeId()) ++m_nFinishes;
        // Counting only observes: the message still goes on to the normal handler.
        return CLayerHolder::HandleMessage(message);
    }
    void Update(float seconds) override
    {
        ++m_nUpdates;
        m_fSeconds += seconds;
        // The counter has already been raised, so it is at least 1 here and an m_nEndAt of 0 never
        // matches. The end action runs inside the update, and therefore inside FastForward's loop.
        if (m_nUpdates == m_nEndAt) {
            CEndNonInteractiveSequenceAction end;
            end.Execute(nullptr, nullptr, nullptr, nullptr);
        }
    }

    std::uint32_t m_nUpdates = 0, m_nEndAt = 0;
    int           m_nBegins = 0, m_nFinishes = 0;
    double        m_fSeconds = 0;
};

class CutSceneTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        LoadHeadlessScript("", nullptr);  // a virtual clock: the fast forward's passes take no real time
        m_session = std::make_unique<CCutSceneSession>();
        // The listener is a plain function with a context pointer, so the vector is passed as
        // void* and cast back inside.
        SetScriptReportListener([](const char* text, void* reports) {
            static_cast<std::vector<std::string>*>(reports)->push_back(text);
        }, &m_Reports);
    }
    void TearDown() override
    {
        // Cleared first, so that no report can reach m_Reports once the fixture is being
        // destroyed.
        SetScriptReportListener(nullptr, nullptr);
        m_session.reset();
        DataFolderTest::TearDown();
    }

    // Null arguments will do, since the action's Execute ignores all four.
    static bool Begin(CBeginNonInteractiveSequenceAction& begin) { return begin.Execute(nullptr, nullptr, nullptr, nullptr); }

    std::unique_ptr<CCutSceneSession> m_session;
    std::vector<std::string>          m_Reports;
};

}  // namespace

TEST_F(CutSceneTest, ABeginActionPlaysACopyOfItsOptionsUntilTheEndAction)
{
    CBeginNonInteractiveSequenceAction begin;
    begin.ResetToDefaults();
    EXPECT_FALSE(CNonInteractiveSequence::IsPlaying());
    ASSERT_TRUE(Begin(begin));
    EXPECT_TRUE(CNonInteractiveSequence::IsPlaying());
    EXPECT_TRUE(CNonInteractiveSequence::AreCharactersPaused());
    EXPECT_TRUE(CNonInteractiveSequence::ArePlayerControlsDisabled());

    // Changes the action's own options after the scene has started, to show that the two are
    // separate objects.
    begin.m_Options.m_bPauseCharacters = 0;
    EXPECT_TRUE(CNonInteractiveSequence::AreCharactersPaused());  // the scene plays a copy
    EXPECT_FALSE(Begin(begin));                                   // one scene at a time
    // Had the refused begin replaced the scene, the option cleared above would now make this
    // false.
    EXPECT_TRUE(CNonInteractiveSequence::AreCharactersPaused());

    // The scene is part of the saved-game data, so it comes back with it.
    const std::string saved = WriteText(*m_session->GetSaveGameData(), StreamMode::SavedGame);
    CEndNonInteractiveSequenceAction end;
    EXPECT_TRUE(end.Execute(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(CNonInteractiveSequence::IsPlaying());
    EXPECT_FALSE(CNonInteractiveSequence::AreCharactersPaused());
    EXPECT_FALSE(CNonInteractiveSequence::ArePlayerControlsDisabled());
    EXPECT_TRUE(end.Execute(nullptr, nullptr, nullptr, nullptr));  // nothing to end: reported only
    // The end action removed the scene from this same data, so only the loaded text can bring it
    // back.
    ASSERT_TRUE(LoadText(*m_session->GetSaveGameData(), saved, StreamMode::SavedGame));
    EXPECT_TRUE(CNonInteractiveSequence::IsPlaying());
}

TEST_F(CutSceneTest, AFastForwardStopsAfterTheUpdateThatEndsTheScene)
{
    CBeginNonInteractiveSequenceAction begin;
    begin.ResetToDefaults();
    ASSERT_TRUE(Begin(begin));
    // Has to follow the begin action, because storing a scene allows fast forwarding again.
    CNonInteractiveSequence::SetCanFastForward(false);
    CNonInteractiveSequence::FastForward();
    // A refused fast forward returns before the begin message and before the first update.
    EXPECT_EQ(m_session->m_nBegins, 0);
    EXPECT_EQ(m_session->m_nUpdates, 0u);

    CNonInteractiveSequence::SetCanFastForward(true);
    m_session->m_nEndAt = 5;
    CNonInteractiveSequence::FastForward();
    EXPECT_EQ(m_session->m_nUpdates, 5u);
    // Five updates of 1/6 second each make 5/6, about 0.8333; the tolerance covers the rounding of
    // the float steps.
    EXPECT_NEAR(m_session->m_fSeconds, 5.0 / 6.0, 1e-5);
    EXPECT_EQ(m_session->m_nBegins, 1);
    // One message, not two: the end action sends it, and FastForward then returns early.
    EXPECT_EQ(m_session->m_nFinishes, 1);
    EXPECT_FALSE(CNonInteractiveSequence::IsPlaying());
    EXPECT_FALSE(CNonInteractiveSequence::IsFastForwarding());
}

TEST_F(CutSceneTest, AFastForwardWithoutAnEndStopsAfterFiveMinutesAndEndsTheScene)
{
    CBeginNonInteractiveSequenceAction begin;
    begin.ResetToDefaults();
    ASSERT_TRUE(Begin(begin));
    CNonInteractiveSequence::FastForward();
    // The limit of 300 seconds in steps of 1/6 second is 1800 updates.
    EXPECT_EQ(m_session->m_nUpdates, 1800u);
    // No end action ran here, so this message comes from FastForward itself once the limit is
    // reached.
    EXPECT_EQ(m_session->m_nFinishes, 1);
    EXPECT_FALSE(CNonInteractiveSequence::IsPlaying());
    EXPECT_EQ(m_Reports, (std::vector<std::string>{"Could not find end of NIS while fast forwarding"}));
}
