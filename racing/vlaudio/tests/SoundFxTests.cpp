/*
 * Runs sound sets, sustained sounds, hearing areas and the sound references of a level against a
 * real audio manager and a small bank of tones. Settings are written as .sndDat files into a
 * scratch folder and read back through the asset manager. Tests that need time to pass go frame by
 * frame: place the listener, update the object, then advance the clock, the sound system and the
 * mixer together. The manager, the listeners and the clock are global, so the fixture puts them
 * back after each test.
 */
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlaudio/ambience/SoundFxArea.h"
#include "racing/vlaudio/ambience/SoundRef.h"
#include "racing/vlaudio/music/Playlist.h"
#include "racing/vlaudio/soundfx/SoundFx.h"
#include "racing/vlaudio/soundfx/TimedControl3D.h"
#include "racing/vlaudio/speech/RaceSpeech.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/banks/Sound.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"

#include "platform/audio/tests/CapturedRms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The bank "amb" holds two sounds of the same tone, "amb:bird", played once, and "amb:wind",
// looped.
class SoundFxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path("scratch") / "soundfx";
        fs::remove_all(folder);
        fs::create_directories(folder / "city");
        datAssetManager::SetBasePath((folder.string() + "/").c_str());
        datClock::Reset();
        TestBankFile tone;
        // 88200 frames for 2 s, or 44100 a second. At 20 ms a frame the sound lasts 100 calls of
        // Frame.
        tone.frames = 88200;   // 2 s
        tone.Write(folder, "amb", "TD_FILE 2.0\nNUMPROG 1\nPROGRAM amb NUMSPLIT 2\nbird 60 0 0\nwind 60 0 1\n");
        vlAudioManager::Create(true);
        vlAudioManager::GetInstance()->BankMgr().LoadBank("amb", 0, false, false);
        vlAudioManager::GetInstance()->sndSystem::Update();   // the bank reaches the back end
    }
    void TearDown() override
    {
        // Listeners are kept globally and would otherwise still be there in the next test.
        sndEndListenerFrame();
        // Undoes the fixed step that Frame sets.
        datClock::SetVariableFrameTime();
        vlAudioManager::Destroy();
        datAssetManager::SetBasePath("");
        fs::remove_all(folder);
    }
    // The folder has to exist already, since a stream does not create it and the failed write
    // would go unnoticed. SetUp makes "city"; other folders are made by the test that needs them.
    void Write(const std::string& path, const std::string& text) { std::ofstream(folder / path) << text; }
    // A listener at `at` for this frame.
    static void Listen(const Vector3& at)
    {
        sndEndListenerFrame();
        const Vector3 matrix[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, at};
        sndSetListener(matrix, nullptr, true);
    }
    // One frame: the library's update and `ms` of mixing.
    static void Frame(int ms = 20)
    {
        // The step is set before the clock's update, so that the timers of this frame already move
        // by it: 20 ms becomes 0.02 s, and 50 frames make a second.
        datClock::SetFixedFrameTime(static_cast<float>(ms) / 1000.0f);
        datClock::Update();
        // The qualified name runs the update of the sndSystem base itself, even if the manager has
        // one of its own.
        vlAudioManager::GetInstance()->sndSystem::Update();
        CapturedRms(ms);
    }

    fs::path            folder;
    datAssetManagerTree assets;
};

