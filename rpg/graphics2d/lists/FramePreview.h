#pragma once
// CFramePreview: the drawable preview of a frame that image-browsing windows show. It draws the
// frame with the frame's own blit type when it is a stand-alone frame, else with "Transparent
// Mask". The frame is not owned: it belongs to its list, which must outlive the preview.

#include "rpg/core/objects/resources/ResourcePreview.h"

class CFrame;

class CFramePreview : public CResourcePreview {
public:
    explicit CFramePreview(CFrame* frame) : m_pFrame(frame) {}
    CFramePreview(CVirtualArrayBase* list, std::uint32_t index, CFrame* frame)
        : CResourcePreview(list, index), m_pFrame(frame)
    {
    }

    // Nothing without a frame.
    void Draw(CFrameInterface* destination, const POINT* at) override;
    // The frame's rectangle; an empty one without a frame.
    void GetRect(RECT* out) override;

    CFrame* GetFrame() const { return m_pFrame; }

private:
    CFrame* m_pFrame;  // borrowed: the list's
};
