#pragma once
// vehTransmission: a car's gearbox. Gear 0 is reverse, 1 neutral, 2 first and so on. It keeps
// a manual and an automatic ratio table, both derived from three top speeds in miles per hour
// (Reverse, Low for first gear, High for the top gear, the gears between spread by GearBias);
// for the automatic table it also finds, from the engine's power curve, the engine speeds
// (RPM) at which to shift up and down, and in automatic mode it shifts by itself.
//
// The chassis owns it and wires the engine and drive train in (borrowed). The gear counts
// (reverse and neutral included) are clamped to 3 .. 8, the size of the tables. Main thread
// only; nothing allocates.

#include <cstdint>

class datParser;
class vehDrivetrain;
class vehEngine;

class vehTransmission {
public:
    static constexpr int kMaxGears = 8;
    static constexpr int kReverse = 0, kNeutral = 1, kFirst = 2;

    vehTransmission();
    virtual ~vehTransmission() = default;

    virtual void Reset();
    virtual void Update();
    virtual void AddFields(datParser& parser);

    void  SetEngine(vehEngine* engine) { m_engine = engine; }
    void  SetDrivetrain(vehDrivetrain* drivetrain) { m_drivetrain = drivetrain; }
    // Clamps the gear counts and checks the speeds, with warnings.
    void  CheckTuning();
    void  ComputeRatios();
    float SpeedToRatio(float milesPerHour) const;
    int   SetGear(int gear);
    void  SetShift(int direction);
    int   ShiftUp();
    int   ShiftDown();
    int   SelectReverse() { return SetGear(kReverse); }
    int   SelectNeutral() { return SetGear(kNeutral); }
    int   SelectDrive();

    int   GetGear() const { return m_gear; }
    int   GetShift() const { return m_shift; }
    bool  IsAutomatic() const { return m_automatic != 0; }
    void  SetAutomatic(bool on) { m_automatic = on ? 1 : 0; }
    // The ratio of the current gear in the current mode's table.
    float GetRatio() const;
    float GetRatio(int gear, bool automatic) const { return automatic ? m_autoRatios[gear] : m_manualRatios[gear]; }
    float GetUpshift(int gear) const { return m_upshift[gear]; }
    float GetLowDownshift(int gear) const { return m_downshiftLow[gear]; }
    float GetHighDownshift(int gear) const { return m_downshiftHigh[gear]; }
    int   GetNumGears() const { return m_automatic ? AutoNumGears : ManualNumGears; }
    void  SetTimeSinceShift(float seconds) { m_sinceShift = seconds; }
    float GetTimeSinceShift() const { return m_sinceShift; }
    bool  IsHeld() const { return m_hold != 0; }
    void  SetHold(bool on) { m_hold = on ? 1 : 0; }

    int   ManualNumGears = 7;
    int   AutoNumGears = 6;
    float GearChangeTime = 0.8f;
    float Reverse = 30.0f;   // top speeds, miles per hour
    float Low = 25.0f;
    float High = 100.0f;
    float UpshiftBias = 0.05f;
    float DownshiftBiasMin = 0.05f;
    float DownshiftBiasMax = 0.3f;
    int   MaxDownshifts = 7;
    float GearBias = 0.5f;

private:
    void FillTable(float* ratios, int count) const;
    void ComputeShiftSpeeds();

    vehEngine*     m_engine = nullptr;
    vehDrivetrain* m_drivetrain = nullptr;
    int            m_shift = 0;
    float          m_sinceShift = 0.0f;
    int            m_automatic = 1;
    int            m_gear = kFirst;
    float          m_manualRatios[kMaxGears];
    float          m_autoRatios[kMaxGears];
    float          m_upshift[kMaxGears];
    float          m_downshiftLow[kMaxGears];
    float          m_downshiftHigh[kMaxGears];
    std::uint8_t   m_hold = 0;
};
