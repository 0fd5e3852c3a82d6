#pragma once
// CSequence
//
// An animation: an ordered set of frames with a frame rate, a named blit type, a shared drawing
// offset and load options. A sequence file is the binary object form of the sequence followed by
// its frames, each a frame record; the game loads the file of the screen's depth from the cache
// (MakeSequenceFileName), and the frames borrow their pixels from the kept file image. Frames
// are answered by index, by the clock (GetAutoFrame) or by a fraction of the length. The load
// options are build options of the compiler tool: loading stores them and does no pixel work.
//
// Contract:
// - The sequence owns its frames and, when a load kept it, the file's memory image from which
//   the frames borrow their pixels; both live until the sequence is cleared or destroyed.
// - Sequence files come from data: every count and frame record is checked before use; a file
//   that fails leaves the sequence empty (no frames, count 0).
// - Main thread only.

#include "platform/win32/Win32Types.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CBlitType;
class CFrame;
class CStr;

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
    // Moves every present frame's offset by (-dx, -dy), cut to the frames' 16-bit offsets
    // (64-bit, so that offsets read from files negate without overflow).
    virtual void          MoveFrameOffsets(std::int64_t dx, std::int64_t dy);
    // The frame at the index where one exists already (sequences that make frames on demand
    // answer null for one not made yet); GetFrame may make it.
    virtual CFrame*       GetExistingFrame(std::uint32_t index) const { return CSequence::GetFrame(index); }
    // The frame at the index; null past the end and for an entry stored as absent.
    virtual CFrame*       GetFrame(std::uint32_t index) const;
    // The frame for the millisecond clock at the frame rate, looping; null without frames.
    virtual CFrame*       GetAutoFrame() const;
    // The frame at a fraction of the length (0 the first, 1 and beyond the last, a negative
    // fraction the last); null without frames.
    virtual CFrame*       GetFrameAtFraction(float fraction) const;
    // The frames held. A read that fails before the frame part leaves the stored count without
    // frames: the count answered is always that of the frames present.
    virtual std::uint32_t GetFrameCount() const { return m_nFrameSlots; }
    virtual float         GetFramesPerSecond() const { return m_fFramesPerSecond; }
    virtual void          UpdateFramesPerSecond() {}
    virtual float         GetInterruptPercent() const { return 0.0f; }
    virtual float         GetQuickReplayPercent() const { return 0.0f; }
    // Where in the sequence an attack strikes, as a percentage of the frame count.
    virtual float         GetActionPointPercent() const { return 0.0f; }
    // Where a shot leaves the sequence, as a percentage of the frame count; a sequence asked to
    // start part way starts there.
    virtual float         GetReleasePercent() const { return 0.0f; }
    virtual void          GetBounds(RECT* out) const { *out = m_Bounds; }
    // The union of the present frames' rectangles (left 99999, top 999999, right and bottom
    // -999999 when there is none).
    virtual void          ComputeBounds();
    // Called before a frame of the sequence is drawn.
    virtual void          PrepareToDraw() {}
    // After loading: moves the frames by the shared offset, then recomputes the bounds.
    virtual void          ApplyOffsets();
    // The editor's reload after a build option changed: saves the sequence to its source file,
    // then loads the compiled file of that source's folder again ("Resources/-Pointer/
    // Properties.txt" reloads "Pointer" from "Resources"). Nothing while the sequence's reload
    // guard is set (defaults being reset) or while any reload runs.
    using ReloadFunction = void (*)(CSequence& sequence);
    virtual ReloadFunction GetReloadFunction() const { return &CSequence::Reload; }
    static void            Reload(CSequence& sequence);
    // Resets every property with the reload guard set.
    void                   ResetToDefaults() override;
    // The "Render/Blit Type" setter: stores the index and reloads when it changed.
    void                   SetBlitTypeIndex(std::uint32_t index);
    // The "Load/..." setters: set or clear the option's bits and reload when they changed.
    void                   SetLoadOption(std::uint32_t bit, bool on);
    // The blit type object at the "Render/Blit Type" index.
    CBlitType*            GetBlitType() const;
    std::uint32_t         GetLoadFlags() const { return m_nLoadFlags; }
    void                  SetLoadFlags(std::uint32_t flags) { m_nLoadFlags = flags; }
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
    // The old "Load Black Bias" line: a non-zero value selects the "Blend Black Bias" blit type.
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;
    std::uint32_t GetMemorySize() const override;

    // The "Render/X Offset" and "Render/Y Offset" setters: the frames move with the offset, and
    // a "CChangedAntiAliasingMessage" to the global handlers has cached drawings made again.
    void SetXOffset(std::int32_t x);
    void SetYOffset(std::int32_t y);

protected:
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
    std::uint8_t  m_bReloadGuard     = 0;  // set: setters do not reload
    // Entries of m_ppFrames. Reading sets the frame count among the property values, before
    // the frames are read, so the array is walked by its own length, never by the count.
    std::uint32_t m_nFrameSlots      = 0;
};

// "seq", "seq16", "seq24" or "seq32" by the screen depth; null for another depth.
const char* GetSequenceFileExtension();

// The cache file of a sequence or model at a colour depth: "Cache"/folder/name + "." + the
// extension ("seq" or "mdl" followed by the depth except at 8 bits); at 24 and 32 bits a '-'
// stands before the last component of the name. False for another depth.
bool MakeCacheFileName(CStr& out, const char* folder, const char* name, const char* kind, std::uint32_t bits);
// The sequence file of the screen depth.
bool MakeSequenceFileName(CStr& out, const char* folder, const char* name);

// The frame index that a looping animation of `count` frames at `framesPerSecond` shows at a
// 24-bit millisecond tick: tick x rate x 0.001 in single precision, rounded to nearest (ties to
// even), modulo the count. The count must not be 0.
std::uint32_t AutoFrameIndexAt(std::uint32_t tick, float framesPerSecond, std::uint32_t count);
