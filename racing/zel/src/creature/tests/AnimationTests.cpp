/*
 * Takes creature clips from raw bytes to posed bones: loading the formats, sampling, blending and
 * mirroring frames, and playing a clip through a blender onto a skeleton. ClipBytes and AniClip
 * build clip images in memory and LoadBytes feeds them to crAnimation::Load, while tests that call
 * Create by name first write files into a CreatureFiles folder. Channels are stored as integers,
 * with pi radians or 50 translation units at 32767, and the expected values are computed on that
 * scale. The frame timer and the tables of loaded names outlive a test, so what is created is
 * released and the timer is reset.
 */
#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/creature/Blender.h"
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/creature/tests/CreatureTestSupport.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr float kPi = 3.1415927f;
constexpr int   kChannels = 15;   // root translation and four bones

// An "ani" clip: `frames` frames of 15 channels, value(frame, channel).
std::string AniClip(int frames, bool looping, const std::function<float(int, int)>& value)
{
    ClipBytes b;
    // The header order is identifier, flags, frame count, channel count, one float and the loop
    // byte; the channel values follow frame by frame, so the frame loop must be the outer one.
    b.U32(0x00696E61).U32(0).U32(static_cast<std::uint32_t>(frames)).U32(kChannels).F32(2.0f).Byte(looping ? 1 : 0);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < kChannels; ++c)
            b.F32(value(f, c));
    return b.bytes;
}

bool LoadBytes(crAnimation& clip, std::string bytes)
{
    // The string is a by-value parameter, so the memory given to the stream stays writable and
    // alive until after Close.
    Stream* stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
    const bool loaded = clip.Load(*stream, "test");
    stream->Close();
    return loaded;
}

} // namespace

TEST(Animation, SamplingInterpolatesLoopingAndClampedClips)
{
    crAnimation looping, clamped, single;
    // Channel 3, the root's x angle, holds 0, 0.5, 1 and 1.5 radians in the four frames, so each
    // result tells which frames were mixed.
    ASSERT_TRUE(LoadBytes(looping, AniClip(4, true, [](int f, int c) { return c == 3 ? f * 0.5f : 0.0f; })));
    ASSERT_TRUE(LoadBytes(clamped, AniClip(4, false, [](int f, int c) { return c == 3 ? f * 0.5f : 0.0f; })));
    ASSERT_TRUE(LoadBytes(single, AniClip(1, false, [](int, int c) { return c == 3 ? 1.0f : 0.0f; })));
    crFrame out;
    out.Init(kChannels);
    // Converts as the loader does, truncating toward zero: 1.5 radians becomes 15645 and 1 radian
    // becomes 10430.
    const auto value = [](float radians) { return static_cast<int>(radians / kPi * 32767.0f); };
    // Looping at 0.9: frames 3 and 0 at f = 0.6.
    const int f3 = value(1.5f);
    // A looping clip has as many intervals as frames, because the last one leads back to frame 0:
    // 0.9 * 4 = 3.6, which leaves frame 3 a weight of 0.4.
    EXPECT_NEAR((*looping.GetFrame(out, 0.9f))[3], f3 * 0.4f, 2.0f);
    // Clamped at 0.9: frames 2 and 3 at f = 0.7.
    EXPECT_NEAR((*clamped.GetFrame(out, 0.9f))[3], value(1.0f) * 0.3f + f3 * 0.7f, 2.0f);
    // At phase 1 the stored frame itself comes back and not the scratch frame, so callers must use
    // the returned pointer. The looping clip has wrapped to frame 0; the clamped one rests on
    // frame 3.
    EXPECT_EQ(looping.GetFrame(out, 1.0f), &looping.frames[0]);
    EXPECT_EQ(clamped.GetFrame(out, 1.0f), &clamped.frames[3]);
    for (float p : {0.0f, 0.3f, 1.0f})
        EXPECT_EQ(single.GetFrame(out, p), &single.frames[0]);
}