// A value the file does not name takes its default: one slot, no sounds, pick method 0, volume 1,
// frequency 1 and radii of 10 and 40.
TEST_F(SoundFxTest, SndDatFilesAreReadInOrderAndMendedWhereRead)
{
    struct Case {
        const char* text;
        int         capacity, count;
        const char* second;   // name in slot 2, "" when none
        int         pick;
        float       volume, inner, outer;
        float       frequency = 1.0f;
    };
    const Case cases[] = {
        {"MaxSounds 3 NumSounds 2 Sound1 a:x Sound2 a:y PickMethod 1 Volume 0.5 Frequency 2 RadiusInner 4 "
         "RadiusOuter 9",
         3, 2, "a:y", 1, 0.5f, 4.0f, 9.0f, 2.0f},
        // A pitch ratio of 0 or less has no pitch: the voice would take its logarithm.
        {"NumSounds 1 Sound1 a:x Frequency 0", 1, 1, "", 0, 1.0f, 10.0f, 40.0f, 1.0f},
        {"NumSounds 1 Sound1 a:x Frequency -2", 1, 1, "", 0, 1.0f, 10.0f, 40.0f, 1.0f},
        {"MaxSounds 0 NumSounds 5 Sound1 a:x", 1, 1, "", 0, 1.0f, 10.0f, 40.0f},   // 0 counts as 1; count capped
        {"NumSounds -3", 1, 0, "", 0, 1.0f, 10.0f, 40.0f},
        {"MaxSounds 100000 NumSounds 100000", vlSoundFxList::kMaxCapacity, vlSoundFxList::kMaxCapacity, "", 0, 1.0f,
         10.0f, 40.0f},
        {"", 1, 0, "", 0, 1.0f, 10.0f, 40.0f},
    };
    for (const Case& c : cases) {
        Write("set.sndDat", c.text);
        vlSoundFx3D set;
        // The 7 counts only when there is no file. Here the file decides, and even an empty one
        // gives a capacity of 1.
        set.SetNumSounds(7, "set");
        EXPECT_EQ(set.GetMaxSounds(), c.capacity) << c.text;
        EXPECT_EQ(set.GetNumSounds(), c.count) << c.text;
        // Slots count from 0 while the file counts from 1, so slot 1 holds Sound2. Asking for a
        // slot beyond the capacity gives "".
        EXPECT_STREQ(set.GetSound(1), c.second) << c.text;
        EXPECT_EQ(set.PickMethod, c.pick) << c.text;
        EXPECT_FLOAT_EQ(set.GetVolume(), c.volume) << c.text;
        EXPECT_FLOAT_EQ(set.GetRadiusInner(), c.inner) << c.text;
        EXPECT_FLOAT_EQ(set.GetRadiusOuter(), c.outer) << c.text;
        EXPECT_FLOAT_EQ(set.GetFrequency(), c.frequency) << c.text;
        for (int i = 0; i < 50; ++i) {
            const int pick = set.Pick();
            // An empty set still picks 0, hence the max. The 50 draws look for an index outside
            // the sounds held, whatever the pick method.
            EXPECT_TRUE(pick >= 0 && pick < std::max(1, set.GetNumSounds())) << c.text;
        }
    }

    // No file: n empty slots, the count kept; AddSound fills them up to the capacity.
    vlSoundFx set;
    set.SetNumSounds(2, "missing");
    EXPECT_EQ(set.GetMaxSounds(), 2);
    set.AddSound("amb:bird");
    // A null name takes a slot and leaves it empty. The set of two is then full, so "amb:wind" is
    // dropped and slot 1 reads "".
    set.AddSound(nullptr);
    set.AddSound("amb:wind");
    EXPECT_EQ(set.GetNumSounds(), 2);
    EXPECT_STREQ(set.GetSound(0), "amb:bird");
    EXPECT_STREQ(set.GetSound(1), "");
}

TEST_F(SoundFxTest, PicksGoInOrderOrAtRandomWithoutImmediateRepeats)
{
    vlSoundFx set;
    set.SetNumSounds(3);
    for (const char* name : {"a", "b", "c"})
        set.AddSound(name);
    set.PickMethod = 1;
    // The index moves on before it is returned, so the first pick in order is 1 and not 0, and the
    // third wraps round to 0.
    EXPECT_EQ(set.Pick(), 1);
    EXPECT_EQ(set.Pick(), 2);
    EXPECT_EQ(set.Pick(), 0);

    set.PickMethod = 0;
    // -1 matches no index, so the first draw has nothing to repeat.
    int last = -1;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int pick = set.Pick();
        EXPECT_NE(pick, last);
        seen.insert(pick);
        last = pick;
    }
    EXPECT_EQ(seen.size(), 3u);

    // Two sounds at random may repeat.
    vlSoundFx two;
    two.SetNumSounds(2);
    two.AddSound("a");
    two.AddSound("b");
    // Ruling out repeats with two sounds would leave strict alternation, so a single repeat in 200
    // draws is enough to show that the rule starts above two.
    bool repeated = false;
    for (int i = 0, previous = -1; i < 200; ++i) {
        const int pick = two.Pick();
        repeated = repeated || pick == previous;
        previous = pick;
    }
    EXPECT_TRUE(repeated);
    vlSoundFx none;
    // Pick gives an index even for an empty set, but PickSound has no name to return and gives
    // null.
    EXPECT_EQ(none.PickSound(), nullptr);
}

