#pragma once
// vlBanger: the least form of a breakable prop, as the glass panes read it: its type's glass (the
// texture, the pane's frame relative to the prop, its size and texture scales; none for a prop
// without a pane), its world matrix and position, whether it has broken and for how long.
// The breakable-prop manager that will own and update bangers is not built yet. Main thread only.

#include "racing/zel/src/math/Matrix34.h"

class gfxTexture;

struct vlBangerGlass {
    const gfxTexture* texture = nullptr;  // borrowed: the prop type's
    Matrix34          frame;              // the pane relative to the prop
    float             width = 1.0f, height = 1.0f;
    float             scaleU = 1.0f, scaleV = 1.0f;
};

class vlBanger {
public:
    const vlBangerGlass* glass = nullptr;  // borrowed: the type's; null for a prop without a pane
    Matrix34             matrix;
    bool                 broken = false;
    float                timeSinceBreak = 0.0f;  // seconds, while broken

    const Vector3& GetPosition() const { return matrix.d; }
};
