/*
 * Plays sequences of a small door model on an entity and checks the frames, flags, play ratio and
 * messages that result. Most tests create a behaviour for a named sequence, push it on the
 * entity's stack and move time on with stack updates. The first update begins the play, later ones
 * advance the frame, and a finished play leaves the stack. One test calls Begin, Update and
 * Release itself to look at a loop after it has ended. The last one checks the action point on the
 * entity alone, without a behaviour.
 */
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceLooped.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/behaviors/SequencePlayback.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/tests/EntityTestModels.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A thirtieth of a second is not exact in binary, so tests that count these steps allow a range,
// while the loop test uses steps such as 0.75 and 0.5 that are exact.
constexpr float kStep = 1.0f / 30;

// "Swing": 4 frames at 4 a second (one second a pass); "Rest": 2 frames; "Still": no frames.
class PlayBehaviors : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        AddModel("Door", {{"Swing", 4, 1}, {"Rest", 2, 1}, {"Still", 0, 1}});
        m_entity = Make<CEntityAnimated>("Door");
    }
    void TearDown() override
    {
        // The entity goes before the base fixture cleans up, because it still refers to a model
        // added in SetUp.
        m_entity.reset();
        EntityModels::TearDown();
    }
    CEntityBehaviorStack& Stack() { return m_entity->GetBehaviorStack(); }
    // Runs the stack until it is empty; the number of updates, or -1 after `most`.
    int RunStack(int most)
    {
        // Counting starts at 1 so that the result includes the update that emptied the stack. A
        // stack that is empty from the start therefore gives 1, not 0.
        for (int update = 1; update <= most; ++update) {
            Stack().Update(*m_entity, kStep);
            if (Stack().GetCount() == 0) return update;
        }
        return -1;
    }

    std::unique_ptr<CEntityAnimated> m_entity;
};

TEST_F(PlayBehaviors, PlayingOnceBackwardsRunsFromTheLastFrameToTheFirst)
{
    // The ratio and the stationary flag are set first because the play changes both, and the end
    // of the test checks that both come back.
    m_entity->SetPlayRatio(1.0f);
    m_entity->AddFlags(LayerPartFlags::kStationary);
    // The speed of -1 plays from the end to the start, and the last argument is the frame to show
    // in Rest once the play is done.
    auto* play = CEntityBehaviorPlaySequenceOnce::Create(m_entity.get(), "Swing", -1.0f, "Rest", -1.0f);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->WasCreated());
    Stack().Push(*m_entity, play, BlockingPriority::kInterruptable);

    Stack().Update(*m_entity, kStep);  // begins
    EXPECT_STREQ(m_entity->GetCurrentSequenceName(), "Swing");
    // The last frame is the frame count less 0.01: 4 - 0.01 = 3.99.
    EXPECT_NEAR(m_entity->GetCurFrame(), 3.99f, 1e-4f) << "starts at the last frame";
    EXPECT_FLOAT_EQ(m_entity->GetPlayRatio(), 0.0f) << "the behaviour drives the frames";
    EXPECT_FALSE(m_entity->HasFlags(LayerPartFlags::kStationary));

    float previous = m_entity->GetCurFrame();
    int   updates  = 0;
    while (Stack().GetCount() > 0 && updates < 100) {
        Stack().Update(*m_entity, kStep);
        // The count is checked again because the update that ends the play also switches to Rest
        // at frame 1.99. That is above the last frame of Swing, which is near 0, so comparing it
        // would fail.
        if (Stack().GetCount() > 0) {
            EXPECT_LT(m_entity->GetCurFrame(), previous) << "backwards";
            previous = m_entity->GetCurFrame();
        }
        ++updates;
    }
    // 3.99 frames at 4 a second take 0.9975 seconds, just under 30 updates; the range leaves room
    // for rounding.
    EXPECT_GE(updates, 29);
    EXPECT_LE(updates, 31);
    EXPECT_STREQ(m_entity->GetCurrentSequenceName(), "Rest");
    // The done frame -1 is the played sequence's last: its 4 frames less 0.01, wrapped into
    // the done sequence's 2.
    EXPECT_NEAR(m_entity->GetCurFrame(), 1.99f, 1e-4f);
    EXPECT_TRUE(m_entity->HasFlags(LayerPartFlags::kStationary)) << "stationary again";
    EXPECT_FLOAT_EQ(m_entity->GetPlayRatio(), 1.0f) << "the release gives the ratio back";
}

