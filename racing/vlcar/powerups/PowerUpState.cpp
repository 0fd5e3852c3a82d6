/*
 * Carries a car's power-up from pickup to end: Give holds it or spends it at once, Shoot and
 * UseHeld turn the held type into the active one, and Update runs its timer down until Deactivate
 * ends it. An active type is either a shot or an effect on this car; m_shot tells which, and so
 * which of the kind's methods update, draw and end it. ActivateType does not end a type that is
 * already active, so its callers must. In a network game, uses, hits and passes go out as messages
 * instead of being applied on the spot.
 */
#include "racing/vlcar/powerups/PowerUpState.h"

#include <algorithm>
#include <cmath>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/powerups/PowerUp.h"
#include "racing/vlcar/sim/CarAero.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/Nitro.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/vlrace/powerups/PowerUpMgr.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {

constexpr std::int32_t kCaptureTheFlag = 10;
constexpr std::int32_t kImmediateMode = 2, kPassMode = 3;
constexpr float        kCarBump = 30000.0f, kBikeBump = 15000.0f;
constexpr float        kCarrierDrag = 2.5f;
// Ids below 128 are player indices; an opponent's id is 128 plus its own index, so this bit tells
// the two apart.
constexpr int          kOpponent = 128;
constexpr DWORD        kDepthLessEqual = 4;

const vlCarSim* SimOf(const vlCar* car) { return car ? car->GetCarSim() : nullptr; }

Vector3 CarPosition(const vlCar* car)
{
    const vlCarSim* sim = SimOf(car);
    return sim && sim->GetBody() ? sim->GetBody()->GetPosition() : Vector3{0.0f, 0.0f, 0.0f};
}

int PlayerCount() { return VLCONFIG.mLoadedRaceConfig.mNumPlayers; }

// The machine's own racer index in a network game, or -1 outside one.
int LocalNetworkRacer()
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    return net && net->InNetworkGame() ? net->GetPlayerIndex() : -1;
}

// Every racer's car, in the racer list's order: the players, then the opponents.
template <typename Visit>
void ForEachRacerCar(Visit visit)
{
    const vlRacerList* racers = vlRacerList::GetInstance();
    for (int i = 0; racers && i < racers->Count(); ++i)
        if (const vlRacer* racer = racers->Get(i); racer && racer->GetCar())
            if (!visit(*racer->GetCar()))
                return;
}

vlCar* CarOfRacerId(int id)
{
    // A player is looked up directly; an opponent is found by comparing ids along the racer list,
    // so its car needs a power-up state to be found.
    if (id >= 0 && id < kOpponent) {
        const vlPlayer* player = vlGetPlayer(id);
        return player ? player->GetCar() : nullptr;
    }
    vlCar* found = nullptr;
    ForEachRacerCar([&](vlCar& car) {
        const vlPowerUpState* state = car.GetPowerUpState();
        if (state && state->GetRacerId() == id)
            found = &car;
        return !found;
    });
    return found;
}

vlCar* CarOfRacerIndex(int index)
{
    // Undoes GetRacerIndex: with 2 players, index 1 is id 1 and index 3 is id 128 + 3 - 2 = 129.
    return CarOfRacerId(index < PlayerCount() ? index : kOpponent + index - PlayerCount());
}

} // namespace

vlPowerUpState::vlPowerUpState(int racerId, vlCar* car) : m_car(car), m_racerId(static_cast<std::int16_t>(racerId)) { Reset(); }

int vlPowerUpState::GetRacerIndex() const
{
    return m_racerId & kOpponent ? (m_racerId & (kOpponent - 1)) + PlayerCount() : m_racerId;
}

vlCar* vlPowerUpState::GetTarget() const { return m_target < 0 ? nullptr : CarOfRacerId(m_target); }

void vlPowerUpState::LockOn(const vlCar& target)
{
    if (const vlPowerUpState* state = target.GetPowerUpState()) {
        m_target = state->GetRacerId();
        m_lockTimer = 0.0f;
    }
}

