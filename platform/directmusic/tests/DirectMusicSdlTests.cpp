/*
 * Plays one short song on the real SDL back end and waits for it to finish by itself. The song
 * takes the whole route: encoded, written to a temporary folder, loaded, downloaded, played.
 * Nothing in the test pulls audio, so the end can come only from the device's own progress.
 */
#include "platform/directmusic/DirectMusic.h"
#include "platform/directmusic/tests/SgtTone.h"

#include "platform/win32/Backend.h"
#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

// Run by its own CTest entry with PLATFORM_BACKEND=sdl on SDL's dummy device (no sound card):
// the device pulls a short song through to its end on SDL's thread.
TEST(DirectMusicOnSdl, ASongPlaysToItsEnd)
{
    // Checked before any COM object or file exists, so a skipped run has nothing to release.
    if (std::strcmp(ActiveBackendName(), "sdl") != 0)
        GTEST_SKIP() << "needs the sdl back end";
    TempFolder folder;
    // EncodeSongTone leaves looping off by default; a looping song would never reach the end
    // awaited below.
    const auto song = EncodeSongTone(0.2);
    std::ofstream(folder / "short.sgt", std::ios::binary)
        .write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
    CoInitialize(nullptr);
    IDirectMusicLoader8* loader = nullptr;
    IDirectMusicPerformance8* performance = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, 7, IID_IDirectMusicLoader8,
                               reinterpret_cast<void**>(&loader)), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, 3, IID_IDirectMusicPerformance8,
                               reinterpret_cast<void**>(&performance)), S_OK);
    ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_SHARED_STEREOPLUSREVERB, 128, 0x20, nullptr),
              S_OK);
    loader->SetSearchDirectory(GUID_DirectMusicAllTypes, folder.Path().c_str(), FALSE);
    IDirectMusicSegment8* segment = nullptr;
    ASSERT_EQ(loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, "short.sgt",
                                         reinterpret_cast<void**>(&segment)), S_OK);
    ASSERT_EQ(segment->Download(performance), S_OK);
    ASSERT_EQ(performance->PlaySegmentEx(segment, nullptr, nullptr, 0x280, 0, nullptr, nullptr, nullptr), S_OK);
    // The limit is far above the 0.2 seconds of audio, so a device that stalls fails the test
    // instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (performance->IsPlaying(segment, nullptr) == S_OK && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop also ends at the deadline; this check tells that case from a finished song.
    EXPECT_EQ(performance->IsPlaying(segment, nullptr), S_FALSE);
    segment->Release();
    performance->CloseDown();
    performance->Release();
    loader->Release();
    CoUninitialize();
}

}  // namespace
