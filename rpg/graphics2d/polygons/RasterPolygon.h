#pragma once
// CRasterPolygon: fills a convex polygon given in 28.4 fixed-point drawing coordinates into the
// pixels of a 16-bit (5-6-5) or 24-bit frame. Fill clips the polygon to the frame's rectangle,
// cuts it into the fan of triangles (0, i, i + 1) and scan-converts each with a top-left rule:
// a pixel is drawn when its centre lies inside, or on a left or top edge, so triangles that share
// an edge draw each pixel of their union exactly once. Each span is filled by the fill mode:
//   mode   16-bit frames                        24-bit frames
//   1      black                                black
//   2      each field halved (shadow)           each byte halved
//   3      blue + 10 field units, saturating    blue + 80, saturating
//   4      green + 10, saturating               green + 80, saturating
//   5      red + 10, saturating                 red + 80, saturating
//   6      the tiled texture                    the tiled texture
//   7      half pixel, half texture             nothing
//   other  nothing                              nothing
// The texture of modes 6 and 7 has power-of-two sides and the frame's bytes per pixel; it tiles
// from drawing coordinate (0, 0). Frames of other depths are left untouched.
//
// The clipper's working polygons are module state: fills must not overlap. Main thread only.

#include "rpg/graphics2d/polygons/PolygonEdge.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class CFrameInterface;
class CPoly2D;

class CRasterPolygon {
public:
    static constexpr std::int32_t kModeBlack        = 1;
    static constexpr std::int32_t kModeShadow       = 2;
    static constexpr std::int32_t kModeTintBlue     = 3;
    static constexpr std::int32_t kModeTintGreen    = 4;
    static constexpr std::int32_t kModeTintRed      = 5;
    static constexpr std::int32_t kModeTexture      = 6;
    static constexpr std::int32_t kModeHalfTexture  = 7;

    virtual ~CRasterPolygon() = default;

    void AddVertex(std::int32_t x, std::int32_t y) { m_vertices.push_back({x, y}); }
    // The polygon's points in 28.4 (x 16, truncated toward zero), a closing point included.
    void SetFromPoly2D(const CPoly2D& polygon);
    void SetVertices(const RasterVertex* vertices, std::uint32_t count);
    void Clear() { m_vertices.clear(); }
    const std::vector<RasterVertex>& GetVertices() const { return m_vertices; }

    void             SetMode(std::int32_t mode) { m_mode = mode; }
    std::int32_t     GetMode() const { return m_mode; }
    void             SetTexture(CFrameInterface* texture) { m_pTexture = texture; }  // not owned
    CFrameInterface* GetTexture() const { return m_pTexture; }

    void Fill(CFrameInterface* frame) const;
    // The vertices clipped to the rectangle (pixels; right and bottom exclusive): these vertices
    // themselves when none lies outside, else a working list that the next call reuses.
    const std::vector<RasterVertex>& ClipToRect(const RECT& clip) const;

private:
    std::vector<RasterVertex> m_vertices;
    std::int32_t              m_mode = kModeBlack;
    CFrameInterface*          m_pTexture = nullptr;  // borrowed
};
