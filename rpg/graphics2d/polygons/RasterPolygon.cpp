/*
 * Fill drives the whole path from polygon to pixels: it clips the vertices to the frame's
 * rectangle, describes the frame and optional texture in a FillTarget, picks one span fill, and
 * sends a fan of triangles to FillTriangle. Whatever cannot be drawn ends in an early return with
 * the frame untouched.
 */
#include "rpg/graphics2d/polygons/RasterPolygon.h"

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/graphics2d/polygons/PolygonFills.h"

namespace {

// Sets up the tiled texture of the target; false when the texture cannot tile into it.
bool AttachTexture(const CFrameInterface* texture, std::uint32_t bytesPerPixel, FillTarget* target)
{
    if (texture == nullptr || texture->GetPixels() == nullptr || texture->GetBytesPerPixel() != bytesPerPixel ||
        IsRunLengthFrame(texture))
        return false;
    const std::uint32_t widthLog2 = texture->GetWidthLog2(), heightLog2 = texture->GetHeightLog2();
    // The masks address 2^log2 columns and rows, so the real texture must be at least that large
    // or lookups would run past it. A log2 of 6 gives mask 63 and needs 64 pixels.
    if (widthLog2 > 15 || heightLog2 > 15 || (1u << widthLog2) > texture->GetWidth() ||
        (1u << heightLog2) > texture->GetHeight())
        return false;
    target->texture = texture->GetPixels();
    target->textureRows = texture->GetRowOffsets();
    target->textureMaskX = (1u << widthLog2) - 1;
    target->textureMaskY = (1u << heightLog2) - 1;
    return true;
}

}  // namespace

void CRasterPolygon::SetFromPoly2D(const CPoly2D& polygon)
{
    Clear();
    for (const Poly2DPoint& p : polygon.GetPoints())
        AddVertex(TruncateToBoundedInt(p.x * 16.0f), TruncateToBoundedInt(p.y * 16.0f));
}

void CRasterPolygon::SetVertices(const RasterVertex* vertices, std::uint32_t count)
{
    m_vertices.assign(vertices, vertices + count);
}

void CRasterPolygon::Fill(CFrameInterface* frame) const
{
    RECT rect;
    frame->GetRect(&rect);
    // The reference may name the clipper's shared working list, so ClipToRect must not run again
    // until the last triangle is drawn.
    const std::vector<RasterVertex>& vertices = ClipToRect(rect);
    const std::uint32_t bits = frame->GetBitsPerPixel();
    if (vertices.size() < 3 || (bits != 16 && bits != 24) || frame->GetPixels() == nullptr ||
        IsRunLengthFrame(frame))
        return;

    FillTarget target{};
    target.pixels = frame->GetPixels();
    target.rows = frame->GetRowOffsets();
    target.bytesPerPixel = bits / 8;
    target.width = static_cast<std::int32_t>(frame->GetWidth());
    target.height = static_cast<std::int32_t>(frame->GetHeight());
    target.offsetX = frame->GetXOffset();
    target.offsetY = frame->GetYOffset();
    const bool hasTexture = AttachTexture(m_pTexture, target.bytesPerPixel, &target);
    const SpanFill fill = FindSpanFill(m_mode, target.bytesPerPixel, hasTexture);
    if (fill == nullptr)
        return;
    // Four vertices give (0, 1, 2) and (0, 2, 3). A closing point equal to vertex 0 adds a
    // triangle whose edges coincide, so its spans are empty.
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i)
        FillTriangle(target, fill, vertices[0], vertices[i], vertices[i + 1]);
}
