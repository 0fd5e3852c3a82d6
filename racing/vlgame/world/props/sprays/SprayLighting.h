#pragma once
// The city's light on the sprays of breakable props. A spray whose rule receives ambient
// lighting takes, for its emission only, colours tinted by the two city lights nearest to where
// it starts: each light gives its colour x its intensity x (1 - squared distance / squared
// radius), nothing beyond its radius; their sum, scaled by the city's light level x 1.4 x 0.02,
// is the tint t, each channel at most 1; a colour c becomes c x (t + (1 - t) x the rule's
// emissive). A city without lights (or no city) leaves the colours as they are, as it lights
// everything white. Main thread only.

#include "racing/zel/src/math/Vector.h"

class vlSpawnRule;

// The tint t at the point (each channel 0 to 1); white without city lights.
Vector3 vlSprayLightTint(const Vector3& at);

// Tints the rule's birth and death colours (red, green and blue) for as long as it lives, when
// the rule receives ambient lighting; gives them back at its end.
class vlLitSpray {
public:
    vlLitSpray(vlSpawnRule& rule, const Vector3& at);
    ~vlLitSpray();
    vlLitSpray(const vlLitSpray&) = delete;
    vlLitSpray& operator=(const vlLitSpray&) = delete;

private:
    vlSpawnRule& m_rule;
    Vector4      m_birth;
    Vector4      m_death;
};