void vlPowerUpState::Reset()
{
    // Must come first: it needs m_active and m_shot to choose how the kind ends, and it may start
    // a fade, which the lines below wipe. In the constructor m_active is still its default kNone,
    // so no kind is called.
    Deactivate();
    m_shot = 0;
    m_held = kNone;
    m_target = -1;
    m_lockTimer = 0.0f;
    m_carrier = m_dropped = 0;
    m_immunity = 0.0f;
    m_ctfRace = VLCONFIG.mLoadedRaceConfig.mRaceType == kCaptureTheFlag ? 1 : 0;
    m_flagHandicap = VLCONFIG.mLoadedRaceConfig.mRaceOptionFlag != 0 ? 1 : 0;
    m_flyIn = 0.0f;
    m_fading = kNone;
    m_fade = 0.0f;
    m_mode = VLCONFIG.mLoadedRaceConfig.mWeaponMode;
    m_backwards = 0;
}

void vlPowerUpState::ShowHudName(const vlPowerUp& kind) const
{
    if (m_racerId < 0 || m_racerId >= PlayerCount())
        return;
    const vlPlayer* player = vlGetPlayer(m_racerId);
    if (hudHud* hud = player ? player->GetHud() : nullptr) {
        hud->SetElementText(hudHud::kPowerUpElement, kind.name);
        hud->ShowElement(hudHud::kPowerUpElement);
    }
}

bool vlPowerUpState::Give(std::int32_t type, bool force, const Vector3* pickupPosition)
{
    if (!IsValidType(type))
        return false;
    vlCarAudio* audio = m_car ? m_car->GetCarAudio() : nullptr;
    vlPowerUp*  kind = vlPowerUpMgr::Find(type);
    // Nitro goes straight into the charges and leaves m_held alone, so it can be taken while
    // another power-up is held, and force plays no part. A car without nitro still consumes the
    // pickup; a full one leaves it: at 3 charges of 3 the answer is false.
    if (type == kNitro) {
        vlNitro* nitro = m_car && m_car->GetCarSim() ? m_car->GetCarSim()->GetNitro() : nullptr;
        if (!nitro)
            return true;
        if (nitro->Charges() >= nitro->Capacity())
            return false;
        nitro->SetCharges(static_cast<std::int16_t>(nitro->Charges() + 1));
        if (audio)
            audio->RequestEvent(vlCarAudio::kEventPowerUp);
        if (kind)
            ShowHudName(*kind);
        return true;
    }
    if ((m_held != kNone && !force) || type == kNone || !kind || !m_car)
        return false;
    kind->OnPickup(*m_car);
    // An immediate kind is used now if nothing is active. Otherwise it is held, except in
    // immediate mode, where a pickup made while another type is active is consumed without being
    // stored.
    const bool immediate = kind->immediateUse || m_mode == kImmediateMode;
    if (immediate && m_active == kNone) {
        // Taken at once: the icon flies from the pickup to the car.
        ShowHudName(*kind);
        m_icon = pickupPosition ? *pickupPosition : CarPosition(m_car);
        m_flyIn = 1.0f;
        m_held = type;
        Deactivate();
        UseHeld();
    } else if (!(immediate && m_mode == kImmediateMode)) {
        ShowHudName(*kind);
        m_held = type;
        m_flyIn = 0.0f;
    }
    if (audio)
        audio->RequestEvent(vlCarAudio::kEventPowerUp);
    return true;
}

bool vlPowerUpState::CanShoot() const
{
    const vlCarSim* sim = SimOf(m_car);
    return m_held != kNone && m_active == kNone && sim && sim->GetState() == vlCarSim::kDriving;
}

bool vlPowerUpState::TryShoot(bool backwards)
{
    if (!CanShoot())
        return false;
    Shoot(backwards);
    return true;
}

