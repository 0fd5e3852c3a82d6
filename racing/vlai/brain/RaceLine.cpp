/*
 * Turns sphere positions and directions into a flat corridor, and supplies the arc geometry and
 * simple aims that become a steering target. Setup stores the car and road data and drops the turn
 * after the next, so SetNextTurn has to follow it, and BuildCorridor comes after both because it
 * reads that turn. The arc helpers are const and hand back signed radii through reference
 * arguments. SetArc converts a selected radius into the target, while the aims write a point and
 * direction straight into m_target. The corridor queries at the end depend on the points
 * BuildCorridor left.
 */
#include "racing/vlai/brain/RaceLine.h"

#include "racing/vlgame/world/roads/GroundPlane.h"

#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cmath>

using namespace aiGround;

namespace {

constexpr float kOneMinusHalfRoot2 = 0.29289323f;   // 1 - 1/sqrt(2)
constexpr float kHalfRoot2 = 0.70710677f;
constexpr float kDirectionScale = 0.45f;

// Usable half width of a sphere, with at least 1 m left for a narrow one. A non-shortcut radius of
// 10 at scale 0.707 gives 7.07 - 0.75 = 6.32; a radius of 2 gives 0.66 and becomes 1.
float Margin(float across, float scale, std::uint8_t kind)
{
    float margin = across * scale;
    if (kind != aiSteeringSphere::kShortcut)
        margin -= 0.75f;
    return std::max(margin, 1.0f);
}

// Orients n so that its dot with towards is not negative.
Vector3 Towards(const Vector3& n, const Vector3& towards) { return Dot(n, towards) < 0.0f ? -n : n; }

} // namespace

void aiRaceLine::Reset()
{
    m_target.Reset();
    m_valid = 0;
    m_car = m_forward = VEC3_ZERO;
    m_speed = 0.0f;
    m_carClass = 0;
    m_back = m_Db = m_next = m_Dn = m_C = VEC3_ZERO;
    m_current = aiSteeringSphere();
    m_previousAcross = m_nextAcross = 0.0f;
    m_previousKind = m_nextKind = 0;
    m_havePrevious = m_haveNext = 0;
    m_nextTurnValid = 0;
    m_carHeight = 0.0f;
}

void aiRaceLine::Setup(const Vector3& carPosition, const Vector3& carForward, float carSpeed, float turnInTime,
                       const Vector3& backVector, const Vector3& backDirection, float previousAcross,
                       std::uint8_t previousKind, const aiSteeringSphere& current, const Vector3& nextVector,
                       const Vector3& nextDirection, float nextAcross, std::uint8_t nextKind, bool havePrevious,
                       bool haveNext, float carHeight, int carClass)
{
    m_car = Flat(carPosition);
    m_forward = Unit(carForward);
    m_speed = carSpeed;
    m_carClass = carClass;
    m_back = Flat(backVector);
    m_Db = Flat(backDirection);
    m_previousAcross = previousAcross;
    m_previousKind = previousKind;
    m_current = current;
    m_C = current.Centre();
    m_next = Flat(nextVector);
    m_Dn = Flat(nextDirection);
    m_nextAcross = nextAcross;
    m_nextKind = nextKind;
    m_havePrevious = havePrevious ? 1 : 0;
    m_haveNext = haveNext ? 1 : 0;
    m_carHeight = carHeight;
    m_target.Reset();
    // Db points back up the road, hence the minus: 1 is a straight, 0 a right angle, -1 a hairpin.
    m_cornerCosine = -Dot(m_Dn, m_Db);

    // A car that reaches the corner's edge within the turn-in time already drives the next
    // piece. A standing car is never there yet (no 0/0).
    const float toEdge = Distance(m_car, m_C) - current.radiusAcross;
    // At 20 m/s with a turn-in time of 0.5 s the switch comes 10 m before the sphere's edge.
    // planeDistance is signed along the chosen direction and drops below zero once the car has
    // passed the point.
    if (carSpeed > 0.0f && toEdge <= turnInTime * carSpeed) {
        m_target.roadDirection = m_Dn;
        m_target.planeDistance = Dot(m_Dn, NextPoint()) - Dot(m_Dn, m_car);
    } else {
        m_target.roadDirection = -m_Db;
        m_target.planeDistance = Dot(-m_Db, m_C) - Dot(-m_Db, m_car);
    }
    // The turn stored for an earlier corner must not shape this one; SetNextTurn raises the flag
    // again.
    m_nextTurnValid = 0;
}

