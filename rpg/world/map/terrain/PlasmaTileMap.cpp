/*
 * Keeps the terrain's elevation, light, fog and visibility as one value set per grid vertex, and
 * tells m_Tiles which tiles a change affects. The setters ignore values that change nothing, and
 * those for light and fog also skip changes that cannot be seen. PushFog opens fog and raises
 * visibility around the active pushers, then releases tiles whose visibility differs from the
 * previous pass. ShadeDirtyCells ends the pass: it makes the current visibility the previous one
 * and clears it for the next PushFog. Light and fog meet in GetCornerLights, which decides how
 * bright a tile's corners are and whether it is dark.
 */
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/textures/TextureLists.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS_INFO(CPlasmaTileMap, CObject, 4.0f)

void CPlasmaTileMap::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("Blending", MemberOffset(&CPlasmaTileMap::m_fBlending), 4, 1, 0.25f, nullptr, 0.0f, 0.0f));
}

CPlasmaTileMap::CPlasmaTileMap() = default;

CPlasmaTileMap::~CPlasmaTileMap() { DestroyOwnFields(); }

void CPlasmaTileMap::ResetToDefaults()
{
    CObject::ResetToDefaults();
    m_Textures.clear();
    m_bFogOfWar = 1;
    // The grid is the map's size, set by the map: it stays, emptied.
    m_nColumns = m_nRows = 0;
    // With the counts at zero, Initialize sees a changed grid and clears elevations and light too;
    // with equal counts it would keep them.
    SetSize(m_nWidth, m_nHeight);
}

// ---- geometry ----

void CPlasmaTileMap::SetSize(std::uint32_t width, std::uint32_t height)
{
    // The pixel size is stored first because Initialize passes it on to m_Tiles.
    m_nWidth = width;
    m_nHeight = height;
    // Tiles share their edge vertices, so ten tiles in a row need eleven vertex columns.
    Initialize(width / kTileSize + 1, height / kTileSize + 1);
}

void CPlasmaTileMap::Initialize(std::uint32_t columns, std::uint32_t rows)
{
    // Widened before multiplying, so the product is not cut to 32 bits where size_t is larger.
    const std::size_t vertices = std::size_t{columns} * rows;
    // An unchanged grid keeps its elevations and light, while fog, visibility and the pushers are
    // dropped in either case. Light takes three bytes per vertex.
    if (columns != m_nColumns || rows != m_nRows) {
        m_Elevations.assign(vertices, 0);
        m_Light.assign(vertices * 3, 0);
    }
    m_nColumns = columns;
    m_nRows = rows;
    m_Fog.assign(vertices, 0);
    m_Visibility.assign(vertices, 0);
    m_PreviousVisibility.assign(vertices, 0);
    m_FogPushers.clear();
    m_Tiles.SetSize(m_nWidth, m_nHeight, m_nColumns, m_nRows);
}

void CPlasmaTileMap::ResetMaps()
{
    std::fill(m_Elevations.begin(), m_Elevations.end(), std::uint8_t{0});
    // 128 in each channel is the neutral light, the same grey that RemoveColorOverlay restores.
    // The fog pushers are left as they are.
    std::fill(m_Light.begin(), m_Light.end(), std::uint8_t{128});
    for (auto* map : {&m_Fog, &m_Visibility, &m_PreviousVisibility}) std::fill(map->begin(), map->end(), std::uint8_t{0});
    m_Tiles.SetSize(m_nWidth, m_nHeight, m_nColumns, m_nRows);
}

bool CPlasmaTileMap::IsInside(std::int32_t x, std::int32_t y) const
{
    // A negative coordinate becomes a very large unsigned number, so one comparison checks both
    // ends.
    return static_cast<std::uint32_t>(x) < m_nWidth && static_cast<std::uint32_t>(y) < m_nHeight;
}

std::uint32_t CPlasmaTileMap::PixelToVertex(std::int32_t coordinate)
{
    // Adding half a tile rounds to the nearest vertex, with the exact middle going up. Coordinates
    // more than half a tile below zero wrap to a very large index.
    return static_cast<std::uint32_t>(coordinate + kTileSize / 2) >> kTileShift;
}

CTerrainTiles& CPlasmaTileMap::GetTiles() { return m_Tiles; }

