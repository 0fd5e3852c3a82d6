#pragma once
// vehDrivetrain: a shaft joining up to six wheels. Each frame it sums the engine's torque
// through the current gear, the wheels' reaction torques and the brakes, solves the shaft's new
// spin against the grip limit that each wheel reports, splits the spin between the two wheels of
// each pair like a limited-slip differential, writes the wheels' spins and feeds the engine speed
// back. The engine pointer is the clutch: none while it is open. A chassis owns two, the drive
// train (engine and gearbox) and the free train (neither); wheels, engine and gearbox are
// borrowed. Main thread only; nothing allocates.

class vehWheel;

class datParser;
class vehEngine;
class vehTransmission;

class vehDrivetrain {
public:
    static constexpr int kMaxWheels = 6;

    vehDrivetrain();
    virtual ~vehDrivetrain() = default;
    vehDrivetrain(const vehDrivetrain&) = delete;
    vehDrivetrain& operator=(const vehDrivetrain&) = delete;

    // The free train gets neither gearbox nor engine.
    void Init(vehTransmission* transmission, vehEngine* engine);
    // False, with an error, when the train holds six wheels already.
    bool AddWheel(vehWheel* wheel);
    void RemoveAllWheels() { m_numWheels = 0; }
    void AddFields(datParser& parser);
    void CheckTuning();
    void Reset();
    void Update();
    // The clutch: closed drives from the engine given to Init, open from none.
    void Engage() { m_engine = m_clutchEngine; }
    void Disengage() { m_engine = nullptr; }

    bool      IsEngaged() const { return m_engine != nullptr; }
    int       GetNumWheels() const { return m_numWheels; }
    vehWheel* GetWheel(int i) const { return m_wheels[i]; }
    bool      HasWheel(const vehWheel* wheel) const;
    float     GetSpin() const { return m_spin; }
    void      SetSpin(float spin) { m_spin = spin; }
    float     GetSplit() const { return m_split; }

    float AngInertia = 10.0f;
    float BrakeDynamicCoef = 1.0f;
    float BrakeStaticCoef = 1.2f;

private:
    // Steps 6 of the update: the split between the wheels of each pair; answers the reduced
    // drive value.
    float Differential(float drive, float* couplings, float* bounds, float* stiffnesses);

    vehEngine*       m_clutchEngine = nullptr;
    vehEngine*       m_engine = nullptr;
    vehTransmission* m_transmission = nullptr;
    int              m_numWheels = 0;
    vehWheel*        m_wheels[kMaxWheels] = {};
    float            m_spin = 0.0f;
    float            m_split = 1.0f;
};
