#pragma once
// vehDriver: the least form of the driver's body motion: reset and per-frame update move
// nothing yet. The vehicle object owns it. Main thread only.

class vehDriver {
public:
    virtual ~vehDriver() = default;
    virtual void Reset() {}
    virtual void Update() {}
};
