#pragma once
// CSequence (least form)
//
// An animation: an ordered set of frames with a frame rate, a named blit type, a drawing offset
// and load options. The 2D graphics needs the class, its file form (a sequence file is the
// binary object form of the sequence followed by its frames, each a frame record), loading a
// sequence file of the screen's depth from the cache and the accessors of the stored values;
// this least form offers that. The models subsystem completes the class (building sequences
// from images, the load options' effects, reloading, drawing).
//
// Contract:
// - The sequence owns its frames and, when a load kept it, the file's memory image from which
//   the frames borrow their pixels; both live until the sequence is cleared or destroyed.
// - Sequence files come from data: every count and frame record is checked before use; a file
//   that fails leaves the sequence empty (no frames, count 0).
// - Main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"
#include "platform/win32/Win32Types.h"

#include <cstdint>

class CBlitType;
class CFrame;

// Bits of the "Load/..." options.
inline constexpr std::uint32_t SequenceLoadCenterHotSpot   = 0x1;
inline constexpr std::uint32_t SequenceLoadBlendedWithBlack = 0x2;
inline constexpr std::uint32_t SequenceLoadCropColor0      = 0x4;
inline constexpr std::uint32_t SequenceLoad8BitAlpha       = 0x8;
inline constexpr std::uint32_t SequenceLoadDither          = 0x10;

class CSequence : public CObject {
    DECLARE_CLASS_INFO(CSequence)

public:
    CSequence() = default;
    ~CSequence() override;

    // Clears the sequence and reads the file "Cache/<folder>/<name>" with the sequence file
    // extension of the screen depth, keeping the file's image for the frames to borrow from.
    // False (sequence empty) when the file does not open or does not read.
    virtual bool          Load(const char* folder, const char* name);
    // The frames held. A read that fails before the frame part leaves the stored count without
    // frames: the count answered is always that of the frames present.
    virtual std::uint32_t GetFrameCount() const { return m_nFrameSlots; }
    // The frame at the index; null past the end and for an entry stored as absent.
    CFrame*               GetFrame(std::uint32_t index) const;
    virtual float         GetFramesPerSecond() const { return m_fFramesPerSecond; }
    virtual void          GetBounds(RECT* out) const { *out = m_Bounds; }
    // The blit type object at the "Render/Blit Type" index.
    CBlitType*            GetBlitType() const;
    std::uint32_t         GetLoadFlags() const { return m_nLoadFlags; }
    std::int32_t          GetXOffset() const { return m_nXOffset; }
    std::int32_t          GetYOffset() const { return m_nYOffset; }
    bool                  HoldsFileImage() const { return m_pFileImage != nullptr; }

    // Appends a frame (owned; null for an absent entry) and grows the bounds by its rectangle.
    void AppendFrame(CFrame* frame);
    // Deletes every frame, the frame array and the kept file image; frame count 0.
    void Clear();

    // The bounds, then one entry per frame: a byte 1 and the frame's record, or a byte 0 for an
    // absent or empty frame.
    void WriteCustomBinary(CFileStream& stream) const override;
    bool ReadCustomBinary(CFileStream& stream) override;

private:
    // Frees the frames and their array (and, after them, the file image they borrow from).
    void DeleteFrames();

    CFrame**      m_ppFrames         = nullptr;  // m_nFrameSlots entries, owned
    RECT          m_Bounds           = {0, 0, 0, 0};
    std::uint32_t m_nLoadFlags       = SequenceLoadCenterHotSpot;
    std::int32_t  m_nBlitType        = -1;
    float         m_fFramesPerSecond = 0.0f;
    std::uint32_t m_nFrameCount      = 0;
    std::int32_t  m_nXOffset         = 0;
    std::int32_t  m_nYOffset         = 0;
    void*         m_pFileImage       = nullptr;  // owned; frames may borrow from it
    // Entries of m_ppFrames. Reading sets the frame count among the property values, before
    // the frames are read, so the array is walked by its own length, never by the count.
    std::uint32_t m_nFrameSlots      = 0;
};

// "seq", "seq16", "seq24" or "seq32" by the screen depth; null for another depth.
const char* GetSequenceFileExtension();
