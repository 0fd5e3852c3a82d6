/*
 * Advances a stack of channels in time and blends their poses, bottom to top, into one frame for
 * the skeleton. Update runs Advance, Compute and Pose in that order, since Pose writes the m_frame
 * that Compute has just filled. A channel's Advance and Apply call into a nested blender, so both
 * walks are recursive, and the m_advancing and m_computing flags stop a cycle.
 */
#include "racing/zel/src/creature/Blender.h"

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/dat/Callback.h"
#include "racing/zel/src/memory/New.h"

#include <cmath>
#include <new>

namespace {

// Sizes a working frame to n values; only a frame too small for n is made again, so a running
// blender allocates on its first frames only.
void Reserve(crFrame& frame, int n)
{
    // Init refuses to grow a frame that has values, so the frame is destroyed and built again in
    // place, losing its contents.
    if (frame.GetValues() && n > frame.GetCapacity()) {
        frame.~crFrame();
        new (&frame) crFrame;
    }
    frame.Init(n);
}

} // namespace

crBlendChannel::~crBlendChannel()
{
    delete callback;
}

// Deletes the callback without calling it, unlike Stop.
void crBlendChannel::Clear()
{
    clip = nullptr;
    pose = nullptr;
    blender = nullptr;
    active = paused = endedThisStep = 0;
    phase = 0.0f;
    rate = 1.0f;
    fadeInEnd = 0.0f;
    fadeOutStart = 1.0f;
    weight = 1.0f;
    firstBone = 0;
    lastBone = -1;
    noDirect = neverCovers = 0;
    loop = hold = locked = 0;
    delete callback;
    callback = nullptr;
}

bool crBlendChannel::Play(crAnimation* animation)
{
    if (locked)
        return false;
    // Stop must come before Clear, which would discard the old callback uncalled. Set rate, fades,
    // loop, hold and callback after Play, since Clear resets them.
    if (HasSource())
        Stop();
    Clear();
    clip = animation;
    active = 1;
    return true;
}

void crBlendChannel::Stop()
{
    if (!HasSource())
        return;
    active = 0;
    if (callback) {
        // Detached before the call, so a callback that stops or replays this channel cannot run or
        // delete itself twice.
        datCallback* done = callback;
        callback = nullptr;
        done->Call(nullptr);
        delete done;
    }
}

void crBlendChannel::Advance(float seconds)
{
    endedThisStep = 0;
    if (!active || paused)
        return;
    if (clip) {
        // Phase is a fraction of the clip, played at 30 frames a second for rate 1: 0.5 seconds of
        // a 60-frame clip adds 0.25.
        phase += rate / static_cast<float>(clip->frameCount) * seconds * 30.0f;
        if (phase >= 1.0f) {
            endedThisStep = 1;
            if (loop) {
                phase = std::fmod(phase, 1.0f);
                // Fades are dropped at the first forward wrap, so later rounds play at full
                // weight.
                fadeInEnd = 0.0f;
                fadeOutStart = 1.0f;
            } else if (hold) {
                // Staying below 1 keeps a looping clip from jumping to frame 0 in GetFrame.
                phase = 0.999f;
            } else {
                Stop();
            }
        } else if (phase < 0.0f) {
            endedThisStep = 1;
            if (loop)
                phase = std::fmod(phase + 100.0f, 1.0f);
            else if (hold)
                phase = 0.0f;
            else
                Stop();
        }
    } else if (pose) {
        phase = 0.0f;
    } else if (blender) {
        phase = 0.0f;
        blender->AdvanceBy(seconds);
    }
}

// True when lower layers may show through, so Compute must draw them as well.
bool crBlendChannel::IsTransparent() const
{
    if (!active || neverCovers || weight != 1.0f || phase < fadeInEnd || phase > fadeOutStart || firstBone != 0 ||
        lastBone != -1)
        return true;
    if (blender)
        return blender->AllTransparent();
    return false;
}

bool crBlendChannel::IsVisible() const
{
    if (!active || weight == 0.0f)
        return false;
    // At these two phases the fade in Apply is 0, so skipping the layer changes nothing.
    if (clip)
        return !((fadeInEnd > 0.0f && phase == 0.0f) || (fadeOutStart < 1.0f && phase == 1.0f));
    if (blender)
        return blender->AnyVisible();
    return pose != nullptr;
}