void aiRaceLine::SetNextTurn(const Vector3& nextNextVector, const Vector3& nextNextDirection, float nextNextAcross,
                             std::uint8_t nextNextKind)
{
    m_nextTurnValid = 1;
    m_nextNext = Flat(nextNextVector);
    m_Dnn = Flat(nextNextDirection);
    m_nextNextAcross = nextNextAcross;
    m_nextNextKind = nextNextKind;
    // Both directions point along the travel, so no sign change is needed here: 1 is again a
    // straight.
    m_nextTurnCosine = Dot(m_Dn, m_Dnn);
}

void aiRaceLine::BuildCorridor()
{
    // A sharper turn uses more of the width: the scale is 0.707 on a straight, 1 at a right angle
    // and 1.29 for a hairpin.
    const float currentMargin = Margin(m_current.radiusAcross, 1.0f - m_cornerCosine * kOneMinusHalfRoot2, m_current.kind);
    const float previousMargin = Margin(m_previousAcross, kHalfRoot2, m_previousKind);
    const float nextMargin = Margin(
        m_nextAcross, m_nextTurnValid ? 1.0f - m_nextTurnCosine * kOneMinusHalfRoot2 : kHalfRoot2, m_nextKind);

    // Both normals are turned to the inside of the bend. With Db = (0,0,-1) and Dn = (1,0,0), Nb
    // is (1,0,0), Nn is flipped to (0,0,-1) and the bisector becomes (0.71,0,-0.71).
    m_Nb = Towards(LeftNormal(m_Db), m_Dn);
    m_Nn = LeftNormal(m_Dn);
    const float nnDotDb = Dot(m_Nn, m_Db);
    // On a near straight the sign of nnDotDb is mostly noise, so within 0.01 the normal follows
    // m_Nb; opposite normals would cancel out in m_pC.
    if (nnDotDb < -0.01f || (std::fabs(nnDotDb) < 0.01f && Dot(m_Nn, m_Nb) < 0.0f))
        m_Nn = -m_Nn;
    m_pC = Unit(m_Nb + m_Nn);
    if (m_nextTurnValid) {
        m_nextTurnSameSide = Dot(m_Nn, m_Dnn) >= 0.0f ? 1 : 0;
        m_NNn = LeftNormal(m_Dnn);
        // Aimed into the next turn first, then flipped for an S-bend, so that the inside points
        // stay on one side of the road through both corners.
        if (Dot(m_NNn, m_Dn) >= 0.0f)
            m_NNn = -m_NNn;
        if (!m_nextTurnSameSide)
            m_NNn = -m_NNn;
        m_pNTurn = Unit(m_Nn + m_NNn);
    } else {
        m_pNTurn = m_Nn;
    }
    // Without the sphere behind or ahead one normal is zero and the corridor is not used: its
    // inside is only checked when both are known.
    const bool complete = m_havePrevious != 0 && m_haveNext != 0;
    if (complete && (Dot(m_pC, m_Nn) <= 0.0f || Dot(m_pC, m_Nb) <= 0.0f))
        coreErrorf("m_pC doesn't point to the insde of the turn!?!");
    if (complete && Dot(m_pNTurn, m_Nn) < -0.01f)
        coreErrorf("m_pNTurn doesn't point to the inside of the current turn");

    // The corner point moves off the centre towards the inside bisector, stretched by the
    // sphere's ellipse.
    const Vector3 axis{m_current.axisX, 0.0f, m_current.axisZ};
    const Vector3 across = LeftNormal(axis);
    const float   a = std::fabs(Dot(m_pC, axis));
    const float   radiusAcross = m_current.radiusAcross;
    const float   ratio = radiusAcross > 0.0f ? m_current.radiusAlong / radiusAcross : 1.0f;
    // The 0.001 terms keep the sum from vanishing when both weights reach zero.
    const float   u = std::sqrt(std::max(ratio, 0.0f)) * a + 0.001f;
    const float   w = 1.0f - a * a + 0.001f;
    const Vector3 v = Unit(Towards(axis, m_pC) * u + Towards(across, m_pC) * w);
    const float   along = std::fabs(Dot(v, axis));
    // Blends the two radii by how far v lies along the axis: 20 along and 10 across with |v.axis|
    // = 0.5 give 1.5.
    const float   stretch = radiusAcross > 0.0f ? (along * m_current.radiusAlong + (1.0f - along) * radiusAcross) / radiusAcross : 1.0f;
    const float   s = stretch * currentMargin;
    m_Ci = m_C + v * s;
    m_Co = m_C - v * s;

    const Vector3 next = NextPoint();
    const Vector3 previous = PreviousPoint();
    m_Ni = next + m_pNTurn * nextMargin;
    m_No = next - m_pNTurn * nextMargin;
    m_Pi = previous + m_Nb * previousMargin;
    m_Po = previous - m_Nb * previousMargin;
    if (m_nextTurnValid) {
        m_NNi = NextNextPoint() + m_NNn * m_nextNextAcross;
        m_NNo = NextNextPoint() - m_NNn * m_nextNextAcross;
    }
    // Each corner point is reflected through its neighbour, so an edge line runs twice the length
    // of its piece: corner at 0 and previous point at 50 m put the end at 100 m.
    m_PiExt = m_Pi * 2.0f - m_Ci;
    m_PoExt = m_Po * 2.0f - m_Co;
    m_NiExt = m_Ni * 2.0f - m_Ci;
    m_NoExt = m_No * 2.0f - m_Co;
    // 1 when the inside lies left of the travel direction, the side of positive radii. The arc
    // rules rely on this match.
    m_turnSide = Dot(m_Nb, LeftNormal(-m_Db)) > 0.0f ? 1 : 0;
    if (!complete)
        m_valid = 0;
}

