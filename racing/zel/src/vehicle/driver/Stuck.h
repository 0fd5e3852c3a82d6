#pragma once
// vehStuck: the stuck detector of a car (tune "tune/vehicle/<name>.vehStuck"). Once a watch has
// started (CaptureStart), a car that stays within PosThresh of where it started for TimeThresh
// is helped: on its side or roof it is rolled back by impulses that follow the steering
// (Rotation not 0) or set upright Translation higher on the spot; upright and trying to move it
// turns in place toward the steering. Moving beyond MoveThresh ends the watch. Nothing starts a
// plain detector's watch but its owner; the game's detector (vlGameStuck) has its own rules and
// starts watches on impacts.
//
// The vehicle object owns it; the chassis and its body are the same vehicle's (they live as
// long as the detector). A detector without a chassis does nothing. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/FileIO.h"

class phRigidBody;
class vehChassis;

class vehStuck : public parFileIO {
public:
    enum State : std::int32_t { kIdle = 0, kWatching = 1, kTurning = 2, kRollingBack = 3, kUpright = 4 };

    vehStuck() = default;

    void        AddFields(datParser& parser) override;
    const char* GetDirectory() const override { return "tune/vehicle"; }
    const char* GetClassName() const override { return "vehStuck"; }

    // Takes the chassis and its body, reads the tune file of that name and squares the
    // thresholds.
    virtual void Init(vehChassis* chassis, const char* name);
    virtual void Update();
    virtual void Reset();
    // Starts the watch from where the body is, when idle.
    virtual void CaptureStart();

    // Not in neutral, and the throttle pressed.
    bool IsTryingToMove() const;
    // Not recovering a stuck car.
    bool IsIdle() const { return state == kIdle; }

    std::int32_t state = kIdle;
    float        timer = 0.0f;
    Vector3      start{0.0f, 0.0f, 0.0f};
    float        TimeThresh = 0.3f;
    float        PosThresh = 1.25f;
    float        MoveThresh = 1.75f;
    float        posThresh2 = 0.0f;
    float        moveThresh2 = 0.0f;
    float        Turn = 1.57f;
    float        Rotation = 0.39f;
    float        Translation = 0.1f;

protected:
    // The body's squared distance from the watch's start.
    float Distance2() const;
    // Up the world's way at the body's position raised by `lift`, keeping its heading.
    void  SetUpright(float lift);
    // Turns the body about the world's up by the steering, in the driving direction.
    void  TurnInPlace(float steering, float dt);
    // A forward gear becomes first gear.
    void  FirstGear();

    vehChassis*  m_chassis = nullptr;   // borrowed: the same vehicle's
    phRigidBody* m_body = nullptr;      // borrowed: the chassis's
};
