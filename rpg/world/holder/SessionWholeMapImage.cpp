// A whole map drawn into one image (the automap's picture): every part as still, so that it is
// drawn with the ground, the debug display of AIs off, the grid over it when "Show Grid" is on.
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/script/maps/MapGrid.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/map/terrain/TerrainTiles.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/rules/Rules.h"
#include "rpg/world/sorting/SortList2D.h"

#include <vector>

using namespace LayerPartFlags;

namespace {

constexpr std::uint32_t kGridCell = 256;
// The flags that the image changes for a while and gives back afterwards.
constexpr std::uint32_t kLentFlags = kVisible | kStationary | kMarker;

struct SLentFlags {
    CLayerPart*   part;
    std::uint32_t flags;
};

// Sets the part's lent flags to `flags`, changing only those that differ.
void GiveBack(CLayerPart& part, std::uint32_t flags)
{
    const std::uint32_t now = part.GetFlags() & kLentFlags;
    if (const std::uint32_t off = now & ~flags) part.RemoveFlags(off);
    if (const std::uint32_t on = flags & ~now) part.AddFlags(on);
}

// Every tile is baked again, and every cell drawn again, before it is next shown.
void InvalidateWholeTerrain(CLayer& map, const RECT& whole)
{
    if (CPlasmaTileMap* terrain = map.GetSaveData().GetTerrain()) terrain->InvalidateRect(whole);
}

}  // namespace

void CLayerHolder::RenderLayerToFrame(CLayer* map, CFrame& frame, PartFilter hide, PartFilter show)
{
    const bool showAIs = CLayer::IsShowAIsEnabled();
    CLayer::SetShowAIs(false);
    CLayerSaveData& data = map->GetSaveData();
    const RECT whole{0, 0, data.GetWidth(), data.GetHeight()};
    frame.Create(static_cast<std::uint32_t>(whole.right), static_cast<std::uint32_t>(whole.bottom),
                 GetScreenBitsPerPixel());
    if (GetScreenBitsPerPixel() == 8) frame.SetPalette(GetScreenPalette());
    CFrameInterface* target = map->GetTargetFrame();
    map->SetTargetFrame(&frame);

    std::vector<SLentFlags> lent;
    CObjectList* parts = AcquireTempObjectList();
    map->GetSortList().AreaQuery(*parts, nullptr, RectKind::kSorting, 0, 0, kVisible | kActive);
    for (std::uint32_t i = 0; i < parts->GetCount(); ++i) {
        auto* part = static_cast<CLayerPart*>((*parts)[i]);
        lent.push_back({part, part->GetFlags() & kLentFlags});
        part->RemoveFlags(kMarker);
        if (hide && hide(part)) part->RemoveFlags(kVisible);
        if (show && show(part)) part->AddFlags(kVisible);
        part->AddFlags(kStationary);
    }
    parts->Clear();
    ReleaseTempObjectList(parts);

    // The tiles are baked afresh with every part now still, and the whole map shows unfogged.
    CPlasmaTileMap* terrain = data.GetTerrain();
    const bool fogged = terrain && terrain->IsFogOfWarEnabled();
    if (fogged) terrain->DisableFogOfWar();
    InvalidateWholeTerrain(*map, whole);
    const SFloatPair view = data.m_ViewPosition;
    map->SetViewPosition(0.0f, 0.0f);
    data.DrawLocal(map, whole);
    if (m_bShowGrid) {
        CFontList* fonts = GetFontList();
        const std::uint32_t font = m_pRules ? m_pRules->GetWindowFont() : fonts->GetCount();
        DrawMapGrid(&frame, {0, 0, static_cast<std::uint32_t>(whole.right), static_cast<std::uint32_t>(whole.bottom)},
                    kGridCell, font < fonts->GetCount() ? fonts->GetAt(font) : nullptr, 1.0f, 1.0f, 0, 0);
    }

    for (const SLentFlags& each : lent) GiveBack(*each.part, each.flags);
    if (fogged) terrain->EnableFogOfWar();
    // The tiles hold the parts that were still only for the image: baked again for the view.
    InvalidateWholeTerrain(*map, whole);
    CLayer::SetShowAIs(showAIs);
    // The target before the view position, which is clamped for the view of the target.
    if (target) map->SetTargetFrame(target);
    map->SetViewPosition(view.first, view.second);
}