void aiRaceLine::CopyTarget(aiSteerTarget& out) const
{
    out = m_target;
    out.speed = kTargetSpeed;
}

// Picks the candidate on the same side of the road beyond the next sphere as point, so that an
// edge can be continued without crossing over. Both candidates are filled by BuildCorridor, and
// only after SetNextTurn.
Vector3 aiRaceLine::NextNextPointBeside(const Vector3& point) const
{
    const Vector3 next = NextPoint();
    const Vector3 far = NextNextPoint();
    const bool    left = SideOfLine(point, next, far) >= 0.0f;
    return (SideOfLine(m_NNi, next, far) >= 0.0f) == left ? m_NNi : m_NNo;
}

// Finds the circle tangent to the heading that passes through point: 10 m ahead and 5 m left give
// 125 / 10 = 12.5. A point behind the car or exactly on the heading line is refused, and the
// outputs stay untouched.
bool aiRaceLine::PursuitArc(const Vector3& point, float& radius, Vector3& centre) const
{
    const Vector3 offset = Flat(point) - m_car;
    const float   sideways = Dot(offset, LeftNormal(m_forward));
    if (Dot(offset, m_forward) < 0.0f || sideways == 0.0f)
        return false;
    radius = (offset.x * offset.x + offset.z * offset.z) / (2.0f * sideways);
    centre = m_car + LeftNormal(m_forward) * radius;
    return true;
}

bool aiRaceLine::CurveToLine(const Vector3& a, const Vector3& b, float& radius) const
{
    const Vector3 n = Unit(b - a);
    const Vector3 m = Towards(LeftNormal(n), m_car - a);
    // The car must close in on the line at more than about 3 degrees, which also keeps the divisor
    // below away from zero.
    if (!(Dot(m, m_forward) < -0.05f))
        return false;
    Vector3    p = LeftNormal(m_forward);
    const bool flipped = Dot(p, n) < 0.0f;
    if (flipped)
        p = -p;
    const float d = Dot(m, m_car - a);
    if (d == 0.0f) {
        coreErrorf("CurveToLine - error");
        m_car.Print("  car position", true);
        return false;
    }
    // The centre must lie R from the line, so d + R * Dot(p, m) = R. From 10 m away, a head-on
    // approach gives 10 and one at 30 degrees to the line about 75.
    radius = d / (1.0f - Dot(p, m));
    if (flipped)
        radius = -radius;
    return true;
}

