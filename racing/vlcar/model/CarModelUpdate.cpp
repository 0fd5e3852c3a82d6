// What a car model moves between frames: its panels, exhaust, ground frame, missile and trunk
// lid, and the missile's firing.

#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/impacts/EffectAdapters.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

// The ground is looked for from just above the car to 3 m below it, among fixed and static
// objects; the missile's path among every kind.
constexpr float         kGroundProbeTop = 0.5f, kGroundProbeBottom = 3.0f, kGroundRaise = 0.05f;
constexpr float         kNoGroundHeight = -10000.0f;
constexpr std::uint32_t kGroundKinds = 0x11, kEveryKind = 0x1f;

constexpr float kMissileLife = 3.0f, kMissileLead = 40.0f, kMissileLift = 1.0f, kMissileAhead = 2.0f;
constexpr float kMissileSink = 90.0f;
// The path tested each frame reaches this many frames of flight ahead.
constexpr float kMissileLookAhead = 4.0f;
constexpr int   kMissileEffect = -1;
constexpr float kMissileBlastSize = 0.4f, kMissileBlastTime = 4.0f, kMissileBlastForce = 24000.0f;

// The police lights flash along the row this many lights a second and turn this many radians
// a second.
constexpr float kCopFlashRate = 9.0f, kCopTurnRate = 15.0f;

// Trunk lid, in degrees and degrees a frame.
constexpr float kTrunkMaxDrop = 2.0f, kTrunkMinDrop = 0.005f, kTrunkThrowPerDrop = 10.0f, kTrunkThrow = 1.75f;
constexpr float kTrunkGravity = 0.35f, kTrunkFastestFall = -3.0f, kTrunkWide = 20.0f, kTrunkMost = 40.0f;

bool IsFinite(const Matrix34& m) { return m.a.IsFinite() && m.b.IsFinite() && m.c.IsFinite() && m.d.IsFinite(); }

} // namespace

// Without a simulation only the exhaust is updated. Call this once a frame: the trunk lid compares
// the car's height with that of the previous call and moves by a step per call, not per second.
void vlCarModel::Update()
{
    if (m_sim)
        UpdatePanels();
    m_exhaust.Update();
    if (!m_sim)
        return;
    UpdateGround();
    if (m_missile.flying)
        UpdateMissile();
    if (copLightsOn)
        UpdateCopLights(datFrameTimer::Seconds());
    m_trunkAngle = UpdateTrunkLid();
}

void vlCarModel::UpdateCopLights(float dt)
{
    copLightPhase += dt * kCopFlashRate;
    // The smaller count bounds the loop, so a type with more lights than the array holds cannot
    // overrun it.
    const int turning = std::min(static_cast<int>(m_type->Lights(vlCarModelType::kCopLights).size()),
                                 static_cast<int>(std::size(copLightMatrices)));
    for (int i = 0; i < turning; ++i) {
        // Copied because the rotation rewrites the matrix that holds this axis. At 30 frames a
        // second each step turns a light by 15 / 30 = 0.5 radians.
        const Vector3 up = copLightMatrices[i].b;
        copLightMatrices[i].RotateUnitAxis(up, dt * kCopTurnRate);
    }
}

void vlCarModel::UpdatePanels()
{
    for (int panel = 0; panel < vlCarModelType::kPanels; ++panel)
        m_type->UpdatePanel(panel, CarMatrix(), m_sim->GetBody()->GetVelocity());
}

void vlCarModel::UpdateGround()
{
    const Matrix34& car = CarMatrix();
    m_groundMatrix = car;
    phProbe probe;
    // The probe follows the world's vertical however the car leans. Starting above the origin lets
    // it still meet ground slightly higher than the origin.
    probe.start.Set(car.d.x, car.d.y + kGroundProbeTop, car.d.z);
    probe.end.Set(car.d.x, car.d.y - kGroundProbeBottom, car.d.z);
    phIntersection hit;
    phLevel*       level = phLevel::GetCurrent();
    if (!level || !level->TestProbe(probe, hit, nullptr, kGroundKinds)) {
        // With no level or no hit, the frame keeps the car's axes, x and z but lies far below the
        // world.
        m_groundFraction = 1.0f;
        m_groundMatrix.d.y = kNoGroundHeight;
        return;
    }
    m_groundMatrix.b = hit.normal;
    // Needs b set first, and c below needs this a. The frame takes the ground's slope but keeps
    // the car's heading: on flat ground with the car's c at (0, 0, 1), a becomes (1, 0, 0) and c
    // is (0, 0, 1) again.
    m_groundMatrix.a.Cross(hit.normal, car.c);
    m_groundMatrix.c.Cross(m_groundMatrix.a, hit.normal);
    m_groundMatrix.d = hit.position;
    m_groundMatrix.d.y += kGroundRaise;
    m_groundFraction = hit.fraction;
}