// ---- vertices ----

std::uint32_t CPlasmaTileMap::GetElevation(std::uint32_t column, std::uint32_t row) const
{
    return IsVertex(column, row) ? m_Elevations[VertexIndex(column, row)] : 0;
}

void CPlasmaTileMap::SetElevation(std::uint32_t column, std::uint32_t row, std::uint32_t value)
{
    // Only the low eight bits count, here and in the store below, so 256 is the same as 0.
    if (!IsVertex(column, row) || m_Elevations[VertexIndex(column, row)] == (value & 255)) return;
    m_Elevations[VertexIndex(column, row)] = static_cast<std::uint8_t>(value);
    // A vertex is a corner of up to four tiles, and the ground of each is grown from its corners.
    // The comparisons keep the unsigned subtraction from wrapping at column or row 0.
    for (std::uint32_t dr = 0; dr < 2; ++dr)
        for (std::uint32_t dc = 0; dc < 2; ++dc)
            if (column >= dc && row >= dr) m_Tiles.ReleaseGround(column - dc, row - dr);
    ReleaseTilesAround(column, row);
}

void CPlasmaTileMap::AdjustElevation(std::uint32_t column, std::uint32_t row, std::int32_t delta)
{
    // Clamped here because SetElevation keeps only the low byte: 250 + 10 has to become 255, not
    // 4.
    SetElevation(column, row, static_cast<std::uint32_t>(std::clamp(static_cast<std::int32_t>(GetElevation(column, row)) + delta, 0, 255)));
}

std::uint32_t CPlasmaTileMap::GetLight(std::uint32_t column, std::uint32_t row) const
{
    if (!IsVertex(column, row)) return 0;
    const std::uint8_t* bgr = &m_Light[VertexIndex(column, row) * 3];
    // The bytes are stored blue, green, red and returned as 0xRRGGBB; SetLight splits them in the
    // same order.
    return std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
}

std::uint32_t CPlasmaTileMap::GetFog(std::uint32_t column, std::uint32_t row) const
{
    return IsVertex(column, row) ? m_Fog[VertexIndex(column, row)] : 0;
}

std::uint32_t CPlasmaTileMap::GetVisibility(std::uint32_t column, std::uint32_t row) const
{
    return IsVertex(column, row) ? m_Visibility[VertexIndex(column, row)] : 0;
}

std::uint32_t CPlasmaTileMap::GetPreviousVisibility(std::uint32_t column, std::uint32_t row) const
{
    return IsVertex(column, row) ? m_PreviousVisibility[VertexIndex(column, row)] : 0;
}

namespace {

bool AllZero(const std::uint32_t corners[4])
{
    // Or-ing the corners gives 0 only when every channel of all four is 0.
    return (corners[0] | corners[1] | corners[2] | corners[3]) == 0;
}

}  // namespace

void CPlasmaTileMap::SetLight(std::uint32_t column, std::uint32_t row, std::uint32_t rgb)
{
    if (!IsVertex(column, row) || GetLight(column, row) == (rgb & 0xFFFFFF)) return;
    std::uint32_t before[4], after[4];
    // Corner 0 of these lights is the vertex itself, after fog. If its visible light changes, it
    // is non-zero before or after, so the tiles are released. A new colour under full fog stays
    // black both times and costs no redraw.
    GetCornerLights(column, row, false, before);
    std::uint8_t* bgr = &m_Light[VertexIndex(column, row) * 3];
    bgr[0] = static_cast<std::uint8_t>(rgb);
    bgr[1] = static_cast<std::uint8_t>(rgb >> 8);
    bgr[2] = static_cast<std::uint8_t>(rgb >> 16);
    GetCornerLights(column, row, false, after);
    if (!AllZero(before) || !AllZero(after)) ReleaseTilesAround(column, row);
}

void CPlasmaTileMap::SetFog(std::uint32_t column, std::uint32_t row, std::uint32_t value)
{
    if (!IsVertex(column, row) || m_Fog[VertexIndex(column, row)] == (value & 255)) return;
    std::uint32_t before[4], after[4];
    // As in SetLight, the lights must be taken on both sides of the store; fog over a vertex with
    // no light changes nothing that can be seen.
    GetCornerLights(column, row, false, before);
    m_Fog[VertexIndex(column, row)] = static_cast<std::uint8_t>(value);
    GetCornerLights(column, row, false, after);
    if (!AllZero(before) || !AllZero(after)) ReleaseTilesAround(column, row);
}