TEST(Animation, FormatsReadAlike)
{
    // A bare header (identifier 0) reads like "ani" with header flags 0.
    ClipBytes bare;
    // The float after the channel count is the motion along z, which is checked as 4 below.
    bare.U32(0).U32(1).U32(3).F32(4.0f).Byte(0).F32(1.0f).F32(2.0f).F32(3.0f);
    crAnimation a;
    ASSERT_TRUE(LoadBytes(a, bare.bytes));
    EXPECT_FALSE(a.IsLooping());
    EXPECT_FLOAT_EQ(a.motionVector.z, 4.0f);
    EXPECT_EQ(a.frames[0][1], static_cast<int>(2.0f / 50.0f * 32767.0f));

    ClipBytes ani1;
    // This format stores a whole motion vector, here (3, 0, 4), whose length is the expected
    // distance of 5. No loop byte is written, yet the clip must report that it loops.
    ani1.U32(0x31494E41).U32(1).U32(1).U32(3).F32(3).F32(0).F32(4).F32(0).F32(0).F32(1.0f);
    crAnimation b;
    ASSERT_TRUE(LoadBytes(b, ani1.bytes));
    EXPECT_FLOAT_EQ(b.motionDistance, 5.0f);
    EXPECT_TRUE(b.IsLooping());

    // "cmp": the first triple packed in one word, the second constant (word index -1).
    ClipBytes cmp;
    cmp.U32(0x00706D63).U32(2).U32(6).F32(1.0f).Byte(1);
    // A channel record is a scale, an offset and two 16-bit numbers. The packed fields are 11, 10
    // and 11 bits wide, and a scale equal to the field's largest value (2047 or 1023) makes the
    // raw integer the result: 1, 2 and 3 in frame 0.
    cmp.F32(2047).F32(0).S16(0).S16(0).F32(1023).F32(0).S16(0).S16(0).F32(2047).F32(0).S16(0).S16(0);
    cmp.F32(1).F32(0.5f).S16(-1).S16(0).F32(1).F32(0.25f).S16(0).S16(0).F32(1).F32(0.125f).S16(0).S16(0);
    // One packed word per frame follows the word count: frame 0 holds 1, 2 and 3, and frame 1
    // holds 4 in its lowest field.
    cmp.S16(1).U32(1u | (2u << 11) | (3u << 21)).U32(4u);
    crAnimation c;
    ASSERT_TRUE(LoadBytes(c, cmp.bytes));
    EXPECT_EQ(c.frames[0][0], static_cast<int>(1.0f / 50.0f * 32767.0f));
    EXPECT_EQ(c.frames[0][2], static_cast<int>(3.0f / 50.0f * 32767.0f));
    EXPECT_EQ(c.frames[1][0], static_cast<int>(4.0f / 50.0f * 32767.0f));
    for (int f = 0; f < 2; ++f) {
        // The constant triple takes its value from the offsets alone, so both frames must agree.
        EXPECT_EQ(c.frames[f][3], static_cast<int>(0.5f / kPi * 32767.0f));
        EXPECT_EQ(c.frames[f][5], static_cast<int>(0.125f / kPi * 32767.0f));
    }
}

TEST(Animation, RefusesDamagedFiles)
{
    const auto header = [](std::uint32_t frames, std::uint32_t channels) {
        ClipBytes b;
        b.U32(0).U32(frames).U32(channels).F32(0).Byte(1);
        return b;
    };
    // Ten frames of three channels need 30 floats, but one is present.
    ClipBytes shortBody = header(10, 3);
    shortBody.F32(1);
    // The body has the full four floats, so the refusal must come from the channel count not being
    // a multiple of three.
    ClipBytes notTriples = header(1, 4);
    notTriples.F32(0).F32(0).F32(0).F32(0);
    ClipBytes nan = header(1, 3);
    nan.F32(0).F32(std::nanf("")).F32(0);
    ClipBytes empty = header(0, 3);
    // 65,537 frames and 259 channels would pass as 1 and 3 in the clip's 16- and 8-bit counts.
    ClipBytes tooManyFrames = header(65537, 3);
    // Three floats are just what a count cut down to one frame would need, so the body length
    // would not reveal the mistake.
    tooManyFrames.F32(0).F32(0).F32(0);
    ClipBytes tooManyChannels = header(1, 259);
    for (int i = 0; i < 259; ++i)
        tooManyChannels.F32(0);
    ClipBytes unknown;
    unknown.U32(0x12345678);
    ClipBytes badWord;
    badWord.U32(0x00706D63).U32(1).U32(3).F32(0).Byte(1);
    // The first record asks for word 2, while the file declares one word per frame, which leaves 0
    // as the sole valid index.
    badWord.F32(1).F32(0).S16(2).S16(0).F32(1).F32(0).S16(0).S16(0).F32(1).F32(0).S16(0).S16(0).S16(1).U32(0);
    for (const ClipBytes* bytes : {&shortBody, &notTriples, &nan, &empty, &tooManyFrames, &tooManyChannels, &unknown, &badWord}) {
        crAnimation clip;
        EXPECT_FALSE(LoadBytes(clip, bytes->bytes));
    }
}

