#pragma once
// The small 2-D geometry of sweeps that the map's collision tests and polygons share: the sweep
// segment (displacement, unit direction, length), the segment record a mover fills, the contact
// record, the circle-against-segment tests, the widening of a pixel rectangle by a sweep, and the
// reset and reversal of a contact record.

#include "platform/win32/Win32Types.h"

#include <cstdint>

struct SVector2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct CSweepSegment {
    SVector2 displacement;
    SVector2 direction;  // unit length, or the zero displacement when the length is 0
    float    length = 0.0f;

    CSweepSegment& SetFromPoints(const SVector2& from, const SVector2& to);
    bool           SetFromPointsChecked(const SVector2& from, const SVector2& to);  // true when length > 0
    bool           SetFromVector(const SVector2& vector);                            // true when length > 0
    // Widens a pixel rectangle so that it covers the sweep, with a pixel of slack on each side;
    // the edges stop at the 32-bit limits.
    void           ExtendRect(RECT& rect) const;
};

// A contact as the sweeps record it: the part of the movement travelled before the contact (1.0:
// none), the travel up to it, the unit normal of the surface hit (pointing back against the
// movement), where the moving polygon's position stands at the contact, and the velocity that
// the slide leaves after its response.
struct SCollisionHit {
    float    fraction = 1.0f;
    SVector2 travel;
    SVector2 normal;
    SVector2 stopPoint;
    SVector2 velocity;
};

// The movement a mover asks the map to make: the segment, the mover's velocity (pixels per
// second) and its model's bounce values, which the slide applies at each contact.
struct SSegmentRecord {
    CSweepSegment segment;
    SVector2      velocity;
    float         bounceFactor = 0.0f;
    float         minBounce = 0.0f;
    float         bounceFriction = 0.0f;
    float         minBounceFriction = 0.0f;
};

void ResetHit(SCollisionHit& hit);
// Turns the hit as the mover saw it into the hit as the other party sees it.
void ReverseHit(SCollisionHit& hit);

// Circle (centre q, radius r) against the segment from p of length `length` along the unit
// direction d: true when the circle meets the band of half-width r about the segment that
// reaches r beyond each end (square corners).
bool CircleTouchesSegment(const SVector2& p, float length, const SVector2& d, const SVector2& q, float r);
// The same band test, then round ends: false for a point near a corner of the band that lies
// farther than r from both end points. When `contact` is given, it receives the unit vector from
// the nearest point of the segment to q and `distance` its length.
bool CircleSegmentContact(const SVector2& p, float length, const SVector2& d, const SVector2& q, float r,
                          SVector2* contact, float* distance);
