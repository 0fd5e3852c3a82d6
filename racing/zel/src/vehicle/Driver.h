#pragma once
// vehDriver: the least form of the driver's body motion: reset, per-frame update, impacts and
// falling off move nothing yet. The vehicle object owns it. Main thread only.

class Matrix34;
class phImpactList;
class phInst;

class vehDriver {
public:
    virtual ~vehDriver() = default;
    virtual void Reset() {}
    virtual void Update() {}
    virtual void Impact(phImpactList& /*impacts*/, phInst* /*other*/) {}
    // The driver falls off (a motorcycle's rider); `other` is what threw it, or none.
    virtual void Eject(phInst* other = nullptr) { (void)other; }
    // A motorcycle rider's body matrix while the rider is shown on the bike, else none.
    virtual const Matrix34* GetRiderMatrix() const { return nullptr; }
};