void CPlasmaTileMap::ReleaseTilesAround(std::uint32_t column, std::uint32_t row)
{
    const auto x = static_cast<LONG>(column) * kTileSize, y = static_cast<LONG>(row) * kTileSize;
    // The rectangle reaches one tile to each side of the vertex and so covers the tiles that share
    // it. Its left and top are negative for vertices on the first column or row.
    m_Tiles.InvalidateTiles({x - kTileSize, y - kTileSize, x + kTileSize, y + kTileSize});
}

// Weights the four vertices around the pixel by how near they are and drops the fraction. Halfway
// along the top edge between 100 and 200 the result is 150.
std::uint32_t CPlasmaTileMap::Interpolate(const std::vector<std::uint8_t>& map, std::int32_t x, std::int32_t y) const
{
    if (x < 0 || y < 0) return 0;
    const auto c = static_cast<std::uint32_t>(x) >> kTileShift, r = static_cast<std::uint32_t>(y) >> kTileShift;
    auto at = [&](std::uint32_t column, std::uint32_t row) -> float {
        // Vertices beyond the grid count as 0, so values sink towards 0 past the last column or
        // row.
        return IsVertex(column, row) ? map[VertexIndex(column, row)] : 0.0f;
    };
    // The mask yields the offset within the tile only because the tile size is a power of two.
    const float fx = static_cast<float>(x & (kTileSize - 1)) / kTileSize;
    const float fy = static_cast<float>(y & (kTileSize - 1)) / kTileSize;
    const float value = at(c, r) * (1 - fx) * (1 - fy) + at(c, r + 1) * (1 - fx) * fy + at(c + 1, r) * fx * (1 - fy) +
                        at(c + 1, r + 1) * fx * fy;
    return static_cast<std::uint32_t>(value);
}

std::uint32_t CPlasmaTileMap::GetElevationAt(std::int32_t x, std::int32_t y) const { return Interpolate(m_Elevations, x, y); }

std::uint32_t CPlasmaTileMap::GetVisibilityAt(std::int32_t x, std::int32_t y) const
{
    // Reads the finished copy from the last pass, since m_Visibility is cleared by ShadeDirtyCells
    // and is incomplete until PushFog has run.
    return Interpolate(m_PreviousVisibility, x, y);
}

CFrame* CPlasmaTileMap::GetGroundTextureAt(std::int32_t x, std::int32_t y) const
{
    // Uses the smoothly interpolated elevation, not the plasma field, so close to a band's border
    // the answer can differ from the painted pixel. In a blend it names only the primary texture.
    return m_Ramp.GetEntry(GetElevationAt(x, y)).primaryFrame;
}

void CPlasmaTileMap::GetCornerLights(std::uint32_t column, std::uint32_t row, bool ignoreLight, std::uint32_t out[4]) const
{
    for (std::uint32_t corner = 0; corner < 4; ++corner) {
        // Bit 0 of the corner number steps right and bit 1 steps down, giving top-left, top-right,
        // bottom-left, bottom-right.
        const std::uint32_t c = column + (corner & 1), r = row + (corner >> 1);
        if (!IsVertex(c, r)) {
            out[corner] = 0;
            continue;
        }
        std::uint32_t rgb = ignoreLight ? 0x808080u : GetLight(c, r);
        if (m_bFogOfWar) {
            const std::uint32_t fog = m_Fog[VertexIndex(c, r)];
            // Fog works as a factor over 128: 128 leaves a channel unchanged, 64 turns 0x80 into
            // 0x40, and 0 makes it black.
            rgb = (((rgb >> 16 & 255) * fog) >> 7) << 16 | (((rgb >> 8 & 255) * fog) >> 7) << 8 | (((rgb & 255) * fog) >> 7);
        }
        out[corner] = rgb;
    }
}

bool CPlasmaTileMap::IsTileDark(std::uint32_t column, std::uint32_t row) const
{
    std::uint32_t corners[4];
    GetCornerLights(column, row, false, corners);
    return AllZero(corners);
}

