#pragma once
// vehWheel: one wheel of a car: a strut with a progressive spring and a damper, a tyre touching
// the ground at one probed point, a brake and a steering angle.
//
// Each frame: PlaceWheel builds the wheel's world matrix and the vertical probe under it; the
// level's probe fills the contact record; the drivetrain runs ContactStep (suspension, ground
// speeds, surface, and the spin bound that the shaft solve respects) and writes the spin; Update
// turns suspension force and tyre deflection into forces and torques on the car body.
//
// The chassis owns its wheels (one array) and builds them from its pivots; the body and chassis
// are borrowed. Tune values are checked after loading (CheckTuning): zero or negative divisors
// keep their defaults. The surface-bump phase draws from the engine's C-library generator.
// Main thread only; nothing allocates.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/phcore/ProbeHit.h"
#include "racing/zel/src/phcore/level/Level.h"

class datParser;
class phRigidBody;
class phSurface;
class vehChassis;

struct vehWheelTune {
    float SuspensionExtent = 0.33f;     // droop travel below the rest position
    float SuspensionLimit = 0.33f;      // bump travel above it
    float SuspensionFactor = 1.0f;      // spring progression; below 0.75 counts as 0.75
    float SuspensionDampCoef = 0.1f;
    float SuspensionClamp = 3.0f;       // force limit in static loads
    float SteeringLimit = 0.0f;         // radians at full lock; 0: the wheel does not steer
    float SteeringOffset = 0.0f;        // toe-out between inner and outer wheel
    float BrakeCoef = 1.0f;
    float HandbrakeCoef = 1.0f;
    float CamberLimit = 0.0f;           // camber per metre of compression
    float WobbleLimit = 0.0f;
    float AxleLimit = 0.0f;             // positive: the largest swing of a solid axle
    float TireDispLimitLong = 0.15f;    // deflection carrying twice the static load
    float TireDampCoefLong = 0.25f;
    float TireDragCoefLong = 0.02f;
    float TireDispLimitLat = 0.15f;
    float TireDampCoefLat = 0.25f;
    float TireDragCoefLat = 0.05f;
    float OptimumSlipPercent = 0.14f;   // slip ratio of peak friction
    float StaticFric = 2.5f;
    float SlidingFric = 2.2f;
};

class vehWheel {
public:
    vehWheel();
    virtual ~vehWheel() = default;
    vehWheel(const vehWheel&) = delete;
    vehWheel& operator=(const vehWheel&) = delete;

    virtual void Reset();
    virtual void Update();
    virtual void AddFields(datParser& parser);

    // Binds the wheel to the car, reads its pivot and, from the archetype "<model>_<pivot>", its
    // radius and width; then the static load and the starting matrix.
    void Init(vehChassis* chassis, phRigidBody* body, const char* model, const char* pivot);
    void CopyTuning(const vehWheel& other);
    // Replaces tune values outside their ranges by the defaults, with warnings.
    void CheckTuning();
    void ComputeLoad();
    void SetLoad(float load);
    void SetControls(float steer, float brake, float handbrake);
    void SetBrakeFraction(float fraction);
    void PlaceWheel();
    // The drivetrain's contact step: outputs the coupling, the spin bound and the stiffness.
    void ContactStep(float direction, float& coupling, float& bound, float& stiffness);
    void UpdateSuspension(float compression, bool contact, float tilt, float extraSpeed);
    float SurfaceBump(float speed);
    float TyreSquash() const;
    // The friction of a slip ratio, and its slip intensity; `grip` scales both friction values.
    float FrictionForSlip(float ratio, float& intensity, float grip = 1.0f) const;
    // a relative to b: 0 for a = 0, sign(a) when |a| >= |b|, else a / |b|.
    static float SlipRatio(float a, float b);
    // One direction's tyre deflection: it sticks and moves by `step` while that stays short of
    // its target (`applied` = step); otherwise it moves toward the target by at most `relax`
    // and slides (`applied` = 0). Answers whether it slid.
    static bool RelaxDeflection(float& deflection, float step, float target, float relax, float& applied);

