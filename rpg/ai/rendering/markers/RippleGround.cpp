/*
 * StartGroundRipple wraps the settings and done action in an AI on a marker entity, and the AI's
 * Update then does the work. Each update turns radius growth into whole elevation steps, applies
 * them to the cells around the part and carries the unspent fraction to the next update. Once the
 * radius is full, the following update runs the done action instead of moving ground.
 */
#include "rpg/ai/rendering/markers/RippleGround.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/ai/rendering/markers/ClientSideMarker.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/script/Action.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// The ring softens the edge of the ellipse, so terrain does not end in a cliff at the radius.
constexpr float kRingWidth = 91.0f;  // cells this far beyond the radius still move a little

bool IsWithin(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

// The limits repeat those of the registered properties and must change with them. Update relies on
// them: a ratio of at least 0.3, for one, keeps its division by the ratio sound.
bool SGroundRipple::IsSound() const
{
    const auto isByte = [](std::int32_t value) { return value >= 0 && value <= 255; };
    return isByte(targetElevation) && isByte(modifyAtMost) && isByte(modifyAtLeast) && IsWithin(seconds, 0.0f, 5.0f) &&
           IsWithin(finalRadius, 64.0f, 448.0f) && IsWithin(ratio, 0.3f, 2.0f);
}

void SGroundRipple::RegisterProperties(CClassInfo& info, std::uint32_t offset)
{
    using S = SGroundRipple;
    // The settings are a member inside another class, so each field's place is the member's offset
    // plus the field's offset within the struct.
    const auto at = [offset](std::size_t field) { return offset + static_cast<std::uint32_t>(field); };
    info.AddProperty(new CIntProperty("Target Elevation", at(offsetof(S, targetElevation)), 4, 1, 127, nullptr, 0, 255));
    info.AddProperty(new CFloatProperty("Num Seconds To Push", "Seconds", at(offsetof(S, seconds)), 4, 1, 1.0f, nullptr,
                                        0.0f, 5.0f));
    info.AddProperty(new CFloatProperty("Final X Radius", "Pixels", at(offsetof(S, finalRadius)), 4, 1, 128.0f, nullptr,
                                        64.0f, 448.0f));
    info.AddProperty(new CFloatProperty("YX Ratio", at(offsetof(S, ratio)), 4, 1, 0.71276593f, nullptr, 0.3f, 2.0f));
    info.AddProperty(new CIntProperty("Do Not Modify If GreaterThan", at(offsetof(S, modifyAtMost)), 4, 1, 255, nullptr,
                                      0, 255));
    info.AddProperty(new CIntProperty("Do Not Modify If Less Than", at(offsetof(S, modifyAtLeast)), 4, 1, 0, nullptr, 0,
                                      255));
}

IMPLEMENT_CLASS_INFO(CAIRippleGround, CLayerPartAI, 5.0f)

void CAIRippleGround::RegisterProperties(CClassInfo& info)
{
    using C = CAIRippleGround;
    info.SetCategory("AI/Rendering");
    SGroundRipple::RegisterProperties(info, MemberOffset(&C::m_Ripple));
    info.AddProperty(NewDoneActionProperty(MemberOffset(&C::m_pDoneAction)));
    info.AddProperty(new CFloatProperty("Debug/Current X Radius", "Pixels", MemberOffset(&C::m_fRadius), 4, 3, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/Leftover Error", MemberOffset(&C::m_fLeftover), 4, 3, 0.0f, nullptr,
                                        0.0f, 0.0f));
}

void CAIRippleGround::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    // Swallowing the name here keeps it from the base class, which still gets every other one.
    if (std::strcmp(name, "Done") != 0) CLayerPartAI::ReadCustomProperties(name, value, stream);
}