// Starts from the arc tangent to the whole line and swaps it for an arc through an end point where
// the tangent arc would touch outside the piece from a to b. side sets from which side the heading
// has to cross.
bool aiRaceLine::CurveToSegment(const Vector3& a, const Vector3& b, bool side, bool needCrossing, float& radius) const
{
    const Vector3 from = side ? a : b;
    const Vector3 segment = side ? b - a : a - b;
    const Vector3 probe = m_forward * 500.0f;
    const float   denominator = Cross2(segment, probe);
    bool          crossed = false;
    // A tiny or negative cross product means the 500 m probe runs parallel to the piece or meets
    // it from the wrong side; neither counts as a crossing.
    if (denominator >= 1e-5f) {
        const Vector3 toCar = m_car - from;
        const float   alongSegment = Cross2(toCar, probe) / denominator;
        const float   alongProbe = Cross2(toCar, segment) / denominator;
        crossed = alongSegment >= 0.0f && alongSegment <= 1.0f && alongProbe >= 0.0f && alongProbe <= 1.0f;
    }
    if (needCrossing && !crossed)
        return false;
    float merge = 0.0f;
    if (!CurveToLine(a, b, merge))
        return false;

    const Vector3 n = LeftNormal(b - a);
    float         pursuit = 0.0f;
    Vector3       centre;
    if (PursuitArc(b, pursuit, centre)) {
        // With side set, an arc that has to bend left to reach b is refused; without it, one that
        // bends right.
        if (side ? pursuit > 0.0f : pursuit <= 0.0f)
            return false;
        Vector3 tangent = LeftNormal(Flat(b) - centre);
        if (merge < 0.0f)
            tangent = -tangent;
        // If the arc is still leaving the car's side at b, the tangent arc would touch beyond the
        // end, so the wider arc through b is enough.
        if ((Dot(n, tangent) < 0.0f) != (Dot(n, m_car - b) < 0.0f))
            merge = pursuit;
    }
    if (!crossed && PursuitArc(a, pursuit, centre)) {
        Vector3 tangent = LeftNormal(Flat(a) - centre);
        if (merge < 0.0f)
            tangent = -tangent;
        // If the arc is already coming back at a, the tangent arc would touch before the piece
        // begins, so the arc goes through a.
        if ((Dot(n, tangent) < 0.0f) == (Dot(n, m_car - a) < 0.0f))
            merge = pursuit;
    }
    radius = merge;
    return true;
}

// Finds the circle that touches both outside edges and passes through the inside point. The centre
// is outside + s * t and the radius k * t, which leaves a quadratic in t. For a right angle with
// outside (0,0) and inside (10,10): s = (1,1), k = 1, b = -40, c = 200, so t and the radius are 20
// + 14.14 = 34.14.
bool aiRaceLine::IdealTurn(const Vector3& outside, const Vector3& inside, const Vector3& previousOutside,
                           const Vector3& nextOutside, float& radius, Vector3& centre) const
{
    const Vector3 toOutside = Flat(outside - inside);
    const auto    edgeNormal = [&](const Vector3& other) {
        const Vector3 n = LeftNormal(Unit(other - outside));
        return Dot(n, toOutside) <= 0.0f ? n : -n;
    };
    const Vector3 e1 = edgeNormal(previousOutside);
    const Vector3 e2 = edgeNormal(nextOutside);
    // Edge normals less than about 26 degrees apart mean a road too straight for such a circle.
    if (Dot(e1, e2) > 0.9f)
        return false;
    const Vector3 s = e1 + e2;
    const float   k = Dot(e1, s);
    const float   q = 1.0f / (k * k - Dot(s, s));
    const float   b = -2.0f * q * Dot(toOutside, s);
    const float   c = -q * Dot(toOutside, toOutside);
    // t^2 + b t + c = 0, two roots only when the discriminant clears 0.001 c.
    const float half = -b * 0.5f;
    const float discriminant = b * b * 0.25f - c;
    if (!(discriminant > c * 0.001f)) {
        coreErrorf("IdealTurn - failed, not two solutions!");
        return false;
    }
    // The larger root has the inside point on the arc facing the corner; the smaller circle would
    // have it on its far side.
    const float t = half + std::sqrt(discriminant);
    centre = Flat(outside) + s * t;
    radius = k * t;
    return true;
}