TEST_F(SoundFxTest, SetsPlayTheirPickAndSustainedSoundsStopASecondAfterTheLastPosition)
{
    vlAudioManager& audio = *vlAudioManager::GetInstance();
    vlSoundFx3D set;
    set.SetNumSounds(1);
    set.AddSound("amb:bird");
    set.SetVolume(0.5f);
    set.PlayAt({0, 0, 0}, audio.GetGroup(vlAudioManager::kAmbientEffectsGroup), true);
    ASSERT_TRUE(set.IsPlaying());
    EXPECT_STREQ(set.GetControl()->GetSound()->GetName(), "amb:bird");
    EXPECT_EQ(set.GetControl()->GetVolumeGroup(), audio.GetGroup(vlAudioManager::kAmbientEffectsGroup));
    // 40 is the default outer radius, passed on to the control as its maximum distance.
    EXPECT_FLOAT_EQ(set.GetControl3D()->GetMaximum(), 40.0f);
    set.Stop();
    EXPECT_FALSE(set.IsPlaying());
    set.Play(nullptr);   // a positioned set plays only at a position
    EXPECT_FALSE(set.IsPlaying());

    // The wind sound loops and never ends by itself, so what stops it must be the missing
    // positions.
    vlSustainedSoundFx engine;
    engine.SetNumSounds(1);
    engine.AddSound("amb:wind");   // looped
    Listen({0, 0, 0});
    engine.Play({0, 0, 0}, nullptr);
    ASSERT_TRUE(engine.IsPlaying());
    // 25 frames of 20 ms. Each SetPosition puts off the stop, so the second is counted from the
    // last of them and not from Play.
    for (int frame = 0; frame < 25; ++frame) {   // fed for 0.5 s
        engine.SetPosition({0, 0, 0});
        Listen({0, 0, 0});
        Frame();
    }
    int frames = 0;
    // The limit of 80 frames ends the loop if the sound never stops. The range accepted below, 48
    // to 51 frames, is 0.96 to 1.02 s.
    while (engine.IsPlaying() && frames < 80) {
        Listen({0, 0, 0});
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 48);   // about a second after the last position
    EXPECT_LE(frames, 51);
}

