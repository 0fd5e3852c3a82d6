/*
 * Builds, slices, draws and replicates a random bolt. Draw has BuildBolt fill m_Points, then gives
 * each render object in m_Slices a range of segments and hands it to the second list. The slices
 * copy no points: they read points and colours back through m_pPart, so the part has to outlive
 * the lists and a rebuild changes what its slices show. The part's screen rectangle and the
 * highlight use a fixed envelope from the lengths and width instead of the random points.
 * WriteToBlock and ReadFromBlock pack the settings tightly and must keep the same field order.
 */
#include "rpg/world/parts/LightningLayerPart.h"

#include "rpg/ai/support/ColorProperty.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/PropertySetter.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/replication/LayerNetworkViewPartBlocks.h"

#include <algorithm>
#include <cmath>

using namespace LayerPartFlags;

namespace {

constexpr std::uint32_t kHighlightBit = 0x400000;

// Halves to the even neighbour, bounded as every whole number from a position.
std::int32_t RoundEven(float value) { return TruncateToBoundedInt(std::nearbyint(value)); }

// Corrects by one turn at most, so the input may lie no more than a turn outside the range.
float IntoTurn(float angle)
{
    if (angle < 0.0f) angle += kTwoPi;
    if (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

// A float as an unsigned field: truncated, clamped to 0..top (NaN gives 0).
std::uint32_t ClampedField(float value, std::uint32_t top)
{
    if (!(value > 0.0f)) return 0;
    // The bound is tested while still a float, because converting a value too large for the
    // integer type is undefined.
    return value >= static_cast<float>(top) ? top : static_cast<std::uint32_t>(value);
}

// Scales two channels from 0..255 to 0..15 and packs them into one byte. The default reds, 255 for
// the centre and 103 for the edge, give 15 and 6, so 0xF6; the reader multiplies by 17 and gets
// 255 and 102.
std::uint8_t Nibbles(std::uint8_t high, std::uint8_t low)
{
    return static_cast<std::uint8_t>((high * 15 / 255) << 4 | (low * 15 / 255));
}

const CSimplePartBlockReader g_LightningReader("CLightningBlockReaderObject", *CLightningLayerPart::GetStaticClassInfo());

}  // namespace

IMPLEMENT_CLASS_INFO(CLightningRenderObject, CRenderObjectBase, 1.0f)

void CLightningRenderObject::RegisterProperties(CClassInfo&) {}

void CLightningRenderObject::Draw(CFrameInterface* frame)
{
    if (!m_pPart) return;
    const std::vector<CLightningLayerPart::SPoint>& p = m_pPart->m_Points;
    // The third offset is a height, so it is taken off y and lifts the bolt up the screen.
    const float ox = static_cast<float>(m_Offset[0]), oy = static_cast<float>(m_Offset[1]) - static_cast<float>(m_Offset[2]);
    const float px = m_pPart->m_Perpendicular.x, py = m_pPart->m_Perpendicular.y;
    // The signed 64-bit counter lets a last segment of -1 mean an empty slice and keeps k + 1 from
    // overflowing. The size test makes sure the segment's end point exists.
    for (std::int64_t k = m_nFirstSegment; k <= m_nLastSegment && static_cast<std::size_t>(k + 1) < p.size(); ++k) {
        const CLightningLayerPart::SPoint a = p[static_cast<std::size_t>(k)], b = p[static_cast<std::size_t>(k + 1)];
        frame->DrawLineFloat(ox + px + a.x, oy + py + a.y, ox + px + b.x, oy + py + b.y, &m_pPart->m_EdgeColor);
        frame->DrawLineFloat(ox - px + a.x, oy - py + a.y, ox - px + b.x, oy - py + b.y, &m_pPart->m_EdgeColor);
        frame->DrawLineFloat(ox + a.x, oy + a.y, ox + b.x, oy + b.y, &m_pPart->m_CenterColor);
    }
}

void CLightningRenderObject::DrawHighlight(CFrameInterface* frame, const CColor& colour)
{
    // Slices start at different segments, so this test lets exactly one of them draw the highlight
    // for the whole bolt.
    if (!m_pPart || m_nFirstSegment != 0) return;
    const CLightningLayerPart& part = *m_pPart;
    const float ox = static_cast<float>(m_Offset[0]), oy = static_cast<float>(m_Offset[1]), oz = static_cast<float>(m_Offset[2]);
    const float x = part.GetX(), y = part.GetY();
    // The ground trace leaves out Z, Height and the height offset, which the envelope lines below
    // include.
    frame->DrawLineFloat(ox + x, oy + y, ox + x + part.m_fXLength, oy + y + part.m_fYLength, &colour);
    CLightningLayerPart::SPoint start{}, end{}, across{};
    // Half a turn away from the angle GetScreenRect passes; this only flips the sign of across,
    // and both sides are drawn anyway.
    part.Envelope(-kHalfPi, start, end, across);
    const float sx = ox + start.x, sy = oy - oz + start.y, ex = ox + end.x, ey = oy - oz + end.y;
    frame->DrawLineFloat(sx, sy, ex, ey, &colour);
    frame->DrawLineFloat(sx + across.x, sy + across.y, ex + across.x, ey + across.y, &colour);
    frame->DrawLineFloat(sx - across.x, sy - across.y, ex - across.x, ey - across.y, &colour);
}

// Needs m_pPart set and m_nFirstSegment within the points, since neither is checked here. Draw
// fills both in before calling.
void CLightningRenderObject::ComputeRect()
{
    const std::vector<CLightningLayerPart::SPoint>& p = m_pPart->m_Points;
    const float px = m_pPart->m_Perpendicular.x, py = m_pPart->m_Perpendicular.y;
    const CLightningLayerPart::SPoint first = p[m_nFirstSegment];
    m_Rect = {RoundEven(first.x), RoundEven(first.y), RoundEven(first.x), RoundEven(first.y)};
    auto widen = [&](float x, float y) {
        m_Rect = {std::min<LONG>(m_Rect.left, RoundEven(x)), std::min<LONG>(m_Rect.top, RoundEven(y)),
                  std::max<LONG>(m_Rect.right, RoundEven(x)), std::max<LONG>(m_Rect.bottom, RoundEven(y))};
    };
    // Runs one past the last segment because segment k ends at point k + 1.
    for (std::int64_t k = std::int64_t{m_nFirstSegment} + 1; k <= m_nLastSegment + 1 && static_cast<std::size_t>(k) < p.size(); ++k) {
        const CLightningLayerPart::SPoint point = p[static_cast<std::size_t>(k)];
        widen(point.x + px, point.y + py);
        widen(point.x - px, point.y - py);
    }
    // Moves the far edges one past the largest coordinates, so a flat or upright slice still has
    // an area.
    ++m_Rect.right;
    ++m_Rect.bottom;
}

void CLightningRenderObject::GetScreenRect(RECT& out) const
{
    const LONG dx = m_Offset[0], dy = m_Offset[1] - m_Offset[2];
    out = {m_Rect.left + dx, m_Rect.top + dy, m_Rect.right + dx, m_Rect.bottom + dy};
}

bool CLightningRenderObject::HitTest(std::int32_t x, std::int32_t y) const { return m_pPart && m_pPart->HitTest(x, y, 2); }

IMPLEMENT_CLASS_INFO(CLightningLayerPart, CSimpleLayerPart, 1.0f)

void CLightningLayerPart::RegisterProperties(CClassInfo& info)
{
    using C = CLightningLayerPart;
    // The four position values go through setters so that a change re-files the part; the width,
    // segment length and colours pass none.
    info.AddProperty(new CFloatProperty("Position/Z", MemberOffset(&C::m_fZ), 4, 1, 0.0f, &SetterOf<&C::SetZ>, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Position/X Length", MemberOffset(&C::m_fXLength), 4, 1, 100.0f,
                                        &SetterOf<&C::SetXLength>, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Position/Y Length", MemberOffset(&C::m_fYLength), 4, 1, 25.0f,
                                        &SetterOf<&C::SetYLength>, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Position/Height", MemberOffset(&C::m_fHeight), 4, 1, 0.0f,
                                        &SetterOf<&C::SetHeight>, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Width", "Percent", MemberOffset(&C::m_fWidth), 4, 1, 0.25f, nullptr, 0.0f, 1.0f, 0.05f));
    // Width is a fraction from 0 to 1, despite its unit text.
    info.AddProperty(new CFloatProperty("Min Segment Length", "Pixels", MemberOffset(&C::m_fMinSegmentLength), 4, 1, 5.0f,
                                        nullptr, 1.0f, 100.0f, 1.0f));
    info.AddProperty(new CColorProperty("Center Color", MemberOffset(&C::m_CenterColor), 1, CColor(255, 255, 255, 255)));
    info.AddProperty(new CColorProperty("Edge Color", MemberOffset(&C::m_EdgeColor), 1, CColor(103, 35, 166, 255)));
}

CLightningLayerPart::~CLightningLayerPart()
{
    m_Points.clear();
    // The slices point back at this part, so they go while it still exists.
    m_Slices.clear();
    DestroyOwnFields();
}

// The first call runs with the old value and the second with the new one, so OnPositionChanged
// sees the part's extent both before and after the change.
void CLightningLayerPart::SetPositionField(float& field, float value)
{
    OnPositionChanged();
    field = value;
    OnPositionChanged();
}

void CLightningLayerPart::SetZ(float value) { SetPositionField(m_fZ, value); }
void CLightningLayerPart::SetXLength(float value) { SetPositionField(m_fXLength, value); }
void CLightningLayerPart::SetYLength(float value) { SetPositionField(m_fYLength, value); }
void CLightningLayerPart::SetHeight(float value) { SetPositionField(m_fHeight, value); }

void CLightningLayerPart::BuildBolt()
{
    // Works in screen terms: height counts against y, so a higher end lies further up. The default
    // lengths of 100 and 25 without height give a bolt about 103 long.
    const float dx = m_fXLength, dy = m_fYLength - m_fHeight;
    const SPoint start{GetX(), GetY() - m_fZ};
    const SPoint end{start.x + dx, start.y + dy};
    m_Points.clear();
    const float length = FastSqrt(dx * dx + dy * dy);
    // A quarter turn from the bolt's direction. Each step is folded back, as the arctangent may be
    // negative and the added quarter may pass a full turn.
    const float across = IntoTurn(IntoTurn(TableAtan2(dy, dx)) + kHalfPi);
    m_Perpendicular = {TableCos(across), TableSin(across)};
    // SubdivideSegment adds only end points, so the start is stored here. Every joint then appears
    // once, and there are always at least two points.
    m_Points.push_back(start);
    SubdivideSegment(start, end, length, 0);
}

void CLightningLayerPart::SubdivideSegment(SPoint a, SPoint b, float length, std::uint32_t depth)
{
    const float shortest = m_fMinSegmentLength >= 1.0f ? m_fMinSegmentLength : 1.0f;  // NaN too
    // A random extra on top of the shortest length makes segments stop at uneven sizes. It is
    // drawn on every call, even at the depth limit, and moving or skipping a draw changes every
    // bolt that follows from the same generator state.
    const std::uint32_t r = g_FirstRandom.Random(static_cast<std::uint32_t>(std::max(RoundEven(shortest), 0)));
    // Written so that a length that is no number ends the split as well.
    if (!(static_cast<float>(r) + shortest <= length) || depth >= kMaxDepth) {
        m_Points.push_back(b);
        return;
    }
    SPoint middle{(b.x - a.x) * 0.5f + a.x, (b.y - a.y) * 0.5f + a.y};
    // The reach shrinks with the length: with the defaults the first midpoint moves up to about
    // 25.8 either way, the next ones up to 12.9. The shift follows the whole bolt's perpendicular,
    // not that of the piece being split.
    const float jitter = length * m_fWidth;
    const float d = g_FirstRandom.RandomFloat(-jitter, jitter);
    middle.x += m_Perpendicular.x * d;
    middle.y += m_Perpendicular.y * d;
    // The half nearer the start goes first, which keeps m_Points in order along the bolt. The
    // length is halved, not measured again, so sideways shifts cannot prolong the splitting.
    SubdivideSegment(a, middle, length * 0.5f, depth + 1);
    SubdivideSegment(middle, b, length * 0.5f, depth + 1);
}

void CLightningLayerPart::Draw(CRenderList* first, CRenderList* second, const RECT* view, std::uint32_t flags,
                               const std::int32_t offset[3])
{
    // The bolt takes a new shape with each draw, so it does not keep the stationary flag.
    if (GetFlags() & kStationary) RemoveFlags(kStationary);
    if (second) {
        BuildBolt();
        const auto segments = static_cast<std::uint32_t>(m_Points.size() - 1);
        const std::int32_t rounded = RoundEven(std::fabs(m_fYLength) * 0.05f);
        // At least one piece and never more than there are segments, so no slice is left empty. A
        // Y Length of 25 gives 1.25 and so one piece; 100 gives five if the bolt has that many
        // segments.
        const std::uint32_t pieces = rounded < 1 ? 1u : std::min(static_cast<std::uint32_t>(rounded), segments);
        const float pieceHeight = m_fYLength / static_cast<float>(pieces);
        const float segmentsPerPiece = static_cast<float>(segments) / static_cast<float>(pieces);
        while (m_Slices.size() < pieces) m_Slices.push_back(std::make_unique<CLightningRenderObject>());
        // m_Slices never shrinks here, so this count, not the vector's size, says how many slices
        // are in use.
        m_nSlices = pieces;
        for (std::uint32_t i = 0; i < pieces; ++i) {
            CLightningRenderObject& slice = *m_Slices[i];
            slice.PrepareForLists(this, true, (GetFlags() & kHighlightBit) != 0);
            // Sorts by the middle of the piece on the ground, without Z or Height. With Y at 200,
            // no offset and five pieces of 20, the first slice gets 210 * 8 = 1680 and the second
            // 230 * 8 = 1840. A negative Y Length makes the keys fall instead.
            slice.m_nSortKey = RoundEven(static_cast<float>(offset[1]) + GetY() + (static_cast<float>(i) + 0.5f) * pieceHeight) * 8;
            slice.m_nX = GetXInt();
            slice.m_nY = GetYInt();
            std::copy(offset, offset + 3, slice.m_Offset);
            slice.m_pPart = this;
            // Neighbours round the same boundary, so no segment is lost or drawn twice. Seven
            // segments in two pieces make 3.5 each, which rounds to 4: the first slice takes 0 to
            // 3, the second 4 to 6.
            slice.m_nFirstSegment = static_cast<std::uint32_t>(std::max(RoundEven(static_cast<float>(i) * segmentsPerPiece), 0));
            slice.m_nLastSegment = RoundEven(static_cast<float>(i + 1) * segmentsPerPiece) - 1;
            slice.ComputeRect();
        }
        // The list receives plain pointers; the part keeps ownership.
        for (std::uint32_t i = 0; i < pieces; ++i) second->Add(m_Slices[i].get());
    }
    // Names CLayerPart directly, so a Draw of CSimpleLayerPart would not run. This happens without
    // a second list too.
    CLayerPart::Draw(first, second, view, flags, offset);
}

void CLightningLayerPart::Envelope(float angle, SPoint& start, SPoint& end, SPoint& across) const
{
    const float dx = m_fXLength, dy = m_fYLength - m_fHeight;
    start = {GetX(), GetY() - m_fZ};
    end = {start.x + dx, start.y + dy};
    float s = 0.0f, c = 0.0f;
    TableSinCos(angle, s, c);
    // Turns the bolt's vector by the angle and scales it by the width. At a quarter turn, 100 by
    // 25 with a width of 0.25 gives about (6.25, -25), a sideways step to one edge of the
    // envelope.
    across = {m_fWidth * (c * dx + s * dy), m_fWidth * (-s * dx + c * dy)};
}

bool CLightningLayerPart::GetScreenRect(RECT& out, int kind, const POINT* offset) const
{
    // Other kinds have no rectangle, and out is left untouched.
    if (kind != 0 && kind != 2 && kind != 5) return false;
    SPoint start{}, end{}, across{};
    Envelope(kHalfPi, start, end, across);
    const SPoint corners[4] = {{start.x + across.x, start.y + across.y}, {start.x - across.x, start.y - across.y},
                               {end.x + across.x, end.y + across.y},     {end.x - across.x, end.y - across.y}};
    out = {RoundEven(corners[0].x), RoundEven(corners[0].y), RoundEven(corners[0].x), RoundEven(corners[0].y)};
    for (const SPoint& corner : corners) {
        out.left = std::min<LONG>(out.left, RoundEven(corner.x));
        out.top = std::min<LONG>(out.top, RoundEven(corner.y));
        out.right = std::max<LONG>(out.right, RoundEven(corner.x));
        out.bottom = std::max<LONG>(out.bottom, RoundEven(corner.y));
    }
    if (offset) out = {out.left + offset->x, out.top + offset->y, out.right + offset->x, out.bottom + offset->y};
    return true;
}

// The point plays no part; only the kind decides.
bool CLightningLayerPart::HitTest(std::int32_t, std::int32_t, int kind) const { return kind >= 0 && kind <= 3; }

void CLightningLayerPart::AddFlags(std::uint32_t bits)
{
    const std::uint32_t before = GetFlags();
    CSimpleLayerPart::AddFlags(bits);
    // Redraws only if a flag really changed and the request touched one of these bits. The mask
    // differs from the one in RemoveFlags: 0x10000 counts when added but not when removed.
    if (GetFlags() != before && (bits & 0xE30000u)) InvalidateScreenRect();
}

void CLightningLayerPart::RemoveFlags(std::uint32_t bits)
{
    const std::uint32_t before = GetFlags();
    CSimpleLayerPart::RemoveFlags(bits);
    if (GetFlags() == before || !(bits & 0xE20000u)) return;
    // Taking the highlight away also re-files the part, before the redraw is asked for.
    if (bits & kHighlightBit) OnPositionChanged();
    InvalidateScreenRect();
}

std::uint32_t CLightningLayerPart::WriteToBlock(CMessageBlock& block, bool asPartOfTree)
{
    std::uint32_t written = 0;
    if (asPartOfTree) {
        // Children are written ahead of the part's own block. If that block cannot be opened, the
        // count covers the children alone. With asPartOfTree false the fields go into a block the
        // caller has already opened.
        written = WriteChildrenToBlock(block);
        if (!block.BeginBlock(g_LightningReader, 2)) return written;
    }
    CSimpleLayerPart::WriteToBlock(block, false);
    // Z and Height are shifted by 32768 to fit an unsigned field, so -32768 to 32767 survives and
    // fractions are dropped. A Z of 100 travels as 32868.
    block.WriteU16(static_cast<std::uint16_t>(ClampedField(m_fZ + 32768.0f, 65535)));
    // The lengths are sent as signed 16-bit values with no shift; the reader casts back to int16
    // to regain the sign.
    block.WriteU16(static_cast<std::uint16_t>(TruncateToBoundedInt(m_fXLength)));
    block.WriteU16(static_cast<std::uint16_t>(TruncateToBoundedInt(m_fYLength)));
    block.WriteU16(static_cast<std::uint16_t>(ClampedField(m_fHeight + 32768.0f, 65535)));
    // A width of 0.25 becomes 63 and is read back as about 0.247.
    block.WriteU8(static_cast<std::uint8_t>(ClampedField(m_fWidth * 255.0f, 255)));
    // Sent less one, as 1 is the smallest useful length: 5 travels as 4, and anything below 1
    // comes back as 1.
    block.WriteU16(static_cast<std::uint16_t>(ClampedField(m_fMinSegmentLength - 1.0f, 65535)));
    const CColor& c = m_CenterColor;
    const CColor& e = m_EdgeColor;
    block.WriteU8(Nibbles(c.GetRed(), e.GetRed()));
    block.WriteU8(Nibbles(c.GetGreen(), e.GetGreen()));
    const bool opaque = c.GetAlpha() == 255 && e.GetAlpha() == 255;
    // Each blue is cut to a level from 0 to 10, and the pair makes at most 10 * 11 + 10 = 120,
    // leaving the top bit free to say that no alpha byte follows. The default blues, 255 and 166,
    // give 10 and 6, so 116, or 0xF4 with the bit.
    block.WriteU8(static_cast<std::uint8_t>((opaque ? 0x80 : 0) | ((c.GetBlue() * 10 / 255) * 11 + e.GetBlue() * 10 / 255)));
    if (!opaque) block.WriteU8(Nibbles(c.GetAlpha(), e.GetAlpha()));
    return written + 1;
}

void CLightningLayerPart::ReadFromBlock(CMessageBlock& block)
{
    // The base class reads first because WriteToBlock wrote its fields first.
    CSimpleLayerPart::ReadFromBlock(block);
    std::uint16_t z = 0, xLength = 0, yLength = 0, height = 0, shortest = 0;
    // Alphas start at 0xFF, so a block without that byte gives both colours full alpha.
    std::uint8_t width = 0, reds = 0, greens = 0, blues = 0, alphas = 0xFF;
    block.ReadU16(z);
    block.ReadU16(xLength);
    block.ReadU16(yLength);
    block.ReadU16(height);
    block.ReadU8(width);
    block.ReadU16(shortest);
    block.ReadU8(reds);
    block.ReadU8(greens);
    block.ReadU8(blues);
    if (!(blues & 0x80)) block.ReadU8(alphas);
    m_fZ = static_cast<float>(z) - 32768.0f;
    m_fXLength = static_cast<float>(static_cast<std::int16_t>(xLength));
    m_fYLength = static_cast<float>(static_cast<std::int16_t>(yLength));
    m_fHeight = static_cast<float>(height) - 32768.0f;
    m_fWidth = static_cast<float>(width) * (1.0f / 255.0f);
    m_fMinSegmentLength = static_cast<float>(shortest) + 1.0f;
    const std::uint32_t blue = blues & 0x7F;
    auto nibble = [](std::uint8_t value, int shift) { return static_cast<std::uint8_t>(((value >> shift) & 15) * 17); };
    // Seven bits can hold up to 127, whose upper level is 11 and would give 280, so the result is
    // capped at 255.
    auto blueOf = [](std::uint32_t level) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, level * 255 / 10)); };
    m_EdgeColor.SetRGBA(nibble(reds, 0), nibble(greens, 0), blueOf(blue % 11), nibble(alphas, 0));
    m_CenterColor.SetRGBA(nibble(reds, 4), nibble(greens, 4), blueOf(blue / 11), nibble(alphas, 4));
}