// ---- fog of war ----

bool CPlasmaTileMap::IsTileFullyFogged(std::uint32_t column, std::uint32_t row) const
{
    // Reads the fog values themselves, whether or not fog of war is enabled; corners outside the
    // grid count as fogged.
    const std::uint32_t corners[4] = {GetFog(column, row), GetFog(column + 1, row), GetFog(column, row + 1),
                                      GetFog(column + 1, row + 1)};
    return AllZero(corners);
}

void CPlasmaTileMap::EnableFogOfWar()
{
    m_bFogOfWar = 1;
    // The switch alters the corner lights across the map, so all of its area is invalidated.
    m_Tiles.InvalidateTiles({0, 0, static_cast<LONG>(m_nWidth), static_cast<LONG>(m_nHeight)});
}

void CPlasmaTileMap::DisableFogOfWar()
{
    m_bFogOfWar = 0;
    m_Tiles.InvalidateTiles({0, 0, static_cast<LONG>(m_nWidth), static_cast<LONG>(m_nHeight)});
}

SFogPusher* CPlasmaTileMap::GetFogPusher(std::uint32_t index)
{
    SFogPusher* pusher = GrowFogPushers(index);
    // Asking for a pusher activates it, so setting a position or range does so too. The pointer is
    // good only until the list grows, as growing can move the entries.
    if (pusher) pusher->active = 1;
    return pusher;
}

std::uint32_t CPlasmaTileMap::FindFreeFogPusher() const
{
    const auto free = std::find_if(m_FogPushers.begin(), m_FogPushers.end(), [](const SFogPusher& p) { return !p.active; });
    // When no entry is free this is the list's size, the index at which GrowFogPushers would
    // append.
    return static_cast<std::uint32_t>(free - m_FogPushers.begin());
}

SFogPusher* CPlasmaTileMap::GrowFogPushers(std::uint32_t index)
{
    if (index >= kMaxFogPushers) return nullptr;
    if (index >= m_FogPushers.size()) {
        // Reserves a fifth more than the old capacity so that adding pushers one by one rarely
        // reallocates: with room for 10, index 10 reserves 12.
        const std::size_t grown = std::max<std::size_t>(index + 1, m_FogPushers.capacity() * 6 / 5);
        m_FogPushers.reserve(grown);
        m_FogPushers.resize(index + 1);
    }
    return &m_FogPushers[index];
}

void CPlasmaTileMap::DeactivateFogPusher(std::uint32_t index)
{
    // Goes through GrowFogPushers because GetFogPusher would switch the entry on. An index not
    // used before still gets an entry.
    if (SFogPusher* pusher = GrowFogPushers(index)) pusher->active = 0;
}

void CPlasmaTileMap::SetFogPusherPosition(std::uint32_t index, std::int32_t x, std::int32_t y)
{
    if (SFogPusher* pusher = GetFogPusher(index)) {
        pusher->x = x;
        pusher->y = y;
    }
}

void CPlasmaTileMap::SetFogPusherRange(std::uint32_t index, float radius, float ratio)
{
    // The tests are written as negated ranges so that NaN is refused as well. The ratio must be
    // above 0 because PushFogFrom divides by it. A refused call neither changes nor activates the
    // pusher.
    if (!(std::fabs(radius) <= kMaxFogPushRadius) || !(ratio > 0.0f && ratio <= kMaxFogPushRatio)) return;
    if (SFogPusher* pusher = GetFogPusher(index)) {
        pusher->radius = radius;
        pusher->ratio = ratio;
    }
}

