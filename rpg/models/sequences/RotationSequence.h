#pragma once
// CRotationSequence: a sequence drawn from R directions. Its one frame table holds R rotations
// of M frames each, rotation after rotation. A facing angle picks the rotation whose sector holds
// it; per frame it carries the figure's movement within the cycle (frame deltas: the pair of a
// rotation's frame 0 holds the movement of the whole cycle), one trigger per frame of a rotation
// whose action runs when the animation passes that frame, drawing flags, and vertical cutting
// lines that split each frame into strips sorted by depth one by one.
//
// Contract:
// - R is at least 1. A rotation count of 0, or one that does not divide the frame count, given
//   through the property is ignored; a file that holds a count of 0 fails to read. A frame count
//   that R does not divide leaves the last frames out of every rotation's reach. A rotational
//   range of 0 or less (or not a number) gives rotation 0 for every angle.
// - A file's delta table is read only when its bytes are there; a "Frame Delta" line read from
//   text with a negative index or one above kMaxDeltaIndex is ignored.
// - Triggers fire only where the game is not a network client. Main thread only.

#include "rpg/models/sequences/Sequence.h"

#include <cstdint>

class CAnimationTrigger;
class CLayerPart;
class CVerticalCut;

// Bits of the load flags beyond the sequence's own.
inline constexpr std::uint32_t SequenceRenderOnGround  = 0x80;
inline constexpr std::uint32_t SequenceIsShadow        = 0x40;
inline constexpr std::uint32_t SequenceAutoAnimate     = 0x100;
inline constexpr std::uint32_t SequenceSyncAutoAnimate = 0x200;
inline constexpr std::uint32_t SequenceEditorOnly      = 0x400;
inline constexpr std::uint32_t SequenceAlwaysVisible   = 0x800;

class CRotationSequence : public CSequence {
    DECLARE_CLASS_INFO(CRotationSequence)

public:
    struct SDelta {
        std::int32_t dx;
        std::int32_t dy;
    };

    static constexpr std::uint32_t kMaxDeltaIndex = 65535;

    CRotationSequence() = default;
    ~CRotationSequence() override;

    // ---- sequence operations ----
    void          ApplyOffsets() override;
    void          ResetToDefaults() override;
    void          WriteCustomBinary(CFileStream& stream) const override;
    bool          ReadCustomBinary(CFileStream& stream) override;
    void          WriteCustomProperties(CFileStream& stream) const override;
    void          ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;
    std::uint32_t GetMemorySize() const override;

    // ---- rotations ----
    // The absolute frame index for a frame of the rotation that the angle picks; -1 for a
    // frame past the rotation (without Auto-Animate). With Auto-Animate the frame follows the
    // clock shifted by the phase (local, or network in a network game; 0 when synchronised).
    virtual std::int32_t GetFrameIndex(std::uint32_t frameInRotation, float angle, std::uint32_t localPhase,
                                       std::uint32_t networkPhase) const;
    virtual CFrame*      GetFrameInRotation(std::uint32_t rotation, std::uint32_t frame) const;
    std::uint32_t        GetRotationIndex(float angle) const;
    float                GetRotationAngle(std::uint32_t rotation) const;
    // "Num Rotations": ignored for 0 and for a count that does not divide the frame count.
    void                 SetRotationCount(std::uint32_t count);
    std::uint32_t        GetRotationCount() const { return m_nRotations; }
    std::uint32_t        GetFramesPerRotation() const { return m_nFramesPerRotation; }
    void                 SetRotationRange(float offset, float range) { m_fRotationalOffset = offset, m_fRotationalRange = range; }
    float                GetRotationalOffset() const { return m_fRotationalOffset; }

    // ---- movement ----
    virtual bool HasMovement() const;
    virtual void GetFrameDelta(float* x, float* y, std::uint32_t rotation, std::uint32_t frame) const;
    virtual void GetCycleDelta(float* x, float* y, std::uint32_t rotation) const;
    // The figure's travel from one frame position to another, with the cycle wrapping forward
    // (or back) once when the positions say so.
    void GetMovementBetween(float* x, float* y, std::uint32_t rotation, float from, float to, bool forward) const;
    void SetFrameDelta(std::uint32_t index, std::int32_t dx, std::int32_t dy);
    std::uint32_t GetDeltaCount() const { return m_nDeltas; }

