/*
 * Cuts a thick line into horizontal bands, each with its own render object and sort key, so that
 * one long line can be sorted against other things at several depths. SetEnds puts the upper end
 * first, derives the two unit vectors and rebuilds the bands, which also sets the bounds that
 * GetScreenRect reports. Draw builds the bands if there are none yet, then queues those that meet
 * the clip rectangle. Bands and bounds are kept in map coordinates, and the rendering height is
 * taken off when they are used on screen.
 */
#include "rpg/world/entities/animated/EntityAnimatedLine.h"

#include "rpg/ai/support/ColorProperty.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/world/render/LineRenderObject.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS_INFO(CEntityAnimatedLine, CEntityBase, 3.0f)

void CEntityAnimatedLine::RegisterProperties(CClassInfo& info)
{
    using C = CEntityAnimatedLine;
    constexpr std::uint32_t Key = 1;
    // The constructor starts both colours at this same amber, so an uncoloured line matches the
    // property defaults.
    const CColor amber(255, 200, 25, 255);
    auto* outside = new CColorProperty("Outside Color", MemberOffset(&C::m_OutsideColor), Key, amber);
    auto* middle  = new CColorProperty("Middle Color", MemberOffset(&C::m_MiddleColor), Key, amber);
    outside->SetHasAlpha(true);
    middle->SetHasAlpha(true);
    info.AddProperty(outside);
    info.AddProperty(middle);
    info.AddProperty(new CIntProperty("BoundLeft", MemberOffset(&C::m_nBoundLeft), 4, Key, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("BoundTop", MemberOffset(&C::m_nBoundTop), 4, Key, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("BoundRight", MemberOffset(&C::m_nBoundRight), 4, Key, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("BoundBottom", MemberOffset(&C::m_nBoundBottom), 4, Key, 0, nullptr, 0, 0));
    info.AddProperty(new CFloatPairProperty("Start", MemberOffset(&C::m_Start), sizeof(SFloatPoint), 0, 0.0f, 0.0f, nullptr));
    info.AddProperty(new CFloatPairProperty("End", MemberOffset(&C::m_End), sizeof(SFloatPoint), 0, 0.0f, 0.0f, nullptr));
    info.AddProperty(new CFloatPairProperty("Normal", MemberOffset(&C::m_Normal), sizeof(SFloatPoint), 0, 0.0f, 0.0f, nullptr));
    info.AddProperty(new CFloatPairProperty("PerpenNormal", MemberOffset(&C::m_PerpenNormal), sizeof(SFloatPoint), 0, 0.0f,
                                            0.0f, nullptr));
    info.AddProperty(new CFloatProperty("Width", MemberOffset(&C::m_fWidth), 4, 0, 4.0f, nullptr, 0.0f, 0.0f));
}

CEntityAnimatedLine::CEntityAnimatedLine() : m_OutsideColor(255, 200, 25, 255), m_MiddleColor(255, 200, 25, 255) {}

CEntityAnimatedLine::~CEntityAnimatedLine() { DestroyOwnFields(); }

void CEntityAnimatedLine::SetColors(const CColor& middle, const CColor& outside)
{
    m_MiddleColor  = middle;
    m_OutsideColor = outside;
    // Each band's object holds its own copy of the colours, so existing ones are updated in place
    // and no rebuild is needed.
    for (SSegment& segment : m_Segments) {
        segment.object->m_MiddleColor  = middle;
        segment.object->m_OutsideColor = outside;
    }
}

void CEntityAnimatedLine::SetLine(float x1, float y1, float x2, float y2) { SetEnds({x1, y1}, {x2, y2}); }

void CEntityAnimatedLine::SetEnds(const SFloatPoint& a, const SFloatPoint& b)
{
    // Guarantees that dy is not negative, which the walk down the bands relies on. Ends (10, 50)
    // and (40, 10) give start (40, 10), end (10, 50), normal (-0.6, 0.8) and perpendicular (0.8,
    // 0.6).
    const bool aFirst = a.y <= b.y;
    m_Start = aFirst ? a : b;
    m_End   = aFirst ? b : a;
    SetPosition(m_Start.x, m_Start.y);
    const float dx = m_End.x - m_Start.x, dy = m_End.y - m_Start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two equal ends have no direction; a fixed one avoids dividing by 0.
    m_Normal       = length > 0.0f ? SFloatPoint{dx / length, dy / length} : SFloatPoint{1.0f, 0.0f};
    m_PerpenNormal = {m_Normal.y, -m_Normal.x};
    RebuildSegments();
}

namespace {

// An edge's x taken to a whole pixel on the outer side of the band: up on the right, down on the
// left.
std::int32_t ToBandEdge(float x, bool up) { return up ? CeilToInt(x) : FloorToInt(x); }

// Keeps x from running past `limit` in the direction the edge travels.
float LimitTo(float x, float limit, bool rightwards) { return rightwards ? std::min(x, limit) : std::max(x, limit); }

}  // namespace

// Walks the line's area (a parallelogram with edges A and B, A the one whose x leads as the
// bands go down) band by band. The leading edge is limited to its end; both edges are taken to
// whole pixels outwards, so each band covers what of the line crosses it.
void CEntityAnimatedLine::RebuildSegments()
{
    m_Segments.clear();
    const SFloatPoint S = m_Start, E = m_End;
    const float dx = E.x - S.x, dy = E.y - S.y;
    // True when x grows on the way down. A level line has its sign reversed on purpose: from x 10
    // to 60, F is false, so LimitTo takes the larger of 10 and 60 and edge A stands at the far end
    // from the first band.
    const bool  F = dy == 0.0f ? dx < 0.0f : dx * dy > 0.0f;
    // The width is measured from the centre line to each edge, so the full breadth is twice as
    // much.
    const SFloatPoint w{m_PerpenNormal.x * m_fWidth, m_PerpenNormal.y * m_fWidth};
    // Picks the sign that puts A on the side the line travels towards. On a sloping line this edge
    // also starts higher than B, so its start decides the top band.
    const bool  flip = (m_PerpenNormal.x < 0.0f && F) || (m_PerpenNormal.x > 0.0f && !F);
    const SFloatPoint A = flip ? SFloatPoint{-w.x, -w.y} : w;
    const SFloatPoint B = flip ? w : SFloatPoint{-w.x, -w.y};

    // Rounds down to a multiple of the band height, which must be a power of two for this mask.
    // Were it 16, 37 would become 32 and -5 would become -16.
    const std::int32_t top = FloorToInt(std::min(S.y + A.y, S.y + B.y)) & ~(kBandHeight - 1);
    m_nBoundTop = top;
    const float slope = std::fabs(dy) <= 0.0001f ? 0.0f : dx / dy;
    const float limitA = E.x + A.x;
    const float startBY = S.y + B.y;

    // A is taken at the bottom of each band and B at the top, the points where each lies furthest
    // out within the band.
    float xA = LimitTo((static_cast<float>(top + kBandHeight) - (S.y + A.y)) * slope + (S.x + A.x), limitA, F);
    float xB = S.x + B.x;
    std::int32_t a = ToBandEdge(xA, F), b = ToBandEdge(xB, !F);
    // The first band holds the outermost x on the side the line comes from; the last band supplies
    // the opposite bound after the loop.
    if (F)
        m_nBoundLeft = std::min(a, b);
    else
        m_nBoundRight = std::max(a, b);
    std::int32_t bandTop = top;
    AddSegment({std::min(a, b), bandTop, std::max(a, b), bandTop + kBandHeight});

    bool finished = false;
    while (!finished) {
        if (m_Segments.size() == kMaxBands) {
            // The rest of the line gets no band; the bounds still cover all of it, so the map
            // files the line where it is drawn.
            const float xs[4] = {S.x + A.x, S.x + B.x, E.x + A.x, E.x + B.x};
            m_nBoundLeft   = FloorToInt(*std::min_element(xs, xs + 4));
            m_nBoundRight  = CeilToInt(*std::max_element(xs, xs + 4));
            m_nBoundBottom = CeilToInt(std::max(E.y + A.y, E.y + B.y));
            OnPositionChanged();
            return;
        }
        bandTop += kBandHeight;
        const float bandTopF = static_cast<float>(bandTop);
        // B stays put until the walk passes its start, and its first step covers only the part
        // below it. With bands of 16, top 32 and a start at 40, the first step is 8 rows of slope
        // and later ones are 16.
        if (bandTopF > startBY) {
            const float previousTop = bandTopF - static_cast<float>(kBandHeight);
            xB += slope * (previousTop >= startBY ? static_cast<float>(kBandHeight) : bandTopF - startBY);
        }
        xA = LimitTo(xA + slope * static_cast<float>(kBandHeight), limitA, F);
        a = ToBandEdge(xA, F);
        b = ToBandEdge(xB, !F);
        AddSegment({std::min(a, b), bandTop, std::max(a, b), bandTop + kBandHeight});
        // The exact comparison works because LimitTo returns the limit itself once A gets there.
        // The band must also reach the lower corner of edge B, or the end of the line would be cut
        // off.
        finished = xA == limitA && static_cast<float>(bandTop + kBandHeight) >= E.y + B.y;
    }
    if (F)
        m_nBoundRight = std::max(a, b);
    else
        m_nBoundLeft = std::min(a, b);
    m_nBoundBottom = bandTop + kBandHeight;
    OnPositionChanged();
}

void CEntityAnimatedLine::AddSegment(const RECT& band)
{
    const float h = static_cast<float>(GetRenderingHeight());
    auto object = std::make_unique<CLineRenderObject>();
    // Every band's object gets the ends of the whole line; bands differ in position and sort key.
    object->m_fStartX      = m_Start.x;
    object->m_fStartY      = m_Start.y - h;
    object->m_fEndX        = m_End.x;
    object->m_fEndY        = m_End.y - h;
    object->m_fOffsetX     = m_PerpenNormal.x;
    object->m_fOffsetY     = m_PerpenNormal.y;
    object->m_OutsideColor = m_OutsideColor;
    object->m_MiddleColor  = m_MiddleColor;
    object->PrepareForLists(this, true, false);
    // Taken from the band's lower edge, so bands further down the map get higher keys.
    object->m_nSortKey = band.bottom * 8;
    object->m_nX       = band.left;
    object->m_nY       = band.top - GetRenderingHeight();
    m_Segments.push_back({std::move(object), band});
}

void CEntityAnimatedLine::Draw(CRenderList*, CRenderList* upright, const RECT* clip, std::uint32_t force,
                               const std::int32_t*)
{
    if (m_Segments.empty()) SetEnds(m_Start, m_End);
    const bool highlighted = force != 0 && HasFlags(LayerPartFlags::kMarker);
    const std::int32_t h = GetRenderingHeight();
    for (SSegment& segment : m_Segments) {
        // With a rendering height of 30, a band from 100 to 116 is tested against the clip
        // rectangle as 70 to 86.
        const RECT& band = segment.band;
        // The band, not the stroke, decides visibility: a level line's stroke has no height.
        if (clip && (band.right < clip->left || band.left >= clip->right || band.bottom - h <= clip->top ||
                     band.top - h >= clip->bottom))
            continue;
        segment.object->PrepareForLists(this, true, highlighted);
        // The list gets a bare pointer while m_Segments keeps ownership, so the bands must not be
        // rebuilt while a list still uses them.
        if (upright) upright->Add(segment.object.get());
    }
}

bool CEntityAnimatedLine::GetScreenRect(RECT& out, int kind, const POINT*) const
{
    // For other kinds the rectangle is left unwritten, so callers must check the answer first.
    if (kind != 0 && kind != 1 && kind != 2 && kind != RectKind::kSorting) return false;
    const std::int32_t h = GetRenderingHeight();
    out = {m_nBoundLeft, m_nBoundTop - h, m_nBoundRight, m_nBoundBottom - h};
    return true;
}

void CEntityAnimatedLine::DrawDebug(CFrameInterface* frame)
{
    CEntityBase::DrawDebug(frame);
    const CColor white(255, 255, 255, 255), green(40, 255, 55, 255), magenta(255, 40, 155, 255), red(255, 0, 0, 255);
    // The same offset as in RebuildSegments, so the green and magenta lines show the two edges
    // that the bands are built from.
    const float wx = m_PerpenNormal.x * m_fWidth, wy = m_PerpenNormal.y * m_fWidth;
    frame->DrawLineFloat(m_Start.x, m_Start.y, m_End.x, m_End.y, &white);
    frame->DrawLineFloat(m_Start.x + wx, m_Start.y + wy, m_End.x + wx, m_End.y + wy, &green);
    frame->DrawLineFloat(m_Start.x - wx, m_Start.y - wy, m_End.x - wx, m_End.y - wy, &magenta);
    for (const SSegment& segment : m_Segments) frame->DrawRect(&segment.band, &red);
    const RECT bounds = GetBounds();
    frame->DrawRect(&bounds, &red);
}