bool CPlasmaTileMap::IsFogPushBlocked(std::uint32_t column, std::uint32_t row)
{
    // The category bit is looked up on first use and then remembered, even when the result is 0.
    // With no bit or no map, nothing blocks.
    if (!m_bTopHideKnown) {
        m_nTopHideBit = GetCategoryBit("Top Hide");
        m_bTopHideKnown = true;
    }
    if (m_nTopHideBit == 0 || m_pMap == nullptr) return false;
    const auto x = static_cast<std::int32_t>(column * kTileSize), y = static_cast<std::int32_t>(row * kTileSize);
    CObjectList* parts = AcquireTempObjectList();
    // The search covers a single pixel at the vertex, and HitTest then decides whether a part
    // found there really covers it.
    m_pMap->FindLayerPartsInArea(*parts, {x, y, x + 1, y + 1}, RectKind::kSorting, m_nTopHideBit | 0x820000u, 0, 0);
    bool blocked = false;
    for (std::uint32_t i = 0; i < parts->GetCount() && !blocked; ++i)
        blocked = static_cast<CLayerPart*>((*parts)[i])->HitTest(x, y, 3);
    // The list is borrowed, so it is emptied and handed back on the only way out after it was
    // acquired.
    parts->Clear();
    ReleaseTempObjectList(parts);
    return blocked;
}

void CPlasmaTileMap::PushFogFrom(const SFogPusher& pusher)
{
    constexpr float kFade = 1.4065934f;  // 128 / 91: the fog fades over 91 pixels
    constexpr float kSeen = 182.0f;      // visibility reaches this much further than the fog
    const float radius = pusher.radius, ratio = pusher.ratio;
    // Bounds are worked out in 64 bits so that adding the reach to a far-off position cannot
    // overflow.
    const std::int64_t cx = pusher.x / kTileSize, cy = pusher.y / kTileSize;
    const auto rx = static_cast<std::int64_t>(std::ceil((radius + kSeen) / kTileSize));
    const auto ry = static_cast<std::int64_t>(std::ceil((ratio * radius + kSeen) / kTileSize));
    // Both ends inclusive, clamped to the grid.
    const std::int64_t lastColumn = std::int64_t{m_nColumns} - 1, lastRow = std::int64_t{m_nRows} - 1;
    // A pusher far to the left gives a negative c1. The loop compares as signed 64-bit, so it then
    // runs no steps instead of wrapping.
    const std::int64_t c0 = std::clamp<std::int64_t>(cx - rx, 0, lastColumn), c1 = std::min(cx + rx + 1, lastColumn);
    const std::int64_t r0 = std::clamp<std::int64_t>(cy - ry, 0, lastRow), r1 = std::min(cy + ry, lastRow);
    for (auto r = static_cast<std::uint32_t>(r0); static_cast<std::int64_t>(r) <= r1; ++r)
        for (auto c = static_cast<std::uint32_t>(c0); static_cast<std::int64_t>(c) <= c1; ++c) {
            const float dx = static_cast<float>(pusher.x - static_cast<std::int64_t>(c) * kTileSize);
            // Dividing by the ratio turns the circle into an ellipse: with radius 200 and ratio
            // 0.5, a vertex 100 pixels below counts as 200 away, right on the edge.
            const float dy = static_cast<float>(pusher.y - static_cast<std::int64_t>(r) * kTileSize) / ratio;
            const float d = std::sqrt(dx * dx + dy * dy);
            const std::size_t at = VertexIndex(c, r);
            const std::uint32_t fog = m_Fog[at];
            if (d <= radius) {
                // The fog value is tested first because the blocking check searches the map's
                // parts; vertices already open skip it.
                if (fog != 128 && !IsFogPushBlocked(c, r)) SetFog(c, r, 128);
            } else {
                // In the ring outside the radius the fog value falls with distance: 50 pixels out
                // gives 128 - 70 = 58.
                const auto v = static_cast<std::uint32_t>(std::max(0.0f, 128.0f - std::floor((d - radius) * kFade)));
                // Taking the larger value means a pusher never closes fog that is already open
                // further, though values above 128 come down to 128.
                const std::uint32_t opened = std::max(std::min(fog, 128u), v);
                if (opened != fog && !IsFogPushBlocked(c, r)) SetFog(c, r, opened);
            }
            // Visibility ignores blocking parts and keeps the highest value of all pushers. With
            // radius 100 it stays 128 up to 282 pixels; at 332 it is 58.
            std::uint8_t& seen = m_Visibility[at];
            const float beyond = d - (radius + kSeen);
            const auto v = beyond <= 0.0f ? 128u : static_cast<std::uint32_t>(std::max(0.0f, 128.0f - std::floor(beyond * kFade)));
            seen = static_cast<std::uint8_t>(std::max<std::uint32_t>(seen, v));
        }
}

