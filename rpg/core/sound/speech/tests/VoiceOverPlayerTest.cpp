/*
 * Checks the distance and pan arithmetic on its own, then the player against a running stream. The
 * fixture supplies two constant waves of different level, so a single output frame tells which
 * line is speaking and how loud it is. The view position is a pair of globals reached through the
 * game services hook, which each player test gets at set-up and loses at tear-down.
 */
#include "rpg/core/shell/GameServices.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/core/sound/speech/VoicePosition.h"

#include "rpg/core/sound/tests/StreamFixture.h"

namespace {

// The sample level of hello.wav; bye.wav has half of it, which lets the tests tell the two apart
// by ear level alone.
constexpr std::int16_t kValue = 8000;

float g_ViewX = 0, g_ViewY = 0;
bool ViewAt(float* x, float* y)
{
    *x = g_ViewX;
    *y = g_ViewY;
    return true;
}

class VoiceOverTest : public StreamTest {
protected:
    // The base set-up has to run first: the player can only be made once its stream has a sound
    // device behind it.
    void SetUp() override
    {
        StreamTest::SetUp();
        player = GetVoiceOverPlayer();
        ASSERT_NE(player, nullptr);
        GetGameServices().getViewPosition = ViewAt;
        // A view away from the origin makes a mix-up of absolute and relative speaker positions
        // show up in volume and pan.
        g_ViewX = 1000;
        g_ViewY = 2000;
        Put("Data/hello.wav", ConstantWave(kValue, 2000));
        Put("Data/bye.wav", ConstantWave(kValue / 2, 2000));
    }
    void TearDown() override
    {
        player->StopCurrent();
        // StopCurrent only stops the stream; this update is what takes the ducking back.
        player->Update();
        player->SetSuppressed(false);
        GetGameServices().getViewPosition = nullptr;
        StreamTest::TearDown();
    }

    CVoiceOverPlayer* player = nullptr;
};

} // namespace

TEST(VoicePosition, VolumeFallsWithDistanceAndPanFollowsTheSide)
{
    struct Case {
        float distance;
        LONG  volume;
    };
    // The cases sit on both edges of the fade and just inside them: 650 is still full volume, 651
    // already loses 7, and 1100 is the first silent distance.
    for (const Case& c : {Case{0, 0}, Case{650, 0}, Case{651, -7}, Case{900, -1852}, Case{1099, -3326},
                          Case{1100, -3333}, Case{5000, -3333}})
        EXPECT_EQ(VoiceVolumeAt(c.distance), c.volume) << c.distance;
    struct PanCase {
        float dx;
        LONG  pan;
    };
    // At 301 one unit lies beyond the centre, 1 / 350 * 10000 = 28.57, which rounds to 29; -2000
    // shows the clamp at full left.
    for (const PanCase& c : {PanCase{0, 0}, PanCase{300, 0}, PanCase{-300, 0}, PanCase{500, 5714}, PanCase{-500, -5714},
                             PanCase{650, 10000}, PanCase{-2000, -10000}, PanCase{301, 29}})
        EXPECT_EQ(VoicePanAt(c.dx), c.pan) << c.dx;
}

TEST_F(VoiceOverTest, ALineIsHeardAtTheVolumeAndPanOfItsSpeakersPlaceAndDucksOtherSounds)
{
    // dx 500, dy chosen so that the distance is 900: volume -1852, pan 5714.
    const SVoiceSpeaker speaker{g_ViewX + 500, g_ViewY + std::sqrt(900.0f * 900.0f - 500.0f * 500.0f)};
    // Starts at a value Play cannot leave in place, so the check proves that it was written.
    float duration = -1;
    ASSERT_TRUE(player->Play("hello.wav", 1, &duration, &speaker));
    EXPECT_FLOAT_EQ(duration, 2.0f);
    EXPECT_EQ(player->GetStream().GetVolume(), -1852);
    EXPECT_EQ(system->GetDuckOffset(), CSoundSystem::kDuckOffset);
    const AudioChannelGains pan = AudioPanGains(5714);
    const auto [left, right] = LastFrameAfter(200);
    // The expected sample is the wave's level times the volume gain times the channel's pan gain;
    // the tolerance of 2 allows for rounding in the mixer.
    EXPECT_NEAR(left, kValue * AudioGain(-1852) * pan.left, 2);
    EXPECT_NEAR(right, kValue * AudioGain(-1852) * pan.right, 2);

    // Once the line has ended, the next update gives the other sounds their volume back.
    SleepUntil([&] { player->Update(); return !player->GetStream().IsPlaying(); }, 3000);
    EXPECT_EQ(player->GetPriority(), 0);
    EXPECT_EQ(system->GetDuckOffset(), 0);

    // Near the view, or without any session, a line is at full volume, centred.
    const SVoiceSpeaker near{g_ViewX - 200, g_ViewY + 300};
    // This speaker is about 361 away and 200 to the left, inside both the full volume distance and
    // the centre width, so the samples come out unchanged.
    ASSERT_TRUE(player->Play("hello.wav", 1, nullptr, &near));
    EXPECT_EQ(LastFrameAfter(100), (std::pair<int, int>{kValue, kValue}));
    GetGameServices().getViewPosition = nullptr;
    const SVoiceSpeaker far{g_ViewX + 5000, g_ViewY};
    // With a view position, a speaker 5000 away would be refused; without one the distance is not
    // measured.
    ASSERT_TRUE(player->Play("bye.wav", 1, nullptr, &far));
    EXPECT_EQ(LastFrameAfter(100), (std::pair<int, int>{kValue / 2, kValue / 2}));
}

