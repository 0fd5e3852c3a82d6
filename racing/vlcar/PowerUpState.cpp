/*
 * Tracks the power-up a car holds, its flag state and the icon that flies in from a pickup. Give
 * fills the single slot and TryShoot empties it, while nitro bypasses the slot and goes to the
 * car's nitro charges. Update counts down the flag immunity and the icon's flight, so it is meant
 * to run once a frame.
 */
#include "racing/vlcar/PowerUpState.h"

#include <algorithm>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarAudio.h"
#include "racing/vlcar/CarSim.h"
#include "racing/vlcar/Nitro.h"
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {

constexpr std::int32_t kCaptureTheFlag = 10;
constexpr std::int32_t kImmediateMode = 2;

// Gives the origin when the car, its sim or its body is absent, so callers need no checks of their
// own.
Vector3 CarPosition(const vlCar* car)
{
    const vlCarSim* sim = car ? car->GetCarSim() : nullptr;
    return sim && sim->GetBody() ? sim->GetBody()->GetPosition() : Vector3{0.0f, 0.0f, 0.0f};
}

} // namespace

vlPowerUpState::vlPowerUpState(int racerId, vlCar* car) : m_car(car), m_racerId(static_cast<std::int16_t>(racerId)) { Reset(); }

void vlPowerUpState::Reset()
{
    m_held = kNone;
    m_carrier = m_dropped = 0;
    m_immunity = 0.0f;
    // Race type and weapon mode are copied here, so a changed race configuration counts only after
    // the next Reset.
    m_ctfRace = VLCONFIG.mLoadedRaceConfig.mRaceType == kCaptureTheFlag ? 1 : 0;
    m_flyIn = 0.0f;
    m_mode = VLCONFIG.mLoadedRaceConfig.mWeaponMode;
}

bool vlPowerUpState::Give(std::int32_t type, bool force, const Vector3* pickupPosition)
{
    if (!IsValidType(type) || type == kNone)
        return false;
    vlCarAudio* audio = m_car ? m_car->GetCarAudio() : nullptr;
    if (type == kNitro) {
        vlNitro* nitro = m_car && m_car->GetCarSim() ? m_car->GetCarSim()->GetNitro() : nullptr;
        // A car without nitro still consumes the pickup, while a car with full charges leaves it.
        if (!nitro)
            return true;
        if (nitro->Charges() >= nitro->Capacity())
            return false;
        nitro->SetCharges(static_cast<std::int16_t>(nitro->Charges() + 1));
        if (audio)
            audio->ResetPickupCue();
        return true;
    }
    if (m_held != kNone && !force)
        return false;
    m_held = type;
    if (m_mode == kImmediateMode && pickupPosition) {
        // Taken at once: the icon flies from the pickup to the car.
        m_icon = *pickupPosition;
        m_flyIn = 1.0f;
        // Empties the slot again at once, so in this mode Give returns true with nothing held
        // afterwards.
        UseHeld();
    } else {
        m_flyIn = 0.0f;
    }
    if (audio)
        audio->ResetPickupCue();
    return true;
}

bool vlPowerUpState::CanShoot() const
{
    const vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr;
    return m_held != kNone && GetActiveType() == kNone && sim && sim->GetState() == vlCarSim::kDriving;
}

bool vlPowerUpState::TryShoot(bool /*backwards*/)
{
    if (!CanShoot())
        return false;
    UseHeld();
    return true;
}

void vlPowerUpState::TakeFlag()
{
    m_carrier = 1;
    m_immunity = 3.0f;
}

void vlPowerUpState::DropFlag()
{
    m_carrier = 0;
    m_dropped = 1;
}

bool vlPowerUpState::TryDropFlag()
{
    // Immunity starts at 3 seconds when the flag is taken, so a carrier cannot lose it again
    // straight away.
    if (!m_ctfRace || m_immunity > 0.0f)
        return false;
    DropFlag();
    return true;
}

void vlPowerUpState::Update()
{
    const float dt = datFrameTimer::Seconds();
    if (m_immunity > 0.0f)
        m_immunity -= dt;
    const Vector3 target = CarPosition(m_car);
    if (m_flyIn <= 0.0f) {
        m_icon = target;
        return;
    }
    m_flyIn = std::max(0.0f, m_flyIn - dt);
    if (const vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr; sim && sim->GetBody()) {
        // The icon first moves along with the car, so that the approach below has only the
        // remaining gap to close.
        Vector3 move = sim->GetBody()->GetVelocity();
        move.Scale(dt);
        m_icon.Add(move);
    }
    // Grows from 0 to 1 over the flight: with frames of 0.25 seconds it is 0.25, 0.5, 0.75 and 1.
    // The update after that puts the icon on the car.
    const float step = 1.0f - m_flyIn;
    Approach(m_icon.x, target.x, 1.0f, step);
    Approach(m_icon.y, target.y, 1.0f, step);
    Approach(m_icon.z, target.z, 1.0f, step);
}
