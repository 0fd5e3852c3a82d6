#pragma once
// vehStuck: the least form of the stuck detector: reset and per-frame update detect nothing
// yet, so it is always idle. The vehicle object owns it. Main thread only.

class vehStuck {
public:
    virtual ~vehStuck() = default;
    virtual void Reset() {}
    virtual void Update() {}
    // Not recovering a stuck car.
    virtual bool IsIdle() const { return true; }
};