// Within a sphere the gain falls evenly from 1 at the inner radius to 0 at the outer: at a
// distance of 25 between 10 and 40 it is (40 - 25) / (40 - 10) = 0.5. Heights are taken from 1
// below the centre, which is why a listener at y = -1 is level with it.
TEST_F(SoundFxTest, AnAreaIsHeardAsTheBestOfItsSpheres)
{
    struct Case {
        Vector3 listener;
        float   gain;
    };
    // Sphere A at the origin 10..40, sphere B at x 100 with inner equal to outer (20).
    const Case cases[] = {
        {{5, 0, 0}, 1.0f},       // inside the inner radius
        {{25, -1, 0}, 0.5f},     // dy = 0: d = 25
        {{40, -1, 0}, 0.0f},     // exactly at the outer radius
        {{41, -1, 0}, 0.0f},     // beyond it
        {{0, -1.5f, 0}, 0.0f},   // more than 1 below the centre
        {{100, 0, 5}, 1.0f},     // inside B: no division by zero
        {{100, -1, 20}, 0.0f},   // at B's outer radius
    };
    for (const Case& c : cases) {
        // A new control for each case, as the gain is kept from one update to the next.
        vlSoundFxAreaControl control;
        control.AddSphere({0, 0, 0}, 10.0f, 40.0f);
        control.AddSphere({100, 0, 0}, 20.0f, 20.0f);
        Listen(c.listener);
        control.UpdateGain();
        EXPECT_NEAR(control.GetDistanceGain(), c.gain, 1e-5f) << c.listener.x << " " << c.listener.y;
    }

    // Of two listeners the one nearer the first sphere counts; with none the gain stays.
    vlSoundFxAreaControl control;
    control.AddSphere({0, 0, 0}, 10.0f, 40.0f);
    // The far listener is 300 from the first sphere and the near one 25, which gives 0.5 as in the
    // table. The far one is registered first, so that simply taking the first listener would fail.
    const Vector3 far[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {300, 0, 0}};
    const Vector3 near[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {25, -1, 0}};
    sndEndListenerFrame();
    sndSetListener(far, nullptr, true);
    sndSetListener(near, nullptr, true);
    control.UpdateGain();
    EXPECT_NEAR(control.GetDistanceGain(), 0.5f, 1e-5f);
    sndEndListenerFrame();
    control.UpdateGain();
    EXPECT_NEAR(control.GetDistanceGain(), 0.5f, 1e-5f);
}

// "Looped 1" gives an area that starts its sound again after each end, "Looped 4" one that loops.
// Both need two updates to start, one to ask and one to play.
TEST_F(SoundFxTest, AreasRetriggerOrLoop)
{
    struct Case {
        const char* data;
        bool        looped;
    };
    for (const Case& c : {Case{"MaxSounds 1 NumSounds 1 Sound1 amb:bird Looped 1", false},
                          Case{"MaxSounds 1 NumSounds 1 Sound1 amb:bird Looped 4", true}}) {
        Write("area.sndDat", c.data);
        vlSoundFxArea area;
        // The spheres are added before the data is read, since the data can name radii for them.
        area.GetControl().AddSphere({0, 0, 0}, 10.0f, 40.0f);
        area.SetNumSounds(0, "area");
        Listen({0, 0, 0});
        area.Update();   // a new area asks to start in its first update
        EXPECT_EQ(area.GetFlags() & vlSoundFxArea::kStartRequested, vlSoundFxArea::kStartRequested) << c.data;
        Listen({0, 0, 0});
        area.Update();   // and starts in its second
        EXPECT_EQ(area.GetFlags() & vlSoundFxArea::kPlaying, vlSoundFxArea::kPlaying) << c.data;
        int frames = 0;
        // The sound is over after about 100 frames, so 200 is a limit against hanging. The looped
        // area drops kPlaying in this loop as well.
        while ((area.GetFlags() & vlSoundFxArea::kPlaying) && frames < 200) {
            Listen({0, 0, 0});
            Frame();
            area.Update();
            ++frames;
        }
        ASSERT_LT(frames, 200) << c.data;
        // The end is noticed; with no pause the next start is asked for in one update and made
        // in the next.
        if (!c.looped) {
            // The looped area asks for its next start in the very update that notices the end;
            // this one needs another update for it.
            EXPECT_EQ(area.GetFlags() & vlSoundFxArea::kStartRequested, 0) << c.data;
            Listen({0, 0, 0});
            area.Update();
        }
        EXPECT_EQ(area.GetFlags() & vlSoundFxArea::kStartRequested, vlSoundFxArea::kStartRequested) << c.data;
        Listen({0, 0, 0});
        area.Update();
        EXPECT_EQ(area.GetFlags() & vlSoundFxArea::kPlaying, vlSoundFxArea::kPlaying) << c.data;
        EXPECT_EQ((area.GetFlags() & vlSoundFxArea::kLooped) != 0, c.looped) << c.data;

        area.Stop();
        EXPECT_FALSE(area.GetControl().IsActive());
        EXPECT_EQ((area.GetFlags() & vlSoundFxArea::kLooped) != 0, c.looped) << "a stopped area keeps its loop";
    }

    // Out of hearing nothing starts; a playlist area asks the race speech instead.
    fs::create_directories(folder / "tune" / "audio" / "playlist");
    Write("tune/audio/playlist/crowd.play", "num_songs: 1\namb:wind\n");
    vlSoundFxArea area;
    area.GetControl().AddSphere({0, 0, 0}, 10.0f, 40.0f);
    area.SetNumSounds(1);
    // The prefix "Playlist:" makes the area hold a playlist instead of a sound, so its count of
    // sounds stays 0.
    area.AddSound("Playlist:crowd");
    ASSERT_NE(area.GetPlaylist(), nullptr);
    EXPECT_EQ(area.GetNumSounds(), 0);
    vlAudioManager& audio = *vlAudioManager::GetInstance();
    // The speech has to be brought up in this order, bank, race, reset, before it can take a
    // playlist.
    audio.CreateRaceStreamBank();
    audio.OnRaceLoaded();
    audio.ResetForRace(false);
    audio.GetSpeech()->Update(3.0f);   // past the areas' gap
    Listen({500, 0, 0});
    // Two updates, as many as an area in hearing needs to ask and to start, so that silence here
    // means out of range and not too early.
    area.Update();
    area.Update();
    EXPECT_EQ(vlAudioManager::GetInstance()->GetSpeech()->GetLastPlaylist(), nullptr);
    Listen({0, 0, 0});
    area.Update();
    area.Update();
    // The pointers are compared: the speech reports the area's own playlist object and not a copy.
    EXPECT_EQ(vlAudioManager::GetInstance()->GetSpeech()->GetLastPlaylist(), area.GetPlaylist());
}

