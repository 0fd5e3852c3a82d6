/*
 * Registers the fields of a segment as properties and works out its ends, length and direction
 * from two map positions. SetEnds has the map turn the positions into way point indices, so both
 * way points have to be in the map before the call for the indices to name them.
 */
#include "rpg/ai/paths/PathLineSegment.h"

#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/PairProperty.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CPathLineSegment, CObject, 3.0f)

void CPathLineSegment::RegisterProperties(CClassInfo& info)
{
    using C = CPathLineSegment;
    info.AddProperty(new CEnumProperty("Flags", MemberOffset(&C::m_nFlags), 4, 0, kUntested, nullptr, 0, 0));
    info.AddProperty(new CFloatProperty("MaxPassWidth", MemberOffset(&C::m_fMaxPassWidth), 4, 0, 0.0f, nullptr, 0.0f,
                                        0.0f));
    info.AddProperty(new CFloatProperty("Length", MemberOffset(&C::m_fLength), 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("AngleAToB", MemberOffset(&C::m_fAngleAToB), 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CEnumProperty("AIndex", MemberOffset(&C::m_nAIndex), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CEnumProperty("BIndex", MemberOffset(&C::m_nBIndex), 4, 0, 0, nullptr, 0, 0));
}

void CPathLineSegment::SetEnds(const CWayPointMap& map, const SIntPair& a, const SIntPair& b)
{
    // An index of -1 marks a segment without ends. Only a segment that has them is compared with
    // a, and a match leaves flags, length and angle as they are.
    if (m_nAIndex != -1) {
        const CPathWayPoint* first = map.GetWayPoint(m_nAIndex);
        const CPathWayPoint* second = map.GetWayPoint(m_nBIndex);
        if ((first && first->GetPosition() == a) || (second && second->GetPosition() == a)) return;
    }
    m_nFlags |= kEndsSet;
    m_nAIndex = static_cast<std::int32_t>(map.FindWayPointIndexAt(a));
    m_nBIndex = static_cast<std::int32_t>(map.FindWayPointIndexAt(b));
    float angle = TableAtan2(static_cast<float>(b.second - a.second), static_cast<float>(b.first - a.first));
    constexpr float kFullTurn = 6.2831855f;
    // Straight along negative y the arc tangent is about -1.5708, which becomes about 4.7124 here.
    if (angle < 0.0f) angle += kFullTurn;
    // A tiny negative angle such as -1e-8 plus a full turn rounds to the full turn itself in
    // float; this brings it back to 0, so the range stays half open.
    if (angle >= kFullTurn) angle -= kFullTurn;
    m_fAngleAToB = angle;
    const float dx = static_cast<float>(a.first - b.first);
    const float dy = static_cast<float>(a.second - b.second);
    m_fLength = std::sqrt(dx * dx + dy * dy);
}