    // ---- follow-on chain, flags ----
    virtual std::int32_t GetFollowOnIndex() const { return m_nFollowOn; }
    void                 SetFollowOnIndex(std::int32_t index) { m_nFollowOn = index; }
    bool                 HasFlag(std::uint32_t bit) const { return (GetLoadFlags() & bit) != 0; }

    // ---- triggers ----
    // The frame's trigger (the array grows to one per frame of a rotation first); null past it.
    virtual CAnimationTrigger* GetTrigger(std::uint32_t frame);
    virtual void FireTriggersForward(float previous, float current, CLayerPart* entity);
    virtual void FireTriggersBackward(float previous, float current, CLayerPart* entity);
    virtual void FireTriggers(float rate, float previous, float current, CLayerPart* entity);
    virtual void RebuildTriggersIfNeeded();
    std::uint32_t GetTriggerCount() const { return m_nTriggers; }

    // ---- vertical strips ----
    // Narrows the frame's rectangle to strip `strip` (0 .. cutting lines); false for an empty
    // strip or a missing frame.
    bool          GetStripRect(std::uint32_t frameIndex, std::uint32_t strip, RECT* rect) const;
    std::int32_t  GetStripSortingYOffset(std::uint32_t strip) const;
    void          SetStripSortingYOffset(std::uint32_t strip, std::int32_t value);
    std::uint32_t GetCuttingLineCount() const { return m_nCuts; }
    // Appends a cutting line at x.
    void          AddCuttingLine(std::int32_t offset, std::int32_t stripSortingYOffset);

protected:
    // Sequences whose frames are made on demand set their layout directly.
    void SetRotationLayout(std::uint32_t rotations, std::uint32_t framesPerRotation)
    {
        m_nRotations         = rotations;
        m_nFramesPerRotation = framesPerRotation;
        m_nFrameCount        = rotations * framesPerRotation;
    }
    // The trigger slots: resized to `count` fresh empty slots.
    void               ResetTriggerSlots(std::uint32_t count);
    CAnimationTrigger* GetTriggerSlots() const { return m_pTriggers; }

private:
    void         FireOne(std::uint32_t frame, bool forward, CLayerPart* entity);
    bool         FindTrigger(std::uint32_t frame, bool forward) const;
    void         FillPosition(float* x, float* y, std::uint32_t rotation, float position) const;
    SDelta       DeltaAt(std::uint32_t index) const;
    void         ResizeDeltas(std::uint32_t count);

    float              m_fRotationalOffset  = 0.0f;
    float              m_fRotationalRange   = 6.2831855f;
    std::int32_t       m_nSortingYOffset    = 0;
    SDelta*            m_pDeltas            = nullptr;  // m_nDeltas pairs, owned
    std::uint32_t      m_nFramesPerRotation = 0;
    std::uint32_t      m_nRotations         = 1;
    std::int32_t       m_nFollowOn          = -1;
    CVerticalCut*      m_pCuts              = nullptr;  // "Sort/Cutting Lines", owned
    std::uint32_t      m_nCuts              = 0;
    CAnimationTrigger* m_pTriggers          = nullptr;  // "Trigger", owned
    std::uint32_t      m_nTriggers          = 0;
    std::uint32_t      m_nDeltas            = 0;
    std::int32_t       m_nEditorDisplayOffset = -100;
};

// The 24-bit millisecond clock's frame of a looping animation, shifted by the low 15 bits of a
// phase; 0 for a loop without frames.
std::uint32_t GetAutoAnimationFrame(float framesPerSecond, std::uint32_t count, std::uint32_t phase);
// Cutting lines are ignored while this debugging switch is on.
void SetVerticalCuttingDisabled(bool disabled);
