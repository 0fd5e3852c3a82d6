// aiRaceLine's arcs: the candidates of one corner and the rule table that picks one of them.

#include "racing/vlai/brain/RaceLine.h"

#include "racing/vlgame/world/roads/GroundPlane.h"

#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cmath>

using namespace aiGround;

namespace {

// Tightest radius a drift may have, and the unit in which Drifts weighs its terms.
constexpr float kDriftRadius = 150.0f;

bool SameSign(float a, float b) { return (a < 0.0f) == (b < 0.0f); }

} // namespace

// Shrinks this corner's circle first, then shares the remaining overlap about two to one by
// weight, since this corner comes first. Radii 30 and 40 at distance 60 overlap by 10: f = 10 /
// 33.4 = 0.299, giving 24.1 and 35.9, which add up to 60 again.
void aiRaceLine::FitSBend(float& r1, float& r2, float distance)
{
    if (!(r1 + r2 > distance))
        return;
    if (r1 > r2)
        r1 = std::max(distance - r2 - 1.0f, r2);   // leave 1 m between the circles, not below r2
    if (r1 + r2 > distance) {
        const float f = (r1 + r2 - distance) / (0.66f * r1 + 0.34f * r2);
        r1 *= 1.0f - 0.66f * f;
        r2 *= 1.0f - 0.34f * f;
    }
    r1 = std::min(r1, 1.5f * r2);
}

void aiRaceLine::FitSBendCircles(const Vector3& idealCentre)
{
    // Worth fitting just for a next turn to the other side that bends between about 46 and 134
    // degrees.
    if (!m_nextTurnValid || m_nextTurnSameSide || !(std::fabs(m_nextTurnCosine) < 0.7f))
        return;
    float   nextRadius = 0.0f;
    Vector3 nextCentre;
    // In an S-bend this corner's inside edge is the next turn's outside, so the inside points go
    // in as the outside ones.
    if (!IdealTurn(m_Ni, m_No, m_Ci, NextNextPointBeside(m_Ni), nextRadius, nextCentre))
        return;
    float       r1 = std::fabs(m_idealRadius);
    float       r2 = std::fabs(nextRadius);
    const float distance = Distance(idealCentre, nextCentre);
    if (!(r1 + r2 > distance))
        return;
    FitSBend(r1, r2, distance);
    // Re-centre the corner's circle on the outside edges' bisector with the new radius.
    const Vector3 a1 = [&] {
        const Vector3 n = LeftNormal(Unit(m_Po - m_Co));
        return Dot(n, m_No - m_Co) < 0.0f ? -n : n;
    }();
    const Vector3 a2 = [&] {
        const Vector3 n = LeftNormal(Unit(m_No - m_Co));
        return Dot(n, m_Po - m_Co) < 0.0f ? -n : n;
    }();
    const Vector3 b = Unit(a1 + a2);
    const float   cosine = Dot(b, a1);
    if (cosine <= 0.0f)
        return;
    // A centre r1 / cosine along the bisector is r1 from both outside edges, so the shrunken
    // circle still touches them.
    const Vector3 centre = m_Co + b * (r1 / cosine);
    // The corner's inside point moves onto the new circle, and the apex and edge arcs worked out
    // later use it. BuildCorridor has to restore it before another Solve.
    m_Ci = centre - m_pC * r1;
    m_idealRadius = m_idealRadius < 0.0f ? -r1 : r1;
}