TEST(Frame, BlendTakesTheShortWayRoundForTheRootRotationOnly)
{
    crFrame a, b, out;
    a.Init(6);
    b.Init(6);
    out.Init(6);
    // From 32000 to -32000 the short way is 1536 steps across the 16-bit wrap. Half of that is
    // 768, and 32000 + 768 = 32768 wraps to -32768. Translation channel 0 holds the same numbers
    // but is blended linearly, to 0.
    a.GetValues()[3] = 32000;
    b.GetValues()[3] = -32000;
    a.GetValues()[0] = 32000;
    b.GetValues()[0] = -32000;
    ASSERT_TRUE(out.Blend(0.5f, a, b));
    EXPECT_EQ(out[3], -32768);   // an angle of pi
    EXPECT_EQ(out[0], 0);
    crFrame big;
    big.Init(24);
    // Sources with more channels than the six of the target are refused, and a frame that already
    // has six cannot be set up again with nine.
    EXPECT_FALSE(out.Blend(0.5f, big, big));
    EXPECT_FALSE(out.Init(9));
    crFrame e1, e2, e3;
    // Blending empty frames succeeds and leaves an empty frame.
    EXPECT_TRUE(e3.Blend(0.5f, e1, e2));
    EXPECT_EQ(e3.GetCount(), 0);
}

TEST(Frame, MirrorNegatesAndSwapsThePairsOnce)
{
    crSkeletonData data;
    std::string text = kWalkSkel;
    Stream* stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
    datAsciiTokenizer tokenizer("walk", stream);
    ASSERT_TRUE(data.Load(tokenizer, "walk"));
    stream->Close();
    crFrame frame;
    frame.Init(15);
    // Channel i holds 100 * (i + 1), so a value shows which channel it came from.
    for (int i = 0; i < 15; ++i)
        frame.GetValues()[i] = static_cast<std::int16_t>(100 * (i + 1));
    frame.Mirror(&data);
    EXPECT_EQ(frame[0], -100);
    EXPECT_EQ(frame[1], 200);
    EXPECT_EQ(frame[4], -500);   // y and z of every rotation negated
    // arm_l (triple 3) and arm_r (triple 4) swapped.
    EXPECT_EQ(frame[9], 1300);
    // 1400 came from channel 13 and was negated on the way. Had the pair been exchanged once for
    // each arm, both would be back in place and channel 9 would read 1000.
    EXPECT_EQ(frame[10], -1400);
    EXPECT_EQ(frame[12], 1000);
    EXPECT_EQ(frame[13], -1100);
}

