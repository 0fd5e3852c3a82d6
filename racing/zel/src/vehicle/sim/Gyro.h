#pragma once
// vehGyro: arcade torques on a car body: a steering yaw assist, a handbrake drift assist,
// brake-triggered spins and airborne pitch and roll under the handbrake. Tunable "vehGyro" in
// "tune/vehicle", one file per car. The game's car and bike gyros derive from it, replace Reset,
// Update and the field registration, and push the body through the force operations below.
//
// Two 16-bit words serve the derived gyros as the pitch state (0 none, +1 wheelie, 99 wheelie
// ending, -1 stoppie) and the roll state (0 none, +1 or -1 two-wheel driving, 99 forced end);
// the plain gyro keeps its remembered air pitch and roll signs there. The same words are the
// stunt counters that the player's cameras read. Tune values that are not numbers or beyond any
// car's range keep their defaults, with a report. Every force operation adds nothing when its
// input is not finite, so no NaN reaches the body. The vehicle object owns the gyro; the chassis
// is borrowed and outlives it. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/FileIO.h"

class vehChassis;
class vehDrivetrain;
class phRigidBody;

class vehGyro : public parFileIO {
public:
    // Assist flags.
    static constexpr std::uint32_t kSpins = 0x10000, kDrift = 0x20000, kAirPitchRoll = 0x40000, kLean = 0x80000,
                                   kWheelie = 0x100000, kInitialFlags = 0x70001;

    void        AddFields(datParser& parser) override;
    void        PostLoad() override;
    const char* GetDirectory() const override { return "tune/vehicle"; }
    const char* GetClassName() const override { return "vehGyro"; }

    // Takes the chassis and its drive train, reads the tune file of that name.
    virtual void Init(vehChassis* chassis, const char* tuneName);
    virtual void Reset();
    virtual void Update();

    // The body's torque grows by the torque (scaled per axis by the car's inertia ratio), its
    // force by -mass * k * (torque x lever): the push that comes with a torque acting away from
    // the centre.
    void AddTorque(const Vector3& torque, const Vector3& lever, float k);
    // As AddTorque with k = direction . (the body's inverse inertia per axis).
    void AddTorqueDirected(const Vector3& torque, const Vector3& lever, const Vector3& direction);
    // A force at a world point: the force, and its torque about the centre of mass.
    void AddForceAtPoint(const Vector3& force, const Vector3& point);

    int PitchState() const { return m_pitch; }
    int RollState() const { return m_roll; }
    // A heavy hit ends two-wheel driving (roll state 99).
    void EndTwoWheels() { m_roll = 99; }
    // The stunt counters: a wheelie (above 0) or nose wheelie (below 0) in progress, and driving
    // sideways on two wheels (not 0).
    std::int16_t WheelieCount() const { return m_pitch; }
    std::int16_t SidewaysCount() const { return m_roll; }
    // The steering lock while driving on two wheels.
    virtual float TwoWheelSteeringLimit() const { return 0.0f; }

    std::uint32_t assists = kInitialFlags;
    float         Turn = 0.0f;
    float         Drift = 0.0f;
    float         Spin180 = 0.0f;
    float         Reverse180 = 0.0f;
    float         Yaw = 0.0f;
    float         Pitch = 0.0f;
    float         Roll = 0.0f;
    float         Lean = 0.0f;
    float         Wheelie = 0.0f;

protected:
    // Keeps each named value when finite and within any car's range, else its default.
    void CheckFloat(float& value, float fallback, const char* field) const;
    // The nine shared fields, against the defaults of the gyro that reads them.
    void CheckBaseFields(const vehGyro& defaults);
    // A torque of `amount` about a unit axis at a world point, with k the body's inverse inertia
    // about that axis.
    void TorqueAbout(const Vector3& axis, float amount, const Vector3& point, float k);
    phRigidBody*   Body() const;
    vehChassis*    Chassis() const { return m_chassis; }
    vehDrivetrain* Drive() const { return m_drive; }
    // The drive train's spin, negated (forward is positive); 0 without one.
    float          DriveSpin() const;
    // Wheels on the ground over the wheel count (0 without wheels).
    float          GroundShare() const;

    std::int16_t m_pitch = 0;
    std::int16_t m_roll = 0;

private:
    vehChassis*    m_chassis = nullptr;   // borrowed
    vehDrivetrain* m_drive = nullptr;     // borrowed: the chassis's
};