// Three blocks give three references, whether or not an area could be made: a missing data file
// and a name with ".." leave the area null, and the count stays 3.
TEST_F(SoundFxTest, SoundReferencesPlaceAnAreaPerBlock)
{
    Write("city/fountain.sndDat", "MaxSounds 1 NumSounds 1 Sound1 amb:wind Looped 4 InRadius 2 OutRadius 8");
    Write("level.txt", "sound_ref fountain { numBounds: 2 bounds: 1 2 3 0 bounds: 50 0 0 0 }\n"
                       "sound_ref nodata { bounds: 0 0 0 0 }\n"
                       "sound_ref ..\\fountain { bounds: 0 0 0 0 }\n");
    StreamHolder stream{datAssetManager::GetCurrent()->Open(nullptr, "level", "txt")};
    ASSERT_TRUE(stream);
    datAsciiTokenizer tokens("level", stream.get());
    vlSoundRefList refs;
    // The folder is put in front of each name, so "fountain" is looked up as city\fountain.
    refs.Load(tokens, "city", 3);
    ASSERT_EQ(refs.GetCount(), 3);

    const vlSoundRef& fountain = refs.GetRef(0);
    EXPECT_EQ(fountain.GetDataPath(), "city\\fountain");
    EXPECT_EQ(fountain.GetBoundCount(), 2);
    // Asserted and not just expected, because the lines below use the area.
    ASSERT_NE(fountain.GetArea(), nullptr);
    const vlSoundFxAreaControl& control = fountain.GetArea()->GetControl();
    ASSERT_EQ(control.GetSphereCount(), 2);
    EXPECT_FLOAT_EQ(control.GetSphere(0).centre.y, 2.0f);
    EXPECT_FLOAT_EQ(control.GetSphere(0).outer, 8.0f);    // from the data
    EXPECT_FLOAT_EQ(control.GetSphere(1).outer, 100.0f);  // not named there: the default
    EXPECT_EQ(control.GetVolumeGroup(),
              vlAudioManager::GetInstance()->GetGroup(vlAudioManager::kAmbientEffectsGroup));
    EXPECT_EQ(refs.GetRef(1).GetArea(), nullptr);   // no data file
    EXPECT_EQ(refs.GetRef(2).GetArea(), nullptr);   // a name leaving the city folder

    // At the centre of the first sphere, within its inner radius of 2. The second update is the
    // one that starts the sound, and both pass over the references without an area.
    Listen({1, 2, 3});
    refs.UpdateAll();
    Listen({1, 2, 3});
    refs.UpdateAll();
    EXPECT_TRUE(fountain.GetArea()->GetControl().IsActive());
    refs.StopAll();
    EXPECT_FALSE(fountain.GetArea()->GetControl().IsActive());
}

