#pragma once
// vehWheelPtx: the least form of a car's wheel particles: it keeps the particle set's name and
// sprays nothing yet. The car owns it. Main thread only.

#include <cstdio>

class vehSim;

class vehWheelPtx {
public:
    virtual ~vehWheelPtx() = default;
    void Init(vehSim* /*sim*/, const char* particleSet)
    {
        std::snprintf(m_set, sizeof m_set, "%s", particleSet);
    }
    virtual void Reset() {}
    virtual void Update() {}
    const char* GetParticleSet() const { return m_set; }

private:
    char m_set[32] = {};
};
