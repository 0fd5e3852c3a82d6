#pragma once
// aiSearchlightBeam: the visible beam of a searchlight, one quad lying along the beam and turned
// about it to face the camera. It starts at the lamp as a point and runs towards the beam's end
// for the lit share of its length (the hit fraction), where it is 0.13333334 of its length to
// either side. Along it the texture's v runs from 0 at the lamp to 1 at the far end and u from
// 0 to 1 across. It is drawn additively, so its alpha works through its colour: the beam colour
// scaled by that colour's own alpha (the beam's strength) and by the vertex alpha, 1 at the lamp
// and 1 - hit fraction at the far end, so the beam fades as if it ran out at the beam's end.
//
// A beam of no length (no lit share, or its end at the lamp), a camera on the beam's line, or a
// value that is not finite gives no quad: that frame draws no beam rather than a NaN vertex.

#include "racing/zel/src/math/Vector.h"

struct aiSearchlightBeam {
    static constexpr float kSpread = 0.13333334f;   // the far end's half-width per metre of length
    static constexpr int   kCorners = 4;

    struct Corner {
        Vector3 position;
        float   u, v;
        Vector4 colour;   // red, green, blue, alpha; 0..1
    };
    // In triangle-strip order: the lamp end (u 0, then u 1), then the far end (u 0, then u 1).
    Corner corners[kCorners];

    // The quad from `lamp` towards `beamEnd`, `hitFraction` of the way, seen from `camera`, in
    // `colour` (red, green, blue and the beam's strength). False, leaving `out` as it was, when
    // there is no quad to draw.
    static bool Build(const Vector3& lamp, const Vector3& beamEnd, float hitFraction, const Vector3& camera,
                      const Vector4& colour, aiSearchlightBeam& out);
};