void vlPowerUpState::Shoot(bool backwards)
{
    // CanShoot is not tested here; TryShoot does that. The held type is given up at the end even
    // if the kind refuses to fire.
    vlPowerUp* kind = vlPowerUpMgr::Find(m_held);
    if (kind && m_car) {
        if (!kind->Shootable) {
            UseHeld();
        } else if (kind->Shoot(*m_car, backwards)) {
            // Set after the kind has fired: a lock taken inside its Shoot would be wiped here, and
            // FindTarget would still look in the previous shot's direction, so locking belongs in
            // UpdateShot.
            m_active = kind->type;
            m_timer = kind->ShootTime;
            m_target = -1;
            m_lockTimer = 0.0f;
            m_shot = 1;
            m_backwards = backwards ? 1 : 0;
        }
    }
    m_held = kNone;
}

void vlPowerUpState::UseHeld()
{
    const int local = LocalNetworkRacer();
    if (local >= 0) {
        // Only the racer's own machine acts; the hit reaches every machine, this one included.
        if (GetRacerIndex() == local && m_car)
            vlPowerUp::HitTarget(*m_car, *m_car, m_held);
    } else {
        ActivateType(m_held);
    }
    m_held = kNone;
}

void vlPowerUpState::ActivateType(std::int32_t type)
{
    // With another type active, call Deactivate first: m_active is overwritten here, and the
    // former kind would not get to undo its changes to the car. If Activate answers false, nothing
    // is recorded.
    vlPowerUp* kind = vlPowerUpMgr::Find(type);
    if (!kind || !m_car || !kind->Activate(*m_car, 0))
        return;
    m_active = type;
    m_timer = kind->ActiveTime;
    m_shot = 0;
}

void vlPowerUpState::Deactivate()
{
    // m_active is cleared after the kind's own EndShot or Deactivate, so the kind still finds its
    // type active there. An ended effect leaves a one-second fade where its icon was; an ended
    // shot leaves none.
    if (m_active != kNone) {
        vlPowerUp* kind = vlPowerUpMgr::Find(m_active);
        if (m_shot) {
            if (kind && m_car)
                kind->EndShot(*m_car);
        } else {
            if (kind && m_car)
                kind->Deactivate(*m_car);
            m_fading = m_active;
            m_fadePosition = m_icon;
            m_fade = 1.0f;
        }
    }
    m_active = kNone;
    m_shot = 0;
    m_timer = 0.0f;
}

void vlPowerUpState::ApplyHit(std::int32_t type)
{
    // kNone is accepted: it ends the active type, and ActivateType then finds no kind to start.
    if (!IsValidType(type))
        return;
    // The shield absorbs the hit: it flashes, its timer runs on, and the incoming type is lost.
    if (m_active == kShield) {
        if (vlPowerUp* shield = vlPowerUpMgr::Find(kShield))
            shield->Flash();
        return;
    }
    Deactivate();
    ActivateType(type);
}

void vlPowerUp::HitTarget(vlCar& shooter, vlCar& target, std::int32_t type)
{
    vlPowerUpState* shot = shooter.GetPowerUpState();
    vlPowerUpState* hit = target.GetPowerUpState();
    if (!shot || !hit)
        return;
    // In a network game the shooter's own machine alone sends the hit, so one hit makes one
    // message; the others change nothing here. Outside one, the shooter's power-up ends even if
    // the target's shield then absorbs the hit.
    const int local = LocalNetworkRacer();
    if (local >= 0) {
        if (shot->GetRacerIndex() == local) {
            shot->Deactivate();
            vlNetManagerDerived::GetInstance()->SendShootPlayer(local, hit->GetRacerIndex(), type, 0);
        }
        return;
    }
    shot->Deactivate();
    hit->ApplyHit(type);
}

