// The inputs as the car's moving parts follow them, and the tail feathers, air brakes and
// exhaust flames of the cars that have them, turned toward the steering, the brake and the
// throttle.

#include "racing/vlcar/model/CarModel.h"

#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/AimedFrame.h"
#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"

#include <algorithm>

namespace {

// How fast the followed inputs come to the simulation's, per second.
constexpr float kThrottleRate = 5.0f, kSteeringRate = 5.0f, kBrakeRate = 3.0f;
// Above 40 miles per hour the air brakes shake, more the faster the car goes.
constexpr float kShakeSpeed = 17.8816f, kShakePerSpeed = 0.0010703044f;
// Where the feathers and flames of each side point, in the car's frame.
constexpr float kAimSide = 0.319f, kAimHeight = 0.721f, kAimReach = 3.111f;

void DrawPartAt(gfxModel* part, const Matrix34& onCar, const Matrix34& car)
{
    if (!part)
        return;
    Matrix34 world;
    world.Product(onCar, car);
    gfxSetWorldMatrix(world);
    part->Draw(part->shaders);
}

// A random factor 1 + (2u - 1) x shake from the effects stream.
float Shaken(float shake)
{
    const float u = static_cast<float>(vlEffectsRandom().Next()) / 32768.0f;
    return 1.0f + (2.0f * u - 1.0f) * shake;
}

} // namespace

vlCarModel::FeatherPose vlCarModel::PoseFeathers(float throttle, float steering, float brake)
{
    FeatherPose pose;
    const float left = steering < 0.0f ? 2.0f * std::max(brake, -steering) : 2.0f * brake;
    const float right = steering > 0.0f ? 2.0f * std::max(brake, steering) : 2.0f * brake;
    pose.openings[0] = std::clamp(left, -1.0f, 1.0f);
    pose.openings[1] = std::clamp(right, -1.0f, 1.0f);
    const float reach = kAimReach * (2.0f - throttle);
    pose.aims[0] = {0.5f * steering - kAimSide, kAimHeight, reach};
    pose.aims[1] = {0.5f * steering + kAimSide, kAimHeight, reach};
    return pose;
}

void vlCarModel::FollowInputs()
{
    const float dt = datFrameTimer::Seconds();
    m_throttle += (m_sim->throttle - m_throttle) * dt * kThrottleRate;
    m_steering += (m_sim->steering - m_steering) * dt * kSteeringRate;
    m_brake += (m_sim->brake - m_brake) * dt * kBrakeRate;
    if (!m_type->HasFeathers() || stealth)
        return;
    const FeatherPose pose = PoseFeathers(m_throttle, m_steering, m_brake);
    const float       speed = m_sim->GetSpeed();
    const float       shake = speed > kShakeSpeed ? (speed - kShakeSpeed) * kShakePerSpeed : 0.0f;
    // Three draws, in this order: the left opening's, the right's, the brake's.
    const float       leftTurn = -pose.openings[0] * Shaken(shake);
    const float       rightTurn = -pose.openings[1] * Shaken(shake);
    const float       brakeTurn = m_brake * Shaken(shake);
    const FlapAngles  left = {leftTurn, brakeTurn}, right = {rightTurn, brakeTurn};
    DrawFeathers(pose, left, right);
    m_exhaust.AimFlames(pose.aims[0], pose.aims[1], m_throttle);
}

void vlCarModel::DrawFeathers(const FeatherPose& pose, const FlapAngles& left, const FlapAngles& right)
{
    const vlCarModelType::Feathers& parts = m_type->GetFeathers();
    const Matrix34&                 car = CarMatrix();
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 2 * vlCarModelType::kFeathersPerRow; ++i)
            DrawPartAt(parts.featherParts[i / vlCarModelType::kFeathersPerRow],
                       vlAimThirdRowAt(parts.feathers[side][i], pose.aims[side]), car);
    BeginEnvMap();
    for (int side = 0; side < 2; ++side)
        for (int flap = 0; flap < vlCarModelType::kFlaps; ++flap) {
            const float     angle = (side == 0 ? left : right)[flap];
            const Matrix34& rest = parts.flaps[side][flap];
            Matrix34        turn;
            turn.MakeRotateUnitAxis(rest.a, angle);
            Matrix34 turned = rest;
            turned.Multiply3x3(turn);
            DrawPartAt(parts.flapParts[side][flap], turned, car);
            // Each piston reaches from its fixed end to its end on the flap, turned with it.
            for (int piston = 0; piston < 2; ++piston) {
                const Matrix34 (&ends)[2] = parts.pistons[side][flap][piston];
                Vector3 onFlap;
                turn.Transform3x3(ends[1].d - rest.d, onFlap);
                DrawPartAt(parts.pistonParts[piston], vlAimThirdRowAt(ends[0], rest.d + onFlap), car);
            }
        }
    EndEnvMap();
}
