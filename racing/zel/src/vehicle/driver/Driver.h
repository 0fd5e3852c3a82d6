#pragma once
// vehDriver: the driver's body inside a car: a placement at the car model's "driver" pivot that
// rises, slides and leans with the car's motion, so that the visible driver reacts to bumps,
// braking and cornering. Tunable "vehDriver" in "tune/vehicle", one file per car model; a
// missing file leaves the defaults, and values that are not numbers, beyond any car's range or
// (for Filter) outside 0..1 keep their defaults with a report. The game's car driver motion and
// the motorcycle rider derive from it.
//
// The scale factors come from the model's "<model>_driver" bound: the inverses of its box's
// lowest z and y; a box whose lowest y or z is 0 (or no such bound) keeps the factor 1. The
// chassis (its body and its instance's matrix) is borrowed and outlives the driver. The vehicle
// object owns it. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/parse/FileIO.h"

class phImpactList;
class phInst;
class phRigidBody;
class vehChassis;

class vehDriver : public parFileIO {
public:
    // Flag bit: the car's drawing puts the model's driver part at the world driver matrix.
    static constexpr std::uint32_t kDrawnByCar = 1;

    vehDriver();

    void        AddFields(datParser& parser) override;
    void        PostLoad() override;
    const char* GetDirectory() const override { return "tune/vehicle"; }
    const char* GetClassName() const override { return "vehDriver"; }

    // Takes the chassis's body and instance matrix, reads the tune file named after the model
    // and the model's driver pivot and bound.
    void Init(vehChassis& chassis, const char* model);
    virtual void Reset();
    virtual void Update();
    virtual void Draw() {}
    // The driver falls off (a motorcycle's rider), thrown along the direction when one is given.
    virtual void Eject(const Vector3* direction = nullptr) { (void)direction; }
    // An impact on the car while driving; true when the driver took it.
    virtual bool Impact(phImpactList& /*impacts*/, phInst* /*other*/) { return false; }
    // A motorcycle rider's body matrix while the rider is shown on the bike, else none.
    virtual const Matrix34* GetRiderMatrix() const { return nullptr; }

    const Matrix34& GetLocalMatrix() const { return m_local; }
    const Matrix34& GetWorldMatrix() const { return m_world; }
    std::uint32_t   GetFlags() const { return m_flags; }
    float           GetLift() const { return m_lift; }
    float           GetSlide() const { return m_slide; }
    float           GetLean() const { return m_lean; }
    float           GetScaleZ() const { return m_kz; }
    float           GetScaleY() const { return m_ky; }

    float Filter = 0.1f;
    float LiftVel = 0.05f;
    float LiftAcc = 0.002f;
    float LiftMin = -0.1f;
    float LiftMax = 0.15f;
    float SlideVel = 0.001f;
    float SlideAcc = 0.015f;
    float SlideMin = -0.2f;
    float SlideMax = 0.1f;
    float LeanVel = 0.1f;
    float LeanAcc = 0.001f;
    float LeanMin = -0.15f;
    float LeanMax = 0.15f;

protected:
    phRigidBody*    Body() const { return m_body; }
    const Matrix34* InstanceMatrix() const { return m_instanceMatrix; }
    void            SetFlags(std::uint32_t flags) { m_flags = flags; }
    // The matrix the body rides on: the vehicle instance's unless another is given (a thrown
    // rider's ragdoll); null gives the vehicle's back.
    void            Follow(const Matrix34* matrix) { m_followed = matrix ? matrix : m_instanceMatrix; }

private:
    void ReadScales(const char* model);

    phRigidBody*    m_body = nullptr;             // borrowed: the chassis's
    const Matrix34* m_instanceMatrix = nullptr;   // borrowed: the chassis instance's
    const Matrix34* m_followed = nullptr;         // borrowed: the instance's or a ragdoll's
    Matrix34        m_local;
    Matrix34        m_world;
    std::uint32_t   m_flags = 0;
    float           m_lift = 0.0f, m_slide = 0.0f, m_lean = 0.0f;
    Vector3         m_previousVelocity{0.0f, 0.0f, 0.0f};
    Vector3         m_acceleration{0.0f, 0.0f, 0.0f};
    float           m_kz = 1.0f, m_ky = 1.0f;
};