float vlPowerUpState::TargetScore(const vlCar& candidate, float lateralLimit) const
{
    const vlPowerUpState* other = candidate.GetPowerUpState();
    const vlCarSim*       own = SimOf(m_car);
    if ((other && other->GetActiveType() == kStealth) || !own || !own->GetBody())
        return kNotATarget;
    // The candidate is taken into the car's own frame, where ahead is -z. The score is thus the
    // distance along the car's axis: 10 ahead gives 10, 10 behind gives -10. Height does not
    // count.
    Matrix34 inverse = own->GetBody()->GetMatrix();
    if (!inverse.Invert())
        return kNotATarget;
    Vector3 local = CarPosition(&candidate);
    inverse.Transform(local);
    return std::fabs(local.x) <= lateralLimit ? -local.z : kNotATarget;
}

vlCar* vlPowerUpState::FindTarget(float maxDistance, float lateralLimit) const
{
    float  best = maxDistance;
    vlCar* found = nullptr;
    ForEachRacerCar([&](vlCar& car) {
        if (&car == m_car)
            return true;
        // Firing backwards flips the sign, so a car 10 behind scores 10 and those ahead fall below
        // zero. The strict comparisons make maxDistance exclusive and let the earlier racer in the
        // list win a tie.
        const float score = TargetScore(car, lateralLimit) * (m_backwards ? -1.0f : 1.0f);
        if (score > 0.0f && score < best) {
            best = score;
            found = &car;
        }
        return true;
    });
    return found;
}

void vlPowerUpState::OnBump(float impulse, const Vector3& impulseVector, int otherRacerId)
{
    if (otherRacerId >= 0) {
        const vlCar* other = CarOfRacerId(otherRacerId);
        const vlPowerUpState* state = other ? other->GetPowerUpState() : nullptr;
        if (!state)
            return;
        if (m_mode == kPassMode)
            PassHeld(state->GetRacerIndex(), m_held);
        const vlRaceManager* races = vlRaceManager::GetInstance();
        // Between racers the flag changes hands by contact, whatever the impulse, unless immunity
        // or a shield protects the carrier.
        if (m_carrier && m_immunity <= 0.0f && m_active != kShield && races != nullptr && races->GetRace() != nullptr)
            races->GetRace()->StealFlag(GetRacerIndex(), state->GetRacerIndex());
        return;
    }
    const vlCarSim* sim = SimOf(m_car);
    if (!m_carrier || !sim || !sim->GetBody())
        return;
    const bool bike = sim->GetNumWheels() == 2;
    // A bike gives way at half a car's limit: an impulse of 20000 passes for a bike and not for a
    // car.
    if (!(impulse > kCarBump || (bike && impulse > kBikeBump && impulse <= kCarBump)))
        return;
    // A hit from above or below does not shake the flag loose: only a mostly horizontal one.
    const float vertical = 2.0f * std::max(0.0f, impulseVector.Dot(sim->GetBody()->GetMatrix().b));
    // The flag drops when the part along the body's b axis is under half the impulse. For an
    // impulse of 40000, 10000 along b gives 20000 and the flag drops; 25000 gives 50000 and it
    // stays.
    if (impulse > vertical)
        TryDropFlag();
}

void vlPowerUpState::PassHeld(int otherIndex, std::int32_t type)
{
    m_held = kNone;
    const int local = LocalNetworkRacer();
    if (local >= 0) {
        // Both racers of a bump come through here on both machines. Requiring the own racer and
        // the lower index leaves one sender, so the pair makes one message.
        if (GetRacerIndex() == local && local < otherIndex)
            vlNetManagerDerived::GetInstance()->SendSwapAndTrigger(local, otherIndex, type, 0);
        return;
    }
    const vlCar*    other = CarOfRacerIndex(otherIndex);
    vlPowerUpState* state = other ? other->GetPowerUpState() : nullptr;
    if (state)
        state->SwapAndTriggerPickup(GetRacerIndex(), otherIndex, type);
}

void vlPowerUpState::SwapAndTriggerPickup(int /*giverIndex*/, int /*receiverIndex*/, std::int32_t type)
{
    if (type == kNone || !IsValidType(type))
        return;
    // Ending the active type first lets Give use an immediate kind at once instead of holding it.
    // Give is forced, so what the receiver held is replaced; a kind that is neither immediate nor
    // shootable stays held.
    Deactivate();
    Give(type, true, nullptr);
    const vlPowerUp* kind = vlPowerUpMgr::Find(type);
    if (kind && kind->Shootable)
        UseHeld();   // a passed weapon goes off on its receiver
}

