/*
 * Finds a place for a part to stand away from its target and orders the walk there. Start runs the
 * search, which leaves its result in the position and valid flag, and passes that point to WalkTo;
 * Update then leaves the progress of the walk to the family's UpdateWalk. The search tries
 * directions in order and keeps the first that gives enough room and a free place. DrawSearch runs
 * the same search with a frame, so the drawing shows real attempts but also rewrites the stored
 * result.
 */
#include "rpg/ai/movement/goto/GoAwayAI.h"

#include "rpg/ai/movement/MovementWalks.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/script/Action.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/animated/EntityMovable.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"

#include <cmath>
#include <numbers>

// The record names CLayerPartAI as the base because CGoToFamilyAI declares no class info of its
// own; the family's fields enter this record through AddFamilyProperties instead.
IMPLEMENT_CLASS_INFO(CGoAwayAI, CLayerPartAI, 6.0f)

namespace {

constexpr float kCrossSize = 4.0f;
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

const CColor& FanColor()
{
    static const CColor color(60, 120, 220, 255);
    return color;
}

const CColor& TriedColor()
{
    static const CColor color(200, 200, 200, 255);
    return color;
}

const CColor& FoundColor()
{
    static const CColor color(60, 205, 60, 255);
    return color;
}

const CColor& RejectedColor()
{
    static const CColor color(220, 50, 50, 255);
    return color;
}

void DrawCross(CFrameInterface& frame, const SFloatPoint& at, float size, const CColor& color)
{
    frame.DrawLineFloat(at.x - size, at.y - size, at.x + size, at.y + size, &color);
    frame.DrawLineFloat(at.x + size, at.y - size, at.x - size, at.y + size, &color);
}

// Eight strokes from the centre, every 45 degrees.
void DrawStar(CFrameInterface& frame, const SFloatPoint& at, float size, const CColor& color)
{
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * kTwoPi / 8.0f;
        frame.DrawLineFloat(at.x, at.y, at.x + TableCos(angle) * size, at.y + TableSin(angle) * size, &color);
    }
}

}  // namespace

void CGoAwayAI::RegisterProperties(CClassInfo& info)
{
    using C = CGoAwayAI;
    AddFamilyProperties(info, new CTargetNameProperty("Away From", MemberOffset(&C::m_AwayFrom), sizeof(CStr), 1, "",
                                                      nullptr));
    // The field itself holds radians and the factor serves the "Degrees" unit: the default 2.0 is
    // about 114.6 degrees.
    info.AddProperty(new CFloatProperty("Max Search Angle", "Degrees", MemberOffset(&C::m_fMaxSearchAngle), 4, 1, 2.0f,
                                        nullptr, 0.0f, kTwoPi, kDegreesPerRadian));
    info.AddProperty(new CFloatProperty("Min Move Distance", "Pixels", MemberOffset(&C::m_fMinMoveDistance), 4, 1,
                                        64.0f, nullptr, 0.0f, 100000.0f));
    info.AddProperty(new CFloatProperty("Max Move Distance", "Pixels", MemberOffset(&C::m_fMaxMoveDistance), 4, 1,
                                        200.0f, nullptr, 0.0f, 100000.0f));
    info.AddProperty(new CBoolProperty("Debug/Go Away Pos Is Valid", MemberOffset(&C::m_bGoAwayPosIsValid), 1, 1, false,
                                       nullptr));
    info.AddProperty(new CFloatPairProperty("Debug/Go Away Position", MemberOffset(&C::m_GoAwayPosition),
                                            sizeof(SFloatPair), 1, 0.0f, 0.0f, nullptr));
}

std::uint32_t CGoAwayAI::GetSearchAngles(float direct, float fan, float (&out)[kMaxSearchAngles])
{
    // A fan of 2.0 gives half = 1.0, so steps 1 to 6 (0.15 to 0.90) pass and step 7 (1.05) stops:
    // 13 directions. A full turn gives half = pi, where step 20 (3.0) still passes, which fills
    // the array to exactly 41.
    std::uint32_t count = 0;
    out[count++] = direct;
    // Past half a turn the pairs would only repeat directions already tried; a fan that is not a
    // number tries the direct way only.
    const float half = fan > 0.0f ? std::fmin(fan / 2.0f, std::numbers::pi_v<float>) : 0.0f;
    for (std::uint32_t step = 1; count + 2 <= kMaxSearchAngles; ++step) {
        const float d = kSearchStep * static_cast<float>(step);
        // The comparison is strict, so the edge of the fan is not tried: a fan of 0.3 has its
        // first step right on the edge and leaves only the direct way.
        if (!(d < half)) break;
        out[count++] = direct + d;
        // The results are not wrapped into one turn. With direct = 0.1 the first pair is 0.25 and
        // -0.05.
        out[count++] = direct - d;
    }
    return count;
}

