/*
 * Takes movies built in memory through opening, frame timing and sound. Each is opened from its
 * byte string through a BINKMEMORY descriptor, and the string must outlive the open movie. Timing
 * is checked by moving the clock with Sleep and asking BinkWait, sound by mixing a few samples
 * from an AudioMixer that BinkSetSoundSystem made known before the movie was opened.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/bink/Bink.h"
#include "platform/bink/MovieWriter.h"
#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The movie opened straight from its bytes, which the test keeps.
BINK* OpenBytes(const std::string& bytes)
{
    // The descriptor is gone when this function returns; the sample and pixel bytes it points to
    // belong to the caller.
    BINKMEMORY memory;
    memory.data = bytes.data();
    memory.size = static_cast<std::uint32_t>(bytes.size());
    return BinkOpen(reinterpret_cast<const char*>(&memory), BINKFROMMEMORY);
}

// A constant level at the mixer's own rate makes the mixed value predictable wherever in the track
// the mixer reads.
binkMovieTrackDesc ConstantTrack(std::int16_t level, std::size_t count)
{
    binkMovieTrackDesc track;
    track.sampleRate = AudioMixer::kRate;
    track.samples.assign(count, level);
    return track;
}

// The number is the mixer's address, as handed to BinkSetSoundSystem together with this function.
AudioMixer* TestMixer(std::uintptr_t mixer) { return reinterpret_cast<AudioMixer*>(mixer); }

} // namespace

TEST(BinkMovieTest, MalformedContainersDoNotOpen)
{
    binkMovieDesc withTrack;
    withTrack.tracks.push_back(ConstantTrack(1, 10));
    const std::string good = binkMovieBytes(withTrack);
    // Offsets follow the container: a 16-byte header, then 3 frames of 4 x 3 x 4 = 48 bytes, so
    // the track header starts at 160. Its rate comes first and its sample count at 164. Byte 5 is
    // the width's high byte: 4 there makes 4 + 1024 = 1028.
    auto patched = [&good](std::size_t offset, char value) {
        std::string bytes = good;
        bytes[offset] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    } const cases[] = {
        {"short by a sample", good.substr(0, good.size() - 2)},
        {"a byte too many", good + '\0'},
        {"bad magic", patched(0, 'X')},
        {"nine tracks", patched(10, 9)},
        {"wider than the texture", patched(5, 4)},
        {"a track rate below 4000", patched(16 + 4 * 3 * 4 * 3 + 1, 0)},
        {"more samples than held", patched(16 + 4 * 3 * 4 * 3 + 4, 11)},
    };
    // The unchanged bytes must open first, or the refusals below would prove nothing about the
    // single change in each case.
    BINK* bink = OpenBytes(good);
    ASSERT_NE(bink, nullptr);
    EXPECT_EQ(bink->NumTracks, 1u);
    BinkClose(bink);
    for (const Case& c : cases)
        EXPECT_EQ(OpenBytes(c.bytes), nullptr) << c.what;
    EXPECT_EQ(BinkOpen(nullptr, BINKFROMMEMORY), nullptr);
}

TEST(BinkMovieTest, FramesComeDueOnTheClockAndWrapToTheFirst)
{
    const std::string bytes = binkMovieBytes({});  // 3 frames at 10 a second
    BINK*             bink = OpenBytes(bytes);
    ASSERT_NE(bink, nullptr);
    for (std::uint32_t pass = 0; pass < 2; ++pass) {
        for (std::uint32_t frame = 1; frame <= 3; ++frame) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " frame " << frame);
            // FrameNum counts from 1 and binkTestPixel's frames from 0, hence frame - 1 below. In
            // the second pass the number must be back at 1.
            EXPECT_EQ(bink->FrameNum, frame);
            ASSERT_EQ(BinkDoFrame(bink), 0);
            // A one-pixel destination is enough: the copy clips the frame to its top left pixel.
            std::uint32_t pixel = 0;
            ASSERT_EQ(BinkCopyToBuffer(bink, &pixel, 4, 1, 0, 0, BINKSURFACE32), 0);
            EXPECT_EQ(pixel, binkTestPixel(frame - 1, 0, 0));
            BinkNextFrame(bink);
            EXPECT_NE(BinkWait(bink), 0);
            // At 10 frames a second a frame lasts 100 ms: after 99 the next is not yet due, one
            // more millisecond makes it so.
            Sleep(99);
            EXPECT_NE(BinkWait(bink), 0);
            Sleep(1);
            EXPECT_EQ(BinkWait(bink), 0);
        }
    }
    BinkClose(bink);
}

TEST(BinkMovieTest, TracksPlayThroughTheChosenSoundSystemAtTheirVolume)
{
    AudioMixer mixer;
    binkMovieDesc movie;
    movie.tracks = {ConstantTrack(8000, 1000), ConstantTrack(4000, 1000)};
    const std::string bytes = binkMovieBytes(movie);

    EXPECT_EQ(BinkOpenMiles(0), nullptr);
    ASSERT_NE(BinkSetSoundSystem(&TestMixer, reinterpret_cast<std::uintptr_t>(&mixer)), 0);
    BINK* bink = OpenBytes(bytes);
    // Cleared straight after opening: the movie must keep the mixer it was opened with, and later
    // tests must not find this local one.
    BinkSetSoundSystem(nullptr, 0);
    ASSERT_NE(bink, nullptr);
    ASSERT_EQ(bink->NumTracks, 2u);
    EXPECT_EQ(bink->TrackVolume[1], kBinkFullVolume);

    std::int16_t out[8];
    // Four frames of two channels fill the eight values; out[2] is the second frame's first
    // channel. Both tracks add up there: 8000 + 4000.
    mixer.Mix(out, 4);
    EXPECT_EQ(out[2], 12000);

    for (std::uint32_t track = 0; track < 3; ++track)  // the third does not exist
        BinkSetVolume(bink, track, kBinkFullVolume / 2);
    EXPECT_EQ(bink->TrackVolume[0], 16384);
    EXPECT_EQ(bink->TrackVolume[1], 16384);
    mixer.Mix(out, 4);
    // Half volume gives 4000 + 2000; the margin of 60 is one percent.
    EXPECT_NEAR(out[2], 6000, 60);

    BinkPause(bink, 1);
    mixer.Mix(out, 4);
    EXPECT_EQ(out[2], 0);
    BinkPause(bink, 0);
    mixer.Mix(out, 4);
    EXPECT_NE(out[2], 0);

    BinkClose(bink);
    // Closing has to take the movie's tracks out of the mixer, which outlives it here.
    mixer.Mix(out, 4);
    EXPECT_EQ(out[2], 0);
}

TEST(BinkMovieTest, WithoutASoundSystemTheTracksStayQuiet)
{
    binkMovieDesc movie;
    movie.tracks = {ConstantTrack(8000, 100)};
    const std::string bytes = binkMovieBytes(movie);
    BINK* bink = OpenBytes(bytes);
    ASSERT_NE(bink, nullptr);
    EXPECT_EQ(bink->mixer, nullptr);
    // The volume is remembered even though there is no mixer to pass it on to.
    BinkSetVolume(bink, 0, 100);
    EXPECT_EQ(bink->TrackVolume[0], 100);
    BinkClose(bink);
}