void vlCarModel::FireMissile(bool backwards)
{
    if (m_missile.flying || !m_sim)
        return;
    const Matrix34& car = CarMatrix();
    const float     speed = m_sim->GetSpeed();
    // A non-finite value would pass into the missile's position and velocity and stay there for
    // the whole flight.
    if (!IsFinite(car) || !std::isfinite(speed))
        return;
    Missile& missile = m_missile;
    missile.timer = kMissileLife;
    missile.velocity = car.c * -(speed + kMissileLead);
    missile.matrix = car;
    missile.matrix.d.y += kMissileLift;
    if (backwards) {
        const Vector3 up = missile.matrix.b;
        missile.matrix.RotateUnitAxis(up, std::numbers::pi_v<float>);
        missile.matrix.d = {car.d.x, car.d.y + kMissileLift, car.d.z};
    }
    missile.drop = missile.matrix.c.y;
    missile.matrix.d.AddScaled(car.c, -kMissileAhead);
    missile.flying = true;
    missile.hit = false;
    if (m_missileSound) {
        m_missileSound->Stop();
        m_missileSound->SetPosition(car.d);
        m_missileSound->Play();
    }
}

void vlCarModel::UpdateMissile()
{
    Missile&    missile = m_missile;
    const float dt = datFrameTimer::Seconds();
    if (m_effects)
        m_effects->EmitMissileTrail(missile.matrix, missile.velocity, dt);
    // The drop is c.y as it was at launch and stays fixed in flight. At -0.1 the missile loses 0.1
    // * 90 = 9 of vertical speed each second; at zero or above it does not sink.
    missile.velocity.y -= dt * std::max(0.0f, -missile.drop) * kMissileSink;
    missile.matrix.PointAt(missile.matrix.d + missile.velocity);
    phProbe probe;
    probe.start = missile.matrix.d;
    // At a speed of 60 and 30 frames a second the probe reaches 8 m ahead while the missile moves
    // 2 m, so an obstacle is met before the missile could step past it.
    probe.end = missile.matrix.d + missile.velocity * (kMissileLookAhead * dt);
    phIntersection hit;
    phLevel*       level = phLevel::GetCurrent();
    if (level && level->TestProbe(probe, hit, nullptr, kEveryKind) && !missile.hit) {
        missile.hit = true;
        // Ends the flight in this same frame: the timer cannot be above zero at the test below,
        // though the missile still moves one last step.
        missile.timer = 0.0f;
    }
    missile.timer -= dt;
    missile.matrix.d.AddScaled(missile.velocity, dt);
    if (missile.timer > 0.0f) {
        if (m_missileSound)
            m_missileSound->SetPosition(missile.matrix.d);
        return;
    }
    // A missile that met nothing blows up facing its flight.
    Matrix34 blast = missile.matrix;
    if (!missile.hit)
        blast.c = -blast.c;
    vlExplosionEffects::Start(kMissileEffect, blast, kMissileBlastSize, kMissileBlastTime, kMissileBlastForce);
    missile.flying = false;
    missile.hit = false;
    if (m_missileSound)
        m_missileSound->Stop();
}

float vlCarModel::UpdateTrunkLid()
{
    const Matrix34& car = CarMatrix();
    const float     drop = std::min(car.d.y - m_previousMatrix.d.y, kTrunkMaxDrop);
    m_previousMatrix = car;
    // Only a closed lid is thrown, when the car has sunk more than 0.005 since the last call. A
    // fall of 0.05 gives 0.05 * 10 + 1.75 = 2.25, and gravity leaves 1.9 for the first step.
    if (m_trunkAngle == 0.0f && drop < 0.0f && std::fabs(drop) > kTrunkMinDrop)
        m_trunkSpeed = std::fabs(drop) * kTrunkThrowPerDrop + kTrunkThrow;
    m_trunkSpeed = std::max(m_trunkSpeed - kTrunkGravity, kTrunkFastestFall);
    m_trunkAngle += m_trunkAngle > kTrunkWide ? 2.0f * m_trunkSpeed : m_trunkSpeed;
    // At the stop the upward speed is dropped, so the lid starts to fall on the next call instead
    // of hanging there until gravity has used that speed up.
    if (m_trunkAngle > kTrunkMost) {
        m_trunkAngle = kTrunkMost;
        m_trunkSpeed = std::min(m_trunkSpeed, 0.0f);
    }
    if (m_trunkAngle < 0.0f) {
        // The lid was open before this frame when its angle is not just this frame's fall.
        if (m_trunkSound && m_type->PanelState(kTrunkPanel) != vlCarModelType::kIntact && m_trunkAngle != m_trunkSpeed)
            m_trunkSound->Play();
        m_trunkAngle = 0.0f;
    }
    if (m_trunkSound)
        m_trunkSound->SetPosition(car.d);
    return m_trunkAngle;
}
