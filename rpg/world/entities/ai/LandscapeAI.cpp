/*
 * Moves the elevation points around a part towards a target height, a few units per update, and
 * passes each change on to the clients. Update turns the rate into whole units, Reshape applies
 * them to the points inside the shape, and SendAdjustment writes a block for each change. On the
 * receiving side HandleAdjustTileElevation finds the local terrain and ApplyAdjustment repeats the
 * change there. m_fChangeRate is also the on switch: once it is 0, Update and DrawDebug do
 * nothing.
 */
#include "rpg/world/entities/ai/LandscapeAI.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS_INFO(CLandscapeAI, CLayerPartAI, 3.0f)

namespace {

constexpr std::int32_t kPointSpacing = 64;  // pixels between two elevation points
// Amounts run from -kMaxAdjustment to kMaxAdjustment and travel shifted up by kMaxAdjustment,
// which makes this the largest value sent.
constexpr std::uint32_t kLargestOffsetAmount = 2 * CLandscapeAI::kMaxAdjustment;

// One object serves both ends: SendAdjustment opens its blocks through it, and it names the
// handler that reads them.
const CFunctionBlockReader g_AdjustTileElevation("CLandscapeAI::Client_AdjustTileElevation",
                                                 &CLandscapeAI::HandleAdjustTileElevation);

// The point index of a pixel coordinate, within 0 .. count - 1.
std::uint32_t PointOf(std::int32_t pixel, std::uint32_t count)
{
    // Coordinates well left of or above the first point are caught before the unsigned index is
    // formed. `count` must be at least 1, or count - 1 would wrap; Reshape returns early for an
    // empty terrain.
    if (pixel < -kPointSpacing / 2) return 0;
    return std::min(CPlasmaTileMap::PixelToVertex(pixel), count - 1);
}

}  // namespace