TEST_F(VoiceOverTest, ALowerPriorityOrAFarSpeakerIsRefusedWhileALineSpeaks)
{
    ASSERT_TRUE(player->Play("hello.wav", 5, nullptr, nullptr));
    EXPECT_EQ(player->GetPriority(), 5);
    float duration = -1;
    EXPECT_FALSE(player->Play("bye.wav", 4, &duration, nullptr));
    EXPECT_EQ(duration, 0.0f);
    const SVoiceSpeaker far{g_ViewX, g_ViewY - 1100};
    // Priority 9 would pass, so only the distance, exactly 1100 and thus just out of range, can
    // refuse this line.
    EXPECT_FALSE(player->Play("bye.wav", 9, nullptr, &far));
    EXPECT_EQ(LastFrameAfter(100).first, kValue);   // the first line goes on
    EXPECT_EQ(player->GetPriority(), 5);

    ASSERT_TRUE(player->Play("bye.wav", 5, nullptr, nullptr));   // an equal priority interrupts
    EXPECT_EQ(LastFrameAfter(100).first, kValue / 2);
    player->StopCurrent();
    EXPECT_EQ(player->GetPriority(), 0);
    EXPECT_TRUE(player->Play("hello.wav", 1, nullptr, nullptr));   // nothing speaks: any priority
}

TEST_F(VoiceOverTest, NamesAreTriedAsGivenThenAsOggThenAsWave)
{
    Put("Data/only-ogg.ogg", Fixture("stereo.ogg"));
    struct Case {
        const char* name;
        bool        plays;
        float       duration;
    };
    // "only-ogg.WAV" shows that the suffix is matched without regard to case, and "hello.ogg" that
    // a missing ogg file falls back to the wave.
    for (const Case& c : {Case{"hello.wav", true, 2.0f}, Case{"hello.ogg", true, 2.0f}, Case{"hello", true, 2.0f},
                          Case{"only-ogg.WAV", true, 0.2f}, Case{"only-ogg.ogg", true, 0.2f}, Case{"missing.wav", false, 0}}) {
        SCOPED_TRACE(c.name);
        float duration = -1;
        EXPECT_EQ(player->Play(c.name, 1, &duration, nullptr), c.plays);
        EXPECT_FLOAT_EQ(duration, c.duration);
        player->StopCurrent();
    }
}

TEST_F(VoiceOverTest, SuppressedOrSwitchedOffLinesAreRefused)
{
    player->SetSuppressed(true);
    EXPECT_FALSE(player->Play("hello.wav", 1, nullptr, nullptr));
    // A suppressed line returns before the duck is set, so other sounds keep their volume.
    EXPECT_EQ(system->GetDuckOffset(), 0);
    player->SetSuppressed(false);
    IniWriteInt(ConfigFileName, ConfigSection, "Play Voiceovers", 0);
    EXPECT_FALSE(player->Play("hello.wav", 1, nullptr, nullptr));
    IniWriteInt(ConfigFileName, ConfigSection, "Play Voiceovers", 1);
    // The setting is read at each Play, so switching it back takes effect without making a new
    // player.
    EXPECT_TRUE(player->Play("hello.wav", 1, nullptr, nullptr));
}
