#pragma once
// What the pair tests of bound A need of partner B, in A's frame: B's centroid now and how far
// B moved relative to A over the step (the sweep that catches fast partners).

#include "racing/zel/src/math/Matrix34.h"

class phImpactList;

struct phPairFrame {
    Vector3 centre;   // B's centroid in A's frame (relative to A's origin)
    Vector3 motion;   // B's displacement relative to A over the step, in A's frame
};

phPairFrame phPartnerInFrameOfA(const phImpactList& list);

// A point of the frame `from` in the frame `into` (both placed in the world).
Vector3 phIntoFrame(const Matrix34& from, const Matrix34& into, const Vector3& point);