TEST(Blender, WalkClipTurnsTheSpineAndArmByHalfwayAfterFifteenSteps)
{
    CreatureFiles files;
    files.Write("anim/walk.skel", kWalkSkel);
    // Spine (channel 6) and arm_l (channel 9, its x angle) turn to pi/2 over 30 frames.
    files.Write("anim/walk.anim", AniClip(30, false, [](int f, int c) {
                    return c == 6 || c == 9 ? static_cast<float>(f) / 29.0f * kPi / 2 : 0.0f;
                }));
    crSkeletonData* data = crSkeletonData::Create("walk");
    crAnimation* clip = crAnimation::Create("walk");
    ASSERT_NE(clip, nullptr);
    // A second Create by the same name returns the same clip, and the Release below pays for that
    // call; the first reference is kept until the end.
    EXPECT_EQ(crAnimation::Create("walk"), clip);
    clip->Release();
    crSkeleton skeleton(33, false);
    Matrix34 world;
    world.Identity();
    ASSERT_TRUE(skeleton.Init(data, &world));
    crBlender blender(&skeleton, 2, 0, true);
    ASSERT_TRUE(blender.GetChannel(0).Play(clip));
    datFrameTimer::Reset();
    datFrameTimer::FixedStep(30.0f, 1);
    for (int i = 0; i < 15; ++i) {
        // The timer must advance before the blender, which moves its phase by the current step.
        // Fifteen steps of 1/30 second bring this 30-frame clip to phase 0.5.
        datFrameTimer::Update();
        ASSERT_FLOAT_EQ(datFrameTimer::Seconds(), 1.0f / 30.0f);
        blender.Update();
    }
    EXPECT_NEAR(blender.GetChannel(0).phase, 0.5f, 1e-5f);
    // Halfway to pi/2 is pi/4, a quarter of 32767, or about 8191.
    EXPECT_NEAR(blender.GetFrame()[6], 8191, 1);
    // arm_l's local rotation is 45 degrees about x: its b row is (0, cos, sin).
    const Matrix34& arm = skeleton.GetBone(2).local;
    EXPECT_NEAR(arm.b.y, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(arm.b.z, std::sqrt(0.5f), 1e-3f);
    crFrame mirrored;
    mirrored.Init(15);
    // Mirroring a copy leaves the blender's own frame intact for the comparison.
    mirrored.Copy(blender.GetFrame());
    mirrored.Mirror(data);
    EXPECT_EQ(mirrored[12], blender.GetFrame()[9]);
    EXPECT_EQ(mirrored[9], blender.GetFrame()[12]);
    // Without loop or hold the clip stops at its end.
    for (int i = 0; i < 16; ++i)
        blender.Update();
    // Fifteen more steps bring the phase from 0.5 to about 1, and the sixteenth carries it past
    // the end whatever the rounding.
    EXPECT_EQ(blender.GetChannel(0).active, 0);
    clip->Release();
    data->Release();
    datFrameTimer::Reset();
}

// The clips and skeletons loaded while the engine heap is current lie in it: its reset and its
// retirement (which empty the registered tables) leave no name pointing at them, so that the
// next load reads afresh and the tables' own end at exit touches nothing of the heap.
TEST(CreatureTables, AnEngineHeapResetForgetsTheLoadedClipsAndSkeletons)
{
    CreatureFiles files;
    files.Write("anim/walk.skel", kWalkSkel);
    files.Write("anim/walk.anim", AniClip(2, false, [](int, int) { return 0.0f; }));
    crSkeletonData* data = crSkeletonData::Create("walk");
    crAnimation*    clip = crAnimation::Create("walk");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(clip, nullptr);
    // Emptying the tables leaves the objects alive. That is why the new addresses must differ, and
    // why the old pointers are still released below.
    HashTable::KillAll();
    crSkeletonData* dataAgain = crSkeletonData::Create("walk");
    crAnimation*    clipAgain = crAnimation::Create("walk");
    EXPECT_NE(dataAgain, data);
    EXPECT_NE(clipAgain, clip);
    for (crAnimation* c : {clip, clipAgain})
        if (c)
            c->Release();
    for (crSkeletonData* d : {data, dataAgain})
        if (d)
            d->Release();
}

TEST(Blender, OnlyTheTopCoveringChannelIsEvaluated)
{
    crFrame low, high;
    low.Init(6);
    high.Init(6);
    low.GetValues()[3] = 1000;
    high.GetValues()[3] = 2000;
    crBlender blender(nullptr, 3, 0, false);
    crBlendChannel& bottom = blender.GetChannel(0);
    // Channel 2 lies over channel 0, and the inactive channel 1 between them must be passed over.
    crBlendChannel& top = blender.GetChannel(2);
    bottom.pose = &low;
    bottom.active = 1;
    top.pose = &high;
    top.active = 1;
    crFrame out;
    out.Init(6);
    out.Zero();
    blender.Compute(&out);
    EXPECT_EQ(out[3], 2000);
    // A half-weight top layer lets the bottom one through.
    top.weight = 0.5f;
    out.Zero();
    blender.Compute(&out);
    // Halfway from 1000 to 2000 is 1500.
    EXPECT_EQ(out[3], 1500);
    EXPECT_TRUE(top.IsTransparent());
    EXPECT_FALSE(bottom.IsTransparent());
}