void aiRaceLine::ArcPoint(float radius, Vector3& point, Vector3& tangent) const
{
    // Half a circle is the limit below a radius of about 5.7 m, 18 m above it. Dividing by the
    // signed radius lets one formula serve both sides: R = 36 gives 0.5 rad, 17.3 m ahead and 4.4
    // m left. The radius must not be zero.
    const float   length = std::min(3.14159265f * std::fabs(radius), 18.0f);
    const float   angle = length / radius;
    const Vector3 left = LeftNormal(m_forward);
    point = m_car + m_forward * (radius * std::sin(angle)) + left * (radius * (1.0f - std::cos(angle)));
    tangent = m_forward * std::cos(angle) + left * std::sin(angle);
}

float aiRaceLine::MinimumRadius(float speed)
{
    if (speed < 17.8816f)   // 40 mph
        return 16.0f / 3.0f;
    if (speed < 26.8224f)   // 60 mph
        return 8.0f;
    return 16.0f;
}

void aiRaceLine::SetArc(float radius, bool limit)
{
    if (limit) {
        const float minimum = MinimumRadius(m_speed);
        // Widens the arc but keeps its side. Zero becomes the negative minimum, so ArcPoint gets a
        // usable divisor.
        if (std::fabs(radius) < minimum)
            radius = radius > 0.0f ? minimum : -minimum;
    }
    ArcPoint(radius, m_target.position, m_target.direction);
    m_chosenRadius = radius;
}

void aiRaceLine::AimThroughGate()
{
    const float scale = m_current.kind == aiSteeringSphere::kRoad ? kHalfRoot2 : 1.0f;
    // Keeps 1.5 m from the edges of both spheres: a road corner of 10 and a next sphere of 6 leave
    // min(5.57, 4.5) = 4.5. The floor of 0 stops clamp from getting crossed bounds.
    const float half = std::max(std::min(m_current.radiusAcross * scale - 1.5f, m_nextAcross - 1.5f), 0.0f);
    const Vector3 across = LeftNormal(Unit(m_next));
    const float   offset = std::clamp(Dot(m_car - m_C, across), -half, half);
    m_target.position = m_C + across * offset;
    m_target.direction = Unit(m_next) * kDirectionScale;
}

// Aims at the inside of the corner, or, from more than 60 m back, first at a point on the outside
// 60 m before it, provided the two lie in nearly the same direction from the car.
bool aiRaceLine::AimAlongRoad()
{
    const Vector3 bisector = Unit(m_back + m_next);
    const Vector3 apex = m_C + bisector * m_current.radiusAcross;
    const Vector3 outward = Towards(LeftNormal(m_Db), -bisector);
    const Vector3 far = m_C + m_Db * 60.0f + outward * (0.57982755f * m_current.radiusAcross);
    const bool    farBack = Dot(m_car - m_C, m_Db) > 60.0f;
    if (farBack && (far - m_car).Angle(apex - m_car) <= 0.6f) {
        m_target.position = far;
        m_target.direction = -m_Db * kDirectionScale;
    } else {
        m_target.position = apex;
        m_target.direction = m_Dn * kDirectionScale;
    }
    return true;
}