bool CGoAwayAI::SearchGoAwayPosition(CLayerPart* part, CFrameInterface* frame)
{
    // Cleared before any early return, so a search that cannot run reads as not found; the loop
    // below also needs it to be 0 to start. m_GoAwayPosition keeps its old value on failure and
    // means something only while this flag is set.
    m_bGoAwayPosIsValid = 0;
    CLayer* map = part ? part->GetMap() : nullptr;
    if (!map) return false;
    CLayerPart* target = part->GetTarget();
    // A target the part already has wins over "Away From", which is looked up only when there is
    // none. The one found is marked as set by this AI, so that Finish or deactivation clears it
    // again.
    if (!target) {
        target = CAction::FindSingleTarget(map, m_AwayFrom, part, part, this, nullptr, false, nullptr, nullptr);
        if (!target) return false;
        SetTargetForWalk(part, target);
    }
    const CPoly2D* shape = part->GetBoundsPolygon();
    if (!shape) return false;
    SFloatPoint from, away;
    part->GetPosition(from);
    target->GetPosition(away);
    // The sweep below is handed this flag so that the part being fled does not itself block the
    // way. The earlier state is kept because the flag may already be set by someone else. Any
    // return added between here and the end of the function would leave the target excluded.
    const bool wasExcluded = target->HasFlags(LayerPartFlags::kTemporarilyExcluded);
    if (target->HasFlags(LayerPartFlags::kCollideable)) target->AddFlags(LayerPartFlags::kTemporarilyExcluded);

    // The vector runs from the target to the part, so it points away. With the part at (100,100)
    // and the target at (200,100) it gives pi, to the left. With the target at (100,200) it gives
    // -pi/2, which becomes about 4.71. If both stand on one point atan2 gives 0, and the search
    // begins to the right.
    float direct = std::atan2(from.y - away.y, from.x - away.x);
    if (direct < 0.0f) direct += kTwoPi;
    float angles[kMaxSearchAngles];
    const std::uint32_t count = GetSearchAngles(direct, m_fMaxSearchAngle, angles);
    const FloatPoint centre{from.x, from.y};
    if (frame) {
        // Same cap of half a turn as in GetSearchAngles, so the drawn pies match the directions
        // tried.
        const float half = std::fmin(m_fMaxSearchAngle / 2.0f, std::numbers::pi_v<float>);
        DrawDebugPie(*frame, centre, m_fMinMoveDistance, kVerticalFactor, FanColor(), direct - half, direct + half);
        DrawDebugPie(*frame, centre, m_fMaxMoveDistance, kVerticalFactor, FanColor(), direct - half, direct + half);
    }
    CLineCollisionQuery query;
    query.DisableCollisionMessages();
    SFloatPoint found{};
    // Stops at the first accepted direction. As the angles come ordered by their distance from the
    // direct way, the place found is the one that strays least from it.
    for (std::uint32_t i = 0; i < count && !m_bGoAwayPosIsValid; ++i) {
        // The reach is an ellipse in map units: 200 pixels to the side, but about 142.6 straight
        // up or down.
        const SFloatPoint candidate{from.x + TableCos(angles[i]) * m_fMaxMoveDistance,
                                    from.y + TableSin(angles[i]) * m_fMaxMoveDistance * kVerticalFactor};
        if (frame) frame->DrawLineFloat(from.x, from.y, candidate.x, candidate.y, &TriedColor());
        CSweepSegment segment;
        segment.SetFromPoints({from.x, from.y}, {candidate.x, candidate.y});
        SCollisionHit hit;
        found = candidate;
        if (map->GetSaveData().SweepShape(*shape, from, segment, query, &hit, nullptr, part, 0,
                                          LayerPartFlags::kTemporarilyExcluded)) {
            // Where the entity would stand when it meets what blocks it.
            found = {from.x + hit.travel.x, from.y + hit.travel.y};
            // The length is that of the travel on the map, with the vertical squash left in. With
            // a minimum of 64, a travel of (30,40) is 50 long and is rejected, while (60,40) is
            // about 72 and goes on to the next test. A sweep that hits nothing skips this check.
            if (std::hypot(hit.travel.x, hit.travel.y) < m_fMinMoveDistance) {
                if (frame) DrawCross(*frame, found, kCrossSize, RejectedColor());
                continue;
            }
        }
        // Applies both to the far end of a free sweep and to the point where a sweep was stopped:
        // a way that is long enough is still refused when something occupies its end.
        if (FindBlockingPartAt(*part, found)) {
            if (frame) DrawCross(*frame, found, kCrossSize, RejectedColor());
            continue;
        }
        m_bGoAwayPosIsValid = 1;
        m_GoAwayPosition = {found.x, found.y};
    }
    if (frame && m_bGoAwayPosIsValid) {
        DrawStar(*frame, found, 2.0f * kCrossSize, FoundColor());
        const RECT& bounds = shape->GetBounds();
        // Half the sum of width and height, as a rough radius: bounds of 30 by 20 give 25.
        const float clearance = static_cast<float>((bounds.right - bounds.left) + (bounds.bottom - bounds.top)) / 2.0f;
        DrawDebugEllipse(*frame, {found.x, found.y}, clearance, kVerticalFactor, FoundColor());
    }
    // Takes back only what this call set; a target that arrived already excluded stays so. The
    // loop has no return, so this runs whether or not a place was found.
    if (!wasExcluded) target->RemoveFlags(LayerPartFlags::kTemporarilyExcluded);
    return m_bGoAwayPosIsValid != 0;
}

void CGoAwayAI::Start(CLayerPart* part)
{
    m_bFailedPath = 0;
    if (!part || !part->IsKindOf(CEntityMovable::GetStaticClassInfo())) return;
    // A search without result returns with m_bFailedPath still 0, which leaves the retry to
    // UpdateWalk. Only a place that was found but has no path to it sets the flag.
    if (!SearchGoAwayPosition(part, nullptr) || !part->GetTarget()) return;
    if (!WalkTo(part, {m_GoAwayPosition.first, m_GoAwayPosition.second})) m_bFailedPath = 1;
}

void CGoAwayAI::Update(CLayerPart* part, float timeStep) { UpdateWalk(part, timeStep); }

void CGoAwayAI::DrawSearch(CLayerPart* part, CFrameInterface* frame)
{
    // Without a frame nothing is searched, so the stored result stays as it is. With one, the
    // search may also give the part a target, but no walk is ordered from here.
    if (frame) SearchGoAwayPosition(part, frame);
}
