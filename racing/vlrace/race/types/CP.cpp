/*
 * Draws a checkpoint marker in world coordinates as a wall, a beacon and an arrow, each in its own
 * batch of coloured vertices. Place stores the geometry, and Draw goes on to the three parts once
 * the viewer's shown bit is set and the centre is finite. The parts set no render state
 * themselves, so Draw has to run while a DrawState lives, whose constructor sets up the blending
 * and the identity world matrix they count on.
 */
#include "racing/vlrace/race/types/CP.h"

#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int   kWallSegments = 24;
constexpr float kWallAlpha = 0.25f;   // at its foot
constexpr float kBeaconHalfWidthPerSize = 0.1f;   // a marker of size 8 has a beacon 1.6 m wide
constexpr float kLeastBeaconHalfWidth = 0.3f;
constexpr float kArrowLift = 0.5f;                // over the wall's top
constexpr float kTwoPi = 6.2831853f;

bool Positive(float value) { return std::isfinite(value) && value > 0.0f; }

void MarkerColour(float alpha)
{
    vglColor4f(float(vlCP::kMarkerColour >> 16 & 255) / 255.0f, float(vlCP::kMarkerColour >> 8 & 255) / 255.0f,
               float(vlCP::kMarkerColour & 255) / 255.0f, alpha);
}

} // namespace

// The initialiser copies the current states before the body changes them; these are the values the
// destructor puts back.
vlCP::DrawState::DrawState() : m_saved(gfxState())
{
    gfxSetTexture(nullptr);
    gfxSetZWrite(false);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetAlphaBlend(true);
    gfxSetBlendMode(gfxBlendAlpha, 0);
    gfxSetLighting(false);
    gfxSetFog(false);
    gfxSetCullMode(D3DCULL_NONE);
    Matrix34 identity;
    identity.Identity();
    gfxSetWorldMatrix(identity);
}

vlCP::DrawState::~DrawState()
{
    gfxSetCullMode(m_saved.cullMode);
    gfxSetFog(m_saved.fog);
    gfxSetLighting(m_saved.lighting);
    gfxSetBlendMode(m_saved.blendMode, m_saved.blendValue);
    gfxSetAlphaBlend(m_saved.alphaBlend);
    gfxSetZFunc(m_saved.zFunc);
    gfxSetZWrite(m_saved.zWrite);
}

void vlCP::Place(const Matrix34& matrix, float height, float radius, float size, const Matrix34* next)
{
    m_matrix = matrix;
    m_height = height;
    m_radius = radius;
    m_size = size;
    m_next = next;
}

void vlCP::Draw(int viewer) const
{
    if (!IsShown(viewer) || !m_matrix.d.IsFinite())
        return;
    DrawWall();
    DrawBeacon();
    DrawArrow();
}

void vlCP::DrawWall() const
{
    if (!Positive(m_radius) || !Positive(m_height))
        return;
    const Vector3& centre = m_matrix.d;
    // Strongest on the ground and clear at the top, so that the street stays in sight through it.
    vglBegin(D3DPT_TRIANGLESTRIP, 2 * (kWallSegments + 1));
    // Running to 24 inclusive gives 25 pairs of foot and top vertices, 15 degrees apart. The last
    // pair repeats the first to close the ring, which makes the 50 vertices announced to vglBegin.
    for (int k = 0; k <= kWallSegments; ++k) {
        const float angle = kTwoPi * float(k) / float(kWallSegments);
        const float x = centre.x + m_radius * std::cos(angle), z = centre.z + m_radius * std::sin(angle);
        MarkerColour(kWallAlpha);
        vglVertex(x, centre.y, z);
        MarkerColour(0.0f);
        vglVertex(x, centre.y + m_height, z);
    }
    vglEnd();
}

void vlCP::DrawBeacon() const
{
    const Vector3& centre = m_matrix.d;
    // A marker of size 2 would get a half width of 0.2, so the least value 0.3 is used. A size
    // that is not finite or not above 0 gets it too, so the beacon is drawn even where the arrow
    // is left out.
    const float    half = Positive(m_size) && m_size * kBeaconHalfWidthPerSize > kLeastBeaconHalfWidth
                              ? m_size * kBeaconHalfWidthPerSize
                              : kLeastBeaconHalfWidth;
    const float    top = centre.y + (Positive(m_height) ? m_height : 0.0f) + kBeaconRise;
    // Two crossed upright quads, so the beacon shows its width from every side.
    vglBegin(D3DPT_TRIANGLELIST, 12);
    MarkerColour(1.0f);
    for (const Vector3 across : {Vector3{half, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, half}}) {
        const Vector3 left = centre - across, right = centre + across;
        vglVertex(left.x, centre.y, left.z);
        vglVertex(right.x, centre.y, right.z);
        vglVertex(right.x, top, right.z);
        vglVertex(left.x, centre.y, left.z);
        vglVertex(right.x, top, right.z);
        vglVertex(left.x, top, left.z);
    }
    vglEnd();
}

void vlCP::DrawArrow() const
{
    if (!m_next || !Positive(m_size) || !Positive(m_height) || !m_next->d.IsFinite())
        return;
    const Vector3& centre = m_matrix.d;
    // Height is left out so that the arrow lies flat. A next marker straight above or below gives
    // length 0, which has no direction and could not be divided by, hence the return further down.
    Vector3        ahead{m_next->d.x - centre.x, 0.0f, m_next->d.z - centre.z};
    const float    length = ahead.Mag();
    if (!Positive(length))
        return;
    ahead = ahead * (1.0f / length);
    const Vector3 side{-ahead.z, 0.0f, ahead.x};
    const float   y = centre.y + m_height + kArrowLift;
    // With size 8 and the next checkpoint along +x, the tip lies 4 m ahead of the centre, and the
    // back corners lie 4 m behind it and 4 m to either side.
    const Vector3 tip = centre + ahead * (0.5f * m_size);
    const Vector3 left = centre - ahead * (0.5f * m_size) - side * (0.5f * m_size);
    const Vector3 right = centre - ahead * (0.5f * m_size) + side * (0.5f * m_size);
    vglBegin(D3DPT_TRIANGLELIST, 3);
    MarkerColour(1.0f);
    vglVertex(tip.x, y, tip.z);
    vglVertex(left.x, y, left.z);
    vglVertex(right.x, y, right.z);
    vglEnd();
}