// Applies between the previous sphere and the corner when the car is off to one side of a road
// piece. False leaves the target untouched.
bool aiRaceLine::RecoverIntoCorridor()
{
    if (m_current.kind != aiSteeringSphere::kRoad)
        return false;
    const float   half = m_current.radiusAcross * kHalfRoot2;
    const Vector3 previous = PreviousPoint();
    const Vector3 side = LeftNormal(m_Db);
    const float   lateral = Dot(m_car - m_C, side);
    if (Distance(m_car, previous) <= m_previousAcross + 1.0f || Dot(m_car - m_C, m_Db) >= Length(m_back) ||
        (lateral >= -half && lateral <= half))
        return false;
    // Aims 1.5 m inside the edge the car has crossed: with half = 7 and lateral = 10 the shift is
    // -4.5, ending at 5.5.
    const float shift = lateral > half ? -(lateral - half) - 1.5f : 1.5f - (lateral + half);
    m_target.position = m_car + side * shift - m_Db * 10.0f;
    m_target.direction = -m_Db * kDirectionScale;
    return true;
}

bool aiRaceLine::BeyondLine(const Vector3& point, const Vector3& a, const Vector3& b) const
{
    const Vector3 middle = (m_Ci + m_Co) * 0.5f;
    const bool    otherSide = (SideOfLine(point, a, b) < 0.0f) != (SideOfLine(middle, a, b) < 0.0f);
    // The corridor's middle at the corner defines the inner side. Points further back than the
    // mirrored ends are ignored, since no edge runs there.
    return otherSide && Dot(Flat(point) - middle, m_Db) < 2.0f * Length(m_back);
}

float aiRaceLine::DistanceFromSegment(const Vector3& point) const
{
    if (!m_havePrevious || !m_haveNext)
        return 0.0f;
    const auto piece = [&](const Vector3& outsideFar, const Vector3& insideFar, float& distance) {
        // The gate through Co and Ci separates the incoming piece from the outgoing one; a point
        // is measured on the piece that shares its side.
        if ((SideOfLine(point, m_Co, m_Ci) < 0.0f) != (SideOfLine(outsideFar, m_Co, m_Ci) < 0.0f))
            return false;
        // Positive on the side of each line where the other line lies.
        const float outside = SideOfLine(point, outsideFar, m_Co) * Sign(SideOfLine(insideFar, outsideFar, m_Co));
        const float inside = SideOfLine(point, insideFar, m_Ci) * Sign(SideOfLine(outsideFar, insideFar, m_Ci));
        // The nearer edge decides and keeps its sign: in a 10 m wide corridor, 2 m from the
        // outside gives 2 and 1 m beyond it gives -1.
        distance = std::fabs(outside) < std::fabs(inside) ? outside : inside;
        return true;
    };
    float distance = 0.0f;
    if (piece(m_Po, m_Pi, distance) || piece(m_No, m_Ni, distance))
        return distance;
    coreErrorf("DistanceFromSegment failed");
    m_No.Print("m_No", true);
    m_Co.Print("m_Co", true);
    m_Ci.Print("m_Ci", true);
    point.Print("point", true);
    return 0.0f;
}

bool aiRaceLine::BoundaryNormal(const Vector3& point, Vector3& normal) const
{
    const Vector3 middle = (m_Ci + m_Co) * 0.5f;
    const Vector3* a = nullptr;
    const Vector3* b = nullptr;
    // The inside edge is tested first and so wins if the point is beyond both. The normal points
    // back into the corridor.
    if (BeyondLine(point, m_Ci, m_PiExt)) {
        a = &m_Ci;
        b = &m_PiExt;
    } else if (BeyondLine(point, m_Co, m_PoExt)) {
        a = &m_Co;
        b = &m_PoExt;
    } else {
        normal = VEC3_ZERO;
        return false;
    }
    normal = Towards(LeftNormal(Unit(*b - *a)), middle - *a);
    return true;
}

void aiRaceLine::ClosestPointOnCentreLine(const Vector3& point, Vector3& out) const
{
    const Vector3 from = (m_Pi + m_Po) * 0.5f;
    const Vector3 direction = Unit((m_Ci + m_Co) * 0.5f - from);
    // The projection is not clamped, so the result may lie before the previous point or past the
    // corner.
    out = from + direction * Dot(Flat(point) - from, direction);
}
