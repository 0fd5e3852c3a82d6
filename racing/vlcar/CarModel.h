#pragma once
// The least form of the car's render model: it keeps the flags the factory gives it and the
// headlights' switch, and draws only its shadow; its flames, weapons and panels do nothing yet. The car owns it. Main thread
// only.

#include <cstdint>

#include "racing/vleffects/Shadow.h"
#include "racing/zel/src/vehicle/PartRoots.h"

class vlCarModel : public vehModel {
public:
    // The shadow's box until the model's own geometry gives it.
    vlCarModel() { m_shadow.SetSize({2.5f, 5.0f, 5.0f}); }

    void Reset() override {}
    void Update() override {}
    // The exhaust flames, when the model has them.
    bool HasFlames() const { return false; }
    void StartFlames(float /*time*/, float /*size*/) {}
    void FireMissile(int /*weapon*/) {}
    void FireGun(int /*weapon*/) {}
    void RepairPanels() {}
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

    bool headlights = false;

private:
    vlShadow m_shadow;
    bool     m_headlightHeld = false;
};
