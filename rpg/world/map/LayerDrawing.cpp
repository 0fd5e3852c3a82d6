// Drawing a map: the parts near the view put their render objects into the two render lists,
// the cells under moving pieces are recorded as changed, the terrain draws the ground of the
// changed cells (its tiles carry the still pieces baked in; cells under moving pieces get the
// unshaded ground), the pieces are drawn into the changed cells only, each clipped to one run of
// changed cells at a time, and the terrain shades the cells under moving pieces with them.

#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/render/RenderList.h"
#include "rpg/world/sorting/SortList2D.h"

#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/graphics2d/screen/DirtyCellGrid.h"
#include "rpg/windows/base/RectFunctions.h"
#include "rpg/windows/base/ToolkitState.h"

#include <algorithm>

using namespace LayerPartFlags;

namespace {

constexpr std::int32_t kTile = CTerrainTiles::kTileSize;
constexpr std::int32_t kCollectionMargin = 40;

// Left and top rounded down to tiles, right and bottom rounded down and then one tile further.
RECT SnapToTiles(const RECT& rect)
{
    constexpr LONG mask = ~LONG{kTile - 1};
    return {rect.left & mask, rect.top & mask, (rect.right & mask) + kTile, (rect.bottom & mask) + kTile};
}

// The area whose parts are collected: the view and a margin around it, snapped to tiles.
RECT CollectionArea(const RECT& view)
{
    const RECT grown{std::max<LONG>(view.left - kCollectionMargin, 0), std::max<LONG>(view.top - kCollectionMargin, 0),
                     view.right + kCollectionMargin, view.bottom + kCollectionMargin};
    return SnapToTiles({std::min(grown.left, view.left), std::min(grown.top, view.top),
                        std::max(grown.right, view.right), std::max(grown.bottom, view.bottom)});
}

CLayerPart* PartAt(const CObjectList& parts, std::uint32_t i) { return static_cast<CLayerPart*>(parts[i]); }

// The proxy through which pieces draw clipped to one run of cells or one tile.
CClippedProxyFrame& ClipProxy()
{
    static CClippedProxyFrame proxy;
    return proxy;
}

// A piece, and its highlight mark when its part is highlighted.
void DrawPiece(CRenderObjectBase& object, CFrameInterface* frame)
{
    object.Draw(frame);
    if (object.IsHighlighted()) object.DrawHighlight(frame, GetDefaultHighlightColour());
}

void DrawStillObjects(const CRenderList& list, CClippedProxyFrame& proxy, const RECT& tile)
{
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
        CRenderObjectBase* object = list.GetAt(i);
        RECT rect;
        object->GetScreenRect(rect);
        if (!object->RedrawsEveryFrame() && RectsOverlap(rect, tile))
            DrawPiece(*object, &proxy);
    }
}

// Draws the still pieces of the chosen lists that meet the tile at map position (x, y) into it.
void BakeIntoTile(CFrame* tile, std::int32_t x, std::int32_t y, bool ground, bool upright)
{
    tile->SetOffset(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    const RECT area{x, y, x + kTile, y + kTile};
    CClippedProxyFrame& proxy = ClipProxy();
    proxy.SetTargetAndClip(tile, &area);
    if (ground)
        DrawStillObjects(GetGroundRenderList(), proxy, area);
    if (upright)
        DrawStillObjects(GetUprightRenderList(), proxy, area);
    tile->SetOffset(0, 0);
}

// Draws the object once for each run of changed cells (within the cell range) that it meets.
void DrawInRuns(CRenderObjectBase& object, const CDirtyCellGrid& grid, std::uint32_t c0, std::uint32_t c1,
                std::uint32_t r0, std::uint32_t r1, CClippedProxyFrame& proxy)
{
    RECT own;
    object.GetScreenRect(own);
    if (own.right <= own.left || own.bottom <= own.top)
        return;
    const std::uint32_t wl = grid.GetCellWidthLog2(), hl = grid.GetCellHeightLog2();
    auto cell = [](LONG value, std::uint32_t shift) { return value < 0 ? 0u : static_cast<std::uint32_t>(value) >> shift; };
    const std::uint32_t first = std::max(c0, cell(own.left, wl)), end = std::min(c1, cell(own.right - 1, wl) + 1);
    const std::uint32_t top = std::max(r0, cell(own.top, hl)), bottom = std::min(r1, cell(own.bottom - 1, hl) + 1);
    for (std::uint32_t row = top; row < bottom; ++row)
        for (std::uint32_t column = first; column < end;) {
            if (!grid.IsCellDirty(column, row)) {
                ++column;
                continue;
            }
            const std::uint32_t start = column;
            while (column < end && grid.IsCellDirty(column, row))
                ++column;
            const RECT run{static_cast<LONG>(start << wl), static_cast<LONG>(row << hl),
                           static_cast<LONG>(column << wl), static_cast<LONG>((row + 1) << hl)};
            if (RectsOverlap(run, own)) {
                proxy.SetClipRect(&run);
                DrawPiece(object, &proxy);
            }
        }
}

}  // namespace