void CPlasmaTileMap::PushFog()
{
    // All pushers must be applied before the comparison below, since each may raise the same
    // vertex. Vertices with only dark tiles around them are passed over, as nothing would show
    // there.
    for (const SFogPusher& pusher : m_FogPushers)
        if (pusher.active) PushFogFrom(pusher);
    for (std::uint32_t r = 0; r < m_nRows; ++r)
        for (std::uint32_t c = 0; c < m_nColumns; ++c)
            if (m_Visibility[VertexIndex(c, r)] != m_PreviousVisibility[VertexIndex(c, r)] && IsAnyTileLitAround(c, r))
                ReleaseTilesAround(c, r);
}

bool CPlasmaTileMap::IsAnyTileLitAround(std::uint32_t column, std::uint32_t row) const
{
    // Checks the tiles that have this vertex as a corner, leaving out those before the first
    // column or row.
    for (std::uint32_t dr = 0; dr < 2; ++dr)
        for (std::uint32_t dc = 0; dc < 2; ++dc)
            if (column >= dc && row >= dr && !IsTileDark(column - dc, row - dr)) return true;
    return false;
}

// Moves light back to neutral grey, fully inside an ellipse and partly in a ring around it. Each
// call starts from the stored light, so repeated calls bring the ring closer to grey.
void CPlasmaTileMap::RemoveColorOverlay(std::int32_t x, std::int32_t y, float radius, float ratio)
{
    constexpr float kFadeWidth = 91.0f;  // the ring over which cells move back to their colour
    if (!(radius > 0.0f && radius <= kMaxFogPushRadius) || !(ratio > 0.0f && ratio <= kMaxFogPushRatio)) return;
    const std::int64_t cx = x / kTileSize, cy = y / kTileSize;
    const auto rx = static_cast<std::int64_t>(std::ceil((radius + kFadeWidth) / kTileSize));
    const auto ry = static_cast<std::int64_t>(std::ceil((ratio * radius + kFadeWidth) / kTileSize));
    // Both ends inclusive, clamped to the grid.
    const std::int64_t c0 = std::max<std::int64_t>(cx - rx, 0), c1 = std::min<std::int64_t>(cx + rx + 1, m_nColumns);
    const std::int64_t r0 = std::max<std::int64_t>(cy - ry, 0), r1 = std::min<std::int64_t>(cy + ry + 1, m_nRows);
    for (std::int64_t r = r0; r < r1; ++r)
        for (std::int64_t c = c0; c < c1; ++c) {
            const float dx = static_cast<float>(x - c * kTileSize);
            const float dy = static_cast<float>(y - r * kTileSize) / ratio;
            const float d = FastSqrt(dx * dx + dy * dy);
            const auto column = static_cast<std::uint32_t>(c), row = static_cast<std::uint32_t>(r);
            if (d <= radius) {
                SetLight(column, row, 0x808080u);
                continue;
            }
            // t runs from 0 at the radius to 256 at the ring's outer edge and beyond, where the
            // colour stays as it is.
            const auto t = std::min<std::int32_t>(static_cast<std::int32_t>((d - radius) * (256.0f / kFadeWidth)), 256);
            const std::uint32_t rgb = GetLight(column, row);
            std::uint32_t faded = 0;
            for (std::uint32_t shift = 0; shift < 24; shift += 8) {
                // Each channel is scaled as a signed distance from 128, so dark and bright colours
                // both move towards it: at t = 128, 228 becomes 178 and 28 becomes 78.
                const std::int32_t channel = static_cast<std::int32_t>((rgb >> shift) & 0xFFu) - 128;
                faded |= static_cast<std::uint32_t>(128 + channel * t / 256) << shift;
            }
            SetLight(column, row, faded);
        }
}

void CPlasmaTileMap::ShadeDirtyCells(CFrameInterface* frame, const RECT& area)
{
    // Without a frame only the drawing is skipped; visibility still moves on to the next pass.
    if (frame) m_Tiles.ShadeMovingCells(*this, *frame, area);
    m_PreviousVisibility = m_Visibility;
    // PushFogFrom only raises visibility, so it must start again from 0; otherwise places once
    // seen would stay visible after the pushers leave.
    std::fill(m_Visibility.begin(), m_Visibility.end(), std::uint8_t{0});
}
