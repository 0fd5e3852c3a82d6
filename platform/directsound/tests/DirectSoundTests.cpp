/*
 * Drives the sound interface from outside, through DirectSoundCreate8 and the buffers it makes,
 * and checks the results in two ways: by the cursors and status that the buffers report, and by
 * the samples that the headless output captured. The fixture opens a device at priority level,
 * hands out buffers through Make and releases them before the device. A typical test fills a
 * buffer with a constant, plays it, sleeps and then compares the last captured frame or the cursor
 * with a value worked out from rate, volume and pan. The expected cursors are exact, so they rely
 * on Sleep advancing playback by just the time asked for.
 */
#include "platform/directsound/DirectSound.h"

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Make asks for all three controls by default, so a test of a missing control has to pass its own
// flags.
constexpr DWORD kControls = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;

WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits)
{
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    // Must equal one frame in bytes or creation fails: 2 channels of 16 bits give 4.
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
        // Creating buffers needs a cooperative level, and setting the primary buffer's format
        // needs at least this one.
        ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
        // Drops earlier output, so that LastFrame cannot return a frame left by a previous test.
        HeadlessAudioClearCapture();
    }
    void TearDown() override
    {
        // Buffers go before the device that made them. A test that adds a buffer to this list must
        // not release it itself.
        for (IDirectSoundBuffer* buffer : buffers)
            buffer->Release();
        ds->Release();
    }

    IDirectSoundBuffer* Make(DWORD bytes, WAVEFORMATEX format, DWORD flags = kControls)
    {
        DSBUFFERDESC description{sizeof(DSBUFFERDESC), flags, bytes, 0, &format, {}};
        IDirectSoundBuffer* buffer = nullptr;
        // ASSERT_EQ needs a function returning void, so a failure is recorded here and the caller
        // gets null.
        EXPECT_EQ(ds->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
        if (buffer)
            buffers.push_back(buffer);
        return buffer;
    }

    // Fills the whole buffer with one 16-bit value.
    static void Fill(IDirectSoundBuffer* buffer, std::int16_t value)
    {
        void* part1;
        void* part2;
        DWORD bytes1, bytes2;
        // Starting at offset 0, the entire buffer comes back as one part, so part2 is null with 0
        // bytes and only part1 needs filling.
        ASSERT_EQ(buffer->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER), DS_OK);
        auto* samples = static_cast<std::int16_t*>(part1);
        for (DWORD i = 0; i < bytes1 / 2; ++i)
            samples[i] = value;
        ASSERT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DS_OK);
    }

    // The left and right samples of the last captured frame.
    static std::pair<int, int> LastFrame()
    {
        const std::vector<std::int16_t> capture = HeadlessAudioCapture();
        // With no complete frame captured, this gives -1, -1 instead of reading before the start
        // of the vector.
        return capture.size() < 2 ? std::pair{-1, -1} : std::pair<int, int>{capture[capture.size() - 2], capture.back()};
    }

    IDirectSound8*                   ds = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
};

TEST_F(DirectSoundTest, CreationChecksItsArguments)
{
    IDirectSound8* other = nullptr;
    const GUID someDevice{1, 2, 3, {}};
    // A null device identifier selects the default device; this one names a device that does not
    // exist.
    EXPECT_EQ(DirectSoundCreate8(&someDevice, &other, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(DirectSoundCreate8(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);

    WAVEFORMATEX format = Pcm(22050, 1, 16);
    struct Case {
        const char*  what;
        DSBUFFERDESC description;
        HRESULT      status;
    };
    WAVEFORMATEX adpcm = format;
    adpcm.wFormatTag = WAVE_FORMAT_IMA_ADPCM;
    WAVEFORMATEX misaligned = format;
    // One 16-bit channel has 2-byte frames, so 4 contradicts the other fields.
    misaligned.nBlockAlign = 4;
    // Another format tag gives DSERR_BADFORMAT, whereas PCM with inconsistent fields gives
    // DSERR_INVALIDPARAM. The "too small" case holds one whole 2-byte frame, so it is the minimum
    // buffer size that refuses it. Two structure sizes pass: sizeof(DSBUFFERDESC) and 36.
    const Case cases[] = {
        {"wrong size", {12, kControls, 1000, 0, &format, {}}, DSERR_INVALIDPARAM},
        {"no format", {sizeof(DSBUFFERDESC), kControls, 1000, 0, nullptr, {}}, DSERR_INVALIDPARAM},
        {"compressed", {sizeof(DSBUFFERDESC), kControls, 1000, 0, &adpcm, {}}, DSERR_BADFORMAT},
        {"misaligned", {sizeof(DSBUFFERDESC), kControls, 1000, 0, &misaligned, {}}, DSERR_INVALIDPARAM},
        {"too small", {sizeof(DSBUFFERDESC), kControls, 2, 0, &format, {}}, DSERR_INVALIDPARAM},
        {"primary with data", {sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 1000, 0, nullptr, {}}, DSERR_INVALIDPARAM},
        {"packed size", {36, kControls, 1000, 0, &format, {}}, DS_OK},
    };
    for (const Case& c : cases) {
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&c.description, &buffer, nullptr), c.status) << c.what;
        // A refused creation must also leave the output pointer null.
        EXPECT_EQ(buffer != nullptr, c.status == DS_OK) << c.what;
        if (buffer)
            buffer->Release();
    }
}

TEST_F(DirectSoundTest, BuffersNeedACooperativeLevel)
{
    // The level belongs to each device object: the fixture's device has one, but this new device
    // was never given any.
    IDirectSound* plain = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &plain, nullptr), DS_OK);
    WAVEFORMATEX format = Pcm(22050, 1, 16);
    DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0, 1000, 0, &format, {}};
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(plain->CreateSoundBuffer(&description, &buffer, nullptr), DSERR_PRIOLEVELNEEDED);
    plain->Release();
}

