#pragma once
// vlExhaust, in its least form: a car's exhaust effect as the slipstream turbo drives it. It
// keeps its glow (0..1, following the slipstream's strength), its smoke tune fields and the
// exhaust it takes as its reference (an opponent's follows the first player's); it draws no
// smoke or flames yet. The turbo owns it. Main thread only.

#include "racing/zel/src/math/Vector.h"

class datParser;

class vlExhaust {
public:
    void AddFields(datParser& parser);
    void Reset();
    // Once a frame, after the turbo has set the glow; the reference may be null.
    void Update(const vlExhaust* reference) { m_reference = reference; }

    const vlExhaust* Reference() const { return m_reference; }

    float   glow = 0.0f;
    float   smokeSize = 1.0f;
    Vector4 smokeStartColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 smokeEndColor{1.0f, 1.0f, 1.0f, 0.0f};

private:
    const vlExhaust* m_reference = nullptr;   // borrowed: for one frame
};
