#pragma once
// vehGyro: the least form of the driving assists: reset and per-frame update act on nothing
// yet. The vehicle object owns it. Main thread only.

class vehGyro {
public:
    virtual ~vehGyro() = default;
    virtual void Reset() {}
    virtual void Update() {}
};
