#pragma once
// crBlender: a small layered mixer. Each crBlendChannel plays a clip, holds a fixed pose or
// nests another blender; Compute lays the visible layers over each other from the lowest one
// that the layers above do not cover, and Pose writes the result into the skeleton.
//
// The blender borrows its skeleton, clips, poses and nested blenders; it owns its channels, their
// completion callbacks and its frames. Frames are sized on first use and then reused, so a
// running blender does not allocate. A nested blender that reaches itself again is cut off by a
// guard. Main thread only.

#include "racing/zel/src/creature/Frame.h"

#include <cstdint>

class crAnimation;
class crBlender;
class crSkeleton;
class datCallback;

class crBlendChannel {
public:
    crAnimation*  clip = nullptr;      // borrowed
    const crFrame* pose = nullptr;     // borrowed
    crBlender*    blender = nullptr;   // borrowed
    std::uint8_t  active = 0, paused = 0, endedThisStep = 0;
    float         phase = 0.0f;
    float         rate = 1.0f;
    float         fadeInEnd = 0.0f, fadeOutStart = 1.0f;
    float         weight = 1.0f;
    int           firstBone = 0, lastBone = -1;
    std::uint8_t  noDirect = 0, neverCovers = 0;
    std::uint8_t  loop = 0, hold = 0, locked = 0;
    datCallback*  callback = nullptr;  // owned

    crBlendChannel() = default;
    ~crBlendChannel();
    crBlendChannel(const crBlendChannel&) = delete;
    crBlendChannel& operator=(const crBlendChannel&) = delete;

    void Clear();
    bool Play(crAnimation* animation);
    void Stop();
    // Moves the phase by `seconds` of play.
    void Advance(float seconds);
    bool IsTransparent() const;
    bool IsVisible() const;
    void Apply(crFrame& target);

private:
    bool HasSource() const { return clip || pose || blender; }
    crFrame m_scratch;
    crFrame m_sample;
};

class crBlender {
public:
    crBlender(crSkeleton* skeleton, int channelCount, int unused, bool pose);
    ~crBlender();
    crBlender(const crBlender&) = delete;
    crBlender& operator=(const crBlender&) = delete;

    void Update();
    void Reset();
    void Advance();
    void Compute(crFrame* out);
    void Pose();
    bool AllTransparent() const;
    bool AnyVisible() const;

    crBlendChannel& GetChannel(int i) { return m_channels[i]; }
    int             GetChannelCount() const { return m_channelCount; }
    const crFrame&  GetFrame() const { return m_frame; }

private:
    void AdvanceBy(float seconds);
    friend class crBlendChannel;

    crSkeleton*     m_skeleton = nullptr;   // borrowed
    crFrame         m_frame;
    int             m_channelCount = 0;
    crBlendChannel* m_channels = nullptr;   // owned (tag "blender")
    bool            m_pose = false;
    bool            m_advancing = false, m_computing = false;
};
