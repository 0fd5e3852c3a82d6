/*
 * Plays small generated wave files through the sound system and compares the frames heard with the
 * level the settings should give. Put writes a file under Data/, Make or LoadConstant yields a
 * sound, Play starts it, and LastFrameAfter reads the output a little later. Most waves hold one
 * constant value, so the exact moment of the reading does not matter. Volumes are hundredths of a
 * decibel: -602 halves 8000 to about 4000. The waits run in real time, so a wave has to outlast
 * the checks made on it unless its ending is the point.
 */
#include "rpg/core/files/devices/MemoryDevicePath.h"
#include "rpg/core/sound/devices/DirectSoundSystem.h"

#include "rpg/core/sound/tests/SoundDeviceFixture.h"

#include <filesystem>
#include <string>

namespace {

// Low enough that two such sounds at full level add up to 16000, well inside the 16-bit range, so
// sums can be compared without clipping.
constexpr std::int16_t kValue = 8000;

// Callbacks for the shutdown test: each appends its mark.
std::string g_ShutdownOrder;
// The marks differ so that the string shows the order of the calls as well as their number.
void MarkFirst() { g_ShutdownOrder += '1'; }
void MarkSecond() { g_ShutdownOrder += '2'; }

// Counts the duplicates hanging off a sound, not the sound itself, so a sound that never
// overlapped gives 0. The pointer must not be null.
int ChainLength(const CSoundBuffer* sound)
{
    int length = 0;
    for (const CSoundBuffer* at = sound->GetNextDuplicate(); at; at = at->GetNextDuplicate()) ++length;
    return length;
}

} // namespace

// The expected numbers follow one rule: ducking takes 400 off first, then the scale moves the
// result towards -3333, and the fraction is cut off. For -1000 at 0.5 that is -3333 + 2333 * 0.5 =
// -2166.5, kept as -2166. For 0 ducked at 0.5 it is -3333 + 2933 * 0.5 = -1866.5, kept as -1866.
// Scaling before ducking would give -2066 instead.
TEST_F(SoundDeviceTest, EffectsScaleAndDuckingSetTheVolumeOfEachSound)
{
    struct Case {
        LONG  volume;
        float scale;
        bool  duck, exempt;
        LONG  computed;   // before silence replaces what lies at or below -3333
        LONG  played;
    };
    // The third row sits exactly on the -3333 limit, which already counts as silence and plays at
    // -10000. The two ducked rows at full scale differ only in the exempt flag, which cancels the
    // 400.
    const Case cases[] = {
        {0, 1.0f, false, false, 0, 0},
        {0, 0.5f, false, false, -1666, -1666},
        {0, 0.0f, false, false, -3333, -10000},
        {-1000, 0.5f, false, false, -2166, -2166},
        {-500, 1.0f, false, false, -500, -500},
        {0, 1.0f, true, false, -400, -400},
        {0, 1.0f, true, true, 0, 0},
        {0, 0.5f, true, false, -1866, -1866},
    };
    CSoundBuffer* sound = LoadConstant("level.wav", kValue, 500, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " at " << c.scale << (c.duck ? " ducked" : "") << (c.exempt ? " exempt" : ""));
        // Scale, ducking and exemption are all in place before the volume is set and the sound
        // started, so each case is heard with its own settings only.
        system->SetEffectsScale(c.scale);
        system->SetDuck(c.duck);
        sound->SetExempt(c.exempt);
        sound->SetVolumeLevel(c.volume);
        // VolumeFor answers the value before the switch to silence, so it is checked apart from
        // what is heard.
        EXPECT_EQ(sound->VolumeFor(c.volume), c.computed);
        sound->Play(0);
        ASSERT_TRUE(sound->IsPlaying());
        EXPECT_NEAR(LastFrameAfter(20).first, Level(kValue, c.played), 2);
        sound->Stop();
        system->SetDuck(false);   // the exempt sound leaving the active list ends ducking anyway
    }
}

