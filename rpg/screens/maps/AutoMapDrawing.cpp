#include "rpg/screens/maps/AutoMapDrawing.h"

#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/screens/maps/AutoMapOptions.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/players/PlayerListClientData.h"
#include "rpg/session/players/PlayerListDisplayOptions.h"
#include "rpg/windows/base/ModifierKeys.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/TerrainShading.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kClear = 0x808080u;

// Only 0 is a multiple of 0, so a one-cell map never divides by zero.
bool IsMultipleOf(LONG value, std::int32_t of) { return of == 0 ? value == 0 : value % of == 0; }

std::uint32_t Grey(std::uint32_t level)
{
    level &= 0x7Fu;
    return level << 16 | level << 8 | level;
}

void ShadeCell(CFrameInterface& frame, const CTerrainShadingTarget& target, RECT& rect, const std::uint32_t levels[4])
{
    const bool even = levels[0] == levels[1] && levels[0] == levels[2] && levels[0] == levels[3];
    if (!even) {
        target.ShadeRectGradient(rect, levels);
    } else if (levels[0] == 0) {
        const CColor black(0, 0, 0, 255);
        frame.FillRect(&rect, &black);
    } else if (levels[0] != kClear) {
        target.ShadeRect(rect, levels[0]);
    }
}

// A terrain cell's extent along one axis of the automap.
struct SCellSpan {
    std::uint32_t index;     // the cell's column or row
    LONG          from, to;  // automap coordinates, from < to
};

// The cells 0 to `last` along one axis that meet the map's automap area [areaFrom, areaTo), with
// their automap spans (`toAutoMap(from, to)` maps a map span); the last cell's span reaches one
// pixel further unless it ends on a multiple of `last`. A cell of an empty span shades nothing,
// so it is left out: a cell smaller than an automap pixel is empty on one axis or both.
template <class ToAutoMap>
void CollectCellSpans(std::vector<SCellSpan>& spans, std::uint32_t last, LONG areaFrom, LONG areaTo, ToAutoMap toAutoMap)
{
    constexpr LONG kCell = CPlasmaTileMap::kTileSize;
    spans.clear();
    for (std::uint32_t i = 0; i <= last; ++i) {
        const LONG start = static_cast<LONG>(i) * kCell;
        if (start + kCell <= areaFrom || start >= areaTo) continue;
        SCellSpan span{i, 0, 0};
        toAutoMap(start, start + kCell, span.from, span.to);
        if (i == last && !IsMultipleOf(span.to, static_cast<std::int32_t>(last))) ++span.to;
        if (span.from < span.to) spans.push_back(span);
    }
}

CFrame& WorkFrame(std::int32_t width, std::int32_t height)
{
    static std::unique_ptr<CFrame> s_pFrame;
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    if (!s_pFrame || s_pFrame->GetWidth() != w || s_pFrame->GetHeight() != h) {
        s_pFrame = std::make_unique<CFrame>();
        s_pFrame->ResetToDefaults();
        s_pFrame->Create(w, h, GetScreenBitsPerPixel());
    }
    return *s_pFrame;
}

void DrawPlayerDots(CFrameInterface& frame, CLayer& map)
{
    const CPlayerListClientData*     players = GetPlayerListClientData();
    const CPlayerListDisplayOptions* options = GetPlayerListDisplayOptions();
    if (!players || !options) return;
    for (std::uint32_t i = 0; i < players->GetPlayerCount(); ++i) {
        const CPlayerListClientDataItem* player = players->GetPlayer(i);
        if (!player) continue;
        const auto x = static_cast<LONG>(TruncateToInt32(player->GetX()));
        const auto y = static_cast<LONG>(TruncateToInt32(player->GetY()));
        RECT dot;
        map.MapRectToAutoMap(dot, RECT{x, y, x, y});
        frame.FillRectXY(dot.left - 1, dot.top - 1, dot.right + 1, dot.bottom + 1, &options->GetPlayerColor(i));
    }
}

}  // namespace

void ShadeAutoMapFog(CFrameInterface& autoMap, CLayer& map, const CPlasmaTileMap& terrain, bool testPattern)
{
    if (terrain.GetColumnCount() < 2 || terrain.GetRowCount() < 2) return;
    RECT area;
    map.GetAutoMapClipRect(area);
    // Kept between passes, so that a pass allocates nothing once the map's size has been met.
    static std::vector<SCellSpan> s_Columns, s_Rows;
    CollectCellSpans(s_Columns, terrain.GetColumnCount() - 2, area.left, area.right, [&](LONG from, LONG to, LONG& left, LONG& right) {
        RECT mapped;
        map.MapRectToAutoMap(mapped, RECT{from, 0, to, 0});
        left = mapped.left;
        right = mapped.right;
    });
    CollectCellSpans(s_Rows, terrain.GetRowCount() - 2, area.top, area.bottom, [&](LONG from, LONG to, LONG& top, LONG& bottom) {
        RECT mapped;
        map.MapRectToAutoMap(mapped, RECT{0, from, 0, to});
        top = mapped.top;
        bottom = mapped.bottom;
    });
    const CTerrainShadingTarget target(&autoMap);
    for (const SCellSpan& row : s_Rows) {
        for (const SCellSpan& column : s_Columns) {
            RECT          cell{column.from, row.from, column.to, row.to};
            std::uint32_t levels[4];
            if (testPattern) {
                const std::uint32_t n = (column.index + row.index) * 10;
                levels[0] = Grey(n);
                levels[1] = levels[2] = Grey(n + 10);
                levels[3] = Grey(n + 20);
            } else {
                terrain.GetCornerLights(column.index, row.index, true, levels);
            }
            ShadeCell(autoMap, target, cell, levels);
        }
    }
}

void DrawAutoMap(CFrameInterface& target, std::int32_t x, std::int32_t y)
{
    CKivLayerHolder* session = CKivLayerHolder::GetKivSession();
    CLayer*          map = session ? session->GetCurrentActiveLayer() : nullptr;
    if (!map) return;
    const CAutoMapOptions& options = GetAutoMapOptions();
    std::int32_t width = 1, height = 1;
    session->GetAutoMapSize(width, height);
    CFrame& frame = WorkFrame(width, height);
    CBlitType* normal = GetNormalBlitType();
    if (CFrame* picture = map->GetSaveData().GetAutoMapFrame()) frame.BlitAt(picture, 0, 0, normal);
    const CPlasmaTileMap* terrain = map->GetSaveData().GetTerrain();
    if (terrain && terrain->IsFogOfWarEnabled()) ShadeAutoMapFog(frame, *map, *terrain, IsShiftDown());
    RECT view{}, outline;
    session->GetPlayerViewArea(0, view);
    map->MapRectToAutoMap(outline, view);
    frame.DrawRect(&outline, &options.m_ScreenColor);
    DrawPlayerDots(frame, *map);
    const float opacity = normal->GetOpacity();
    normal->SetOpacity(options.m_fOpacity);
    target.BlitAt(&frame, x, y, normal);
    normal->SetOpacity(opacity);
}
