// The vibration feedback sequencer: pattern 0 step by step on both channels, priorities,
// the track limit, the interval limit, and a sequencer without a device.

#include "racing/zel/src/vehicle/driver/Feedback.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/system/Clock.h"

namespace {

// Keeps each value in the order it was sent, so a test also notices a value that was sent
// needlessly.
class RecordingPad : public vehFeedbackDevice {
public:
    void SetMotor(int channel, float value) override { motors[channel].push_back(value); }
    std::vector<float> motors[2];
};

// The game's form reports both channels.
class TwoChannelFeedback : public vehFeedback {
public:
    int GetChannelCount() const override { return 2; }
};

// Past one step interval, then one update.
void NextStep(vehFeedback& feedback)
{
    Sleep(110);
    // A failed ASSERT in a helper leaves only the helper; the calling test runs on and fails at
    // its own checks.
    ASSERT_TRUE(feedback.Update());
}

TEST(FeedbackTest, PatternZeroPulsesChannelZeroAndFadesChannelOneThenBothFallSilent)
{
    RecordingPad       pad;
    TwoChannelFeedback feedback;
    feedback.SetDevice(&pad);
    ASSERT_TRUE(feedback.PlayPattern(0));
    EXPECT_FALSE(feedback.PlayPattern(1));
    // Six steps outlast both tracks, although only four and five values arrive: steps that repeat
    // a value are not passed to the pad.
    for (int step = 0; step < 6; ++step)
        NextStep(feedback);
    // A step that repeats the channel's value sends nothing: channel 0 sends every change.
    EXPECT_EQ(pad.motors[0], (std::vector<float>{1.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(pad.motors[1], (std::vector<float>{1.0f, 0.9f, 0.7f, 0.4f, 0.0f}));
    EXPECT_EQ(feedback.GetRunningTracks(0) + feedback.GetRunningTracks(1), 0);
}

TEST(FeedbackTest, EqualPrioritiesOutputTheLargerValueAndHigherPriorityWins)
{
    TwoChannelFeedback feedback;
    const float        low[] = {0.2f, 0.8f}, high[] = {0.5f, 0.3f}, quiet[] = {0.2f, 0.1f};
    const std::int32_t one[] = {1, 1}, mixed[] = {1, 2};
    ASSERT_TRUE(feedback.AddTrack(0, 2, low, one));
    ASSERT_TRUE(feedback.AddTrack(0, 2, high, one));
    // The larger value is picked anew at each step: 0.5 over 0.2 from the second track, then 0.8
    // over 0.3 from the first. After two steps both tracks have ended and given up their places.
    EXPECT_EQ(feedback.Step(0), 0.5f);
    EXPECT_EQ(feedback.Step(0), 0.8f);
    EXPECT_EQ(feedback.GetRunningTracks(0), 0);

    // The first step has equal priorities, so 0.5 beats 0.2; in the second, 0.1 carries priority 2
    // and beats 0.3.
    ASSERT_TRUE(feedback.AddTrack(1, 2, quiet, mixed));
    ASSERT_TRUE(feedback.AddTrack(1, 2, high, one));
    EXPECT_EQ(feedback.Step(1), 0.5f);
    EXPECT_EQ(feedback.Step(1), 0.1f);   // priority 2 wins over a larger value of priority 1
}

TEST(FeedbackTest, LimitsOfTracksIntervalsAndChannels)
{
    vehFeedback        feedback;
    const float        values[] = {1.0f};
    const std::int32_t priorities[] = {1};
    // No step is taken between the calls, so each track keeps its place and the next one finds
    // none free.
    for (int i = 0; i < vehFeedback::kTracks; ++i)
        ASSERT_TRUE(feedback.AddTrack(0, 1, values, priorities)) << i;
    EXPECT_FALSE(feedback.AddTrack(0, 1, values, priorities));
    EXPECT_FALSE(feedback.AddTrack(2, 1, values, priorities));
    // The limit itself is refused: 3.0 fails while 2.9 passes.
    EXPECT_FALSE(feedback.SetInterval(3.0f));
    EXPECT_TRUE(feedback.SetInterval(2.9f));
}

TEST(FeedbackTest, WithoutADeviceNothingIsEnabledOrPlayed)
{
    TwoChannelFeedback feedback;
    EXPECT_FALSE(feedback.SetEnabled(true));
    EXPECT_FALSE(feedback.IsEnabled());
    // A pattern is accepted without a device, but Update then fails without stepping it: the track
    // is still waiting and the channel's value stays 0.
    ASSERT_TRUE(feedback.PlayPattern(0));
    Sleep(110);
    EXPECT_FALSE(feedback.Update());
    EXPECT_EQ(feedback.GetChannelValue(0), 0.0f);
    EXPECT_EQ(feedback.GetRunningTracks(0), 1);

    RecordingPad pad;
    feedback.SetDevice(&pad);
    EXPECT_TRUE(feedback.SetEnabled(true));
    EXPECT_TRUE(feedback.IsEnabled());
    // Stopping drops the waiting track and leaves the motor at 0, the one value this pad has
    // received on the channel.
    feedback.Stop(true);
    EXPECT_EQ(feedback.GetRunningTracks(0), 0);
    EXPECT_EQ(pad.motors[0], std::vector<float>{0.0f});
}

}   // namespace
