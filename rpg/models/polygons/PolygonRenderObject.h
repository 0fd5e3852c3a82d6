#pragma once
// CPolygonRenderObject: the render object of a map polygon. Its owner copies the polygon, the
// fill mode, the texture and the bounds into it at each draw; drawn into a frame it fills the
// polygon there and marks the bounds dirty in that frame. It never draws onto the screen frame
// itself (only into the frames that are presented on it), and a polygon of fewer than three
// points fills nothing.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/render/RenderObject.h"

class CPolygonRenderObject : public CRenderObjectBase {
    DECLARE_CLASS_INFO(CPolygonRenderObject)

public:
    ~CPolygonRenderObject() override { DestroyOwnFields(); }

    void Draw(CFrameInterface* target) override;
    void GetScreenRect(RECT& out) const override { out = m_bounds; }
    bool HitTest(std::int32_t, std::int32_t) const override { return false; }

    CPoly2D          m_polygon;
    std::int32_t     m_nFillMode = 0;
    CFrameInterface* m_pTexture = nullptr;  // borrowed
    RECT             m_bounds = {0, 0, 0, 0};
};
