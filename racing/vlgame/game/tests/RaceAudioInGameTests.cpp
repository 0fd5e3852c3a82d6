// A race's music, speech and pause through the running game's frames, heard in the headless
// mixer's output: the streams come from the game's stream archive, the music tracks are tones
// and the hookman's lines are spoken.

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlaudio/music/Playlist.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/tests/ToneTestSupport.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlgame/tests/ZipTestSupport.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/snd_control/banks/Sound.h"
#include "racing/zel/src/snd_control/controls/Control.h"

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/miles/tests/SpokenMp3.h"
#include "platform/win32/system/Clock.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// music/m0 .. m2: above everything the speech holds (said at 22050 Hz), so that a tone's
// level can be read while a line is said over it.
constexpr double kToneHz[] = {11700.0, 12600.0, 13500.0};

// What the game was doing in one frame, as its objects tell it.
struct Logged {
    DWORD       tick;
    std::string track;   // the music track playing, or empty
    bool        speaking;
    bool        paused;
    float       musicScale;
};

double Rms(const std::vector<std::int16_t>& capture, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(capture[2 * i]) * capture[2 * i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

class RaceAudioInGame : public RaceInGameTest {
protected:
    // The game's stream archive at the base path, the race's playlists, the hookman's damage
    // line and a hookman race.
    void BeforeGameStart() override
    {
        std::vector<std::pair<std::string, std::string>> streams;
        for (int i = 0; i < 3; ++i) {
            const auto tone = EncodeMp3Tone(kToneHz[i], 6.0);   // no track ends while the line is said
            streams.emplace_back("music/m" + std::to_string(i) + ".mp3", std::string(tone.begin(), tone.end()));
        }
        const std::pair<const char*, const char*> lines[] = {{"hm1/dur/damage_a.mp3", "you are taking damage"},
                                                             {"hm1/dur/damage_b.mp3", "watch the paint"}};
        for (const auto& [file, text] : lines) {
            const auto said = EncodeSpokenMp3(text);
            ASSERT_FALSE(said.empty());
            streams.emplace_back(file, std::string(said.begin(), said.end()));
        }
        Write("streams_pc.dat", StoredZipOnSectors(streams));
        // A loose stream file, which the game ignores while it reads its archive.
        Write("AUDIO/STREAMS/music/loose.mp3", streams[0].second);
        Write("tune/audio/playlist/testphysics_cruise_music.play", "num_songs: 3\nmusic/m0\nmusic/m1\nmusic/m2\n");
        Write("tune/audio/playlist/hm1/dur/dur_damage.play", "num_songs: 2\nhm1/dur/damage_a\nhm1/dur/damage_b\n");
        Write("tune/race/testphysics/hookrace.rac",
              "racetype find_hook ActualHookman hm1 numopponents 0 numcheckpoints 0 "
              "PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0\n");
    }

    // One frame as the game loop runs it: the world, the present's callbacks (the audio
    // update) and a 60th of a second of virtual time, logged.
    void AudioFrame(bool pause = false)
    {
        vlAudioManager& audio = *vlAudioManager::GetInstance();
        if (pause)
            audio.RequestPause();
        Frame();
        PIPE.AfterPresent().CallAll(false);
        log.push_back({GetTickCount(), Track(), Speaking(), pause,
                       audio.GetGroup(vlAudioManager::kMusicGroup)->GetScale()});
        Sleep(17);
    }
    void AudioFrames(int count, bool pause = false)
    {
        for (int i = 0; i < count; ++i)
            AudioFrame(pause);
    }
    static std::string Track()
    {
        const sndControl* control = vlAudioManager::GetInstance()->GetMusic()->GetTrackControl();
        return control && control->IsActive() && control->GetSound() ? control->GetSound()->GetName() : "";
    }
    static bool Speaking()
    {
        const sndControl* control = vlAudioManager::GetInstance()->GetSpeech()->GetControl();
        return control && control->IsActive();
    }
    static int ToneOf(const std::string& track)
    {
        for (int i = 0; i < 3; ++i)
            if (track == "music/m" + std::to_string(i))
                return i;
        return -1;
    }

    std::vector<Logged> log;
};

TEST_F(RaceAudioInGame, TheMixFollowsTheRacesMusicSpeechAndPause)
{
    VLCONFIG.mRaceConfig.mRaceType = kRaceFindHook;
    VLCONFIG.mRaceConfig.SetRaceName("hookrace");
    EnterGame();
    vlAudioManager& audio = *vlAudioManager::GetInstance();
    ASSERT_TRUE(audio.IsEnabled());
    const vlMusic& music = *audio.GetMusic();
    // The streams are the archive's: loose files do not count while the game reads it.
    EXPECT_TRUE(vlStreamFileExists("music/m0"));
    EXPECT_FALSE(vlStreamFileExists("music/loose"));
    HeadlessAudioClearCapture();
    const DWORD start = GetTickCount();

    // After the load and reset the race playlist plays, and the next-track key changes track.
    AudioFrames(30);
    ASSERT_NE(music.GetRacePlaylist(), nullptr) << console;
    ASSERT_EQ(music.GetCurrentPlaylist(), music.GetRacePlaylist());
    const std::string first = Track();
    EXPECT_NE(ToneOf(first), -1) << first;
    audio.NextTrack();
    AudioFrames(30);
    EXPECT_NE(Track(), first);

    // The hookman is found; the speech's gaps started at the reset: after 8 s a damage event
    // is said, once.
    audio.HookmanSelected(0);
    AudioFrames(8 * 60 - 60 + 10);
    audio.Say(vlRaceSpeech::kDamage);
    AudioFrame();
    const sndSound* line = audio.GetSpeech()->GetControl()->GetSound();
    ASSERT_TRUE(Speaking());
    EXPECT_EQ(std::string(line->GetName()).rfind("hm1/dur/damage_", 0), 0u) << line->GetName();
    EXPECT_FLOAT_EQ(audio.GetGroup(vlAudioManager::kMusicGroup)->GetScale(), 0.7f);
    int frames = 0;
    for (; Speaking() && frames < 5 * 60; ++frames)
        AudioFrame();
    EXPECT_LT(frames, 5 * 60) << "the line ends";
    audio.Say(vlRaceSpeech::kDamage);   // within 8 s of the last line
    AudioFrames(30);
    EXPECT_FLOAT_EQ(audio.GetGroup(vlAudioManager::kMusicGroup)->GetScale(), 1.0f);

    // A pause request mutes every group that mutes on pause: all but "Pause".
    AudioFrames(30, true);
    for (int group = 0; group < vlAudioManager::kGroupCount; ++group) {
        const vlVolumeGroup& g = *audio.GetGroup(static_cast<vlAudioManager::Group>(group));
        EXPECT_EQ(g.GetVolume() == 0.0f, g.GetGroupName() != "Pause") << g.GetGroupName();
    }
    AudioFrames(30);
    EXPECT_FALSE(audio.GetGroup(vlAudioManager::kMusicGroup)->IsPaused());

    // The captured mix against the log: each stretch of one state, less its edges, holds the
    // logged track's tone at the logged music scale, and nothing while paused. A control's
    // level is the square root of its volume x its group's, so a scale of 0.7 is heard at
    // sqrt(0.7) of the full level.
    const auto capture = HeadlessAudioCapture();
    int said = 0, musicStretches = 0, pausedStretches = 0, ducked = 0;
    double alone[3] = {};   // each tone's level last heard without speech
    for (std::size_t begin = 0; begin < log.size();) {
        std::size_t end = begin + 1;
        while (end < log.size() && log[end].track == log[begin].track && log[end].speaking == log[begin].speaking &&
               log[end].paused == log[begin].paused && log[end].musicScale == log[begin].musicScale)
            ++end;
        const Logged& state = log[begin];
        said += state.speaking && (begin == 0 || !log[begin - 1].speaking);
        const std::size_t from = (state.tick - start + 100) * kCaptureRate / 1000;
        const std::size_t to = ((end < log.size() ? log[end].tick : GetTickCount()) - start - 100) * kCaptureRate / 1000;
        SCOPED_TRACE(state.track + (state.speaking ? " speaking" : "") + (state.paused ? " paused" : "") + " scale " +
                     std::to_string(state.musicScale) + " at " + std::to_string(state.tick - start) + " ms");
        if (to > from + kCaptureRate / 10 && to * 2 <= capture.size()) {
            const int tone = ToneOf(state.track);
            if (state.paused) {
                ++pausedStretches;
                EXPECT_LT(Rms(capture, from, to), 20.0);
            } else if (tone >= 0) {
                ++musicStretches;
                const double heard = ToneAmplitude(capture, from, to, kToneHz[tone]);
                EXPECT_GT(heard, 500.0);
                for (int other = 0; other < 3; ++other) {
                    if (other != tone) {
                        EXPECT_GT(heard, 8.0 * ToneAmplitude(capture, from, to, kToneHz[other]));
                    }
                }
                if (state.musicScale == 1.0f && !state.speaking) {
                    alone[tone] = heard;
                } else if (alone[tone] > 0.0) {
                    ++ducked;
                    EXPECT_NEAR(heard / alone[tone], std::sqrt(state.musicScale), 0.04);
                }
                if (state.speaking) {
                    EXPECT_GT(Rms(capture, from, to), heard / std::sqrt(2.0) * 1.05) << "the line is heard over it";
                }
            }
        }
        begin = end;
    }
    EXPECT_EQ(said, 1);
    EXPECT_GE(musicStretches, 3);
    EXPECT_EQ(pausedStretches, 1);
    EXPECT_GE(ducked, 1);
}

}  // namespace