// The order matters: the S-bend fit may move m_Ci, which the later arcs read, and Drifts needs the
// edge distances stored by OutOfCorridor200. If the rules pick nothing, the target falls back to
// the gate aim.
bool aiRaceLine::Solve()
{
    m_outsideEdge = m_insideEdge = m_apex = m_exit = m_outwardDrift = m_inwardDrift = Arc();
    m_idealRadius = m_idealLimit = 0.0f;
    Vector3 centre;
    float   radius = 0.0f;
    if (IdealTurn(m_Co, m_Ci, m_Po, m_No, radius, centre)) {
        m_idealRadius = radius;
        // Taken before the S-bend fit. It is smaller than the radius when the car is already
        // inside the ideal circle, and BlendedTurnIn then turns in by it.
        m_idealLimit = std::min(radius, Distance(m_car, centre));
        FitSBendCircles(centre);
        m_target.halfIdealRadius = std::fabs(m_idealRadius) * 0.5f;
        m_target.distanceToTurn = Distance(m_car, m_Ci);
    }
    OutOfCorridor200();
    Drifts();
    ExitArcs();
    Vector3 apexCentre;
    if (PursuitArc(m_Ci, radius, apexCentre))
        m_apex.Set(radius);
    if (!SelectArc())
        AimThroughGate();
    return true;
}

void aiRaceLine::ExitArcs()
{
    const bool    turnSide = m_turnSide != 0;
    const float   side = SideOfLine(m_car, m_Co, m_No);
    float         radius = 0.0f;
    // The outside exit edge is extended backwards by its own length, so that a car still short of
    // the corner can meet it. The side test and the crossing side swap with the turn, so left and
    // right corners share one rule.
    if ((turnSide ? side > 0.0f : side <= 0.0f) && CurveToSegment(m_Co * 2.0f - m_No, m_No, !turnSide, true, radius))
        m_exit.Set(radius);
    if (!m_nextTurnValid)
        return;
    const Vector3 q = NextNextPointBeside(m_No);
    const float   nextSide = SideOfLine(m_car, m_No, q);
    if (turnSide ? nextSide > 0.0f : nextSide <= 0.0f) {
        // This edge is stretched forwards to twice its length instead, and the heading need not
        // cross it. Without an arc the first exit stays as it is.
        if (!CurveToSegment(m_No, q * 2.0f - m_No, !turnSide, false, radius))
            return;
        if (!m_exit.exists) {
            m_exit.Set(radius);
        } else if (std::fabs(m_exit.radius) > std::fabs(radius)) {
            // A short straight between the corners takes the next corner's arc fully, 150 m none.
            const float blend = std::clamp((150.0f - Distance(m_Co, m_No)) * 0.01f, 0.0f, 1.0f);
            // Curvatures are blended because radii do not mix evenly: an exit of 200 and a next
            // arc of 50 with 100 m between the corners give 0.005 + 0.015 * 0.5 = 0.0125, a radius
            // of 80.
            const float curvature = 1.0f / m_exit.radius + (1.0f / radius - 1.0f / m_exit.radius) * blend;
            m_exit.radius = 1.0f / curvature;
        }
    } else if (!m_nextTurnSameSide && std::fabs(m_nextTurnCosine) < 0.7f) {
        if (CurveToSegment(m_Ni, m_Co * 2.0f - m_Ni, !turnSide, true, radius))
            m_exit.radius = radius;
    }
}

