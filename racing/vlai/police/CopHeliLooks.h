#pragma once
// aiCopHeliLooks: what a police helicopter shows and sounds like. Its body, the model "heli",
// is drawn once per view where the city's lit opaque models are drawn (DrawBody): lit, opaque,
// depth-written, both faces, at a matrix that looks along the flight and leans the nose down
// with speed (0.75 rad at 111.76 m/s). Its searchlight is drawn once per view after
// the view's opaque drawing (DrawSearchlight): the visible beam, a quad from the helicopter
// towards the beam's end for the lit share of its length, facing the view's camera, textured
// with "fx_glowcone" in the beam colour (0.52, 0.6, 1.0, 0.26) and added over the picture
// (aiSearchlightBeam); then the lamp, "searchlight", projects its spot where the beam meets the
// world, a disc twice the sweep's radius across the lit surface in the spot's colour (0.52,
// 0.6, 1.0) brightened by a quarter. The lamp holds the cone model "searchlight_cone" but draws
// no cone: the quad is the one beam. The rotor, the looping sound "helicopter:helicopter" of
// the bank "helicopter", plays in the traffic volume group, heard from 80 to 240 m, while the
// helicopter flies.
//
// Owned by its helicopter; the models and the glow texture are loaded once and released with
// it, the bank is held for its life. Without a model, a texture, a bank or a sound system the
// helicopter simply shows or sounds less. Main thread only; nothing allocates per frame.

#include "racing/vlai/police/SearchlightBeam.h"
#include "racing/vleffects/lights/Spotlight.h"

#include "racing/zel/src/math/Matrix34.h"

#include <memory>

class gfxModel;
class gfxTexture;
class sndControl3D;

class aiCopHeliLooks {
public:
    // The nose leans down by this many radians per m/s of flight speed.
    static constexpr float kLeanPerSpeed = 0.008947746f * 0.75f;
    static constexpr float kRotorNear = 80.0f, kRotorFar = 240.0f;

    aiCopHeliLooks();
    ~aiCopHeliLooks();
    aiCopHeliLooks(const aiCopHeliLooks&) = delete;
    aiCopHeliLooks& operator=(const aiCopHeliLooks&) = delete;

    // Where the beam meets the world: the point, the surface's normal there, how far along the
    // beam from the helicopter (1: nowhere), and the radius of the searchlight's sweep.
    struct LightHit {
        Vector3 point, normal;
        float   fraction;
        float   sweepRadius;
    };

    // The body where the helicopter flies, the beam towards its end, the rotor playing there.
    void Show(const Vector3& position, const Vector3& direction, float speed, const Vector3& beamEnd, const LightHit& hit);
    // Neither drawn nor heard.
    void Hide();
    // The body in the current view, its render states put back; nothing while hidden or
    // without a model.
    void DrawBody() const;
    // The beam seen from the current camera, then the spot; nothing while hidden.
    void DrawSearchlight();

    const Matrix34& Body() const { return m_body; }
    // The beam's quad as a camera there sees it; false when that view has none.
    bool BeamFrom(const Vector3& camera, aiSearchlightBeam& out) const;
    const LightHit& Spot() const { return m_hit; }
    static const Vector4& BeamColour();
    // The spot's colour: (0.52, 0.6, 1.0, 1.0) with its intensity scaled by its alpha + 0.25.
    static const Vector4& SpotColour();
    bool            Shown() const { return m_shown; }
    const vlSpotlight&  Lamp() const { return m_light; }
    const gfxModel*     Model() const { return m_model; }
    const gfxTexture*   Glow() const { return m_glow; }
    const sndControl3D* Rotor() const { return m_rotor.get(); }

private:
    void DrawBeam(const aiSearchlightBeam& beam) const;

    Matrix34                      m_body{};
    Vector3                       m_lamp{0.0f, 0.0f, 0.0f}, m_beamEnd{0.0f, 0.0f, 0.0f};
    LightHit                      m_hit{{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.0f, 0.0f};
    vlSpotlight                   m_light;
    gfxModel*                     m_model = nullptr;
    gfxTexture*                   m_glow = nullptr;
    std::unique_ptr<sndControl3D> m_rotor;
    bool                          m_bank = false;
    bool                          m_shown = false;
};