// Ducking has to reach sounds that are already playing, without a new Play, and has to leave the
// exempt one alone.
TEST_F(SoundDeviceTest, DuckingChangesThePlayingSoundsAndEndsWithTheExemptOne)
{
    CSoundBuffer* effect = LoadConstant("effect.wav", kValue, 500, true);
    CSoundBuffer* voice = LoadConstant("voice.wav", 1000, 500, true);
    voice->SetExempt(true);
    effect->Play(0);
    voice->Play(0);
    EXPECT_NEAR(LastFrameAfter(20).first, kValue + 1000, 2);

    system->SetDuck(true);
    EXPECT_EQ(system->GetDuckOffset(), CSoundSystem::kDuckOffset);
    // The effect falls to about 5048 (8000 less 4 dB) while the voice stays at 1000, so about 6048
    // is heard.
    EXPECT_NEAR(LastFrameAfter(20).first, Level(kValue, -400) + 1000, 2);

    // The voice is the only exempt sound playing, so stopping it resets the duck offset and the
    // effect is back at 8000 with no call to SetDuck.
    EXPECT_TRUE(voice->Stop());
    EXPECT_EQ(system->GetDuckOffset(), 0);
    EXPECT_NEAR(LastFrameAfter(20).first, kValue, 2);
}

// Covers both sides of the limit: -3000 is the quietest master volume that still plays, and -3001
// stops what is playing and refuses new starts.
TEST_F(SoundDeviceTest, AQuietMasterVolumeOrMutingRefusesToPlay)
{
    CSoundBuffer* sound = LoadConstant("master.wav", kValue, 500, true);
    sound->Play(0);
    ASSERT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(system->SetMasterVolume(-3001));
    EXPECT_FALSE(sound->IsPlaying());
    // Stopped sounds must also leave the active list, not just fall silent.
    EXPECT_EQ(system->GetFirstActive(), nullptr);
    sound->Play(0);
    EXPECT_FALSE(sound->IsPlaying());

    EXPECT_TRUE(system->SetMasterVolume(-3000));
    sound->Play(0);
    EXPECT_TRUE(sound->IsPlaying());
    // 30 dB down leaves about 253 of 8000, quiet but still measurable beyond the tolerance of 2.
    EXPECT_NEAR(LastFrameAfter(20).first, Level(kValue, -3000), 2);
    EXPECT_TRUE(system->SetMasterVolume(0));

    // Muting silences the output at once. While it lasts ApplyMasterVolume answers false, and a
    // sound that was stopped cannot be started again.
    EXPECT_TRUE(system->SetMuted(true));
    EXPECT_EQ(LastFrameAfter(20).first, 0);
    EXPECT_FALSE(system->ApplyMasterVolume());
    sound->Stop();
    sound->Play(0);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_TRUE(system->SetMuted(false));
    EXPECT_TRUE(system->ApplyMasterVolume());
    sound->Play(0);
    EXPECT_NEAR(LastFrameAfter(20).first, kValue, 2);
}

// The limit counts the playing sounds of one group, so a full group does not block another, and
// exempt sounds start regardless of it.
TEST_F(SoundDeviceTest, EachGroupPlaysAtMostItsVoiceLimit)
{
    Put("Data/voice.wav", ConstantWave(100, 500));
    // Makes a looping sound in the given group and tries to start it. Looping keeps it in the
    // count for the rest of the test, and the caller checks whether it really plays.
    auto make = [&](int group, bool exempt) {
        CSoundBuffer* sound = Make();
        EXPECT_TRUE(sound->Load("voice.wav", true, false, 0));
        sound->SetGroup(group);
        sound->SetExempt(exempt);
        sound->Play(0);
        return sound;
    };
    // Sixteen is the limit in force before SetMaxVoices is called, so these fill group 3 and the
    // next one is refused.
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(make(3, false)->IsPlaying());
    EXPECT_EQ(system->CountPlaying(3), 16);
    EXPECT_FALSE(make(3, false)->IsPlaying());
    EXPECT_TRUE(make(4, false)->IsPlaying());
    EXPECT_TRUE(make(3, true)->IsPlaying());
    // Group -1 counts every active sound.
    EXPECT_EQ(system->CountPlaying(-1), 18);
    // The 18 are 16 in group 3, one in group 4 and the exempt one. A sound of group -1 is measured
    // against that total, so it is refused although no other sound has its group.
    EXPECT_FALSE(make(-1, false)->IsPlaying());

    // A sound that ended leaves the count, and the list, when counted.
    system->SetMaxVoices(1);
    CSoundBuffer* shortSound = Make();
    Put("Data/short.wav", ConstantWave(100, 10));
    ASSERT_TRUE(shortSound->Load("short.wav", false, false, 0));
    shortSound->SetGroup(7);
    shortSound->Play(0);
    EXPECT_TRUE(shortSound->IsPlaying());
    EXPECT_FALSE(make(7, false)->IsPlaying());
    // Longer than the 10 ms wave, so the only voice of group 7 has run out and its place is free
    // again.
    Sleep(50);
    EXPECT_EQ(system->CountPlaying(7), 0);
    EXPECT_TRUE(make(7, false)->IsPlaying());
}

