#include "racing/vlcar/sim/GameStuck.h"

#include "racing/vlcar/sim/CarSim.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/driver/Controls.h"
#include "racing/zel/src/vehicle/sim/Chassis.h"

vlGameStuck::vlGameStuck()
{
    PosThresh = 2.5f;
    MoveThresh = 3.0f;
    Translation = 0.3f;
}

void vlGameStuck::AddFields(datParser& parser)
{
    vehStuck::AddFields(parser);
    parser.AddField(parFloat, "TimeFlipThresh", &TimeFlipThresh);
}

void vlGameStuck::Init(vehChassis* chassis, const vehControls* input, const char* name)
{
    vehStuck::Init(chassis, name);
    m_input = input;
}

void vlGameStuck::Reset()
{
    vehStuck::Reset();
    flipCooldown = 0.0f;
}

void vlGameStuck::Update()
{
    if (!m_body || !m_chassis)
        return;
    const float dt = datFrameTimer::Seconds();
    if (flipCooldown > 0.0f)
        flipCooldown -= dt;
    const float d2 = Distance2();
    if (d2 > moveThresh2 && state != kTurning) {
        vehStuck::Reset();
        return;
    }
    switch (state) {
    case kWatching:
        timer += dt;
        // Only a car on its wheels is turned: one lying on its side or roof with a wheel still
        // touching would be turned in place for as long as the throttle is held, never righted.
        if (d2 <= posThresh2 && timer >= TimeThresh && IsTryingToMove() && m_chassis->NumWheelsOnGround() > 0 &&
            m_body->GetMatrix().b.y >= 0.5f)
            state = kTurning;
        else if (d2 <= posThresh2 && timer >= TimeFlipThresh && m_body->GetMatrix().b.y < 0.5f &&
                 (Translation != 0.0f || Rotation != 0.0f) && flipCooldown <= 0.0f)
            state = kUpright;
        else if (!(d2 <= moveThresh2 && (timer < TimeFlipThresh || timer < TimeThresh)))
            vehStuck::Reset();
        break;
    case kUpright: {
        const auto* sim = dynamic_cast<const vlCarSim*>(m_chassis);
        if (sim && sim->GetState() != vlCarSim::kDriving)
            break;   // waits for the wipeout or crash to end
        SetUpright(Translation);
        m_body->SetVelocity({0.0f, 0.0f, 0.0f});
        m_body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
        FirstGear();
        Reset();
        m_body->ClearAccumulators();
        flipCooldown = kFlipCooldown;
        break;
    }
    case kTurning:
        if (m_body->GetMatrix().b.y < 0.5f) {
            // It fell over while turning: watched again from here, so that it is set upright.
            Reset();
            CaptureStart();
        } else if (d2 <= moveThresh2 && IsTryingToMove()) {
            TurnInPlace(m_input ? m_input->steering : 0.0f, dt);
        } else {
            Reset();
        }
        break;
    default:
        break;
    }
}
