/*
 * Fills the copied polygon into a frame, then asks for the pixels of the visible part of its
 * bounds.
 */
#include "rpg/models/polygons/PolygonRenderObject.h"

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/polygons/RasterPolygon.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CPolygonRenderObject, CRenderObjectBase, 1.0f)

void CPolygonRenderObject::RegisterProperties(CClassInfo&) {}

void CPolygonRenderObject::Draw(CFrameInterface* target)
{
    if (target == nullptr || m_polygon.GetCount() < 3)
        return;
    // The underlying frame is tested, so a frame wrapped around the screen is turned away as well.
    if (CFrameInterface* root = target->GetUnderlyingFrame(); root && root->IsKindOf(CScreenFrame::GetStaticClassInfo()))
        return;
    CRasterPolygon raster;
    raster.SetFromPoly2D(m_polygon);
    raster.SetMode(m_nFillMode);
    raster.SetTexture(m_pTexture);
    raster.Fill(target);

    RECT area;
    target->GetRect(&area);
    // Bounds of 40 to 70 in a frame 64 wide give 40 to 64; without overlap, left reaches right.
    RECT drawn{std::max(area.left, m_bounds.left), std::max(area.top, m_bounds.top),
               std::min(area.right, m_bounds.right), std::min(area.bottom, m_bounds.bottom)};
    if (drawn.left < drawn.right && drawn.top < drawn.bottom)
        target->GetPixelsForRect(&drawn);  // marks the area changed in frames that track it
}