    vehWheelTune&       Tune() { return m_tune; }
    const vehWheelTune& Tune() const { return m_tune; }
    const phProbe&      GetProbe() const { return m_probe; }
    phIntersection&     GetHit() { return m_hit; }
    void                SetContact(bool contact) { m_contact = contact ? 1 : 0; }
    bool                HasContact() const { return m_contact != 0; }
    bool                IsProcessed() const { return m_processed != 0; }
    bool                IsBottomedOut() const { return m_bottomed != 0; }
    bool                IsSkidding() const { return m_skidding != 0; }
    void                SetSpin(float spin) { m_spin = spin; }
    float               GetSpin() const { return m_spin; }
    float               GetRadius() const { return m_radius; }
    float               GetWidth() const { return m_width; }
    float               GetLoad() const { return m_load; }
    const Vector3&      GetPivot() const { return m_pivot; }
    float               GetBrakeTorque() const { return m_brakeTorque; }
    float               GetMaxBrakeTorque() const { return m_maxBrakeTorque; }
    float               GetMaxHandbrakeTorque() const { return m_maxHandbrakeTorque; }
    float               GetSteerAngle() const { return m_steerAngle; }
    float               GetCompression() const { return m_compression; }
    float               GetCompressionSpeed() const { return m_compressionSpeed; }
    float               GetSuspensionForce() const { return m_suspensionForce; }
    float               GetSpringRate() const { return m_springRate; }
    // Contact velocities: across the tyre, along its normal, along its rolling direction (forward
    // negative), and the slip speed (spin times radius plus the longitudinal velocity).
    float               GetLatSpeed() const { return m_latSpeed; }
    float               GetNormalSpeed() const { return m_normalSpeed; }
    float               GetLongSpeed() const { return m_longSpeed; }
    float               GetSlipSpeed() const { return m_slipSpeed; }
    float               GetRideOffset() const { return m_rideOffset; }
    float               GetSlipIntensity() const { return m_slipIntensity; }
    float               GetLatForce() const { return m_latForce; }
    float               GetLongForce() const { return m_longForce; }
    float               GetTorque() const { return m_torque; }
    // Scales the tyre torque (its longitudinal force times its radius) of this step.
    void                ScaleTorque(float k) { m_torque *= k; }
    float               GetCamberAngle() const { return m_camber; }
    float               GetRollAngle() const { return m_roll; }
    float               GetLongSlipRatio() const { return m_longSlip; }
    const phSurface*    GetSurface() const { return m_surface; }
    // The surface friction under the wheel (1 off any surface).
    float               GetFriction() const { return m_friction; }
    Matrix34&           GetMatrix() { return m_matrix; }
    const Matrix34&     GetMatrix() const { return m_matrix; }
    const Matrix34&     GetContactFrame() const { return m_contactFrame; }
    void                SetGripScale(float scale) { m_gripScale = scale; }
    // Factors on the tyre's friction across and along its rolling direction (1 and 1 unless a
    // driver's handling asks for more or less). Unlike the grip scale, which the game car sets
    // every frame for all wheels, they stay until set again; a reset keeps them.
    void                SetTyreGrip(float lateral, float longitudinal);
    float               GetLatGrip() const { return m_latGrip; }
    float               GetLongGrip() const { return m_longGrip; }

private:
    // The chassis instance's matrix, or the body's without a chassis.
    const Matrix34& Frame() const;
    float GravityScale() const;
    // The step 9 of the contact step: free suspension and no ground.
    void  NoContact(float direction, float& coupling, float& bound, float& stiffness);
    // The ground's velocity at the contact point, from whatever the probe touched.
    void  GroundVelocity(const Vector3& point, Vector3& out) const;
    void  ReadSurface();
    void  SpinBound(float direction, float muStatic, float& coupling, float& bound, float& stiffness) const;
    void  TyreForces(float dt);
    void  ApplyToBody(float dt);

    vehChassis*  m_chassis = nullptr;
    phRigidBody* m_body = nullptr;
    Matrix34     m_matrix;
    vehWheelTune m_tune;
    float        m_rideOffset = 0.0f;

    phProbe        m_probe;
    phIntersection m_hit{};
    std::uint8_t   m_contact = 0;

    float    m_latSpeed = 0.0f, m_longSpeed = 0.0f, m_normalSpeed = 0.0f, m_slipSpeed = 0.0f;
    Matrix34 m_contactFrame;   // side, normal, forward rows and the contact point

    Vector3 m_pivot{0.0f, 0.0f, 0.0f};
    float   m_outboard = 0.0f;
    float   m_radius = 0.3f;
    float   m_width = 0.1f;
    float   m_load = 5000.0f;

    float m_bump = 0.0f, m_bumpSpeed = 0.0f;
    float m_drag = 0.0f, m_friction = 1.0f, m_depth = 0.0f, m_surfaceHeight = 0.0f, m_surfaceWidth = 1.0f;
    float m_bumpPhase = 0.0f;
    float m_roll = 0.0f;

    float m_brakeTorque = 0.0f, m_maxBrakeTorque = 5000.0f, m_maxHandbrakeTorque = 5000.0f;
    float m_steerAngle = 0.0f;

    float m_compression = 0.0f, m_suspensionForce = 0.0f, m_compressionSpeed = 0.0f, m_implicit = 0.0f;
    float m_springRate = 0.0f, m_progression = 0.0f, m_damping = 0.0f;
    float m_camber = 0.0f;

    float        m_slipIntensity = 0.0f;
    float        m_gripScale = 1.0f;
    float        m_latGrip = 1.0f, m_longGrip = 1.0f;
    std::uint8_t m_skidding = 0, m_processed = 0, m_bottomed = 0;

    float m_latDeflection = 0.0f, m_longDeflection = 0.0f;
    float m_latForce = 0.0f, m_longForce = 0.0f, m_torque = 0.0f;
    float m_spin = 0.0f;
    float m_latSlip = 0.0f, m_longSlip = 0.0f;

    float m_longStiffness = 0.0f, m_longDamping = 0.0f, m_latStiffness = 0.0f, m_latDamping = 0.0f;
    float m_invOptimumSlip2 = 0.0f;

    const phSurface* m_surface = nullptr;
};
