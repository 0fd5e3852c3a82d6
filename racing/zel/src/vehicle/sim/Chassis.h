#pragma once
// vehChassis: the engine's car simulation, tunable "vehCarSim" in "tune/vehicle" (one file per
// car, named after it). A factory builds it in this order: MakeCollider (collider, rigid body
// and archetype over the car's bound "<model>_bound"), MakeAero, MakeFluid, MakeTrans,
// MakeEngine, MakeWheels, MakeDrivetrains, MakeAxles, MakeLinks (all from the model's pivots),
// then Load, whose PostLoad copies the wheel tuning, wires engine, gearbox and wheels into the
// drive train and the free train by DrivetrainType (0 rear, 1 front, 2 all wheels), and derives
// mass properties, wheel loads and the running gear's bounds. Each frame it maps the four driving
// controls onto wheels, engine and gearbox; with no vehicle manager it steps its own running
// gear after each physics step.
//
// It owns its collider (which reports the physics steps back to it), rigid body, archetype
// reference, bound and running gear; the instance is the caller's and must outlive it. A car
// without a bound file gets a box bound made from its wheel pivots (or its Size), never none.
// Tune values outside their ranges keep their defaults, with a warning. Main thread only.

#include <cstdint>
#include <memory>

#include "racing/zel/src/vehicle/sim/Sim.h"

class datParser;
class phArchetype;
class phBound;
class phRigidBody;
class vehAxle;
class vehSuspension;

class vehChassis : public vehSim {
public:
    // Wheel slots, by pivot: "whl0", "whl1" front; "whl2" .. "whl5" back.
    enum WheelSlot { kWhl0, kWhl1, kWhl2, kWhl3, kWhl4, kWhl5, kWheelSlots };
    enum LinkSlot { kShaft2, kShaft3, kArm0, kArm1, kArm2, kArm3, kShock0, kShock1, kShock2, kShock3, kLinkSlots };
    static constexpr std::uint32_t kDefaultProbeMask = 31;

    vehChassis();
    ~vehChassis() override;

    void AddFields(datParser& parser) override;
    void PostLoad() override;
    const char* GetDirectory() const override { return "tune/vehicle"; }
    const char* GetClassName() const override { return "vehCarSim"; }
    void Reset() override;
    void Update() override;
    void ApplyControls() override;
    void ApplyPush() override;
    void ProbeWheels() override;
    int  NumWheelsOnGround() const override;

    virtual void MakeCollider(const char* model, phInst& instance);
    virtual void MakeAero();
    virtual void MakeFluid();
    // Takes the part (owned from here on) and attaches it to this chassis; the fluid part's
    // grid covers the bound's box.
    void SetAero(vehAero* aero);
    void SetFluid(vehFluid* fluid);
    virtual void MakeEngine(const char* model);
    virtual void MakeTrans();
    virtual void MakeWheels(const char* model);
    virtual void MakeDrivetrains();
    virtual void MakeAxles(const char* model);
    virtual void MakeLinks(const char* model);
    // Every Make step in the factory's order.
    void Build(const char* model, phInst& instance);
    // Reads the tune file of that name (PostLoad follows).
    bool Load(const char* name);
    using parFileIO::Load;

    // The archetype's gravity factor (1 before the collider exists).
    float        GravityFactor() const;
    phBound*     GetBound() const;
    phArchetype* GetArchetype() const { return m_archetype; }
    vehWheel*    GetWheelSlot(WheelSlot slot) const { return m_wheelSlots[slot]; }
    vehAxle*     GetFrontAxle() const { return m_frontAxle; }
    vehAxle*     GetBackAxle() const { return m_backAxle; }
    vehSuspension* GetLinkSlot(LinkSlot slot) const { return m_linkSlots[slot]; }
    vehDrivetrain* GetFreeTrain() const { return m_freeTrain; }
    const Vector3& GetSize() const { return m_size; }
    const Vector3& GetInertiaBox() const { return m_inertiaBox; }
    float          GetMass() const { return m_mass; }
    float          GetAirGravity() const { return m_airGravity; }
    float          GetBoundFriction() const { return m_boundFriction; }
    float          GetBoundElasticity() const { return m_boundElasticity; }
    int            GetDrivetrainType() const { return m_drivetrainType; }
    const Vector3& GetGearCentre() const { return m_gearCentre; }
    float          GetGearRadius() const { return m_gearRadius; }
    const Vector3& GetGearExtents() const { return m_gearExtents; }
    bool           IsParked() const { return m_parked != 0; }
    void           SetProbeMask(std::uint32_t mask) { m_probeMask = mask; }
    std::uint32_t  GetProbeMask() const { return m_probeMask; }
    // The exhaust flame's strength while a boost burns (full until the engine's flame logic sets it).
    float          GetFlame() const { return m_flame; }
    void           SetFlame(float flame) { m_flame = flame; }

private:
    void CheckTuning();
    void WireDrivetrain();
    void SizeFromBound();
    // The box the wheel pivots span (or Size), as the bound of a car without a bound file.
    phBound* MakeStandInBound(const char* model) const;
    void ComputeGearBounds();
    // The running gear stepped by the chassis itself when there is no vehicle manager.
    void StepRunningGear();
    template <class F>
    void ForEachWheel(F f) const;

    std::uint32_t m_probeMask = kDefaultProbeMask;
    float         m_mass = 2000.0f;
    Vector3       m_size{2.0f, 1.0f, 3.0f};
    Vector3       m_inertiaBox{0.0f, 0.0f, 0.0f};
    float         m_boundFriction = 0.75f;
    float         m_boundElasticity = 0.5f;
    float         m_boundGravity = 2.0f;
    float         m_airGravity = 0.0f;
    int           m_drivetrainType = 0;

    vehDrivetrain* m_freeTrain = nullptr;
    vehWheel*      m_wheelSlots[kWheelSlots] = {};
    vehAxle*       m_frontAxle = nullptr;
    vehAxle*       m_backAxle = nullptr;
    vehSuspension* m_linkSlots[kLinkSlots] = {};

    Vector3      m_gearCentre{0.0f, 0.0f, 0.0f};
    float        m_gearRadius = 0.0f;
    Vector3      m_gearExtents{0.0f, 0.0f, 0.0f};
    std::uint8_t m_parked = 0;
    float        m_flame = 1.0f;

    std::unique_ptr<phRigidBody> m_body;
    phArchetype*                 m_archetype = nullptr;   // one reference held
};