// Finds the arcs that keep the car within the two edges. Where the heading gives no arc onto an
// edge, a correction radius built from speed, heading and overshoot steers a car back that is
// beyond the edge or within 0.65 m of it.
void aiRaceLine::OutOfCorridor200()
{
    m_insideDistance = std::fabs(SideOfLine(m_car, m_Ci, m_PiExt));
    m_outsideDistance = std::fabs(SideOfLine(m_car, m_Co, m_PoExt));
    const bool beyondInside = BeyondLine(m_car, m_Ci, m_PiExt);
    const bool beyondOutside = BeyondLine(m_car, m_Co, m_PoExt);

    float magnitude = 0.0f;
    bool  insideFlag = false, outsideFlag = false;
    if (beyondInside && beyondOutside) {
        coreErrorf("aiRaceLine:OutOfCorridor200 - inside and outside?");
        magnitude = m_outsideDistance;
        insideFlag = outsideFlag = true;
    } else if (beyondInside) {
        magnitude = m_insideDistance;
        insideFlag = true;
    } else if (beyondOutside) {
        magnitude = m_outsideDistance;
        outsideFlag = true;
    } else if (m_outsideDistance < 0.65f) {
        // Near an edge the correction starts gently: 0.25 m away counts as an overshoot of 0.2 m.
        magnitude = (0.65f - m_outsideDistance) * 0.5f;
        outsideFlag = true;
    } else if (m_insideDistance < 0.65f) {
        magnitude = (0.65f - m_insideDistance) * 0.5f;
        insideFlag = true;
    }

    float correction = 0.0f;
    if (insideFlag || outsideFlag) {
        const float m = insideFlag && !outsideFlag ? -1.0f : 1.0f;
        // a tells how far the heading already points back into the corridor, b how far it follows
        // the road.
        const float a = Dot(m_forward, m_Nb) * m;
        const float b = Dot(m_forward, -m_Db);
        // At 20 m/s this is 16.4 m. A heading that already points back widens it: a = 0.11 doubles
        // it to 32.8.
        float       r0 = std::min(m_speed, 100.0f) * 0.42f + 8.0f;
        if (a > 0.2f)
            r0 = 1000.0f;
        else if (a > 0.0f)
            r0 = r0 / (0.21f - a) * 0.2f;
        // A small overshoot widens the arc, and from 3 m on it is used in full: 16.4 m at 0.2 m
        // overshoot becomes 246.
        correction = magnitude > 0.0f ? r0 / std::min(magnitude / 3.0f, 1.0f) : r0;
        if (a > 0.17f) {
            insideFlag = outsideFlag = false;   // already heading back into the corridor
        } else {
            correction *= (m_turnSide ? 1.0f : -1.0f) * (insideFlag ? -1.0f : 1.0f);
            // For a car facing back up the road left and right are swapped, unless it heads
            // steeply outwards.
            if (b <= 0.0f && a >= -0.70710677f)
                correction = -correction;
        }
    }

    const bool turnSide = m_turnSide != 0;
    float      radius = 0.0f;
    // A real arc onto the edge goes before the correction, which covers a car whose heading misses
    // the edge.
    if (CurveToSegment(m_PoExt, m_Co, !turnSide, true, radius))
        m_outsideEdge.Set(radius);
    else if (outsideFlag)
        m_outsideEdge.Set(correction);
    if (CurveToSegment(m_PiExt, m_Ci, turnSide, true, radius))
        m_insideEdge.Set(radius);
    else if (insideFlag)
        m_insideEdge.Set(correction);
    // The outgoing inside edge, from the corner's inside point on.
    const bool crossesIncoming = (SideOfLine(m_Ni, m_Pi, m_Ci) < 0.0f) != (SideOfLine(m_C, m_Pi, m_Ci) < 0.0f);
    // If the outgoing edge bends away across the incoming one, extending it back would cut through
    // the approach, so it starts at m_Ci. Otherwise it starts two lengths earlier.
    const Vector3 start = crossesIncoming ? m_Ci : m_Ci * 3.0f - m_Ni * 2.0f;
    // Of the two inside edges the tighter arc counts.
    if (CurveToSegment(start, m_Ni, turnSide, true, radius) &&
        (!m_insideEdge.exists || std::fabs(radius) < std::fabs(m_insideEdge.radius)))
        m_insideEdge.Set(radius);
}