// The list passes over looped areas that wait out of hearing; each frame must still leave such an
// area as its own Update would, through silence, frames without a listener, hearing and a stop.
TEST_F(SoundFxTest, ReferencesWaitingUnheardKeepStepWithTheirAreas)
{
    Write("city/wind.sndDat", "MaxSounds 1 NumSounds 1 Sound1 amb:wind Looped 4 InRadius 10 OutRadius 40");
    Write("level.txt", "sound_ref wind { numBounds: 2 bounds: 0 0 0 0 bounds: 60 0 0 0 }\n");
    StreamHolder stream{datAssetManager::GetCurrent()->Open(nullptr, "level", "txt")};
    ASSERT_TRUE(stream);
    datAsciiTokenizer tokens("level", stream.get());
    vlSoundRefList refs;
    refs.Load(tokens, "city", 1);
    ASSERT_NE(refs.GetRef(0).GetArea(), nullptr);
    vlSoundFxArea& listed = *refs.GetRef(0).GetArea();
    // The same area built by hand and updated every frame, as the measure for the one in the list.
    vlSoundFxArea alone;
    // The radii given here are replaced when SetNumSounds reads the file, which names 10 and 40.
    // Were 11 kept, the listener at x = 20 would be out of the first sphere's range and the gains
    // compared below would differ.
    alone.GetControl().AddSphere({0, 0, 0}, 10.0f, 11.0f);
    alone.GetControl().AddSphere({60, 0, 0}, 10.0f, 11.0f);
    alone.SetNumSounds(0, "city\\wind");

    // kNearFirst puts the listener 20 from the first sphere and kNearSecond 30 from the second.
    // kStop runs no frame, so the state right after a stop is compared too.
    enum Step { kFar, kNoListener, kNearFirst, kNearSecond, kStop };
    const Step steps[] = {kFar,       kFar,       kNoListener, kFar,  kStop, kFar,        kNearFirst,  kNearFirst,
                          kFar,       kFar,       kNearSecond, kStop, kFar,  kNoListener, kNearSecond, kNearSecond,
                          kFar};
    int frame = 0;
    bool waited = false, played = false;
    for (const Step step : steps) {
        if (step == kStop) {
            refs.StopAll();
            alone.Stop();
        } else {
            // Ended for every step, so that kNoListener really has none and does not see the one
            // of the step before.
            sndEndListenerFrame();
            if (step != kNoListener)
                Listen(step == kFar ? Vector3{500, 0, 0} : step == kNearFirst ? Vector3{20, 0, 0} : Vector3{60, 0, 30});
            // Both are updated before the clock moves, so they see the same listener and the same
            // time.
            refs.UpdateAll();
            alone.Update();
            Frame();
        }
        EXPECT_EQ(listed.GetFlags(), alone.GetFlags()) << "frame " << frame;
        EXPECT_EQ(listed.GetControl().IsActive(), alone.GetControl().IsActive()) << "frame " << frame;
        // Compared for exact equality: an area passed over while waiting must still carry the very
        // gain its own update would have left.
        EXPECT_EQ(listed.GetControl().GetDistanceGain(), alone.GetControl().GetDistanceGain()) << "frame " << frame;
        waited = waited || listed.WaitsUnheard();
        played = played || (listed.GetFlags() & vlSoundFxArea::kPlaying) != 0;
        ++frame;
    }
    // Without these two checks the test could pass with neither the waiting nor the playing path
    // ever taken.
    EXPECT_TRUE(waited);
    EXPECT_TRUE(played);
}

}  // namespace
