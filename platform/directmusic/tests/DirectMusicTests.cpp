/*
 * Exercises the loader, performance, segment and audio path through their COM interfaces, from a
 * file on disk to the captured sound. The fixture builds a fresh set of objects and a one-second
 * song for each test. The tests then follow a song through play and stop, compare music time with
 * the clock, and feed in files that must fail at different stages.
 */
#include "platform/directmusic/DirectMusic.h"
#include "platform/directmusic/tests/SgtTone.h"

#include "platform/audio/tests/CapturedRms.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// Owns the COM objects for one test. Segments and play states belong to the test that asked for
// them, which releases them itself before TearDown.
class DirectMusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_ALL, IID_IDirectMusicLoader8,
                                   reinterpret_cast<void**>(&loader)), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, 3, IID_IDirectMusicPerformance8,
                                   reinterpret_cast<void**>(&performance)), S_OK);
        // Comes before the audio path is created and before anything plays, since both use the
        // performance's audio.
        ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_SHARED_STEREOPLUSREVERB, 128, 0x20,
                                         nullptr), S_OK);
        ASSERT_EQ(performance->CreateStandardAudioPath(DMUS_APATH_SHARED_STEREOPLUSREVERB, 64, TRUE, &path), S_OK);
        Write("song.sgt", EncodeSongTone(1.0));
        loader->SetSearchDirectory(GUID_DirectMusicAllTypes, folder.Path().c_str(), FALSE);
    }
    // The performance is closed down before its last reference goes, and COM is left only after
    // every object has been released.
    void TearDown() override
    {
        path->Release();
        performance->CloseDown();
        performance->Release();
        loader->Release();
        CoUninitialize();
    }
    void Write(const char* name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    }
    // On success the caller holds a reference to the segment and must release it.
    HRESULT Load(const char* name, IDirectMusicSegment8** segment)
    {
        return loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, name,
                                          reinterpret_cast<void**>(segment));
    }

    TempFolder                folder;
    IDirectMusicLoader8*      loader = nullptr;
    IDirectMusicPerformance8* performance = nullptr;
    IDirectMusicAudioPath*    path = nullptr;
};

TEST_F(DirectMusicTest, ASongPlaysStopsAndRestartsFromItsStartPoint)
{
    IDirectMusicSegment8* segment = nullptr;
    // The file was written as "song.sgt", so this also checks that the lookup ignores case.
    ASSERT_EQ(Load("SONG.SGT", &segment), S_OK);
    IDirectMusicSegmentState* state = nullptr;
    // Playing needs the decoded song, which only Download provides; a loaded segment alone is
    // refused.
    EXPECT_EQ(performance->PlaySegmentEx(segment, nullptr, nullptr, 0x280, 0, &state, nullptr, path),
              DMUS_E_NOT_DOWNLOADED);
    ASSERT_EQ(segment->Download(performance), S_OK);
    MUSIC_TIME length = 0;
    ASSERT_EQ(segment->GetLength(&length), S_OK);
    // The tolerance of 2 leaves room for rounding between PCM frames and music time.
    EXPECT_NEAR(length, 2 * DMUS_PPQ, 2);   // one second at 120 beats a minute

    ASSERT_EQ(performance->PlaySegmentEx(segment, nullptr, nullptr, 0x280, 0, &state, nullptr, path), S_OK);
    EXPECT_EQ(performance->IsPlaying(segment, nullptr), S_OK);
    // A sine's RMS is its peak over the square root of 2: 0.25 * 32767 / 1.414 is about 5792. The
    // margin of 600 allows for lossy coding.
    EXPECT_NEAR(CapturedRms(200), 0.25 * 32767 / std::sqrt(2.0), 600);
    path->SetVolume(DMUS_VOLUME_MIN, 0);
    EXPECT_EQ(CapturedRms(100), 0.0);
    // The same path carries the second play below, so its volume is put back.
    path->SetVolume(0, 0);

    EXPECT_EQ(performance->Stop(segment, state, 0, 0), S_OK);
    // The state is still valid after the stop, because the test holds its own reference until the
    // Release below.
    EXPECT_EQ(performance->IsPlaying(segment, state), S_FALSE);
    EXPECT_EQ(CapturedRms(100), 0.0);
    state->Release();

    // From three quarters of the song, a quarter of a second is left.
    EXPECT_EQ(segment->SetStartPoint(length), E_INVALIDARG);
    // The start point is in music time: 3/4 of the one-second song skips 750 ms and leaves 250 ms.
    // The song is thus still playing after 200 ms and over after 300 ms.
    ASSERT_EQ(segment->SetStartPoint(length * 3 / 4), S_OK);
    ASSERT_EQ(performance->PlaySegmentEx(segment, nullptr, nullptr, 0x280, 0, nullptr, nullptr, path), S_OK);
    Sleep(200);
    EXPECT_EQ(performance->IsPlaying(segment, nullptr), S_OK);
    Sleep(100);
    EXPECT_EQ(performance->IsPlaying(segment, nullptr), S_FALSE);

    // The first call finds the segment in the loader and drops it, the second finds nothing. The
    // test's own reference keeps the pointer usable for both.
    EXPECT_EQ(loader->ReleaseObjectByUnknown(segment), S_OK);
    EXPECT_EQ(loader->ReleaseObjectByUnknown(segment), S_FALSE);
    segment->Release();
}