void aiRaceLine::Drifts()
{
    const float c = Dot(m_forward, -m_Db);
    if (!(c > 0.7f))
        return;
    const bool  turnSide = m_turnSide != 0;
    // Steers against the heading error: in a left turn, a car pointing left of the road gets a
    // negative curvature.
    const float sigma = (Dot(m_Nb, m_forward) >= 0.0f) != turnSide ? 1.0f : -1.0f;
    const float heading = sigma * (1.0f - c * c);

    // Line arcs onto the boundary lines moved a tenth of the corridor's width inwards.
    const Vector3 inwards = (m_Ci - m_Co) * 0.1f;
    float         outsideRadius = 0.0f, insideRadius = 0.0f;
    const bool outside = CurveToSegment(m_PoExt + inwards, m_Co + inwards, !turnSide, true, outsideRadius);
    const bool inside = CurveToSegment(m_PiExt - inwards, m_Ci - inwards, turnSide, true, insideRadius);
    float      curvature = 0.0f;
    bool       any = false;
    if (outside || inside) {
        if (outside && inside)
            coreErrorf("aiRaceLine:Drifts - drift inside and out");
        float line = inside ? insideRadius : outsideRadius;
        if (std::fabs(line) < kDriftRadius)
            line = line < 0.0f ? -kDriftRadius : kDriftRadius;
        curvature += 1.25f / line;
        any = true;
    }
    // Inside the previous sphere the car may still be finishing that corner, so its place between
    // the edges does not count yet.
    if (Distance(m_car, PreviousPoint()) > m_previousAcross) {
        const float width = m_insideDistance + m_outsideDistance;
        const float q = width > 0.0f ? m_outsideDistance / width : 0.5f;
        const float k = 1.0f - 3.0f * std::min(q, 1.0f - q);
        if (k > 0.1f) {   // within 30 % of the width of an edge
            // q is 0 at the outside edge and 1 at the inside one; the sign steers away from the
            // nearer edge.
            const float s = (turnSide ? 1.0f : -1.0f) * (q >= 0.5f ? -1.0f : 1.0f);
            curvature += 0.5f * s * (k / kDriftRadius);
            any = true;
        }
    }
    // heading is the squared sine of the angle to the road, so full strength comes at about 18
    // degrees, while 5 degrees gives under a tenth.
    const float e = std::clamp(10.0f * heading, -1.0f, 1.0f);
    if (std::fabs(e) > 0.01f) {
        curvature += e / kDriftRadius;
        any = true;
    }
    if (!any)
        return;
    curvature = std::clamp(curvature, -1.0f / kDriftRadius, 1.0f / kDriftRadius);
    if (curvature == 0.0f)
        return;
    const float radius = 1.0f / curvature;
    // Outward means turning against the corner, inward turning with it.
    if ((radius > 0.0f && !turnSide) || (radius < 0.0f && turnSide))
        m_outwardDrift.Set(radius);
    else
        m_inwardDrift.Set(radius);
}

// The first matching combination wins, so the order of the tests is part of the rules. An exit
// without an apex or outside edge matches none and returns false, which sends Solve to the gate
// aim.
bool aiRaceLine::SelectArc()
{
    if (m_outsideEdge.exists && m_exit.exists && m_apex.exists)
        return SelectThreeWay();
    if (m_exit.exists && m_apex.exists)
        return SelectExitAndApex();
    if (m_outsideEdge.exists && m_apex.exists) {
        SetArc(m_outsideEdge.radius);
        return true;
    }
    if (m_insideEdge.exists && m_apex.exists) {
        // The inside edge gives way to an outward drift that turns at least as tightly.
        const bool drift = m_outwardDrift.exists && std::fabs(m_outwardDrift.radius) <= std::fabs(m_insideEdge.radius);
        SetArc(drift ? m_outwardDrift.radius : m_insideEdge.radius);
        return true;
    }
    if (m_outsideEdge.exists && m_exit.exists) {
        const bool exitTighter = std::fabs(1.0f / m_outsideEdge.radius) < std::fabs(1.0f / m_exit.radius);
        SetArc(exitTighter ? m_exit.radius : m_outsideEdge.radius);
        return true;
    }
    if (m_apex.exists) {
        // Nothing but the apex ahead means no edge is close: a drift if there is one, otherwise
        // straight on.
        SetArc(m_inwardDrift.exists ? m_inwardDrift.radius : m_outwardDrift.exists ? m_outwardDrift.radius : kStraightRadius);
        return true;
    }
    if (!m_exit.exists) {
        // Db points backwards, so a positive product means the car faces the wrong way.
        if (Dot(m_forward, m_Db) > 0.0f) {
            TurnAround();
            return true;
        }
        if (m_outsideEdge.exists || m_insideEdge.exists) {
            SetArc(m_outsideEdge.exists ? m_outsideEdge.radius : m_insideEdge.radius);
            return true;
        }
    }
    return false;
}

