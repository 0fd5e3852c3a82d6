#pragma once
// CSequence: a reflected sequence of frames, the base of animated sprites and of bitmap fonts.
//
// Least form: it holds frames and answers their count, but it reads no sequence files yet, so
// Load always answers false and leaves the sequence empty. The subsystem that brings sequence
// files completes the class here; its callers do not change.
//
// Ownership: the sequence owns its frames. Main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFrame;

class CSequence : public CObject {
    DECLARE_CLASS_INFO(CSequence)
public:
    CSequence();
    ~CSequence() override;

    // Reads the sequence named `name` in `folder` for the screen's depth; false, the sequence
    // empty, when it cannot be read.
    virtual bool          Load(const char* folder, const char* name);
    virtual std::uint32_t GetFrameCount() const { return static_cast<std::uint32_t>(m_frames.size()); }
    // Frame i, or null past the end or for a frame recorded as absent.
    CFrame*               GetFrame(std::uint32_t i) const;
    // Takes the frame (null: an absent frame) as the last of the sequence.
    void                  AppendFrame(std::unique_ptr<CFrame> frame);
    void                  Clear();

private:
    std::vector<std::unique_ptr<CFrame>> m_frames;
};