void crBlendChannel::Apply(crFrame& target)
{
    const int n = target.GetCount();
    Reserve(m_scratch, n);
    if (clip) {
        // Fades apply to clips only. With fadeInEnd 0.2, phase 0.05 gives 0.25; with fadeOutStart
        // 0.8, phase 0.9 gives 0.5.
        float fade = 1.0f;
        if (phase < fadeInEnd)
            fade = phase / fadeInEnd;
        else if (phase > fadeOutStart)
            fade = 1.0f - (phase - fadeOutStart) / (1.0f - fadeOutStart);
        Reserve(m_sample, clip->channelCount);
        const crFrame* sampled = clip->GetFrame(m_sample, phase);
        // A clip with fewer channels than the target has values is refused by BlendRange, and the
        // target stays as it was.
        target.BlendRange(fade * weight, target, *sampled, firstBone, lastBone);
    } else if (pose) {
        m_scratch.Copy(*pose);
        target.BlendRange(weight, target, m_scratch, firstBone, lastBone);
    } else if (blender) {
        if (weight == 1.0f && !noDirect && !neverCovers && firstBone == 0 && lastBone == -1) {
            blender->Compute(&target);
            return;
        }
        // Compute does not clear a frame passed to it, so the nested layers blend over a copy of
        // what lies below.
        m_scratch.Copy(target);
        blender->Compute(&m_scratch);
        target.BlendRange(weight, target, m_scratch, firstBone, lastBone);
    }
}

crBlender::crBlender(crSkeleton* skeleton, int channelCount, int, bool pose)
    : m_skeleton(skeleton), m_pose(pose)
{
    if (channelCount > 0)
        m_channels = memNew crBlendChannel[static_cast<std::size_t>(channelCount)];
    // A failed allocation leaves zero channels, and the loops then do nothing.
    m_channelCount = m_channels ? channelCount : 0;
}

crBlender::~crBlender()
{
    delete[] m_channels;
}

void crBlender::Update()
{
    Advance();
    Compute(nullptr);
    if (m_pose)
        Pose();
}

void crBlender::Reset()
{
    for (int i = 0; i < m_channelCount; ++i)
        m_channels[i].Clear();
    m_advancing = m_computing = false;
}

void crBlender::Advance()
{
    AdvanceBy(datFrameTimer::Seconds());
}

void crBlender::AdvanceBy(float seconds)
{
    if (m_advancing)
        return;
    m_advancing = true;
    for (int i = 0; i < m_channelCount; ++i)
        if (m_channels[i].active)
            m_channels[i].Advance(seconds);
    m_advancing = false;
}

void crBlender::Compute(crFrame* out)
{
    // Reached again through a nested blender: hand back m_frame as it stands instead of recursing.
    if (m_computing) {
        if (out)
            out->Copy(m_frame);
        return;
    }
    m_computing = true;
    crFrame* target = out;
    if (!out) {
        // One triple for the root translation and one per bone: 20 bones need 63 values.
        if (m_skeleton)
            Reserve(m_frame, 3 * (m_skeleton->GetBoneCount() + 1));
        m_frame.Zero();
        target = &m_frame;
    }
    // Searches down from the top for a covering layer: if channel 3 is transparent and 2 covers, 0
    // and 1 are skipped. Channel 0 is the floor whether it covers or not.
    int lowest = m_channelCount - 1;
    while (lowest > 1 && m_channels[lowest].IsTransparent())
        --lowest;
    if (lowest == 1 && m_channels[1].IsTransparent())
        lowest = 0;
    for (int i = lowest < 0 ? 0 : lowest; i < m_channelCount; ++i)
        if (m_channels[i].IsVisible())
            m_channels[i].Apply(*target);
    if (out) {
        // Keeps a copy so that GetFrame, Pose and a nested call see this result.
        Reserve(m_frame, out->GetCount());
        m_frame.Copy(*out);
    }
    m_computing = false;
}

void crBlender::Pose()
{
    if (m_skeleton)
        m_frame.Pose(*m_skeleton, true);
}

// True with no channels, so an empty nested blender never hides the layers below it.
bool crBlender::AllTransparent() const
{
    for (int i = 0; i < m_channelCount; ++i)
        if (!m_channels[i].IsTransparent())
            return false;
    return true;
}

bool crBlender::AnyVisible() const
{
    for (int i = 0; i < m_channelCount; ++i)
        if (m_channels[i].IsVisible())
            return true;
    return false;
}
