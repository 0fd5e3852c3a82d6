/*
 * Supplies the vector arithmetic beneath the sweeps. A segment is split once into displacement,
 * direction and length, and ExtendRect and the circle tests then work from a unit direction
 * without normalising again. Zero lengths are handled explicitly throughout, so no division by
 * zero occurs.
 */
#include "rpg/world/collision/SweepGeometry.h"

#include "rpg/core/maths/MathTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The edge moved by the distance, stopping at the integer limits: a sweep of a runaway velocity
// covers everything there is rather than wrapping round.
LONG Moved(LONG edge, std::int64_t distance)
{
    // The sum is formed in 64 bits and clamped before it is narrowed; 2147483640 moved by 100
    // gives 2147483647.
    return static_cast<LONG>(std::clamp<std::int64_t>(edge + distance, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// The length must be that of v, which callers have usually worked out already. A zero vector has
// no direction and takes the given value instead.
void SetUnitOr(SVector2& v, float length, SVector2 zeroValue)
{
    if (length == 0.0f) {
        v = zeroValue;
        return;
    }
    v.x /= length;
    v.y /= length;
}

}  // namespace

// The vector (3, 4) gives length 5 and direction (0.6, 0.8).
bool CSweepSegment::SetFromVector(const SVector2& vector)
{
    displacement = vector;
    direction = vector;
    length = Length(vector.x, vector.y);
    if (length > 0.0f) {
        direction.x /= length;
        direction.y /= length;
    }
    return length > 0.0f;
}

CSweepSegment& CSweepSegment::SetFromPoints(const SVector2& from, const SVector2& to)
{
    SetFromVector({to.x - from.x, to.y - from.y});
    return *this;
}

bool CSweepSegment::SetFromPointsChecked(const SVector2& from, const SVector2& to)
{
    return SetFromVector({to.x - from.x, to.y - from.y});
}

// With left 0, right 20 and a sweep of 10 along +x, right becomes 20 + 11 = 31 and left -1. A zero
// component takes the else branch, which widens both sides by one pixel.
void CSweepSegment::ExtendRect(RECT& rect) const
{
    if (direction.x > 0.0f) {
        rect.right = Moved(rect.right, CeilToInt(length * direction.x + 1.0f));
        rect.left = Moved(rect.left, -1);
    } else {
        // The value is widened before it is negated, since the lowest 32-bit integer has no
        // positive counterpart.
        rect.left = Moved(rect.left, -std::int64_t{CeilToInt(-direction.x * length + 1.0f)});
        rect.right = Moved(rect.right, 1);
    }
    if (direction.y > 0.0f) {
        rect.bottom = Moved(rect.bottom, CeilToInt(length * direction.y + 1.0f));
        rect.top = Moved(rect.top, -1);
    } else {
        rect.top = Moved(rect.top, -std::int64_t{CeilToInt(-direction.y * length + 1.0f)});
        rect.bottom = Moved(rect.bottom, 1);
    }
}

// The other fields keep their old values, so they mean nothing until the next hit is stored.
void ResetHit(SCollisionHit& hit) { hit.fraction = 1.0f; }

void ReverseHit(SCollisionHit& hit)
{
    hit.travel = {-hit.travel.x, -hit.travel.y};
    hit.normal = {-hit.normal.x, -hit.normal.y};
    // Travel and normal must already be negated here. Travel (4, 0), normal (-1, 0) and stop point
    // (14, 5) turn into (-4, 0), (1, 0) and (11, 5); a second call restores the first values.
    hit.stopPoint.x += hit.travel.x + hit.normal.x;
    hit.stopPoint.y += hit.travel.y + hit.normal.y;
}

bool CircleTouchesSegment(const SVector2& p, float length, const SVector2& d, const SVector2& q, float r)
{
    const float dx = q.x - p.x, dy = q.y - p.y;
    const float t = dx * d.x + dy * d.y;
    // The direction must be a unit vector, for only then is t a distance and the squared distance
    // less t * t the squared gap to the line. A circle that just touches at exactly r does not
    // count.
    return -r < t && t < length + r && dx * dx + dy * dy - t * t < r * r;
}

// Whenever contact is given, distance must be given too, as it is written without a check of its
// own.
bool CircleSegmentContact(const SVector2& p, float length, const SVector2& d, const SVector2& q, float r,
                          SVector2* contact, float* distance)
{
    if (!CircleTouchesSegment(p, length, d, q, r)) return false;
    const float dx = q.x - p.x, dy = q.y - p.y;
    const float t = dx * d.x + dy * d.y;
    const float squared = dx * dx + dy * dy;
    if (0.0f <= t && t < length) {
        if (!contact) return true;
        const float perpendicular = squared - t * t;
        // Closer than 0.01 to the line, the offset is too short to give a reliable direction, so
        // the segment's perpendicular is used with distance 0.
        if (perpendicular > 0.0001f) {
            *contact = {q.x - (p.x + d.x * t), q.y - (p.y + d.y * t)};
            *distance = Length(contact->x, contact->y);
            SetUnitOr(*contact, *distance, {1.0f, 0.0f});
        } else {
            *distance = 0.0f;
            *contact = {d.y, -d.x};
            SetUnitOr(*contact, Length(d.y, d.x), {0.0f, 1.0f});
        }
        return true;
    }
    SVector2 vector;
    if (squared < r * r) {
        vector = {dx, dy};
        const float l = Length(vector.x, vector.y);
        if (contact) {
            *distance = l;
            *contact = vector;
            SetUnitOr(*contact, l, {0.0f, 0.0f});
        }
        return true;
    }
    const float ex = q.x - (p.x + d.x * length), ey = q.y - (p.y + d.y * length);
    // With p (0, 0), d (1, 0), length 10 and r 5, the point (14, 4) passes the band test but lies
    // 4 and 4 from the end, and 32 is not below 25.
    if (!(ex * ex + ey * ey < r * r)) return false;
    if (contact) {
        *distance = Length(ex, ey);
        *contact = {ex, ey};
        SetUnitOr(*contact, *distance, {1.0f, 0.0f});
    }
    return true;
}
