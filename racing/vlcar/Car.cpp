/*
 * Runs one car through its frame and keeps it in step with the level, the vehicle manager and its
 * parts. Update passes the body's motion to the audio, lays tyre tracks, steps the effects and
 * power-ups, adds airborne gravity, then lets Recover switch the simulation's state before the
 * weapon buttons are read. The parts may be null, so the methods test them before use. Impacts
 * come in separately through OnImpact, which filters them for the driver and the damage model.
 * Deactivate and the destructor share the deactivated flag, so a car already taken out is not
 * removed from the manager again.
 */
#include "racing/vlcar/Car.h"

#include <utility>

#include "racing/vlai/OpponentManager.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/car/CarSmoke.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/particles/Track.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/sim/Aero.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"
#include "racing/zel/src/vehicle/wheels/WheelPtx.h"

namespace {

constexpr std::uint32_t kPlayerCarTypeFlag = 2048;
constexpr std::uint16_t kMissileButton = 0x40, kGunButton = 0x02;

// Any missing link, from a null collider to an instance without an archetype, counts as not being
// a player.
bool IsPlayerCollider(const phCollider* collider)
{
    const phInst*      instance = collider ? collider->GetInstance() : nullptr;
    const phArchetype* archetype = instance ? instance->GetArchetype() : nullptr;
    return archetype && (archetype->TypeFlags() & kPlayerCarTypeFlag);
}

} // namespace

// Constructor and destructor are defined here, where the owned types are complete; the unique_ptr
// members could not be destroyed from the header's forward declarations.
vlCar::vlCar() = default;

vlCar::~vlCar()
{
    // This has to happen in this destructor's body: the manager finds the car's parts with a
    // dynamic_cast to vlCar, which no longer succeeds once the base destructors run. The manager
    // itself may already be gone.
    if (!deactivated)
        if (vehAutoMgr* manager = vehAutoMgr::GetInstance())
            manager->Remove(*this);
}

// The four casts are unchecked: the parts set on the base must be the game's own types. A missing
// part stays null through the cast.
vlCarSim*    vlCar::GetCarSim() const { return static_cast<vlCarSim*>(GetSim()); }
vlCarModel*  vlCar::GetCarModel() const { return static_cast<vlCarModel*>(GetModel()); }
vlCarAudio*  vlCar::GetCarAudio() const { return static_cast<vlCarAudio*>(GetAudio()); }
vlCarDamage* vlCar::GetCarDamage() const { return static_cast<vlCarDamage*>(GetDamage()); }

// The index is not checked; it must lie from 0 up to, but not including, GetTrackCount().
fxTrack& vlCar::GetTrack(int i) const { return m_tracks[i]; }

void vlCar::SetTracks(int count, std::unique_ptr<fxTrack[]> tracks)
{
    // A null array forces the count to 0, so the loops over the tracks never index a null pointer.
    m_trackCount = tracks ? count : 0;
    m_tracks = std::move(tracks);
}

void vlCar::SetWheelParticles(std::unique_ptr<vehWheelPtx> particles) { m_wheelPtx = std::move(particles); }

void vlCar::SetSmoke(std::unique_ptr<vlCarSmoke> smoke) { m_smoke = std::move(smoke); }

void vlCar::SetPowerUpState(std::unique_ptr<vlPowerUpState> state) { m_powerUps = std::move(state); }

void vlCar::GetVelocityAtPoint(const Vector3& point, Vector3& out) const
{
    const vlCarSim*    sim = GetCarSim();
    const phRigidBody* body = sim ? sim->GetBody() : nullptr;
    if (!body) {
        out.Zero();
        return;
    }
    // Rigid-body velocity at a point is the linear velocity plus spin cross arm. With spin (0, 2,
    // 0), an arm of (3, 0, 0) and velocity (10, 0, 0), the result is (10, 0, -6).
    Vector3 arm = point;
    arm.Subtract(body->GetPosition());
    out.Cross(body->GetAngVelocity(), arm);
    out.Add(body->GetVelocity());
}

