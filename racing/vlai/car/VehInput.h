#pragma once
// aiVehInput: the driver of an AI car. It takes the place of a player's input on the car
// (vehControls, tunable "vehInput" in "tune/vehicle", registering no fields of its own) and
// turns the brain's steering target into pedals, steering, lean and gear requests each
// simulation step, backing the car up when the target lies inside its turning circle, and fires
// turbo, nitro and power-ups on request.
//
// The car hands its state in as an aiVehCar each step; what the car must do beyond reading the
// control record (shift once, fire the turbo or nitro, use the power-up, cap its drivetrain)
// comes back as aiVehActions. Speed is the car's position change over the step: a step of dt 0
// keeps the last speed instead of dividing. Main thread only; nothing allocates.

#include "racing/vlai/brain/SteerTarget.h"

#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/vehicle/driver/Controls.h"

#include <cstdint>

class vlCarAIInfo;

struct aiVehCar {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 backward{0.0f, 0.0f, 1.0f};   // the third matrix row; forward is its negative
    Vector3 heading{0.0f, 0.0f, -1.0f};   // the vehicle's heading vector
    int     vehicleType = 0;              // 2: two wheels (lean tricks, no handbrake turns)
    float   rearOffset = 0.0f;            // rear reference point, along the backward axis
    float   airTime = 0.0f;
    float   pitchRate = 0.0f;
    float   pitchSine = 0.0f;
    bool    turboLimiting = false;
    bool    hasTurbo = false, hasNitro = false, hasPowerUp = false;
    const vlCarAIInfo* aiInfo = nullptr;   // borrowed; none: the defaults
};

struct aiVehActions {
    int  shift = 0;   // -1 down, +1 up
    bool fireTurbo = false, fireNitro = false, usePowerUp = false, powerUpBackwards = false;
    bool forceGear = false;   // a standing start sets the transmission to gear directly
    bool capDrivetrain = false;   // a heavy impact: the drivetrain value becomes 0.7
};

class aiVehInput : public vehControls {
public:
    static constexpr std::int16_t kAiPlayer = -1;   // player index 65535
    enum Gear : std::int16_t { kReverse, kNeutral, kDrive };
    // Request flags (the button word).
    static constexpr std::uint16_t kLeanActive = 1, kTurboPending = 4, kNitroPending = 8, kPowerUpPending = 16,
                                   kPowerUpBackwards = 32;

    aiVehInput();

    void Reset() override;
    // One simulation step of dt seconds.
    aiVehActions Step(const aiVehCar& car, float dt);
    // A hit by another body: its impulse across the car, whether its archetype is a vehicle's, and
    // its position along the car's forward axis from the centre. True when a two-wheeler's rider
    // must take the impulse and the car simulation go into its wipeout state.
    bool OnImpact(const aiVehCar& car, float across, bool otherIsVehicle, float otherAlong);

    void SetTarget(const aiSteerTarget& target) { m_target = target; }
    void SetLineMode(int mode) { m_lineMode = static_cast<std::int16_t>(mode); }

    static constexpr int kCurvePoints = 12;
    // The curve from p0 to p1 arriving along direction t: the unit steering direction at the start,
    // and, when asked for, kCurvePoints display points (relative to p0, lifted 0.5 m; the first is
    // the start) and unit tangents.
    static Vector3 SteeringCurve(const Vector3& p0, const Vector3& p1, const Vector3& t, Vector3* points = nullptr,
                                 Vector3* tangents = nullptr);
    // The angle (radians) from the car's forward axis to a steering direction on the ground, in
    // the car simulation's sense: positive to the right. A direction behind the car gives a full
    // quarter turn to its side.
    static float SteerAngle(const Vector3& direction, const Vector3& forward);
    // Steering for a wheel angle (radians) at a speed.
    float SteerShape(float angle, float speed, const vlCarAIInfo& info) const;

    float Speed() const { return m_speed; }
    float ImpactLevel() const { return m_impact; }
    const Vector3* PathPoints() const { return m_path; }

    std::uint8_t burnoutStart = 0, brakeStandStart = 0;
    std::uint8_t wheelieAllowed = 0, stoppieAllowed = 0;
    std::uint8_t turboRequest = 0, nitroRequest = 0;
    std::int8_t  powerUpRequest = 0;
    std::uint8_t steerGammaEnabled = 1;
    float        throttleLimit = 1.0f;
    // The values the car simulation drives with this step.
    float        simThrottle = 0.0f, simBrake = 0.0f, simHandbrake = 0.0f, simSteering = 0.0f;

private:
    void ComputeControls(const aiVehCar& car, float dt, const vlCarAIInfo& info);
    void Lean(const aiVehCar& car);
    bool Reachable(const aiVehCar& car) const;
    void SetGear(std::int16_t next);

    std::int16_t  m_lineMode = 200;
    aiSteerTarget m_target;
    Vector3       m_path[kCurvePoints];
    float         m_gearTimer = 0.0f, m_reverseTimer = 1.666f;
    float         m_impact = 0.0f;
    float         m_circleFactor = 1.0f;
    float         m_speed = 0.0f;
    float         m_forwardSpeed = 0.0f;
    float         m_dt = 0.0f;
    Vector3       m_lastPosition{0.0f, 0.0f, 0.0f};
    bool          m_havePosition = false;
};
