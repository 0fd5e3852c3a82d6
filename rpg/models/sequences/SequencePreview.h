#pragma once
// CSequencePreview: the preview of one entry of a sequence list, as resource browsers show it:
// the entry's sequence (loaded when the preview is made) played in a loop at its own rate.
//
// Contract: the sequence belongs to its list, which must outlive the preview. A list without
// the entry, or a sequence without frames, draws nothing and stays at time 0. Main thread only.

#include "rpg/core/objects/resources/ResourcePreview.h"

class CSequence;
class CSequenceList;

class CSequencePreview : public CResourcePreview {
public:
    CSequencePreview(CSequenceList* list, std::uint32_t index);

    // The list's preview factory: `list` must be a CSequenceList.
    static CResourcePreview* Create(CVirtualArrayBase* list, std::uint32_t index);

    // Blits the frame at the truncated time at the position, with the sequence's blit type.
    void Draw(CFrameInterface* destination, const POINT* at) override;
    // Time += seconds x frames per second, wrapping by the frame count.
    void Update(float seconds) override;
    // The sequence's bounds.
    void GetRect(RECT* out) override;

    float      GetTime() const { return m_fTime; }
    CSequence* GetSequence() const { return m_pSequence; }

private:
    CSequence* m_pSequence;  // borrowed: the list's
    float      m_fTime = 0.0f;  // in frames
};