// Play on a looping sound that is already playing leaves it where it is, while a sound that plays
// once goes back to its start.
TEST_F(SoundDeviceTest, ReplayingRestartsOnlyASoundThatDoesNotLoop)
{
    // 200 ms at 8000, then 200 ms at 2000: a restart shows as 8000 again.
    Put("Data/steps.wav", ConstantWave(kValue, 200, 2000, true));
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        CSoundBuffer* sound = Make();
        ASSERT_TRUE(sound->Load("steps.wav", loop, false, 0));
        sound->Play(0);
        // 250 ms lies in the second, quieter half of the 400 ms file, so the next reading tells a
        // restart (8000) from a sound that played on (2000).
        EXPECT_EQ(LastFrameAfter(250).first, 2000);
        sound->Play(0);
        EXPECT_EQ(LastFrameAfter(20).first, loop ? 2000 : kValue);
        // Being first with no successor shows that the second Play did not enter the sound in the
        // active list twice.
        EXPECT_EQ(system->GetFirstActive(), sound);
        EXPECT_EQ(sound->GetNextActive(), nullptr);
        sound->Stop();
    }
}

// The first overlapping Play starts the sound itself, the second adds a playing duplicate, and the
// third does nothing because the tick has not advanced since the duplicate was made.
TEST_F(SoundDeviceTest, OverlappingStartsAtMostOneNewInstancePerObjectAndFrame)
{
    CSoundBuffer* sound = LoadConstant("overlap.wav", kValue, 500, false);
    sound->SetVolumeLevel(-602);
    sound->Play(CSoundBuffer::kPlayOverlap);
    sound->Play(CSoundBuffer::kPlayOverlap);
    sound->Play(CSoundBuffer::kPlayOverlap);
    ASSERT_EQ(ChainLength(sound), 1);
    EXPECT_TRUE(sound->GetNextDuplicate()->IsPlaying());
    EXPECT_EQ(system->CountPlaying(0), 2);
    // The duplicate shares the data and carries the volume.
    EXPECT_NEAR(LastFrameAfter(20).first, 2 * Level(kValue, -602), 3);
    // Two instances are playing but the data is loaded once, so the count stays at 1.
    EXPECT_EQ(system->GetLoadedCount(), 1);

    // A new tick allows one more duplicate: the first call makes it and the second is ignored,
    // giving two duplicates and three playing sounds.
    system->AdvanceTick();
    sound->Play(CSoundBuffer::kPlayOverlap);
    sound->Play(CSoundBuffer::kPlayOverlap);
    EXPECT_EQ(ChainLength(sound), 2);
    EXPECT_EQ(system->CountPlaying(0), 3);

    // Once they have ended, the next frame starts the sound itself again.
    Sleep(600);
    system->AdvanceTick();
    sound->Play(CSoundBuffer::kPlayOverlap);
    EXPECT_TRUE(sound->IsPlaying());
    // The idle sound is used before its duplicates, which stay in the chain without playing.
    EXPECT_FALSE(sound->GetNextDuplicate()->IsPlaying());
}

