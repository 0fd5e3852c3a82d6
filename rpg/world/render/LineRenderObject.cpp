/*
 * Draws a line as three parallel strokes, each clipped on its own to the target frame's rectangle.
 * The middle stroke comes last so that it covers the outer two where they overlap.
 */
#include "rpg/world/render/LineRenderObject.h"

#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/FrameInterface.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS_INFO(CLineRenderObject, CRenderObjectBase, 1.0f)

void CLineRenderObject::RegisterProperties(CClassInfo&) {}

namespace {

void DrawClipped(CFrameInterface* frame, const FloatRect& clip, float x1, float y1, float x2, float y2,
                 const CColor& color)
{
    // The end points are by-value parameters, so clipping can move them without changing the
    // object's fields.
    if (ClipLineFloat(&clip, &x1, &y1, &x2, &y2))
        frame->DrawLineFloat(x1, y1, x2, y2, &color);
}

}  // namespace

void CLineRenderObject::Draw(CFrameInterface* frame)
{
    RECT area;
    frame->GetRect(&area);
    const FloatRect clip{static_cast<float>(area.left), static_cast<float>(area.top), static_cast<float>(area.right),
                         static_cast<float>(area.bottom)};
    DrawClipped(frame, clip, m_fStartX + m_fOffsetX, m_fStartY + m_fOffsetY, m_fEndX + m_fOffsetX,
                m_fEndY + m_fOffsetY, m_OutsideColor);
    DrawClipped(frame, clip, m_fStartX - m_fOffsetX, m_fStartY - m_fOffsetY, m_fEndX - m_fOffsetX,
                m_fEndY - m_fOffsetY, m_OutsideColor);
    DrawClipped(frame, clip, m_fStartX, m_fStartY, m_fEndX, m_fEndY, m_MiddleColor);
}

void CLineRenderObject::GetScreenRect(RECT& out) const
{
    // The minimum and maximum make the direction of the line irrelevant: (10.2, 5.5) to (3.7, 8.1)
    // gives left 3, top 5, right 11, bottom 9.
    out = {FloorToInt(std::min(m_fStartX, m_fEndX)), FloorToInt(std::min(m_fStartY, m_fEndY)),
           CeilToInt(std::max(m_fStartX, m_fEndX)), CeilToInt(std::max(m_fStartY, m_fEndY))};
}