bool aiRaceLine::SelectThreeWay()
{
    if (m_exit.radius == 0.0f)
        return false;
    const float sign = m_exit.radius < 0.0f ? -1.0f : 1.0f;   // compare in the exit's direction
    const float out = sign / m_outsideEdge.radius;
    const float exit = sign / m_exit.radius;
    const float apex = sign / m_apex.radius;
    const auto  inwardWithin = [&](float radius) {
        return m_inwardDrift.exists && std::fabs(m_inwardDrift.radius) <= std::fabs(radius);
    };
    if ((apex <= exit && exit <= out) || (exit <= apex && apex <= out)) {
        SetArc(m_outsideEdge.radius);
    } else if (exit <= out && out <= apex) {
        SetArc(inwardWithin(m_outsideEdge.radius) ? m_inwardDrift.radius : m_outsideEdge.radius);
    } else if (out <= exit && exit <= apex) {
        SetArc(inwardWithin(m_exit.radius) ? m_inwardDrift.radius : m_exit.radius);
    } else if (out <= apex && apex <= exit) {
        // The exit needs more turn than the apex allows, so the car has to start wider.
        BlendedTurnIn();
    } else {
        // What remains is the order apex, outside edge, exit. The drift is accepted for corners of
        // at least 30 degrees and only if it tightens the edge arc on the same side.
        const bool drift = m_cornerCosine <= 0.866f && m_inwardDrift.exists &&
                           SameSign(m_inwardDrift.radius, m_outsideEdge.radius) &&
                           std::fabs(m_inwardDrift.radius) < std::fabs(m_outsideEdge.radius);
        SetArc(drift ? m_inwardDrift.radius : m_outsideEdge.radius);
    }
    return true;
}

bool aiRaceLine::SelectExitAndApex()
{
    if (m_exit.radius == 0.0f)
        return false;
    const float sign = m_exit.radius < 0.0f ? -1.0f : 1.0f;
    // Compared in the exit's direction, so an apex on the other side counts as less turn.
    if (sign / m_exit.radius > sign / m_apex.radius) {
        BlendedTurnIn();
    } else if (m_inwardDrift.exists && std::fabs(m_inwardDrift.radius) <= std::fabs(m_exit.radius)) {
        SetArc(m_inwardDrift.radius);
    } else if (m_insideEdge.exists && (!SameSign(m_insideEdge.radius, m_exit.radius) ||
                                       std::fabs(m_insideEdge.radius) < std::fabs(m_exit.radius))) {
        SetArc(m_insideEdge.radius);
    } else {
        SetArc(m_exit.radius);
    }
    return true;
}