void vlPowerUpState::TakeFlag()
{
    m_carrier = 1;
    // While this runs, OnBump does not let the flag be stolen and TryDropFlag refuses; DropFlag
    // itself does not test it.
    m_immunity = kFlagImmunity;
}

void vlPowerUpState::DropFlag()
{
    m_carrier = 0;
    m_dropped = 1;
}

bool vlPowerUpState::TryDropFlag()
{
    if (!m_ctfRace || m_immunity > 0.0f)
        return false;
    DropFlag();
    return true;
}

void vlPowerUpState::Update()
{
    const float dt = datFrameTimer::Seconds();
    if (m_active != kNone) {
        m_timer -= dt;
        vlPowerUp*  kind = vlPowerUpMgr::Find(m_active);
        vlCarAudio* audio = m_car ? m_car->GetCarAudio() : nullptr;
        // Tested before the kind's update, so in the frame the time runs out the kind is ended
        // without one more update.
        if (m_timer <= 0.0f) {
            Deactivate();
        } else if (m_shot) {
            if (kind && m_car)
                kind->UpdateShot(*m_car);
            if (audio)
                audio->targetLock = GetTarget() != nullptr;
        } else {
            if (kind && m_car)
                kind->UpdateActive(*m_car);
            if (audio)
                if (vlPowerUpSounds* sounds = audio->GetPowerUpSounds())
                    sounds->SetActive(kind && kind->ShowsActiveEffect() && m_active != kShield);
        }
    }
    if (m_immunity > 0.0f)
        m_immunity -= dt;

    const Vector3 target = CarPosition(m_car);
    if (m_flyIn <= 0.0f) {
        m_icon = target;
    } else {
        // The icon first moves along with the car, so that the approach closes the gap even at
        // speed. The step grows as m_flyIn falls, from 0.25 at 0.75 to 1 at 0, and the next update
        // puts the icon on the car.
        m_flyIn = std::max(0.0f, m_flyIn - dt);
        if (const vlCarSim* sim = SimOf(m_car); sim && sim->GetBody()) {
            Vector3 move = sim->GetBody()->GetVelocity();
            move.Scale(dt);
            m_icon.Add(move);
        }
        const float step = 1.0f - m_flyIn;
        Approach(m_icon.x, target.x, 1.0f, step);
        Approach(m_icon.y, target.y, 1.0f, step);
        Approach(m_icon.z, target.z, 1.0f, step);
    }

    if (m_fade > 0.0f) {
        m_fade -= dt;
        if (m_fade <= 0.0f) {
            m_fade = 0.0f;
            m_fading = kNone;
        }
    }

    // Written at each update while the option is on, so the drag goes with the first update after
    // the flag is lost. Without the option extraDrag is left alone.
    if (m_flagHandicap) {
        // The game's simulation always builds its damping part as a vlCarAero.
        vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr;
        if (auto* aero = sim ? static_cast<vlCarAero*>(sim->GetAero()) : nullptr)
            aero->extraDrag = m_carrier ? kCarrierDrag : 0.0f;
    }
}

void vlPowerUpState::Draw()
{
    if (!m_car)
        return;
    gfxSetZFunc(kDepthLessEqual);
    if (vlPowerUp* kind = vlPowerUpMgr::Find(m_active)) {
        if (m_shot)
            kind->DrawShot(*m_car, m_backwards != 0);
        else
            kind->DrawActive(*m_car, &m_icon);
    }
    // Can be drawn together with a new active type: ApplyHit ends one kind and starts the next in
    // one call, and the old one fades at the place saved then.
    if (vlPowerUp* fading = vlPowerUpMgr::Find(m_fading))
        fading->DrawFade(*m_car, m_fadePosition, m_fade);
}