void CAIRippleGround::Update(CLayerPart* part, float timeStep)
{
    const SGroundRipple& r = m_Ripple;
    // Settings outside their ranges (a damaged binary save) end the ripple as one that is done.
    if (m_fRadius >= r.finalRadius || !r.IsSound()) {
        // The action may delete the entity and this AI with it, so no member may be touched after
        // the call.
        RunAIAction(*this, m_pDoneAction, part);
        return;
    }
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(m_fRadius >= 0.0f)) m_fRadius = 0.0f;
    // 0 seconds: the whole radius at once; so too for a time shorter than the update, which
    // would otherwise grow the radius and the steps beyond every integer (1e-30 seconds).
    const float step = r.seconds > 0.0f ? r.finalRadius / r.seconds * timeStep : r.finalRadius;
    const float grown = step < r.finalRadius ? step : r.finalRadius;
    m_fRadius += grown;
    // Growth is rarely a whole number: 128 pixels in 1 second at 1/60 second per update is 2.133,
    // which gives 2 steps and leaves about 0.133 for next time.
    const float earned = grown + m_fLeftover;
    const std::int32_t steps = TruncateToInt32(earned);
    CPlasmaTileMap* terrain = CPlasmaTileMap::GetLocalPlayerTerrain();
    // With less than one whole step, or no terrain, nothing moves and the full amount is kept.
    if (steps <= 0 || !terrain) {
        m_fLeftover = earned;
        return;
    }
    const std::int32_t x = TruncateToInt32(part->GetX()), y = TruncateToInt32(part->GetY());
    const float radius = m_fRadius;
    // 64-bit cell numbers keep the sums and products below from overflowing for positions far off
    // the map.
    constexpr std::int64_t kCell = CPlasmaTileMap::kTileSize;
    const std::int64_t cx = x / kCell, cy = y / kCell;
    // Rounding up takes in cells that the ellipse covers only in part.
    const std::int64_t rx = RoundUpToInt32(radius / kCell);
    const std::int64_t ry = RoundUpToInt32(r.ratio * radius / kCell);
    // Both ends inclusive, clamped to the grid; the ring beyond the radius only where it lies inside.
    const std::int64_t c0 = std::max<std::int64_t>(cx - rx, 0), c1 = std::min<std::int64_t>(cx + rx + 1, terrain->GetColumnCount());
    const std::int64_t w0 = std::max<std::int64_t>(cy - ry, 0), w1 = std::min<std::int64_t>(cy + ry + 1, terrain->GetRowCount());
    std::int32_t spent = 0;
    for (std::int64_t w = w0; w < w1; ++w)
        for (std::int64_t c = c0; c < c1; ++c) {
            // Dividing dy by the ratio turns the ellipse into a circle, so one radius serves both
            // axes: at ratio 0.5, 50 pixels down count as 100.
            const float dx = static_cast<float>(x - kCell * c), dy = static_cast<float>(y - kCell * w) / r.ratio;
            const float d = FastSqrt(dx * dx + dy * dy);
            std::int32_t s = 0;
            // Inside the radius a cell gets all steps; in the ring the share falls with distance.
            // With 4 steps, a cell 45.5 pixels beyond gets 4 - 2 = 2, and one at 91 gets 0.
            if (d <= radius)
                s = steps;
            else if (d - radius <= kRingWidth)
                s = steps - TruncateToInt32(static_cast<float>(steps) * (d - radius) / kRingWidth);
            // Taken before the band check, so steps count as spent even where the cells are not
            // allowed to move.
            spent = std::max(spent, s);
            const auto column = static_cast<std::uint32_t>(c), row = static_cast<std::uint32_t>(w);
            const auto elevation = static_cast<std::int32_t>(terrain->GetElevation(column, row));
            // The band is tested against the current elevation, so a cell stops moving once it has
            // left the band.
            if (s == 0 || elevation > r.modifyAtMost || elevation < r.modifyAtLeast || elevation == r.targetElevation)
                continue;
            const std::int32_t toTarget = r.targetElevation - elevation;
            // The move is cut to the distance left: with target 127 and 3 steps, 125 rises by 2
            // and 135 sinks by 3.
            terrain->AdjustElevation(column, row, toTarget < 0 ? std::max(toTarget, -s) : std::min(toTarget, s));
        }
    // Subtracts the largest step count given to a cell. When no grid cell lies in reach, that is 0
    // and the whole amount carries over.
    m_fLeftover = earned - static_cast<float>(spent);
}

void CAIRippleGround::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    const FloatPoint centre{part->GetX(), part->GetY()};
    // The first ellipse shows the final extent, the second the current radius; the softer ring is
    // not drawn.
    DrawDebugEllipse(*frame, centre, m_Ripple.finalRadius, m_Ripple.ratio, CColor(20, 25, 205, 255));
    DrawDebugEllipse(*frame, centre, m_fRadius, m_Ripple.ratio, CColor(200, 205, 25, 255));
}

void StartGroundRipple(CLayer* map, float x, float y, const SGroundRipple& ripple, CAction* doneAction)
{
    // Ownership of the action has already passed to this function, so it is freed even when no
    // ripple starts.
    if (!map) {
        delete doneAction;
        return;
    }
    auto* ai = new CAIRippleGround;
    ai->ResetToDefaults();
    // Must follow the reset, which would put the default settings back.
    ai->m_Ripple = ripple;
    // The reset may have created a default done action, which would leak if the pointer were
    // simply replaced.
    delete ai->m_pDoneAction;
    ai->m_pDoneAction = doneAction;
    AddClientSideMarker(map, x, y, ai);
}