// Compares the room 16 m to the left and right of the car and turns towards the larger; a tie goes
// left.
void aiRaceLine::TurnAround()
{
    const Vector3 left = LeftNormal(m_forward);
    const Vector3 plus = m_car + left * 16.0f;
    const Vector3 minus = m_car - left * 16.0f;
    // Offsets from the inside line with its normal away from the corner's inside, and from the
    // outside line with its normal towards it.
    const float insideSign = -Sign(SideOfLine(m_Pi + m_Nb, m_Pi, m_Ci));
    const float outsideSign = Sign(SideOfLine(m_Po + m_Nb, m_Po, m_Co));
    const auto  qI = [&](const Vector3& p) { return SideOfLine(p, m_Pi, m_Ci) * insideSign; };
    const auto  qO = [&](const Vector3& p) { return SideOfLine(p, m_Po, m_Co) * outsideSign; };
    const float f = Dot(m_Nb, m_forward);
    float       x = 0.0f, y = 0.0f;
    // On the side facing back up the road both edges limit the turn, so the smaller offset counts;
    // on the other side one edge is checked, chosen by the heading.
    if (Dot(left, m_Db) >= 0.0f) {
        x = std::min(qI(plus), qO(plus));
        y = f <= 0.0f ? qO(minus) : qI(minus);
    } else {
        x = f <= 0.0f ? qO(plus) : qI(plus);
        y = std::min(qI(minus), qO(minus));
    }
    // Unlimited, because above 26.8 m/s SetArc would widen the 9.14 m to 16.
    SetArc(x < y ? -kTurnAroundRadius : kTurnAroundRadius, false);
}

// Swings out first and turns in later, by mixing the inner arc with one bending the other way.
// Both callers have ruled out an exit radius of zero, which is a divisor here.
void aiRaceLine::BlendedTurnIn()
{
    const float sign = m_exit.radius < 0.0f ? -1.0f : 1.0f;
    float       inner = m_exit.radius;
    if (std::fabs(m_idealRadius) > m_idealLimit && m_idealLimit > 0.0f)
        inner = sign * m_idealLimit;
    const float vehicle = m_carClass == 2 ? 2.4f : 1.2f;
    const float distance = std::clamp(Distance(m_car, m_Co), 100.0f, 300.0f);
    const float reach = std::min(m_current.radiusAcross / 3.0f, 10.0f);
    // 0 on the incoming outside edge, where there is no room left to swing out, and 1 from reach
    // metres away.
    const float progress = reach > 0.0f ? std::min(std::fabs(SideOfLine(m_car, m_Co, m_Po)) / reach, 1.0f) : 1.0f;
    // An apex radius 1.25 times the exit's gives 0.5 and 1.5 times or more gives 1; an apex on the
    // other side counts fully.
    const float weight = !SameSign(m_apex.radius, m_exit.radius) ? 1.0f : std::min(2.0f * (m_apex.radius / m_exit.radius - 1.0f), 1.0f);
    // The approach arc turns the other way, wider the further the car is from the corner.
    const float approachCurvature = -progress / ((1.0f + (distance - 100.0f) * 0.005f) * vehicle * inner);
    // With inner = 50, vehicle = 1.2, distance 100 and progress 1 the approach curvature is -1/60.
    // Weight 0.5 then gives 0.00167, nearly straight at 600 m, and weight 1 a swing outwards at 60
    // m.
    float       curvature = 1.0f / inner + weight * (approachCurvature - 1.0f / inner);
    if (m_outsideEdge.exists) {
        // The outside edge arc holds until the mix is tighter than it, and is fully replaced at
        // 1.5 times its curvature.
        const float d = std::clamp(2.0f * (std::fabs(m_outsideEdge.radius * curvature) - 1.0f), 0.0f, 1.0f);
        curvature = 1.0f / m_outsideEdge.radius + (curvature - 1.0f / m_outsideEdge.radius) * d;
    }
    float radius = curvature != 0.0f ? 1.0f / curvature : sign * kStraightRadius;
    // An inside edge that needs less turn, or turn the other way, takes over so that the corner is
    // not cut.
    if (m_insideEdge.exists && sign / m_insideEdge.radius < sign * curvature)
        radius = m_insideEdge.radius;
    // The outward drift comes in only when the swing is nearly complete and it leads further out
    // than the radius found.
    if (m_outwardDrift.exists && weight > 0.9f && sign / m_outwardDrift.radius < sign / radius)
        SetArc(m_outwardDrift.radius);
    else
        SetArc(radius);
}
