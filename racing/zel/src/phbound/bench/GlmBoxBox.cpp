/*
 * Tests two oriented boxes for overlap and appends the contact points it finds. GlmBoxBox uses
 * GlmReach to find the axis of least penetration. A cross-product axis gives one contact centred
 * between the boxes, while a face axis has GlmClip cut the other box's face and keeps the corners
 * below the reference face. Contacts go in at out.count, so the caller decides whether to reset
 * that count between pairs.
 */
#include "racing/zel/src/phbound/bench/GlmBoxBox.h"

#include <cfloat>

#include "bench/PairTimer.h"

namespace glmref {
namespace {

// Half the box's extent along n, a distance only when n has unit length. With h = (1, 2, 3) and n
// along axis[1] it is 2.
float GlmReach(const GlmBox& box, const glm::vec3& n)
{
    return box.h.x * glm::abs(glm::dot(box.axis[0], n)) + box.h.y * glm::abs(glm::dot(box.axis[1], n)) +
           box.h.z * glm::abs(glm::dot(box.axis[2], n));
}

// Keeps the part of a convex polygon where dot(n, p) <= d; out must not be the input array.
int GlmClip(const glm::vec3* in, int count, const glm::vec3& n, float d, glm::vec3* out)
{
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const glm::vec3& a = in[i];
        const glm::vec3& b = in[(i + 1) % count];
        const float da = glm::dot(n, a) - d, db = glm::dot(n, b) - d;
        if (da <= 0.0f)
            out[kept++] = a;
        // The strict signs keep a corner lying on the plane from being added twice. With da = -1
        // and db = 3 the cut is at 0.25 of the edge.
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
            out[kept++] = a + (b - a) * (da / (da - db));
    }
    return kept;
}

}   // namespace

// Separating axes of two boxes; on a face axis the other box's face is clipped to the face.
BENCH_OUT_OF_LINE bool GlmBoxBox(const GlmBox& a, const GlmBox& b, GlmContacts& out)
{
    const glm::vec3 between = a.centre - b.centre;
    float best = FLT_MAX;
    glm::vec3 normal(0, 1, 0);
    int which = -1;
    for (int i = 0; i < 15; ++i) {
        glm::vec3 n = i < 3 ? a.axis[i] : i < 6 ? b.axis[i - 3] : glm::cross(a.axis[(i - 6) / 3], b.axis[(i - 6) % 3]);
        const float n2 = glm::dot(n, n);
        // Parallel edges give a cross product near zero, which can't be normalised; the face axes
        // cover that case.
        if (n2 < 1e-6f)
            continue;
        n /= glm::sqrt(n2);
        if (glm::dot(n, between) < 0.0f)
            n = -n;
        const float depth = GlmReach(a, n) + GlmReach(b, n) - glm::dot(n, between);
        if (depth < 0.0f)
            return false;
        // An edge axis must win by 5%: against a best of 1.0, a depth of 0.96 loses and 0.95 wins.
        if (i < 6 ? depth < best : depth * 1.05f < best) {
            best = depth;
            normal = n;
            which = i;
        }
    }
    if (which >= 6) {
        const glm::vec3 point = (a.centre + b.centre) * 0.5f;
        out.contacts[out.count++] = {point - normal * (best * 0.5f), point + normal * (best * 0.5f), normal, best};
        return true;
    }
    const bool faceOfA = which < 3;
    const GlmBox& ref = faceOfA ? a : b;
    const GlmBox& inc = faceOfA ? b : a;
    const int k = faceOfA ? which : which - 3;
    const glm::vec3 outward = faceOfA ? -normal : normal;
    // The incident face: the axis most against the outward normal.
    int axis = 0;
    float most = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (glm::abs(glm::dot(inc.axis[i], outward)) > most) {
            most = glm::abs(glm::dot(inc.axis[i], outward));
            axis = i;
        }
    const float sign = glm::dot(inc.axis[axis], outward) > 0.0f ? -1.0f : 1.0f;
    const glm::vec3 faceCentre = inc.centre + inc.axis[axis] * (sign * inc.h[axis]);
    const glm::vec3 u = inc.axis[(axis + 1) % 3] * inc.h[(axis + 1) % 3];
    const glm::vec3 v = inc.axis[(axis + 2) % 3] * inc.h[(axis + 2) % 3];
    glm::vec3 polygon[16] = {faceCentre + u + v, faceCentre - u + v, faceCentre - u - v, faceCentre + u - v};
    glm::vec3 scratch[16];
    int count = 4;
    for (int side = 0; side < 3 && count > 0; ++side) {
        if (side == k)
            continue;
        const glm::vec3& s = ref.axis[side];
        count = GlmClip(polygon, count, s, glm::dot(s, ref.centre) + ref.h[side], scratch);
        // Clipping back into polygon leaves the result there for the next side.
        count = GlmClip(scratch, count, -s, -glm::dot(s, ref.centre) + ref.h[side], polygon);
    }
    const float plane = glm::dot(outward, ref.centre) + ref.h[k];
    const int start = out.count;
    for (int c = 0; c < count; ++c) {
        const float depth = plane - glm::dot(outward, polygon[c]);
        if (depth < 0.0f)
            continue;
        // Halfway between the corner and the reference face, so the two stored points land on one
        // each.
        const glm::vec3 point = polygon[c] + outward * (depth * 0.5f);
        out.contacts[out.count++] = {point - normal * (depth * 0.5f), point + normal * (depth * 0.5f), normal, depth};
    }
    return out.count > start;
}

}   // namespace glmref
