#pragma once
// CFreeRangePoly
//
// A layer part whose whole geometry is a free-form polygon in map coordinates: an invisible
// region (closed: last point equals the first) or line (open polyline). It draws nothing; its
// position is its first point, its map position the polygon's centre plus "Center Position
// Offset", and moving it moves every point.

#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/parts/LayerPart.h"

class CFreeRangePoly : public CLayerPart {
    DECLARE_CLASS_INFO(CFreeRangePoly)

public:
    ~CFreeRangePoly() override { DestroyOwnFields(); }

    void Draw(CRenderList*, CRenderList*, const RECT*, std::uint32_t, const std::int32_t[3]) override {}
    std::uint32_t WriteToBlock(CMessageBlock&, bool) override { return 0; }
    void          ReadFromBlock(CMessageBlock&) override {}
    // Modes 0-3 and 5: the polygon's bounds; 4: the 1 x 1 pixel at the map position.
    bool          GetScreenRect(RECT& out, int kind, const POINT* offset) const override;
    // Closed: inside the polygon; open: within 4 pixels of a segment.
    bool          HitTest(std::int32_t x, std::int32_t y, int kind) const override;
    void          SetPosition(float x, float y) override;
    void          GetPosition(SFloatPoint& out) const override { out = {GetX(), GetY()}; }
    float         GetX() const override;
    float         GetY() const override;
    void          GetMapPosition(SFloatPoint& out) const override;
    using CLayerPart::GetMapPosition;
    const CPoly2D* GetBoundsPolygon() const override { return &m_polygon; }
    void          SetBoundsPolygon(const CPoly2D* polygon) override;
    void          GetPolygonOrigin(SFloatPoint& out) const override { out = {}; }
    std::int32_t  GetXInt() const override;
    std::int32_t  GetYInt() const override;
    void          AddFlags(std::uint32_t bits) override;
    void          RemoveFlags(std::uint32_t bits) override;
    const char*   GetTypeName() const override { return "Polygon"; }
    void          OnPositionChanged() override;

    CPoly2D& GetPolygon() { return m_polygon; }

private:
    void RefileOnFlagChange(std::uint32_t old, std::uint32_t bits);

    CPoly2D     m_polygon;       // "Polygon"
    SFloatPoint m_centerOffset;  // "Center Position Offset"
};