bool vlCar::OnImpact(phImpactList& impacts, phInst* other)
{
    if (other && other->flags == flags) {
        impacts.DropFrom(0);
        return false;
    }
    const vlCarSim*    sim = GetCarSim();
    const phRigidBody* body = sim ? sim->GetBody() : nullptr;
    const phArchetype* otherArchetype = other ? other->GetArchetype() : nullptr;
    const phBound*     otherBound = otherArchetype ? otherArchetype->GetBound() : nullptr;
    // A force field is ignored only while the body's y velocity is above 10; at exactly 10 or
    // below, the impact carries on to the driver and the damage model.
    if (otherBound && otherBound->IsForceField() && body && body->GetVelocity().y > 10.0f) {
        impacts.DropFrom(0);
        return false;
    }
    // The driver hears of impacts only while the car is driving; the damage part below gets them
    // in the other states too.
    if (sim && sim->GetState() == vlCarSim::kDriving && GetDriver())
        GetDriver()->Impact(impacts, other);
    if (vlCarDamage* damage = GetCarDamage())
        if (!damageFromPlayersOnly || IsPlayerCollider(impacts.ColliderA()) || IsPlayerCollider(impacts.ColliderB()))
            damage->OnImpact(impacts, other);
    return false;
}

// Brings the car's parts back to their starting state, but leaves the deactivated flag as it is.
void vlCar::Reset()
{
    vehAuto::Reset();
    if (vlCarModel* model = GetCarModel())
        model->Reset();
    if (vlCarDamage* damage = GetCarDamage())
        damage->Reset();
    if (vlCarAudio* audio = GetCarAudio())
        audio->Reset();
    for (int i = 0; i < m_trackCount; ++i)
        m_tracks[i].Reset();
    if (m_wheelPtx)
        m_wheelPtx->Reset();
    if (m_smoke)
        m_smoke->Reset();
    if (m_powerUps)
        m_powerUps->Reset();
}

void vlCar::Deactivate()
{
    if (phLevel* level = phLevel::GetCurrent(); level && levelIndex != phInst::kNoIndex)
        level->DeleteObject(levelIndex);
    if (vehAutoMgr* manager = vehAutoMgr::GetInstance())
        manager->Remove(*this);
    if (vlCarModel* model = GetCarModel())
        model->StopDrawing();
    // Tells the destructor that the manager has already let go of this car.
    deactivated = 1;
}

void vlCar::LayTracks()
{
    const vlCarSim* sim = GetCarSim();
    if (!sim)
        return;
    // Tracks and wheels are paired by index, so the loop stops at the smaller count: four tracks
    // on a two-wheeled car use only the first two.
    for (int i = 0; i < m_trackCount && i < sim->GetNumWheels(); ++i) {
        const vehWheel&  wheel = sim->GetWheel(i);
        const phSurface* surface = wheel.GetSurface();
        bool draw = wheel.IsSkidding() && surface && surface->ptxIndex[0] != 6;
        // A motorcycle marks the ground only from a slip intensity of 0.9 up, with a strip a third
        // as wide as the tyre: a 0.3 wide wheel leaves about 0.1. Below that the strip keeps its
        // last width.
        if (sim->GetNumWheels() == 2) {
            if (wheel.GetSlipIntensity() < 0.9f)
                draw = false;
            else
                m_tracks[i].SetWidth(0.33f * wheel.GetWidth());
        } else {
            m_tracks[i].SetWidth(wheel.GetWidth());
        }
        const Matrix34& contact = wheel.GetContactFrame();
        Vector3 point = contact.d;
        // Lifts the strip off the contact point so that it lies above the surface, not in it.
        point.y += 0.1f;
        // A point is added even when nothing is to be drawn, with no texture, so the strip follows
        // the wheel between skids.
        m_tracks[i].AddPoint(point, contact.b, draw ? fxTrackTireTexture : fxTrackNoTexture);
    }
}

void vlCar::AirGravity()
{
    vlCarSim*    sim = GetCarSim();
    phRigidBody* body = sim ? sim->GetBody() : nullptr;
    // The extra pull needs every wheel off the ground and an idle stuck part; a car without a
    // stuck part gets none.
    if (!body || sim->GetAirGravity() == 0.0f || sim->NumWheelsOnGround() != 0 || !GetStuck() || !GetStuck()->IsIdle())
        return;
    // The factor adds to normal gravity in multiples of 9.8: at 0.5, a body of mass 1000 is pushed
    // down with 4900.
    body->AddForce({0.0f, sim->GetAirGravity() * -9.8f * body->GetMass(), 0.0f});
}

void vlCar::SetUprightInPlace()
{
    vlCarSim*    sim = GetCarSim();
    phRigidBody* body = sim ? sim->GetBody() : nullptr;
    if (!body)
        return;
    // Facing the latched direction; a car that latched straight down (wiped out in a fall)
    // keeps the way its body faces.
    Matrix34 m;
    m.MakeUprightFacing({0.0f, 1.0f, 0.0f}, -sim->GetLatchedDirection(), body->GetMatrix().c);
    // The whole matrix is replaced below, so the position must be copied in first or the car would
    // move.
    m.d = body->GetPosition();
    body->GetMatrix() = m;
    sim->SettleUpright();
}