// Pausing stops a sound and blocks Play. Ending the pause lifts only the block, so the caller has
// to play the sound again.
TEST_F(SoundDeviceTest, PausedSoundsStayStoppedUntilPlayedAfterThePause)
{
    CSoundBuffer* sound = LoadConstant("pause.wav", kValue, 500, true);
    sound->Play(0);
    sound->SetPaused(true);
    EXPECT_FALSE(sound->IsPlaying());
    sound->Play(0);
    EXPECT_FALSE(sound->IsPlaying());
    sound->SetPaused(false);
    EXPECT_FALSE(sound->IsPlaying());
    sound->Play(0);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(sound->Stop());
    // Stop answers whether it stopped something, so the second call gives false.
    EXPECT_FALSE(sound->Stop());
}

// SetPan answers whether the pan changed, so setting the current value gives false. SetFrequency
// refuses here and leaves the 44100 of the file.
TEST_F(SoundDeviceTest, PanAndFrequencyChangeOnlyWhatTheySay)
{
    CSoundBuffer* sound = LoadConstant("pan.wav", kValue, 500, true);
    EXPECT_FALSE(sound->SetPan(0));
    EXPECT_TRUE(sound->SetPan(-2000));
    EXPECT_FALSE(sound->SetPan(-2000));
    EXPECT_FALSE(sound->SetFrequency(11025));
    EXPECT_EQ(sound->GetFrequency(), 44100u);
    sound->Play(0);
    const auto [left, right] = LastFrameAfter(20);
    EXPECT_EQ(left, kValue);
    // A negative pan lowers only the right side: 20 dB less turns 8000 into about 800.
    EXPECT_NEAR(right, Level(kValue, -2000), 2);
}

// Unsigned 8-bit samples have their middle at 128, so 192 is 64 above it and comes out as 64 * 256
// = 16384.
TEST_F(SoundDeviceTest, EightBitDataPlaysAsEightBit)
{
    const std::string samples(22050, static_cast<char>(192));   // half of full scale above the middle
    Put("Data/eight.wav", Riff(Chunk("fmt ", PcmFormat(1, 8, 22050)) + Chunk("data", samples)));
    CSoundBuffer* sound = Make();
    ASSERT_TRUE(sound->Load("eight.wav", true, false, 0));
    EXPECT_FALSE(sound->GetFlags() & (CSoundBuffer::kSixteenBit | CSoundBuffer::kStereo));
    EXPECT_EQ(sound->GetDataSize(), 22050);
    sound->Play(0);
    EXPECT_NEAR(LastFrameAfter(20).first, 16384, 2);
}

// A deferred Load only notes the name and the settings, so it succeeds even without a file. The
// file is opened by the first Play, and the loop setting given to Load must survive until then.
TEST_F(SoundDeviceTest, ADeferredSoundReadsItsFileOnlyWhenFirstPlayed)
{
    CSoundBuffer* sound = Make();
    ASSERT_TRUE(sound->Load("later.wav", true, true, 0));   // no such file yet
    EXPECT_TRUE(sound->IsPending());
    EXPECT_FALSE(sound->IsLoaded());
    sound->SetVolumeLevel(-100);
    EXPECT_EQ(system->GetLoadedCount(), 0);

    Put("Data/later.wav", ConstantWave(kValue, 500));
    sound->Play(0);
    EXPECT_FALSE(sound->IsPending());
    EXPECT_TRUE(sound->IsLoaded());
    EXPECT_TRUE(sound->GetFlags() & CSoundBuffer::kLoop);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(system->GetLoadedCount(), 1);
    EXPECT_EQ(system->GetLoadedBytes(), sound->GetDataSize());
}

// Preload reads the file into memory and replaces the pending name with a device path to it. The
// sound stays pending, and its later load no longer needs the file.
TEST_F(SoundDeviceTest, APreloadedSoundPlaysFromMemory)
{
    Put("Data/memory.wav", ConstantWave(kValue, 500));
    CSoundBuffer* played = Make();
    CSoundBuffer* dropped = Make();
    for (CSoundBuffer* sound : {played, dropped}) {
        ASSERT_TRUE(sound->Load("memory.wav", false, true, 0));
        sound->Preload(false);
        ASSERT_NE(ParseDevicePath(sound->GetPendingName()), nullptr);
    }
    // With the file gone, only the copy in memory can supply the samples.
    std::filesystem::remove("Data/memory.wav");

    played->Play(0);
    EXPECT_TRUE(played->IsPlaying());
    EXPECT_EQ(LastFrameAfter(20).first, kValue);

    // Unloading before use frees the memory the name held.
    const std::string name = dropped->GetPendingName();
    // The name was copied to a string beforehand, so the check after Unload does not depend on a
    // pointer the sound handed out.
    dropped->Unload();
    EXPECT_EQ(ParseDevicePath(name.c_str()), nullptr);
}

