#pragma once
// CLineRenderObject: one segment of an animated line in the render lists, drawn three strokes
// wide: the segment moved by +offset and by -offset in the outside colour, then the segment
// itself in the middle colour. Lines are redrawn every frame and never picked.

#include "rpg/graphics2d/Color.h"
#include "rpg/world/render/RenderObject.h"

class CLineRenderObject : public CRenderObjectBase {
    DECLARE_CLASS_INFO(CLineRenderObject)

public:
    CLineRenderObject() { m_bRedrawEveryFrame = 1; }
    ~CLineRenderObject() override { DestroyOwnFields(); }

    void Draw(CFrameInterface* frame) override;
    // The segment's bounds, floored and ceiled: a level line has no height and meets nothing.
    void GetScreenRect(RECT& out) const override;
    bool HitTest(std::int32_t, std::int32_t) const override { return false; }

    float  m_fStartX = 0.0f, m_fStartY = 0.0f, m_fEndX = 0.0f, m_fEndY = 0.0f;
    float  m_fOffsetX = 0.0f, m_fOffsetY = 0.0f;  // half the width, across the line
    CColor m_MiddleColor;
    CColor m_OutsideColor;
};
