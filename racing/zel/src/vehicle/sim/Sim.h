#pragma once
// vehSim: the tunable root of every car simulation (the chassis and the game's car simulation
// derive from it). It holds the car's collider, its start placement, the four driving controls
// that the control record writes each frame, the body's speed and the smoothed position push,
// and the slots of the running gear that the chassis builds and owns: aerodynamics, water part,
// engine, gearbox, and the arrays of wheels, drivetrains (0 the drive train, 1 the free train),
// axles and suspension links. The vehicle manager reaches every part through these slots.
//
// The simulation owns its collider; the rigid body and the instance belong to whoever made them
// (the chassis, the game car). Every operation that needs the collider or its body does nothing
// without one. Main thread only.

#include <memory>

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/parse/FileIO.h"

class phCollider;
class phInst;
class phRigidBody;
class vehAero;
class vehAxle;
class vehDrivetrain;
class vehEngine;
class vehFluid;
class vehSuspension;
class vehTransmission;
class vehWheel;

class vehSim : public parFileIO {
public:
    vehSim();
    ~vehSim() override;

    const char* GetDirectory() const override { return "tune"; }
    const char* GetClassName() const override { return "vehSim"; }

    // Clears the push, the controls and the speed, and resets the body.
    virtual void Reset();
    virtual void UpdateSpeed();
    // Follows the body's position corrections: push = 0.8 (push + last step's correction).
    virtual void Update();
    virtual void ApplyControls() {}
    // Moves the instance by the body's pending position correction.
    virtual void ApplyPush();
    virtual void ProbeWheels() {}
    virtual int  NumWheelsOnGround() const { return 1; }

    void SetStartPosition(const Vector3& position) { m_startPosition = position; }
    // Euler angles in radians, applied x, then y, then z.
    void SetStartOrientation(const Vector3& angles) { m_startOrientation = angles; }
    void SetStartVelocity(const Vector3& velocity) { m_startVelocity = velocity; }
    void SetStartAngVelocity(const Vector3& velocity) { m_startAngVelocity = velocity; }
    void SetCenterOfMass(const Vector3& centre) { m_centerOfMass = centre; }
    // The start placement as a matrix.
    void GetStartMatrix(Matrix34& out) const;
    // The instance takes the body's matrix, moved by ModelOffset in the body's axes.
    void SyncInstance();
    // Places instance and body: the body sits ModelOffset (in the matrix's axes) behind it.
    void SetMatrix(const Matrix34& matrix);

    phCollider*  GetCollider() const { return m_collider.get(); }
    phRigidBody* GetBody() const;
    phInst*      GetInstance() const;
    float        GetSpeed() const { return m_speed; }
    const Vector3& GetSmoothedPush() const { return m_smoothedPush; }
    const Vector3& GetInertiaRatio() const { return m_inertiaRatio; }
    const Vector3& GetModelOffset() const { return m_modelOffset; }
    const Vector3& GetCenterOfMass() const { return m_centerOfMass; }

    vehAero*         GetAero() const { return m_aero.get(); }
    vehFluid*        GetFluid() const { return m_fluid.get(); }
    vehEngine*       GetEngine() const { return m_engine.get(); }
    vehTransmission* GetTransmission() const { return m_transmission.get(); }
    int              GetNumWheels() const { return m_numWheels; }
    vehWheel&        GetWheel(int i) const;
    int              GetNumDrivetrains() const { return m_numDrivetrains; }
    vehDrivetrain&   GetDrivetrain(int i) const;
    int              GetNumAxles() const { return m_numAxles; }
    vehAxle&         GetAxle(int i) const;
    int              GetNumLinks() const { return m_numLinks; }
    vehSuspension&   GetLink(int i) const;

    // The driving controls: steering -1 (full left) to 1, throttle and brake 0 to 1, handbrake
    // 0 to 1 on the rear wheels (a negative value pulls the front wheels' handbrake). Players,
    // the AI and peers write them; ApplyControls first holds each to its range, one that is not a
    // number reading as released.
    void  HoldControlsInRange();
    float steering = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;

protected:
    // Running gear, built and filled by the chassis.
    std::unique_ptr<vehAero>          m_aero;
    std::unique_ptr<vehFluid>         m_fluid;
    std::unique_ptr<vehEngine>        m_engine;
    std::unique_ptr<vehTransmission>  m_transmission;
    int                               m_numWheels = 0;
    std::unique_ptr<vehWheel[]>       m_wheels;
    int                               m_numDrivetrains = 0;
    std::unique_ptr<vehDrivetrain[]>  m_drivetrains;
    int                               m_numAxles = 0;
    std::unique_ptr<vehAxle[]>        m_axles;
    int                               m_numLinks = 0;
    std::unique_ptr<vehSuspension[]>  m_links;

    Vector3                     m_smoothedPush{0.0f, 0.0f, 0.0f};
    Vector3                     m_inertiaRatio{1.0f, 1.0f, 1.0f};
    Vector3                     m_modelOffset{0.0f, -0.75f, 0.0f};
    Vector3                     m_centerOfMass{0.0f, 0.2f, 0.0f};
    std::unique_ptr<phCollider> m_collider;
    Vector3                     m_startPosition{0.0f, 0.0f, 0.0f};
    Vector3                     m_startOrientation{0.0f, 0.0f, 0.0f};
    Vector3                     m_startVelocity{0.0f, 0.0f, 0.0f};
    Vector3                     m_startAngVelocity{0.0f, 0.0f, 0.0f};
    float                       m_speed = 0.0f;
};