TEST_F(PlayBehaviors, ReleasingAPlayThatNeverBeganLeavesTheEntityAlone)
{
    // A ratio other than 1 makes it visible if a release writes back a value that was not saved
    // when the play began.
    m_entity->SetPlayRatio(1.5f);
    std::vector<std::string> log;
    auto* ai = new CTestAI;
    ai->ResetToDefaults();
    ai->m_pLog = &log;
    m_entity->AddAI(ai);

    // Neither play gets an update, so neither begins: the first waits on the stack, and the second
    // has too low a priority to replace one that must complete. Clearing the stack must then leave
    // the ratio alone and send no done message.
    Stack().Push(*m_entity, new CEntityBehaviorPlaySequenceOnce, BlockingPriority::kMustComplete);
    Stack().Push(*m_entity, CEntityBehaviorPlaySequenceOnce::Create(m_entity.get(), "Swing", 1.0f, "Rest", 0.0f),
                 BlockingPriority::kIdle);  // refused
    Stack().Clear(*m_entity);
    EXPECT_FLOAT_EQ(m_entity->GetPlayRatio(), 1.5f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ai:Message:CPlayOnceAnimationDoneMessage"), 0);

    // The stack is empty now, so the same play is accepted and runs to its end. It sends the done
    // message once and gives back the ratio of 1.5.
    Stack().Push(*m_entity, CEntityBehaviorPlaySequenceOnce::Create(m_entity.get(), "Swing", 1.0f, "Rest", 0.0f),
                 BlockingPriority::kIdle);
    EXPECT_GT(RunStack(100), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ai:Message:CPlayOnceAnimationDoneMessage"), 1);
    EXPECT_FLOAT_EQ(m_entity->GetPlayRatio(), 1.5f);
}

TEST_F(PlayBehaviors, PlaysThatCannotRunEndAtOnce)
{
    // Create returns null for a sequence the model lacks and for a null name, so a caller with an
    // unchecked name has to test the result before pushing it.
    EXPECT_EQ(CEntityBehaviorPlaySequenceOnce::Create(m_entity.get(), "Open", 1.0f, "Rest", 0.0f), nullptr);
    EXPECT_EQ(CEntityBehaviorPlaySequenceOnce::Create(m_entity.get(), nullptr, 1.0f, "Rest", 0.0f), nullptr);
    EXPECT_EQ(CEntityBehaviorPlaySequenceLooped::Create(m_entity.get(), "Open"), nullptr);

    // Forwards, backwards and standing still, on a sequence with no first or last frame to start
    // from or reach.
    for (float speed : {1.0f, -1.0f, 0.0f}) {
        Stack().Push(*m_entity, CEntityBehaviorPlaySequenceOnce::Create(m_entity.get(), "Still", speed, "Rest", 0.0f),
                     BlockingPriority::kIdle);
        EXPECT_LE(RunStack(5), 2) << "a sequence without frames, speed " << speed;
    }
    // A sequence that does not advance would never reach its end.
    GetModelList().GetAt(FindModel("Door"))->GetSequence(0)->SetPropertyFromText("Frames Per Second", "0", nullptr);
    Stack().Push(*m_entity, CEntityBehaviorPlaySequenceOnce::Create(m_entity.get(), "Swing", 1.0f, "Rest", 0.0f),
                 BlockingPriority::kIdle);
    EXPECT_LE(RunStack(5), 2);
}

TEST_F(PlayBehaviors, PlayingWithTheSequenceMovesAMovableEntity)
{
    CRotationSequence* swing = GetModelList().GetAt(FindModel("Door"))->GetSequence(0);
    // Each of the four frames moves by 3 in x and 0 in y, so movement shows up whichever frames a
    // step passes, and only in x.
    for (std::uint32_t frame = 0; frame < 4; ++frame) swing->SetFrameDelta(frame, 3, 0);
    for (bool move : {false, true}) {
        // A new door for each case keeps the movement of one out of the other. It has to be a
        // movable entity, unlike the fixture's own.
        auto door = Make<CEntityMovable>("Door");
        auto* play = CEntityBehaviorPlaySequenceOnce::Create(door.get(), "Swing", 1.0f, "Rest", 0.0f);
        play->SetMoveWithSequence(move);
        door->GetBehaviorStack().Push(*door, play, BlockingPriority::kIdle);
        // Forty updates are about 1.33 seconds, enough for the one-second pass and its end.
        for (int update = 0; update < 40; ++update) door->GetBehaviorStack().Update(*door, kStep);
        if (move) {
            EXPECT_GT(door->GetPendingPosition().x, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(door->GetPendingPosition().x, 0.0f);
        }
        EXPECT_FLOAT_EQ(door->GetPendingPosition().y, 0.0f);
    }
}

TEST_F(PlayBehaviors, LoopsReflectWhenPingPongingAndStopAtTheNextEnd)
{
    auto* loop = CEntityBehaviorPlaySequenceLooped::Create(m_entity.get(), "Swing");
    ASSERT_NE(loop, nullptr);
    loop->SetLoopFlag(LoopFlags::kPingPong, true);
    Stack().Push(*m_entity, loop, BlockingPriority::kIdle);
    Stack().Update(*m_entity, kStep);  // begins
    EXPECT_FLOAT_EQ(m_entity->GetCurFrame(), 0.0f);

    // Four frames at 4 a second: 0.75 s forward reaches 3; 0.5 s more (to 5) reflects off 4
    // back to 3.
    Stack().Update(*m_entity, 0.75f);
    EXPECT_FLOAT_EQ(m_entity->GetCurFrame(), 3.0f);
    Stack().Update(*m_entity, 0.5f);
    EXPECT_FLOAT_EQ(m_entity->GetCurFrame(), 3.0f);
    // The frame is 3 both before and after the turn, so the flag is what shows that the direction
    // has changed.
    EXPECT_TRUE(loop->HasLoopFlag(LoopFlags::kPlayingBackwards));
    Stack().Update(*m_entity, 1.0f);  // to -1: reflects off 0 to 1
    EXPECT_FLOAT_EQ(m_entity->GetCurFrame(), 1.0f);
    EXPECT_FALSE(loop->HasLoopFlag(LoopFlags::kPlayingBackwards));

    CMessage stop("Stop Animation"), other("Open Door");
    EXPECT_FALSE(loop->HandleMessage(nullptr, &other));
    // The stop does not cut the play short. It goes on from 1 to 3, and the next half second would
    // reach 5; passing 4 now ends the loop instead of turning it round.
    EXPECT_TRUE(loop->HandleMessage(nullptr, &stop));
    Stack().Update(*m_entity, 0.5f);  // to 3: not yet at the end
    EXPECT_EQ(Stack().GetCount(), 1u);
    Stack().Update(*m_entity, 0.5f);  // past 4: ends there
    EXPECT_EQ(Stack().GetCount(), 0u);
}

TEST_F(PlayBehaviors, StoppedLoopsPlayAgainWhenStarted)
{
    auto* loop = CEntityBehaviorPlaySequenceLooped::Create(m_entity.get(), "Swing");
    // The loop is kept off the stack so that it can still be examined after Update returns false.
    // The test therefore makes the Begin and Release calls itself.
    loop->Begin(m_entity.get());
    CMessage stop("Stop Animation"), start("Start Animation");
    loop->HandleMessage(nullptr, &stop);
    // 1.5 seconds at 4 frames a second are 6 frames, past the end at 4. The stopping flag is
    // cleared together with the playing flag, so the old request does not carry over to the next
    // start.
    EXPECT_FALSE(loop->Update(1.5f, m_entity.get())) << "the loop end is passed";
    EXPECT_FALSE(loop->HasLoopFlag(LoopFlags::kPlaying));
    EXPECT_FALSE(loop->HasLoopFlag(LoopFlags::kStopping));
    // The start message sets the same behaviour going again without a second Begin.
    EXPECT_TRUE(loop->HandleMessage(nullptr, &start));
    EXPECT_TRUE(loop->Update(0.25f, m_entity.get()));
    loop->SetSequenceName("Rest");
    EXPECT_STREQ(loop->GetSequenceName(), "Rest");
    loop->Release(m_entity.get());
}

TEST_F(PlayBehaviors, TheActionPointIsPassedAfterTheFirstFrame)
{
    // No sequence has been set yet, and that counts as not passed.
    EXPECT_FALSE(HasPassedActionPoint(*m_entity));
    m_entity->SetSequence("Swing");
    m_entity->SetCurFrame(0.0f);
    // The comparison is strict: frame 0 lies exactly on the action point and has not passed it,
    // while 0.5 has.
    EXPECT_FALSE(HasPassedActionPoint(*m_entity)) << "a sprite sequence's action point is 0 percent";
    m_entity->SetCurFrame(0.5f);
    EXPECT_TRUE(HasPassedActionPoint(*m_entity));
}

}  // namespace