// CopyFrom answers false while the prototype has no data, yet the copy remembers where its data
// will come from. Playing the copy loads the prototype without starting it, and the loop and
// volume set on the copy meanwhile still apply.
TEST_F(SoundDeviceTest, ADuplicateOfADeferredSoundLoadsBothOnFirstUse)
{
    Put("Data/prototype.wav", ConstantWave(kValue, 500));
    CSoundBuffer* prototype = Make();
    ASSERT_TRUE(prototype->Load("prototype.wav", false, true, 0));
    CSoundBuffer* copy = Make();
    EXPECT_FALSE(copy->CopyFrom(*prototype));
    EXPECT_TRUE(copy->IsPending());
    copy->SetLoop(true);
    copy->SetVolumeLevel(-602);

    copy->Play(0);
    EXPECT_TRUE(prototype->IsLoaded());
    EXPECT_FALSE(prototype->IsPlaying());
    EXPECT_FALSE(copy->IsPending());
    EXPECT_TRUE(copy->GetFlags() & CSoundBuffer::kLoop);
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_NEAR(LastFrameAfter(20).first, Level(kValue, -602), 2);
    // Only the prototype's data counts.
    EXPECT_EQ(system->GetLoadedCount(), 1);
    // The copy reports no bytes of its own, which keeps the shared data from being counted twice.
    EXPECT_EQ(copy->GetDataSize(), 0);
}

// Load on a sound in use first drops its playing instances, its duplicates and its old data, so
// the totals must fall and rise accordingly.
TEST_F(SoundDeviceTest, LoadingAgainReplacesTheDataAndItsDuplicates)
{
    CSoundBuffer* sound = LoadConstant("first.wav", kValue, 500, false);
    const int firstBytes = sound->GetDataSize();
    sound->Play(CSoundBuffer::kPlayOverlap);
    sound->Play(CSoundBuffer::kPlayOverlap);
    ASSERT_EQ(ChainLength(sound), 1);
    CSoundBuffer* other = LoadConstant("second.wav", 1000, 250, false);
    EXPECT_EQ(system->GetLoadedCount(), 2);
    EXPECT_EQ(system->GetLoadedBytes(), firstBytes + other->GetDataSize());

    ASSERT_TRUE(sound->Load("second.wav", false, false, 0));
    EXPECT_EQ(ChainLength(sound), 0);
    EXPECT_EQ(system->GetFirstActive(), nullptr);
    EXPECT_EQ(LastFrameAfter(20).first, 0);
    EXPECT_EQ(system->GetLoadedCount(), 2);
    // The same file loaded by two sounds counts twice, since only duplicates share data.
    EXPECT_EQ(system->GetLoadedBytes(), 2 * other->GetDataSize());
    // The peaks keep the highest totals reached and do not fall when data is replaced or unloaded,
    // hence the comparisons with at least.
    EXPECT_GE(system->GetPeakLoadedBytes(), firstBytes + other->GetDataSize());

    other->Unload();
    EXPECT_EQ(system->GetLoadedCount(), 1);
    EXPECT_GE(system->GetPeakLoadedCount(), 2);
}