CEnumNameTable& GetLandscapeShapeList()
{
    static const SEnumNameRow rows[] = {{LandscapeShape::kOval, "Oval", nullptr},
                                        {LandscapeShape::kRectangle, "Rectangle", nullptr},
                                        {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

CEnumNameTable& GetLandscapeStopList()
{
    static const SEnumNameRow rows[] = {{LandscapeStop::kAnyPointReachesTarget, "Any Point Reaches Target", nullptr},
                                        {LandscapeStop::kAllPointsReachTarget, "All Points Reach Target", nullptr},
                                        {LandscapeStop::kNever, "Never", nullptr},
                                        {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

void CLandscapeAI::RegisterProperties(CClassInfo& info)
{
    using C = CLandscapeAI;
    info.SetCategory("AI/Rendering");
    info.AddProperty(new CIntProperty("Width", "Pixels", MemberOffset(&C::m_nWidth), 4, 1, 32, nullptr, 1, 99999));
    info.AddProperty(new CIntProperty("Height", "Pixels", MemberOffset(&C::m_nHeight), 4, 1, 32, nullptr, 1, 99999));
    info.AddProperty(new CFloatProperty("Change Rate", "Units per sec", MemberOffset(&C::m_fChangeRate), 4, 1, 40.0f,
                                        nullptr, 0.0f, 999999.0f));
    info.AddProperty(new CIntProperty("Target Elevation", MemberOffset(&C::m_nTargetElevation), 4, 1, 127, nullptr, 0,
                                      255));
    info.AddProperty(new CFloatProperty("Leftover Error", MemberOffset(&C::m_fLeftoverError), 4, 1, 0.0f, nullptr,
                                        -1.0f, 1.0f));
    info.AddProperty(new CVirtualArrayItemProperty("Shape", MemberOffset(&C::m_nShape), 4, 1, &GetLandscapeShapeList(),
                                                   "Rectangle", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Stop When", MemberOffset(&C::m_nStopWhen), 4, 1,
                                                   &GetLandscapeStopList(), "Any Point Reaches Target", nullptr));
    info.AddProperty(new CIntProperty("Do Not Modify If GreaterThan", MemberOffset(&C::m_nUpperLimit), 4, 1, 255,
                                      nullptr, 0, 255));
    info.AddProperty(new CIntProperty("Do Not Modify If Less Than", MemberOffset(&C::m_nLowerLimit), 4, 1, 0, nullptr,
                                      0, 255));
}

void CLandscapeAI::Begin(CLayerPart* part)
{
    // The ground under the part changes while no view may be near: keep it updated.
    if (CLayer* map = part ? part->GetMap() : nullptr) map->KeepPartUpdated(part, 0, 0);
}

void CLandscapeAI::Update(CLayerPart* part, float timeStep)
{
    // Written as a negated comparison so that a NaN rate stops here too.
    if (!(m_fChangeRate > 0.0f)) return;
    const float amount = timeStep * m_fChangeRate + m_fLeftoverError;
    const float whole = std::trunc(amount);
    // Kept before the early return, or slow rates would never add up. At 40 units a second and
    // steps of 0.016 s, the first update yields 0.64 and moves nothing; the second reaches 1.28,
    // moves 1 and keeps 0.28.
    m_fLeftoverError = amount - whole;
    if (!(whole > 0.0f)) return;
    // No point moves farther than the whole elevation range in one step.
    const auto step = static_cast<std::int32_t>(std::min(whole, static_cast<float>(kMaxAdjustment)));
    CLayer* map = part ? part->GetMap() : nullptr;
    CPlasmaTileMap* terrain = map ? map->GetSaveData().GetTerrain() : nullptr;
    SFloatPoint position;
    if (part) part->GetPosition(position);
    // Converting an infinite or NaN coordinate to an integer is undefined, so such positions end
    // the update. A null part ends it as well, through the null terrain.
    if (!terrain || !std::isfinite(position.x) || !std::isfinite(position.y)) return;
    const bool changed = Reshape(*terrain, static_cast<std::int32_t>(position.x),
                                 static_cast<std::int32_t>(position.y), step);
    // No change means that each point in the shape is at the target or outside the limits, so
    // further updates would be idle. With kNever the rate is kept, and the points are corrected
    // again if something else alters them.
    if (!changed && m_nStopWhen != LandscapeStop::kNever) m_fChangeRate = 0.0f;
}

bool CLandscapeAI::Reshape(CPlasmaTileMap& terrain, std::int32_t cx, std::int32_t cy, std::int32_t step)
{
    const std::uint32_t columns = terrain.GetColumnCount(), rows = terrain.GetRowCount();
    if (columns == 0 || rows == 0) return false;
    const std::uint32_t left = PointOf(cx - m_nWidth / 2, columns), right = PointOf(cx + m_nWidth / 2, columns);
    const std::uint32_t top = PointOf(cy - m_nHeight / 2, rows), bottom = PointOf(cy + m_nHeight / 2, rows);
    // Half a point spacing is added so that a small oval still finds a point. A 32 by 32 oval gets
    // radius 48, while the nearest grid point can be about 45 pixels away diagonally.
    const float radius = static_cast<float>(m_nWidth / 2 + kPointSpacing / 2);
    // Stretches vertical distances so that the oval can be tested as a circle. For 200 by 100 the
    // factor is 2, and 50 pixels down count as 100.
    const float squash = static_cast<float>(m_nWidth) / static_cast<float>(std::max(m_nHeight, 1));
    bool changed = false;
    for (std::uint32_t row = top; row <= bottom; ++row)
        for (std::uint32_t column = left; column <= right; ++column) {
            if (m_nShape == LandscapeShape::kOval) {
                const float dx = static_cast<float>(static_cast<std::int32_t>(column) * kPointSpacing - cx);
                const float dy = static_cast<float>(static_cast<std::int32_t>(row) * kPointSpacing - cy) * squash;
                if (dx * dx + dy * dy > radius * radius) continue;
            }
            const auto elevation = static_cast<std::int32_t>(terrain.GetElevation(column, row));
            // Tested before the limits, so a point at the target counts as having reached it even
            // if the limits exclude its height.
            if (elevation == m_nTargetElevation) {
                // The rest of the step still runs.
                if (m_nStopWhen == LandscapeStop::kAnyPointReachesTarget) m_fChangeRate = 0.0f;
                continue;
            }
            // The limits look at the present height, not the resulting one. Skipped points do not
            // count as changed.
            if (elevation > m_nUpperLimit || elevation < m_nLowerLimit) continue;
            changed = true;
            // Never overshoots: with target 127 and step 10, a point at 120 rises by 7 and one at
            // 200 sinks by 10.
            const std::int32_t amount = std::clamp(m_nTargetElevation - elevation, -step, step);
            terrain.AdjustElevation(column, row, amount);
            SendAdjustment(terrain, column, row, amount);
        }
    return changed;
}

void CLandscapeAI::SendAdjustment(const CPlasmaTileMap& terrain, std::uint32_t column, std::uint32_t row,
                                  std::int32_t amount)
{
    // Clients receive the difference, not the new height, so each block has to be applied exactly
    // once. Index 0 is sent nothing, and a player for whom no block can be begun is skipped.
    for (std::uint32_t player = 1; player < GetSessionPlayerCount(); ++player)
        if (CMessageBlock* block = g_AdjustTileElevation.BeginBlockToClient(player))
            WriteAdjustment(*block, column, row, amount, terrain.GetColumnCount(), terrain.GetRowCount());
}

// The order of the fields and the bound given with each must match ApplyAdjustment, which decodes
// them with its own terrain's size; both terrains therefore need equal column and row counts.
void CLandscapeAI::WriteAdjustment(CMessageBlock& block, std::uint32_t column, std::uint32_t row, std::int32_t amount,
                                   std::uint32_t columns, std::uint32_t rows)
{
    block.WriteTruncated(std::min(column, columns), columns);
    block.WriteTruncated(std::min(row, rows), rows);
    block.WriteTruncated(static_cast<std::uint32_t>(std::clamp(amount, -kMaxAdjustment, kMaxAdjustment) + kMaxAdjustment),
                         kLargestOffsetAmount);
}

void CLandscapeAI::HandleAdjustTileElevation(CMessageBlock& block)
{
    CPlasmaTileMap* terrain = CPlasmaTileMap::GetLocalPlayerTerrain();
    // The fields are coded for the terrain's size: without one they cannot be read.
    if (!terrain) block.RejectMessage();
    // Relies on RejectMessage not returning, since the terrain is dereferenced here.
    ApplyAdjustment(block, *terrain);
}

void CLandscapeAI::ApplyAdjustment(CMessageBlock& block, CPlasmaTileMap& terrain)
{
    const std::uint32_t column = block.ReadTruncated(terrain.GetColumnCount());
    const std::uint32_t row = block.ReadTruncated(terrain.GetRowCount());
    const std::uint32_t offsetAmount = block.ReadTruncated(kLargestOffsetAmount);
    // A value above the bound would become an amount beyond kMaxAdjustment, so the block is
    // dropped before the shift is undone.
    if (offsetAmount > kLargestOffsetAmount) return;
    terrain.AdjustElevation(column, row, static_cast<std::int32_t>(offsetAmount) - kMaxAdjustment);
}

void CLandscapeAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (!part || !frame || !(m_fChangeRate > 0.0f)) return;
    static const CColor color(60, 205, 60, 255);
    SFloatPoint position;
    part->GetPosition(position);
    if (m_nShape == LandscapeShape::kOval) {
        // Shows the configured size. Reshape's oval reaches half a point spacing, 32 pixels,
        // farther horizontally, so points just outside the outline may move too.
        DrawDebugEllipse(*frame, {position.x, position.y}, static_cast<float>(m_nWidth) / 2.0f,
                         static_cast<float>(m_nHeight) / static_cast<float>(std::max(m_nWidth, 1)), color);
        return;
    }
    const float halfWidth = static_cast<float>(m_nWidth) / 2.0f, halfHeight = static_cast<float>(m_nHeight) / 2.0f;
    const float left = position.x - halfWidth, right = position.x + halfWidth;
    const float top = position.y - halfHeight, bottom = position.y + halfHeight;
    frame->DrawLineFloat(left, top, right, top, &color);
    frame->DrawLineFloat(right, top, right, bottom, &color);
    frame->DrawLineFloat(right, bottom, left, bottom, &color);
    frame->DrawLineFloat(left, bottom, left, top, &color);
}
