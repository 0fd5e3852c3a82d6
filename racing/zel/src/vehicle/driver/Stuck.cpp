/*
 * Runs a small state machine that frees a stuck car, one step per Update. CaptureStart records a
 * position and begins the watch; when the time runs out, Update picks one recovery state or gives
 * up. Moving beyond the larger radius ends things from whatever state, and every way back to idle
 * goes through Reset, which is why CaptureStart can rely on a zero timer. Init must come first,
 * since it supplies the body and the squared radii.
 */
#include "racing/zel/src/vehicle/driver/Stuck.h"

#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"

void vehStuck::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "Turn", &Turn);
    parser.AddField(parFloat, "Rotation", &Rotation);
    parser.AddField(parFloat, "Translation", &Translation);
    parser.AddField(parFloat, "TimeThresh", &TimeThresh);
    parser.AddField(parFloat, "PosThresh", &PosThresh);
    parser.AddField(parFloat, "MoveThresh", &MoveThresh);
}

void vehStuck::Init(vehChassis* chassis, const char* name)
{
    m_chassis = chassis;
    m_body = chassis ? chassis->GetBody() : nullptr;
    SetName(name);
    Load();
    // Squared after Load, so the tuned values count: 1.25 gives 1.5625, compared with a squared
    // distance without a root. A later change to either threshold needs its square renewed.
    posThresh2 = PosThresh * PosThresh;
    moveThresh2 = MoveThresh * MoveThresh;
}

void vehStuck::Reset()
{
    state = kIdle;
    timer = 0.0f;
}

void vehStuck::CaptureStart()
{
    // A call during a watch or a recovery keeps the first start point and the running time.
    if (state != kIdle || !m_body)
        return;
    start = m_body->GetPosition();
    state = kWatching;
}

bool vehStuck::IsTryingToMove() const
{
    const vehTransmission* box = m_chassis ? m_chassis->GetTransmission() : nullptr;
    if (box && box->GetGear() == vehTransmission::kNeutral)
        return false;
    return m_chassis && m_chassis->throttle > 0.0f;
}

float vehStuck::Distance2() const { return (m_body->GetPosition() - start).Mag2(); }

void vehStuck::SetUpright(float lift)
{
    // A car standing on its nose or tail faces where its roof pointed, as if tipped onto its wheels.
    Matrix34& m = m_body->GetMatrix();
    m.MakeUprightFacing({0.0f, 1.0f, 0.0f}, m.c, -m.b);
    m.d.y += lift;
}

void vehStuck::TurnInPlace(float steering, float dt)
{
    const vehTransmission* box = m_chassis->GetTransmission();
    float                  y = steering * Turn;
    if (box && box->GetGear() == vehTransmission::kReverse)
        y = -y;
    m_body->GetMatrix().RotateY(-dt * y);
}

void vehStuck::FirstGear()
{
    vehTransmission* box = m_chassis->GetTransmission();
    if (box && box->GetGear() > vehTransmission::kFirst)
        box->SetGear(vehTransmission::kFirst);
}

void vehStuck::Update()
{
    if (!m_body || !m_chassis)
        return;
    const float dt = datFrameTimer::Seconds();
    const float d2 = Distance2();
    if (d2 > moveThresh2) {
        Reset();
        return;
    }
    const float s = m_chassis->steering;
    switch (state) {
    case kWatching:
        timer += dt;
        if (timer < TimeThresh)
            break;
        // b.y is the cosine of the car's tilt: below 0.25 it leans more than about 75 degrees.
        // With both tune values 0 a tipped car goes on to the turning test instead.
        if (d2 <= posThresh2 && m_body->GetMatrix().b.y < 0.25f && (Translation != 0.0f || Rotation != 0.0f))
            state = Rotation != 0.0f ? kRollingBack : kUpright;
        else if (d2 <= posThresh2 && IsTryingToMove())
            state = kTurning;
        else
            Reset();
        break;
    case kUpright:
        SetUpright(Translation);
        FirstGear();
        Reset();
        break;
    case kRollingBack: {
        // Rolling ends above 0.7, a tilt of about 45 degrees, well past the 0.25 that began it, so
        // the two limits cannot alternate.
        if (m_body->GetMatrix().b.y > 0.7f) {
            Reset();
            break;
        }
        const float m = m_body->GetMass();
        m_body->ApplyImpulse({0.0f, std::fabs(s) * m * Translation, 0.0f}, m_body->GetPosition());
        m_body->AddAngularImpulse(m_body->GetMatrix().c * (s * m * Rotation));
        FirstGear();
        break;
    }
    case kTurning:
        if (!IsTryingToMove()) {
            Reset();
            break;
        }
        FirstGear();
        // Squares the steering but keeps its sign: 0.5 gives 0.25 and -0.5 gives -0.25, for finer
        // control near the centre.
        TurnInPlace(std::fabs(s) * s, dt);
        break;
    default:
        break;
    }
}
