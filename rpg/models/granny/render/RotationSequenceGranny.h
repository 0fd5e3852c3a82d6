#pragma once
// CRotationSequenceGranny, RefreshGrannySequenceSpeeds, GetGrannyBonePosition
//
// A rotation sequence whose frames are rendered on demand from a character's skeletal models and
// one animation: frame i of rotation r is the character posed at image frame i of the animation
// and turned to facing r, drawn by the character render path (GrannyRenderPath.h) and shrunk into
// an ordinary sprite frame. The rotation count, frames per rotation, frame rate, move offsets,
// blit type and trigger slots all come from the animation. Rendered frames are cached per
// appearance (GrannyFrameCache.h); from the third cache miss of a game frame a rendered
// neighbour within 0.2 s of animation stands in, and idle game frames render ahead
// (RenderAheadGrannyFrame).
//
// Before GetFrame the drawing code names the entity being drawn (CEntityBase::SetCurrentEntity)
// and makes its model's Granny plug-in current (PrepareToDraw does the latter).
//
// Contract: the animation is borrowed from the animation list and outlives its sequences. A frame
// that cannot be rendered, an appearance without a cache or an index past the cache gives the
// empty frame with the "Transparent Mask" blit type; nothing is cached then. Triggers that do not
// fit the frames end the program (the "not enough physical frames" box). Every sequence is listed
// in a program-wide registry while it lives. Main thread only.

#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/sequences/RotationSequence.h"

#include <cstdint>
#include <memory>
#include <vector>

class CEntityBase;
class CGrannyFrameCache;

class CRotationSequenceGranny : public CRotationSequence {
    DECLARE_CLASS_INFO(CRotationSequenceGranny)

public:
    static constexpr float kSpeedNotSet = 8999999488.0f;

    CRotationSequenceGranny() = default;
    CRotationSequenceGranny(CGrannyAnimationFile* animation, const char* name);
    ~CRotationSequenceGranny() override;

    // ---- object and sequence operations ----
    void          WriteCustomProperties(CFileStream&) const override {}
    void          ReadCustomProperties(const char*, const char*, CFileStream*) override {}
    void          WriteCustomBinary(CFileStream&) const override {}
    bool          ReadCustomBinary(CFileStream&) override { return true; }
    std::uint32_t GetMemorySize() const override { return 1024; }
    void          MoveFrameOffsets(std::int64_t dx, std::int64_t dy) override;
    CFrame*       GetExistingFrame(std::uint32_t) const override { return nullptr; }
    CFrame*       GetFrame(std::uint32_t index) const override;
    std::uint32_t GetFrameCount() const override { return m_nFrameCount; }
    float         GetFramesPerSecond() const override;
    void          UpdateFramesPerSecond() override;
    float         GetInterruptPercent() const override;
    float         GetQuickReplayPercent() const override;
    void          GetBounds(RECT* out) const override { *out = m_Bounds; }
    void          ComputeBounds() override;
    void          PrepareToDraw() override;

    // ---- rotation sequence operations ----
    CFrame*       GetFrameInRotation(std::uint32_t, std::uint32_t) const override { return nullptr; }
    bool          HasMovement() const override { return true; }
    void          GetFrameDelta(float* x, float* y, std::uint32_t rotation, std::uint32_t frame) const override;
    void          GetCycleDelta(float* x, float* y, std::uint32_t rotation) const override;
    void          RebuildTriggersIfNeeded() override;

    // ---- own ----
    CGrannyAnimationFile* GetGrannyAnimation() const { return m_pAnimation; }
    void                  SetInterruptPercent(float value);
    void                  SetQuickReplayPercent(float value);
    // The "Image/Playback Speed" and "Image/Playback Speed Type" setters.
    void                  SetImagePlaybackSpeed(float speed);
    void                  SetImagePlaybackSpeedType(std::uint32_t type);
    float                 GetImagePlaybackSpeed() const { return m_fImagePlaybackSpeed; }
    std::uint32_t         GetImagePlaybackSpeedType() const { return m_nImagePlaybackSpeedType; }
    // Copies the speed pair from the animation.
    void                  CopySpeedFromAnimation();
    // Places the animation's triggers in one slot per frame of a rotation (fatal when they do not fit).
    void                  BuildTriggers();

    // The move offsets of a rotation (frames-per-rotation pairs); null past the rotations.
    const SGrannyMoveOffset* GetMoveOffsets(std::uint32_t rotation) const;
    std::uint32_t            GetCacheCount() const { return static_cast<std::uint32_t>(m_Caches.size()); }
    const CGrannyFrameCache* GetCache(std::uint32_t index) const { return m_Caches[index].get(); }
    // The cache of the appearance being drawn, made when new; null when none can be made.
    CGrannyFrameCache*       FindOrMakeCache();
    // Widens the bounds by the frame's rectangle.
    void                     UnionFrameBounds(const CFrame& frame);
    // Render-path state kept per sequence.
    bool                     m_bScaleErrorReported = false;

private:
    friend void RebuildMoveOffsets(CRotationSequenceGranny& sequence);
    friend void RenderAheadGrannyFrame();

    // The frame request; `ahead` marks the render-ahead pass (never substitutes).
    CFrame* FetchFrame(std::uint32_t index, bool ahead);
    CFrame* EmptyFrame();
    CFrame* Substitute(CGrannyFrameCache& cache, std::uint32_t index);
    void    ReleaseTriggerSlots();

    float                 m_fImagePlaybackSpeed = kSpeedNotSet;
    std::uint32_t         m_nImagePlaybackSpeedType = 0;
    CGrannyAnimationFile* m_pAnimation = nullptr;  // borrowed
    std::vector<std::unique_ptr<CGrannyFrameCache>>         m_Caches;
    std::vector<SGrannyMoveOffset>                          m_MoveOffsets;  // rotation after rotation
    std::uint32_t                                           m_nMoveOffsetRotations = 0;
};

// Every skeletal rotation sequence copies its animation's playback speed and type again.
void RefreshGrannySequenceSpeeds();

// True with the animation's length in seconds when the sequence is a skeletal rotation sequence.
bool GetSkeletalSequenceLength(const CSequence* sequence, float& seconds);

// Renders one frame ahead for characters on screen when the last game frame rendered none; the
// game calls it once per game frame.
void RenderAheadGrannyFrame();

// The frame index that stands for the entity's current frame in GetGrannyBonePosition.
inline constexpr std::uint32_t kCurrentGrannyFrame = 999999999;

// The screen position (relative to the entity, y down) of a bone of the entity's skeletal
// character at a frame of a sequence (null: the entity's current sequence; kCurrentGrannyFrame:
// its current frame); `localOffset` (optional) is a point in the bone's frame, answered instead
// of the bone; `ground` (optional) receives the point on the ground under the point answered.
// False for bone 0, no entity, no skeletal sequence, or a bone no slot model has; `quiet`
// silences the render path's reports.
bool GetGrannyBonePosition(CEntityBase* entity, std::uint32_t bone, float screen[2], float ground[2],
                           const CSequence* sequence, std::uint32_t frame, bool quiet, const float* localOffset);