TEST_F(DirectSoundTest, ThePrimaryBufferHoldsTheMasterVolumeAndTheFormat)
{
    DSBUFFERDESC description{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME, 0, 0, nullptr, {}};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
    buffers.push_back(primary);

    const WAVEFORMATEX stereo = Pcm(44100, 2, 16);
    // The level changes while the primary buffer already exists, which shows that the buffer
    // follows the device's current level and not the one at its creation.
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    EXPECT_EQ(primary->SetFormat(&stereo), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(primary->SetFormat(&stereo), DS_OK);
    WAVEFORMATEX read;
    EXPECT_EQ(primary->GetFormat(&read, sizeof read, nullptr), DS_OK);
    EXPECT_EQ(read.nSamplesPerSec, 44100u);
    EXPECT_EQ(read.nChannels, 2);

    EXPECT_EQ(primary->Play(0, 0, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    DWORD status = 0;
    EXPECT_EQ(primary->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // The null pointers do not matter, since the primary buffer refuses a lock before looking at
    // its arguments.
    EXPECT_EQ(primary->Lock(0, 4, nullptr, nullptr, nullptr, nullptr, 0), DSERR_PRIOLEVELNEEDED);

    // 4410 frames last 100 ms, and looping keeps the sound going for as long as the test needs it.
    IDirectSoundBuffer* sound = Make(4410 * 2, Pcm(44100, 1, 16));
    Fill(sound, 8000);
    ASSERT_EQ(sound->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(primary->SetVolume(-602), DS_OK);
    LONG volume = 0;
    EXPECT_EQ(primary->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -602);
    // Volumes are in hundredths of a decibel: -602 is a factor of 10^(-6.02/20), about 0.5, so
    // 8000 is heard as 4000. The sound's own volume stays at its maximum, so the change comes from
    // the master volume alone.
    Sleep(20);
    EXPECT_NEAR(LastFrame().first, 4000, 5);
    // The master volume is process-wide and outlives this device, so leaving it lowered would
    // halve what later tests capture.
    ASSERT_EQ(primary->SetVolume(0), DS_OK);
}

TEST_F(DirectSoundTest, TheCaptureHoldsEachBufferAtItsVolumeAndPan)
{
    struct Case {
        LONG volume, pan;
        int  left, right;
    };
    // A positive pan quiets the left side and a negative one the right, in the same units as
    // volume. A pan of 2000 is 20 dB, a factor of 0.1, so 8000 becomes 800 on the left. Volume and
    // pan multiply: -602 with -2000 gives 4000 on the left and 400 on the right. DSBVOLUME_MIN is
    // expected to be silent.
    for (const Case& c : {Case{0, 0, 8000, 8000}, Case{-602, 0, 4000, 4000}, Case{0, 2000, 800, 8000},
                          Case{-602, -2000, 4000, 400}, Case{DSBVOLUME_MIN, 0, 0, 0}}) {
        // One second of sound, so playback without looping is still running after the 20 ms sleep.
        IDirectSoundBuffer* sound = Make(44100 * 2, Pcm(44100, 1, 16));
        Fill(sound, 8000);
        ASSERT_EQ(sound->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(sound->SetPan(c.pan), DS_OK);
        ASSERT_EQ(sound->Play(0, 0, 0), DS_OK);
        Sleep(20);
        const auto [left, right] = LastFrame();
        EXPECT_NEAR(left, c.left, 5) << c.volume << ", " << c.pan;
        EXPECT_NEAR(right, c.right, 5) << c.volume << ", " << c.pan;
        // The buffer lives until TearDown, and left playing it would be mixed into the next case.
        sound->Stop();
    }
}

TEST_F(DirectSoundTest, ControlsNeedTheirFlagAndKeepToTheirRanges)
{
    // Valid values are used here, so the missing control flags are the sole reason for refusal.
    IDirectSoundBuffer* bare = Make(1000, Pcm(22050, 1, 16), 0);
    EXPECT_EQ(bare->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(bare->SetPan(100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(bare->SetFrequency(11025), DSERR_CONTROLUNAVAIL);

    IDirectSoundBuffer* sound = Make(1000, Pcm(22050, 1, 16));
    // Each value lies one step outside its range, which pins the limits themselves. The position
    // 1000 likewise equals the size, one past the last valid offset.
    EXPECT_EQ(sound->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(sound->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(sound->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(sound->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(sound->SetFrequency(200001), DSERR_INVALIDPARAM);
    EXPECT_EQ(sound->SetCurrentPosition(1000), DSERR_INVALIDPARAM);
    EXPECT_EQ(sound->Play(1, 0, 0), DSERR_INVALIDPARAM);
    void* part;
    DWORD bytes;
    EXPECT_EQ(sound->Lock(1000, 10, &part, &bytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(sound->Lock(0, 1001, &part, &bytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(sound->Lock(900, 200, &part, &bytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);   // wraps: needs part 2
}

TEST_F(DirectSoundTest, TheFrequencySetsThePaceOfTheCursor)
{
    // 88200 bytes are 44100 mono frames, one second at the original rate, so the cursor does not
    // reach the end in this test.
    IDirectSoundBuffer* sound = Make(88200, Pcm(44100, 1, 16));
    ASSERT_EQ(sound->SetFrequency(22050), DS_OK);
    ASSERT_EQ(sound->Play(0, 0, 0), DS_OK);
    Sleep(100);
    DWORD play = 0;
    ASSERT_EQ(sound->GetCurrentPosition(&play, nullptr), DS_OK);
    // 100 ms at 22050 Hz is 2205 frames of 2 bytes each.
    EXPECT_EQ(play, 2205u * 2);
    ASSERT_EQ(sound->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    Sleep(100);
    ASSERT_EQ(sound->GetCurrentPosition(&play, nullptr), DS_OK);
    // Changing the rate keeps the position: 2205 frames at the lower rate plus 4410 at the
    // original one make 6615 frames, or 13230 bytes.
    EXPECT_EQ(play, (2205u + 4410) * 2);
}

TEST_F(DirectSoundTest, RingCursorsWrapAndLockSplitsAtTheEnd)
{
    // 100000 bytes of 44100 Hz 16-bit stereo: 25000 frames, about 567 ms.
    IDirectSoundBuffer* ring = Make(100000, Pcm(44100, 2, 16));
    ASSERT_EQ(ring->SetCurrentPosition(400), DS_OK);
    DWORD play = 0, write = 0, status = 99;
    ASSERT_EQ(ring->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 400u);
    EXPECT_EQ(write, 400u);   // stopped: nothing ahead is being read
    ASSERT_EQ(ring->SetCurrentPosition(0), DS_OK);

    ASSERT_EQ(ring->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    Sleep(500);
    ASSERT_EQ(ring->GetCurrentPosition(&play, &write), DS_OK);
    // 500 ms is 22050 frames of 4 bytes, so play stands at 88200. The write cursor runs 441
    // frames, or 10 ms, ahead of it.
    EXPECT_EQ(play, 22050u * 4);
    EXPECT_EQ(write, (22050u + 441) * 4);
    Sleep(100);
    ASSERT_EQ(ring->GetCurrentPosition(&play, &write), DS_OK);
    // After 600 ms, 26460 frames have played. Less the 25000 of one full pass, that leaves 1460
    // frames, or byte 5840, with the write cursor at 7604.
    EXPECT_EQ(play, (26460u - 25000) * 4);
    EXPECT_EQ(write, (26460u - 25000 + 441) * 4);
    ASSERT_EQ(ring->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    void* part1;
    void* part2;
    DWORD bytes1, bytes2;
    ASSERT_EQ(ring->Lock(90000, 20000, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
    EXPECT_EQ(bytes1, 10000u);
    EXPECT_EQ(bytes2, 10000u);
    // The second part begins at the start of the ring, so the distance between the parts is the
    // offset that was locked.
    EXPECT_EQ(static_cast<char*>(part1) - static_cast<char*>(part2), 90000);
    int elsewhere = 0;
    EXPECT_EQ(ring->Unlock(&elsewhere, 4, nullptr, 0), DSERR_INVALIDPARAM);
    // The first part ends exactly at the end of the data, so a single extra byte runs past it.
    EXPECT_EQ(ring->Unlock(part1, bytes1 + 1, part2, bytes2), DSERR_INVALIDPARAM);
    EXPECT_EQ(ring->Unlock(part1, bytes1, part2, bytes2), DS_OK);

    void* base;
    ASSERT_EQ(ring->Lock(0, 0, &base, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(bytes1, 100000u);
    ASSERT_EQ(ring->Unlock(base, bytes1, nullptr, 0), DS_OK);
    // The offset 0 is ignored in favour of the write cursor. No time has been slept since the
    // cursors were last read, so write still holds the expected offset.
    ASSERT_EQ(ring->Lock(0, 8, &part1, &bytes1, &part2, &bytes2, DSBLOCK_FROMWRITECURSOR), DS_OK);
    EXPECT_EQ(static_cast<char*>(part1) - static_cast<char*>(base), static_cast<std::ptrdiff_t>(write));
    ASSERT_EQ(ring->Unlock(part1, bytes1, part2, bytes2), DS_OK);

    // Without the loop flag the buffer plays to its end, then stops back at 0.
    ASSERT_EQ(ring->Play(0, 0, 0), DS_OK);
    // The whole ring lasts about 567 ms, so 600 ms reaches its end wherever the cursor stood.
    Sleep(600);
    ASSERT_EQ(ring->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);
    ASSERT_EQ(ring->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 0u);
}

TEST_F(DirectSoundTest, DuplicatesShareDataAndStartWithTheOriginalsSettings)
{
    IDirectSoundBuffer* original = Make(44100 * 2, Pcm(44100, 1, 16));
    Fill(original, 8000);
    ASSERT_EQ(original->SetVolume(-602), DS_OK);
    ASSERT_EQ(original->SetPan(2000), DS_OK);
    ASSERT_EQ(original->SetFrequency(22050), DS_OK);
    IDirectSoundBuffer* copy = nullptr;
    // The settings are changed before this call because the copy takes them over at this moment;
    // later changes to either buffer stay its own.
    ASSERT_EQ(ds->DuplicateSoundBuffer(original, &copy), DS_OK);
    buffers.push_back(copy);

    LONG volume = 0;
    EXPECT_EQ(copy->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -602);
    ASSERT_EQ(copy->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    Sleep(100);
    DWORD play = 0;
    ASSERT_EQ(copy->GetCurrentPosition(&play, nullptr), DS_OK);
    EXPECT_EQ(play, 2205u * 2);   // at the original's frequency
    // Half volume and a tenth from the pan turn 8000 into 400 on the left, while the right side
    // has the volume alone and gives 4000.
    EXPECT_NEAR(LastFrame().first, 400, 3);
    EXPECT_NEAR(LastFrame().second, 4000, 3);

    // Its own settings from now on; the original's later writes are heard through it.
    ASSERT_EQ(copy->SetPan(0), DS_OK);
    // Written through the original while the copy plays. The copy keeps its halved volume and is
    // now centred, so both sides should read -1000.
    Fill(original, -2000);
    Sleep(20);
    EXPECT_NEAR(LastFrame().first, -1000, 3);
    EXPECT_NEAR(LastFrame().second, -1000, 3);
    DWORD status = 0;
    ASSERT_EQ(original->GetStatus(&status), DS_OK);
    // Playing the copy has not started the original, as the two share samples but not a voice.
    EXPECT_EQ(status, 0u);

    IDirectSoundBuffer* primaryCopy = nullptr;
    DSBUFFERDESC description{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, {}};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
    EXPECT_EQ(ds->DuplicateSoundBuffer(primary, &primaryCopy), DSERR_INVALIDCALL);
    // Not added to the fixture's list, so it is released here.
    primary->Release();
}

}  // namespace
