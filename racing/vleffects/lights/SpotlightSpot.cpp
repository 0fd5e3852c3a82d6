// A lamp's spots of light: each a disc on the lit surface, drawn as a fan round its middle and
// strips out to its rim, the colour falling off ring by ring to nothing at the rim, added over
// what the view drew (depth tested, not written, so walls in front hide it).

#include "racing/vleffects/lights/AdditiveWorldPass.h"
#include "racing/vleffects/lights/Spotlight.h"

#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"

#include <cmath>
#include <numbers>

namespace {

// The disc stands this far off the surface, so that the surface does not hide it.
constexpr float kLift = 0.05f;

struct Disc {
    Vector3 middle, across, along;   // across and along: in the surface, the spot's radius long

    Vector3 At(int ring, int segment) const
    {
        const float angle = 2.0f * std::numbers::pi_v<float> * float(segment) / float(vlSpotlight::kSpotSegments);
        const float r = float(ring) / float(vlSpotlight::kSpotRings);
        return middle + across * (r * std::cos(angle)) + along * (r * std::sin(angle));
    }
};

void Colour(const Vector4& colour, int ring)
{
    const float share = 1.0f - float(ring) / float(vlSpotlight::kSpotRings);
    vglColor4f(colour.x * share, colour.y * share, colour.z * share, 1.0f);
}

void Vertex(const Vector3& p) { vglVertex(p.x, p.y, p.z); }

} // namespace

void vlSpotlight::Project(const Vector3& position, const Vector3& normal, float radius, const Vector4& colour)
{
    const float length = normal.Mag();
    if (m_spotCount == kSpotSlots || !position.IsFinite() || !std::isfinite(length) || !(length > 0.0f) ||
        !std::isfinite(radius) || !(radius > 0.0f))
        return;
    m_spots[m_spotCount++] = {position, normal * (1.0f / length), radius, colour};
    // A lamp that queued no cone this view joins the queue for its spots alone.
    if (!InQueue())
        Enqueue(kNoConeLevel);
}

void vlSpotlight::DrawSpots()
{
    if (m_spotCount == 0)
        return;
    const vlAdditiveWorldPass pass;
    gfxSetTexture(nullptr);
    for (int s = 0; s < m_spotCount; ++s) {
        const Spot& spot = m_spots[s];
        // Any direction in the surface: the normal crossed with the axis it leans on least.
        const Vector3 axis = std::fabs(spot.normal.y) < 0.9f ? Vector3{0.0f, 1.0f, 0.0f} : Vector3{1.0f, 0.0f, 0.0f};
        Vector3       across = Cross(spot.normal, axis);
        across.Normalize();
        const Vector3 along = Cross(spot.normal, across);
        const Disc    disc{spot.position + spot.normal * kLift, across * spot.radius, along * spot.radius};

        vglBegin(D3DPT_TRIANGLEFAN, kSpotSegments + 2);
        Colour(spot.colour, 0);
        Vertex(disc.middle);
        Colour(spot.colour, 1);
        for (int k = 0; k <= kSpotSegments; ++k)
            Vertex(disc.At(1, k));
        vglEnd();
        for (int ring = 1; ring < kSpotRings; ++ring) {
            vglBegin(D3DPT_TRIANGLESTRIP, 2 * (kSpotSegments + 1));
            for (int k = 0; k <= kSpotSegments; ++k) {
                Colour(spot.colour, ring);
                Vertex(disc.At(ring, k));
                Colour(spot.colour, ring + 1);
                Vertex(disc.At(ring + 1, k));
            }
            vglEnd();
        }
    }
    m_spotCount = 0;
}