void CLayerSaveData::DrawLocal(CFrameInterface* frame, const RECT& view)
{
    const RECT area = CollectionArea(view);
    CObjectList* parts = AcquireTempObjectList();
    parts->Clear();
    GetSortList().AreaQuery(*parts, &area, RectKind::kDrawn, kVisible | kActive, kMarkedForDeletion, 0);
    DrawPartsInChangedCells(frame, *parts, view);
    for (std::uint32_t i = 0; i < parts->GetCount(); ++i) {
        PartAt(*parts, i)->PrepareToDraw(frame);
        PartAt(*parts, i)->DrawDebug(frame);
    }
    ReleaseTempObjectList(parts);
}

void CLayerSaveData::DrawPartsInChangedCells(CFrameInterface* frame, const CObjectList& parts, const RECT& view)
{
    if (m_pTerrain == nullptr || m_pOwner == nullptr)
        return;
    const RECT area = CollectionArea(view);
    CRenderList& ground = GetGroundRenderList();
    CRenderList& upright = GetUprightRenderList();
    CEntityBase::ResetRenderObjectPool();
    ground.RemoveAll();
    upright.RemoveAll();
    const std::int32_t noOffset[3] = {0, 0, 0};
    for (std::uint32_t i = 0; i < parts.GetCount(); ++i)
        PartAt(parts, i)->Draw(&ground, &upright, &area, 0, noOffset);
    SortRenderList(upright);
    SortRenderList(ground);

    CTerrainTiles& tiles = m_pTerrain->GetTiles();
    for (const RECT& changed : m_pOwner->GetRedrawRects())
        tiles.InvalidateTiles(changed);
    m_pOwner->ClearRedrawRects();
    RecordMovingObjectsChanged(tiles.GetMovingCells());
    m_pTerrain->PushFog();
    tiles.DrawGround(*m_pOwner, *m_pTerrain, frame, area, view);
    // The ring just outside the view, ready before a scroll brings it in.
    const RECT around{area.left - kTile, area.top - kTile, area.right + kTile, area.bottom + kTile};
    tiles.Prefetch(*m_pOwner, *m_pTerrain, around, frame->GetBitsPerPixel());
    DrawInChangedCells(frame, tiles.GetChangedCells(), SnapToTiles(view), m_bSkipDrawingObjects);
    m_pTerrain->ShadeDirtyCells(frame, area);
    tiles.FinishFrame(area);
}

void CLayerSaveData::RecordMovingObjectsChanged(CDirtyCellGrid& grid)
{
    for (const CRenderList* list : {&GetGroundRenderList(), &GetUprightRenderList()})
        for (std::uint32_t i = 0; i < list->GetCount(); ++i) {
            CRenderObjectBase* object = list->GetAt(i);
            if (!object->RedrawsEveryFrame())
                continue;
            RECT rect;
            object->GetScreenRect(rect);
            grid.AddDirtyRect(&rect);
        }
}

void CLayerSaveData::DrawInChangedCells(CFrameInterface* frame, const CDirtyCellGrid& grid, const RECT& area,
                                        bool skip)
{
    if (skip)
        return;
    auto cell = [](LONG value, std::uint32_t shift, std::uint32_t limit) {
        return value < 0 ? 0u : std::min(static_cast<std::uint32_t>(value) >> shift, limit);
    };
    if (grid.GetColumns() == 0 || grid.GetRows() == 0)
        return;
    const std::uint32_t wl = grid.GetCellWidthLog2(), hl = grid.GetCellHeightLog2();
    const std::uint32_t c0 = cell(area.left, wl, grid.GetColumns()), c1 = cell(area.right, wl, grid.GetColumns() - 1) + 1;
    const std::uint32_t r0 = cell(area.top, hl, grid.GetRows()), r1 = cell(area.bottom, hl, grid.GetRows() - 1) + 1;
    CClippedProxyFrame& proxy = ClipProxy();
    proxy.SetTargetFrame(frame);
    const CRenderList& ground = GetGroundRenderList();
    for (std::uint32_t i = 0; i < ground.GetCount(); ++i)
        if (ground.GetAt(i)->RedrawsEveryFrame())
            DrawInRuns(*ground.GetAt(i), grid, c0, c1, r0, r1, proxy);
    const CRenderList& upright = GetUprightRenderList();
    for (std::uint32_t i = 0; i < upright.GetCount(); ++i)
        DrawInRuns(*upright.GetAt(i), grid, c0, c1, r0, r1, proxy);
}

void CLayer::DrawStillObjectsIntoTile(CFrame* tile, std::int32_t x, std::int32_t y, bool withGround)
{
    BakeIntoTile(tile, x, y, withGround, true);
}

void CLayer::DrawStillGroundObjectsIntoTile(CFrame* tile, std::int32_t x, std::int32_t y)
{
    BakeIntoTile(tile, x, y, true, false);
}