void vlCar::Recover()
{
    vlCarSim*    sim = GetCarSim();
    vlCarDamage* damage = GetCarDamage();
    if (!sim)
        return;
    // A car without a damage part has no timer to wait for and recovers at the next call.
    const bool timerDone = !damage || damage->recoveryTimer <= 0.0f;
    // The state is read once, so a call makes at most one change: a car that wipes out here can
    // stand up in a later call at the earliest.
    switch (sim->GetState()) {
    case vlCarSim::kCrashed:
        // An opponent whose AI gets its wreck out itself stays crashed until the AI does.
        if (!timerDone || (opponent && aiOpponentManager::RecoversOwnWreck(*this)))
            return;
        sim->SetState(vlCarSim::kDriving);
        if (damage)
            damage->Reset();
        if (GetDriver())
            GetDriver()->Reset();
        if (vlCarAudio* audio = GetCarAudio())
            audio->Reset();
        if (GetStuck())
            GetStuck()->Reset();
        if (GetGyro())
            GetGyro()->Reset();
        // The water test decides where the car goes, and so comes before the fluid part is reset
        // further down.
        if (!sim->GetFluid() || !sim->GetFluid()->IsInWater())
            SetUprightInPlace();
        else if (!opponent || !aiOpponentManager::ResetInWater(*this))
            // In the water: an opponent's AI puts its car back on its route; any other goes
            // back to the start placement (the pause menu's offer of a restart comes with the
            // pause menu).
            sim->vehChassis::Reset();
        if (sim->GetAero())
            sim->GetAero()->dampScale = 1.0f;
        if (sim->GetFluid())
            sim->GetFluid()->Reset();
        sim->SetProbeMask(sim->GetProbeMask() | 1u);
        break;
    case vlCarSim::kWipedOut:
        if (!timerDone)
            return;
        // Standing up from a wipeout leaves the damage part alone, so damage taken so far is kept,
        // whereas recovery from a crash resets it.
        sim->SetState(vlCarSim::kDriving);
        if (GetDriver())
            GetDriver()->Reset();
        if (GetStuck())
            GetStuck()->Reset();
        if (GetGyro())
            GetGyro()->Reset();
        // Without this a motorcycle would still be lying down when next checked in the driving
        // state, and would wipe out again.
        SetUprightInPlace();
        if (sim->GetAero())
            sim->GetAero()->dampScale = 1.0f;
        break;
    case vlCarSim::kDriving: {
        const phRigidBody* body = sim->GetBody();
        // The y part of the body's up axis is the cosine of its tilt, so 0.3 means leaning over by
        // more than about 72 degrees. A damage part is required because it holds the timer that
        // ends the wipeout.
        if (damage && body && !damage->IsDestroyed() && sim->GetNumWheels() == 2 && body->GetMatrix().b.y < 0.3f) {
            sim->SetState(vlCarSim::kWipedOut);
            if (GetDriver())
                GetDriver()->Eject();
            damage->recoveryTimer = damage->WipeoutDelay;
            coreDisplayf("vlCar::Update() -- WIPEOUT because of orientation");
        }
        break;
    }
    default:
        break;
    }
}

void vlCar::Update()
{
    vlCarAudio* audio = GetCarAudio();
    const vlCarSim* sim = GetCarSim();
    // The body is fetched only when both audio and simulation exist; without it the audio keeps
    // its previous motion.
    if (const phRigidBody* body = audio && sim ? sim->GetBody() : nullptr)
        audio->SetMotion(body->GetMatrix().d, body->GetVelocity());
    LayTracks();
    if (m_wheelPtx && vlSwPtxManager::GetInstance())
        m_wheelPtx->Update();
    if (m_smoke)
        m_smoke->Update();
    AirGravity();
    if (m_powerUps)
        m_powerUps->Update();
    Recover();
    // The switch holds back only the weapons; everything above has already run.
    if (!vlCheats::CarUpdateSwitch)
        return;
    const vehControls* controls = GetControls();
    const std::uint16_t buttons = controls ? controls->buttons : 0;
    vlCarModel* model = GetCarModel();
    // The buttons are tested as separate bits, so 0x42 fires both weapons in one frame, and a held
    // button fires on each update.
    if ((buttons & kMissileButton) && model)
        model->FireMissile(false);
    if (buttons & kGunButton) {
        if (vlCarAudio* audio = GetCarAudio())
            audio->gunFlag = 1;
        if (model)
            model->FireGun(false);
    }
}