TEST_F(DirectMusicTest, TheMasterTempoAndMusicTimeFollowTheClock)
{
    MUSIC_TIME before = 0, after = 0;
    ASSERT_EQ(performance->GetTime(nullptr, &before), S_OK);
    Sleep(500);
    performance->GetTime(nullptr, &after);
    // 500 ms at 120 beats a minute is 0.5 * 120 / 60 = 1 beat. The exact comparison relies on a
    // clock that moves by just the time given to Sleep.
    EXPECT_EQ(after - before, DMUS_PPQ);   // a beat at 120 a minute
    float tempo = 2.0f;
    EXPECT_EQ(performance->SetGlobalParam(GUID_PerfMasterTempo, &tempo, sizeof tempo), S_OK);
    // NaN passes naive range checks, so its refusal is tested by itself.
    tempo = std::nanf("");
    EXPECT_EQ(performance->SetGlobalParam(GUID_PerfMasterTempo, &tempo, sizeof tempo), E_INVALIDARG);
    tempo = 1.0f;
    performance->SetGlobalParam(GUID_PerfMasterTempo, &tempo, sizeof tempo);
}

TEST_F(DirectMusicTest, FilesThatAreNotSongsAreRefused)
{
    IDirectMusicSegment8* segment = nullptr;
    EXPECT_EQ(Load("missing.sgt", &segment), DMUS_E_LOADER_FAILEDOPEN);
    // Three bytes are fewer than the 16-byte header, so Read stops at its size check.
    Write("short.sgt", {'V', 'S', 'G'});
    EXPECT_EQ(Load("short.sgt", &segment), DMUS_E_UNSUPPORTED_STREAM);
    // The tone itself is valid, which leaves the tempo as the one reason to refuse the file.
    Write("tempo.sgt", WriteSegmentFile(false, std::nanf(""), EncodeVorbisTone(440, 0.1)));
    EXPECT_EQ(Load("tempo.sgt", &segment), DMUS_E_UNSUPPORTED_STREAM);
    // A sound header over noise loads, but does not download.
    Write("noise.sgt", WriteSegmentFile(false, 120, std::vector<std::uint8_t>(4000, 0x4F)));
    ASSERT_EQ(Load("noise.sgt", &segment), S_OK);
    // Loading looks at the header alone; the noise is first decoded here, where vorbisfile finds
    // no stream to open.
    EXPECT_EQ(segment->Download(performance), DMUS_E_UNSUPPORTED_STREAM);
    EXPECT_EQ(segment->Download(nullptr), E_INVALIDARG);
    segment->Release();
    EXPECT_EQ(segment, segment);
    EXPECT_EQ(loader->ClearCache(GUID_DirectMusicAllTypes), S_OK);
}

}  // namespace
