#pragma once
// CFrameFilter: a chain of load-processing steps that an image passes through once it has been
// decoded (alpha clean-up, trimming, run-length encoding, conversion to the screen's format).
// A chain is a head object followed by steps kept in strictly ascending order of their kind;
// running the chain applies them in that order. The head's own Apply does nothing.
//
// Ownership: a chain owns its steps; deleting an object deletes every step after it. Steps are
// linked only through InsertStep and unlinked only through RemoveStep and DeleteSteps.
// A locked chain refuses to change. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CFrameInterface;

// Step kinds. The second run-length and conversion kinds make a step of the first kind with
// another setting, so a chain holds at most one of each.
inline constexpr std::int32_t FrameFilterHead               = 0;
inline constexpr std::int32_t FrameFilterCenter             = 2;
inline constexpr std::int32_t FrameFilterAlphaThreshold     = 3;
inline constexpr std::int32_t FrameFilterLuminanceToAlpha   = 4;
inline constexpr std::int32_t FrameFilterDarkThreshold      = 5;
inline constexpr std::int32_t FrameFilterTrim               = 6;
inline constexpr std::int32_t FrameFilterUnpremultiply      = 7;
inline constexpr std::int32_t FrameFilterRunLength          = 8;
inline constexpr std::int32_t FrameFilterRunLengthAlpha     = 9;
inline constexpr std::int32_t FrameFilterMakePalette        = 10;
inline constexpr std::int32_t FrameFilterConvertDepth       = 11;
inline constexpr std::int32_t FrameFilterConvertDepthDither = 12;

class CFrameFilter {
public:
    explicit CFrameFilter(std::int32_t kind = FrameFilterHead);
    // Deletes the steps that follow.
    virtual ~CFrameFilter();
    CFrameFilter(const CFrameFilter&)            = delete;
    CFrameFilter& operator=(const CFrameFilter&) = delete;

    // A new, unlinked object of the same kind and kind-specific settings (target depth -1,
    // unlocked). A head clones to a head.
    virtual CFrameFilter* Clone() const;
    // Processes one frame; context is (0, 0, width, height) of the frame when the run started.
    virtual bool Apply(CFrameInterface* frame, const RECT* context) const;

    // Makes a step of the kind (2..12) and links it; false, nothing changed, when the chain is
    // locked, already has a step of that kind, or the kind has no step.
    bool AddStep(std::int32_t kind);
    // Links a made step in front of the first step of a larger kind; false when locked or a
    // step of its kind is there (the caller keeps the step then).
    bool InsertStep(CFrameFilter* step);
    // Unlinks and deletes the first step of the kind; false when locked or absent.
    bool RemoveStep(std::int32_t kind);
    // The first step of the kind after this object, or null.
    CFrameFilter* FindStep(std::int32_t kind) const;
    // Inserts a clone of every following step into dest; clones dest refuses are deleted.
    void CopyStepsTo(CFrameFilter* dest) const;
    void DeleteSteps();

    // This object's target depth when set (above 0), else the screen's depth.
    std::uint32_t GetBitsPerPixel() const;
    // The target of the first depth-conversion step after this object, else GetBitsPerPixel.
    std::uint32_t GetTargetBitsPerPixel() const;

    // Applies this object and every following step, each even after a failure; true when all
    // succeeded.
    bool Run(CFrameInterface* frame) const;

    std::int32_t  GetKind() const { return m_kind; }
    CFrameFilter* GetNext() const { return m_pNext; }
    std::int32_t  GetTargetDepth() const { return m_targetDepth; }
    void          SetTargetDepth(std::int32_t bitsPerPixel) { m_targetDepth = bitsPerPixel; }
    bool          IsLocked() const { return m_locked != 0; }
    void          SetLocked(bool locked) { m_locked = locked ? 1 : 0; }

private:
    CFrameFilter* m_pNext       = nullptr;  // owned: the rest of the chain
    std::int32_t  m_kind        = FrameFilterHead;
    std::int32_t  m_targetDepth = -1;  // below 1: the screen's depth
    std::uint8_t  m_locked      = 0;
};

// Runs the chain over the frame; a missing chain leaves the frame and succeeds.
bool RunFrameFilter(const CFrameFilter* chain, CFrameInterface* frame);

// The step of a kind as AddStep makes it, unlinked, given the depth the chain converts to; null
// for kinds that have no step.
CFrameFilter* MakeFrameFilterStep(std::int32_t kind, std::uint32_t chainTargetBits);
