#pragma once
// The least form of the car's render model: it keeps the flags the factory gives it and draws
// nothing; its flames, weapons and panels do nothing yet. The car owns it. Main thread only.

#include "racing/zel/src/vehicle/PartRoots.h"

class vlCarModel : public vehModel {
public:
    void Reset() override {}
    void Update() override {}
    // The exhaust flames, when the model has them.
    bool HasFlames() const { return false; }
    void StartFlames(float /*time*/, float /*size*/) {}
    void FireMissile(int /*weapon*/) {}
    void FireGun(int /*weapon*/) {}
    void RepairPanels() {}
};
