#pragma once
// aiCopHeliLooks: what a police helicopter shows and sounds like. Its body, the model "heli",
// is drawn in the city's lit opaque pass at a matrix that looks along the flight and leans the
// nose down with speed (0.75 rad at 111.76 m/s); drawing the body in a view also queues its
// searchlight cone, the model "searchlight_cone" under the lamp settings "searchlight", from
// the helicopter to the beam's end past the aim point, so every view that draws the helicopter
// draws its beam. The lamp lights what the city drew inside the cone, so the cone reaches
// through the lit ground rather than stopping on it; where the beam meets the ground the lamp
// also projects its spot there, a disc twice the sweep's radius across the lit surface in the
// spot's colour (0.52, 0.6, 1.0) brightened by a quarter. The rotor, the looping sound "helicopter:helicopter" of the bank "helicopter",
// plays in the traffic volume group, heard from 80 to 240 m, while the helicopter flies.
//
// Owned by its helicopter; the models are loaded once and released with it, the bank is held
// for its life. Without a model, a bank or a sound system the helicopter simply shows or sounds
// less. Main thread only; nothing allocates per frame.

#include "racing/vleffects/Spotlight.h"
#include "racing/vlgame/world/PropDrawable.h"

#include "racing/zel/src/math/Matrix34.h"

#include <memory>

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

    // Where the beam meets the world: the point, the surface's normal there, and the radius of
    // the searchlight's sweep.
    struct LightHit {
        Vector3 point, normal;
        float   sweepRadius;
    };

    // The body where the helicopter flies, the beam to its end, its spot where it meets the
    // world, the rotor playing there.
    void Show(const Vector3& position, const Vector3& direction, float speed, const Vector3& beamEnd, const LightHit& hit);
    // Neither drawn nor heard.
    void Hide();

    const Matrix34& Body() const { return m_body; }
    // The lamp's frame: at the helicopter, its -z towards the beam's end, scaled to the beam's
    // length.
    const Matrix34& Beam() const { return m_beam; }
    const LightHit& Spot() const { return m_hit; }
    // The spot's colour: (0.52, 0.6, 1.0, 1.0) with its intensity scaled by its alpha + 0.25.
    static const Vector4& SpotColour();
    bool            Shown() const { return m_drawable.IsActive(); }
    const sndControl3D* Rotor() const { return m_rotor.get(); }

private:
    // The body that queues the beam whenever it is drawn.
    class Drawable : public vlPropDrawable {
    public:
        Drawable(const Matrix34& body, const Matrix34& beam, const LightHit& hit, vlSpotlight& light)
            : vlPropDrawable(body), m_beam(beam), m_hit(hit), m_light(light) {}
        void Draw(int pass) override;

    private:
        const Matrix34& m_beam;
        const LightHit& m_hit;
        vlSpotlight&    m_light;
    };

    Matrix34                      m_body{}, m_beam{};
    LightHit                      m_hit{{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.0f};
    vlSpotlight                   m_light;
    Drawable                      m_drawable{m_body, m_beam, m_hit, m_light};
    gfxModel*                     m_model = nullptr;
    std::unique_ptr<sndControl3D> m_rotor;
    bool                          m_bank = false;
};
