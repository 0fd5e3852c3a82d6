#pragma once
// The least form of the car's render model: it keeps the flags the factory gives it, the
// headlights' switch and the body panels' damage (11 panels with health and damage stage at
// fixed places around the body, the two headlights' states, the damaged side and the burnt
// look) that the damage part writes, and its two headlights: lamps tuned from
// "tune/vehicle/default.vlSpotlight" and then the car's own "<car>.vlSpotlight", placed at the
// car's "hlight0" and "hlight1" locators with the shared cone "vp_shared_headlight" (a car
// without a locator keeps that lamp at its origin, without a cone). It draws its shadow, its
// exhaust flames (the pipes at the car's "flame0" and "flame1" locators, with the car's
// "%s_flame0_h" and "%s_flame1_h" models) and its body at the high level of its model type
// (vlCarModelType, loaded with high detail and damage) under the viewed player's headlight and
// the cube-map reflection; its weapons do nothing yet, and the panels' damage is not drawn. The
// car owns it. Main thread only.

#include <cstdint>

#include "racing/vlcar/CarModelType.h"
#include "racing/vleffects/Exhaust.h"
#include "racing/vleffects/Shadow.h"
#include "racing/vleffects/Spotlight.h"
#include "racing/zel/src/vehicle/PartRoots.h"

struct vlCarPanel {
    static constexpr std::int32_t kFullHealth = 15000;
    Vector3      offset;   // in the car's frame
    std::int32_t health = kFullHealth;
    std::int32_t state = 0;
};

class vlCarModel : public vehModel {
public:
    // The shadow's box until the model's own geometry gives it; the lamps' shared settings.
    vlCarModel();

    ~vlCarModel() override;

    // The lamps, the exhaust and the body model after the car `name` driven by `owner`
    // (borrowed; it outlives the model).
    void Setup(vehChassis* owner, const char* name);
    void Reset() override {}
    void Update() override { m_exhaust.Update(); }
    // The exhaust flames and glow dots, when the car has pipes.
    void DrawFlames() { m_exhaust.Draw(); }
    bool HasFlames() const { return m_exhaust.PipeCount() > 0; }
    void StartFlames(float time, float size) { m_exhaust.StartBoost(time, size); }
    const vlExhaust& Exhaust() const { return m_exhaust; }
    void FireMissile(int /*weapon*/) {}
    void FireGun(int /*weapon*/) {}
    // Every panel whole at full health, headlights whole, no damage shown.
    void RepairPanels()
    {
        m_type.RepairPanels();
        for (vlCarPanel& panel : panels) {
            panel.health = vlCarPanel::kFullHealth;
            panel.state = 0;
        }
        headlightState[0] = headlightState[1] = 0;
        damageSide = -1;
        burnt = false;
    }
    // Medium damage on one side (0 the negative x side, 1 the other).
    void ShowDamage(int side) { damageSide = side; }
    // The headlight button: each new press switches the lights.
    void SetHeadlightButton(bool held)
    {
        if (held && !m_headlightHeld)
            headlights = !headlights;
        m_headlightHeld = held;
    }

    // 0 hides the car in its own player's view (the point-of-view camera sits inside it).
    std::int16_t visibleToOwnPlayer = 1;
    // The shadow that one nearby light casts: half the model's own value for that light as its
    // strength, the volume drawn 6 units long.
    void DrawShadow(const Matrix34& world, const Vector3& light, float lightValue)
    {
        m_shadow.DrawForLight(0, 0, 0, world, 0, light, 0.5f * lightValue, 6.0f, false);
    }

    // The body at the car's world matrix, lit, fogged and reflecting, between BeginEnvMap and
    // EndEnvMap; nothing without a body model or in stealth.
    void DrawBody(const Matrix34& world);
    // The bracket of reflecting parts: depth writes on, the headlight projection for car bodies
    // and the fresnel cube-map reflection; EndEnvMap ends both and puts back the alpha-blend,
    // depth-write and blend-preset states that BeginEnvMap found.
    void BeginEnvMap();
    void EndEnvMap();

    // The parts the car is drawn with and its breakable panels' states.
    const vlCarModelType& Type() const { return m_type; }
    vlCarModelType&       Type() { return m_type; }

    // Lamp 0 is the one projected in its player's view.
    const vlSpotlight& Headlight(int i) const { return m_headlights[i & 1]; }
    vlSpotlight&       Headlight(int i) { return m_headlights[i & 1]; }

    bool headlights = false;
    // "Stealth": the body, lights and glows are not drawn, nor the floating power-up icon.
    bool stealth = false;
    bool iconVisible = true;

    // Panels 0-2 at the front (left, middle, right), 3-5 at the back, 6-7 on the left side,
    // 8-9 on the right, 10 the top; states 0 whole, then damage stages, 2 knocked off.
    static constexpr int kPanels = 11, kTopPanel = 10;
    vlCarPanel   panels[kPanels] = {
        {{-0.8f, 0.5f, 2.2f}}, {{0.0f, 0.5f, 2.3f}}, {{0.8f, 0.5f, 2.2f}}, {{-0.8f, 0.5f, -2.2f}},
        {{0.0f, 0.5f, -2.3f}}, {{0.8f, 0.5f, -2.2f}}, {{-1.0f, 0.5f, 0.8f}}, {{-1.0f, 0.5f, -0.8f}},
        {{1.0f, 0.5f, 0.8f}},  {{1.0f, 0.5f, -0.8f}}, {{0.0f, 1.3f, 0.0f}}};
    std::int32_t headlightState[2] = {};   // 0 whole, 1 damaged, 2 broken
    int          damageSide = -1;
    bool         burnt = false;

private:
    vlShadow    m_shadow;
    vlSpotlight m_headlights[2];
    vlExhaust   m_exhaust;
    bool     m_headlightHeld = false;
    vlCarModelType m_type;
    // The states BeginEnvMap found.
    bool     m_savedAlphaBlend = false, m_savedZWrite = false;
    int      m_savedBlendMode = 0, m_savedBlendValue = 0;
};