// Each bad file is tried three ways: loaded at once, deferred, and through a copy of the deferred
// sound. None may play, and none may leave anything in the loaded totals.
TEST_F(SoundDeviceTest, SoundsWhoseFilesAreMissingOrBrokenStaySilent)
{
    const std::string header = Chunk("fmt ", PcmFormat(1, 16, 44100));
    struct Case {
        const char* what;
        std::string bytes;   // none: the file is missing
        bool        present;
    };
    // The unknown format swaps the first two bytes of a PCM format chunk, its format tag. The
    // explicit length 2 is needed because the second byte is zero and would otherwise end the
    // string.
    const Case cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"text", "not a sound at all", true},
        {"no data chunk", Riff(header), true},
        {"empty data chunk", Riff(header + Chunk("data", "")), true},
        {"compressed format unknown", Riff(Chunk("fmt ", std::string("\x55\x00", 2) + PcmFormat(1, 16).substr(2)) + Chunk("data", "abcd")), true},
        {"cut Ogg", Fixture("stereo.ogg").substr(0, 200), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.present) Put("Data/bad.wav", c.bytes);
        CSoundBuffer* now = Make();
        EXPECT_FALSE(now->Load("bad.wav", false, false, 0));
        EXPECT_FALSE(now->IsLoaded());
        now->Play(CSoundBuffer::kPlayOverlap);
        EXPECT_FALSE(now->IsPlaying());
        EXPECT_FALSE(now->SetPan(100));
        EXPECT_FALSE(now->SetVolume(-100));

        CSoundBuffer* later = Make();
        // The deferred load cannot know yet that the file is bad, so it answers true and the
        // failure shows only at Play.
        EXPECT_TRUE(later->Load("bad.wav", false, true, 0));
        later->Play(0);
        EXPECT_FALSE(later->IsPlaying());
        EXPECT_TRUE(later->IsPending());   // tried again on the next use
        CSoundBuffer* copy = Make();
        EXPECT_FALSE(copy->CopyFrom(*later));
        copy->Play(0);
        EXPECT_FALSE(copy->IsPlaying());

        EXPECT_EQ(system->GetLoadedCount(), 0);
        EXPECT_EQ(system->GetLoadedBytes(), 0);
        // Removed after each case so that no case finds the file of the one before.
        std::filesystem::remove("Data/bad.wav");
    }
}

// Shutdown calls the callbacks in the order they were registered and forgets them, so a second
// Shutdown after a new Init adds no marks.
TEST_F(SoundDeviceTest, ShutdownRunsTheCallbacksInOrderOnceAndReleasesTheDevice)
{
    // The string is global and would keep marks from an earlier run in the same process.
    g_ShutdownOrder.clear();
    system->RegisterShutdownCallback(MarkFirst);
    system->RegisterShutdownCallback(MarkSecond);
    system->Shutdown();
    EXPECT_EQ(g_ShutdownOrder, "12");
    EXPECT_EQ(GetDirectSound(), nullptr);

    // Without a device nothing plays.
    Put("Data/none.wav", ConstantWave(kValue, 500));
    CSoundBuffer* sound = Make();
    EXPECT_FALSE(sound->Load("none.wav", false, false, 0));
    sound->Play(0);
    EXPECT_FALSE(sound->IsPlaying());

    ASSERT_TRUE(system->Init());
    EXPECT_NE(GetDirectSound(), nullptr);
    system->Shutdown();
    EXPECT_EQ(g_ShutdownOrder, "12");
    // The test ends with the device open again.
    ASSERT_TRUE(system->Init());
}

// Saving and restoring act on the volume of the output, not on the stored master volume: after the
// restore the output is at -602, and ApplyMasterVolume brings back the 0 set before.
TEST_F(SoundDeviceTest, ThePrimaryVolumeIsSavedAndPutBack)
{
    CSoundBuffer* sound = LoadConstant("primary.wav", kValue, 500, true);
    sound->Play(0);
    ASSERT_TRUE(system->SetMasterVolume(-602));
    EXPECT_TRUE(system->SavePrimaryVolume());
    EXPECT_TRUE(system->SetMasterVolume(0));
    EXPECT_EQ(LastFrameAfter(20).first, kValue);
    EXPECT_TRUE(system->RestorePrimaryVolume());
    EXPECT_NEAR(LastFrameAfter(20).first, Level(kValue, -602), 2);
    EXPECT_TRUE(system->ApplyMasterVolume());
    EXPECT_EQ(LastFrameAfter(20).first, kValue);
    EXPECT_TRUE(system->SetStereo(true));
    EXPECT_TRUE(system->IsStereo());
    system->SetStereo(false);
}
