#pragma once
// vlCarSim: the game's car simulation, the engine's chassis (tune "vehCarSim") with the game's
// driving model on top: a five-state drive machine (kDriving, kWaiting at the start, kCrashed,
// kFinished, kWipedOut), speed-sensitive steering, a rev limit in neutral and reverse, a brake
// that holds a slowly rolling car, burnouts with their launch push, centre-of-mass shifts for
// the gyros' wheelies and two-wheel driving, grip and damping changes in wipeouts and jumps, a
// hill power factor and the ability locks that the career unlocks.
//
// It owns its nitro, turbo and AI driving parameters; the car (and through it the gyro, stuck
// detector and damage) is borrowed and outlives it. Tune values out of their range (a NaN from
// the maths' point of view: beyond any car's values, a negative damping scale, a grip that
// divides by 0) are reported after loading and take their defaults. Main thread only; nothing
// allocates after the build.

#include <cstdint>
#include <memory>

#include "racing/zel/src/vehicle/sim/Chassis.h"

class vehAuto;
class vlCar;
class vlCarAIInfo;
class vlCarDamage;
class vlNitro;
class vlSSTurbo;
struct phIntersection;

class vlCarSim : public vehChassis {
public:
    enum State : std::int32_t { kDriving, kWaiting, kCrashed, kFinished, kWipedOut };
    // Ability lock bits, each set while that ability is locked.
    static constexpr std::uint8_t kLockIAC = 0x01, kLock2WD = 0x02, kLockBO = 0x04, kLockNitro = 0x08, kLockSST = 0x10;
    // Control override bits that the power-ups write.
    static constexpr std::uint32_t kReleaseBrakes = 0x01, kForceBrakes = 0x02, kCutThrottle = 0x04, kFullThrottle = 0x08,
                                   kSteerLeft = 0x10, kSteerRight = 0x20, kReverseSteering = 0x40, kIceGrip = 0x80;
    // Which probes of the level the upright and ground placements see.
    static constexpr std::uint32_t kGroundKinds = 0x10001;

    vlCarSim();
    ~vlCarSim() override;

    // The game's car simulation for the named model on the car, as both factories build it: the
    // chassis parts in order, nitro (of the racer index) and the AI driving parameters, tuned,
    // started at the origin with the driver's probe mask and reset.
    static std::unique_ptr<vlCarSim> Build(const char* model, vlCar& car, int racerIndex);

    void AddFields(datParser& parser) override;
    void PostLoad() override;
    void Reset() override;
    // The step before the physics: bound friction, centre-of-mass height, airborne timer,
    // damping scale, then the speed, nitro and turbo.
    void UpdateSpeed() override;
    void ApplyControls() override;
    void MakeCollider(const char* model, phInst& instance) override;
    void MakeWheels(const char* model) override;
    // The game's damping (vlCarAero) and water (vlCarBuoyancy) parts.
    void MakeAero() override;
    void MakeFluid() override;

    void  SetState(int state);
    int   GetState() const { return m_state; }
    // Drive (d > 0) or reverse (d < 0); only while driving.
    void  SelectDirection(int direction);
    float GetSteeringFactor(float speed) const { return SteeringFactor(speed, SSSThreshold, SSSValue); }
    // The speed-sensitive steering scale: 1 with threshold 0; `value` at and above the
    // threshold; between them it eases from 1 to `value` on a quarter sine.
    static float SteeringFactor(float speed, float threshold, float value);
    void  SetGrip(float grip);
    void  ResetDamage();
    // The lock bits from the career's unlocks.
    void  UpdateAbilityLocks();
    void  UpdateSSTLock();
    // Puts the start placement onto the ground below it.
    void  PlaceOnGround();
    // Stands the body on the ground under it, still, keeping its heading.
    void  SettleUpright();

    void SetCar(vehAuto* car) { m_car = car; }
    // The game car that drives with this simulation; null before it is set.
    vlCar* GetGameCar() const;
    void SetNitro(std::unique_ptr<vlNitro> nitro);
    void SetTurbo(std::unique_ptr<vlSSTurbo> turbo);
    void SetAIInfo(std::unique_ptr<vlCarAIInfo> info);
    void SetDamageModel(vlCarDamage* damage) { m_damage = damage; }

    vlNitro*       GetNitro() const { return m_nitro.get(); }
    vlSSTurbo*     GetTurbo() const { return m_turbo.get(); }
    vlCarAIInfo*   GetAIInfo() const { return m_aiInfo.get(); }
    vlCarDamage*   GetDamageModel() const { return m_damage; }
    std::uint8_t   GetAbilityLocks() const { return m_locks; }
    void           SetAbilityLocks(std::uint8_t locks) { m_locks = locks; }
    std::uint32_t  controlOverrides = 0;
    const Vector3& GetLatchedDirection() const { return m_latched; }
    float          GetDriveSpeed() const { return m_driveSpeed; }
    float          GetHoldBrake() const { return m_holdBrake; }
    float          GetBurnoutLevel() const { return m_burnoutLevel; }
    bool           IsBurning() const { return m_burning != 0; }
    float          GetAirborneTime() const { return m_airborne; }
    float          GetNormalGrip() const { return m_normalGrip; }
    void           SetNormalGrip(float grip) { m_normalGrip = grip; }

    float SteeringLimit = 0.0f;
    float CenterOfMassY = 0.0f;
    float SSSValue = 1.0f;
    float SSSThreshold = 0.0f;
    float HillHorsepowerFactor = 0.0f;
    float CarFrictionHandlingWipeout = 1.5f;
    float AeroDampFactor = 0.25f;
    float LandingDampFactor = 2.5f;
    float Burnout_Threshold_Speed = 20.0f;
    float Burnout_Increase_Speed = 0.04f;
    float Burnout_Decrease_Speed = 0.02f;
    float Burnout_Boost_Speed = 25.0f;
    float Burnout_Damage_Amount = 10.0f;
    float Medium_Lod = 50.0f;
    float Low_Lod = 75.0f;
    float Very_Low_Lod = 100.0f;

private:
    // The game's own tune values, checked after loading.
    void CheckGameTuning();
    void  UpdateDriveSpeed();
    void  ControlsByState(float& s, float& t, float& b, float& h);
    void  HoldBrake(float t);
    void  ShiftCentreOfMass(int pitch, int roll);
    void  Burnout(float t, float b, int onGround);
    void  LaunchPush(float t);
    void  ComputeAllLoads();
    bool  IsPlayerCar() const;
    float PivotZ(WheelSlot slot) const;
    int   PitchState() const;
    int   RollState() const;
    // Probes from 1 above to 3 below the point; the hit, if any.
    bool  ProbeGround(const Vector3& point, phIntersection& hit) const;

    float        m_driveSpeed = 0.0f;
    float        m_normalGrip = 1.0f;
    std::uint8_t m_locks = 0;
    std::uint8_t m_burnoutPhase = 0;
    float        m_burnoutLevel = 0.0f;
    std::int32_t m_burning = 0;
    float        m_restComZ = 0.0f;
    float        m_airborne = 0.0f;
    float        m_holdBrake = 0.0f;
    std::int32_t m_state = kDriving;
    Vector3      m_latched{0.0f, 0.0f, 1.0f};

    std::unique_ptr<vlCarAIInfo> m_aiInfo;
    std::unique_ptr<vlNitro>     m_nitro;
    std::unique_ptr<vlSSTurbo>   m_turbo;
    vlCarDamage*                 m_damage = nullptr;   // borrowed: the car's
    vehAuto*                     m_car = nullptr;      // borrowed: the owning car
};
