/*
 * Charges a turbo from driving in the slipstream of other cars and spends it as a forward push.
 * Update has two modes: while not firing, it looks for the strongest slipstream and fills or
 * drains the charge; while firing, the same charge is the boost's clock and runs down to Reset. A
 * full charge sets the charged flag, which CanFire needs and which also picks the faster drain.
 * Screen blur and field of view change only for a racer that has a viewport, and the exhaust is
 * updated at the end of both modes.
 */
#include "racing/vlcar/sim/SSTurbo.h"

#include <algorithm>
#include <cmath>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/car/TurboBlur.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {

float SpeedMph(const vlCar& car)
{
    const vlCarSim* sim = car.GetCarSim();
    return sim ? sim->GetSpeed() * vlSSTurbo::kMph : 0.0f;
}

// Links to other cars are kept as ids and looked up at each use; the cast gives null when the id
// resolves to nothing or to an instance that is not a car.
const vlCar* CarOf(phInstId id) { return dynamic_cast<const vlCar*>(phInst::Resolve(id)); }

} // namespace

vlSSTurbo::vlSSTurbo() : m_exhaust(std::make_unique<vlExhaust>()) {}

vlSSTurbo::~vlSSTurbo() = default;

void vlSSTurbo::Init(int racerId, vlCar* car)
{
    m_racerId = racerId;
    m_car = car;
}

void vlSSTurbo::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "turboBoostExp", &turboBoostExp);
    parser.AddField(parFloat, "turboBoostAmount", &turboBoostAmount);
    parser.AddField(parFloat, "turboUseTime", &turboUseTime);
    parser.AddField(parFloat, "turboRegenTime", &turboRegenTime);
    parser.AddField(parFloat, "turboFalloffTime", &turboFalloffTime);
    parser.AddField(parFloat, "chargedFalloffTime", &chargedFalloffTime);
    parser.AddField(parFloat, "fovOutTime", &fovOutTime);
    parser.AddField(parFloat, "fovInTime", &fovInTime);
    parser.AddField(parFloat, "turboFOV", &turboFOV);
    parser.AddField(parFloat, "blurOffTime", &blurOffTime);
    parser.AddField(parFloat, "blurStartAmount", &blurStartAmount);
    parser.AddField(parFloat, "stayFullTime", &stayFullTime);
    parser.AddField(parFloat, "loseCHargeSpeed", &loseCHargeSpeed);
    parser.AddField(parFloat, "envelopeD1", &envelopeD1);
    parser.AddField(parFloat, "envelopeD2", &envelopeD2);
    parser.AddField(parFloat, "envelopeD3", &envelopeD3);
    parser.AddField(parFloat, "flameTime", &flameTime);
    parser.AddField(parFloat, "flameSize", &flameSize);
    m_exhaust->AddSmokeFields(parser);
}

void vlSSTurbo::CheckFields()
{
    // The entries marked true are divided by in Update or Envelope, or make up the width that
    // Envelope divides by, so they go through the divisor check.
    const struct {
        float*      value;
        float       fallback;
        bool        divisor;
        const char* name;
    } kFields[] = {
        {&turboUseTime, 1.5f, true, "turboUseTime"},           {&turboRegenTime, 0.75f, true, "turboRegenTime"},
        {&turboFalloffTime, 15.0f, true, "turboFalloffTime"},  {&chargedFalloffTime, 0.9f, true, "chargedFalloffTime"},
        {&fovOutTime, 1.0f, true, "fovOutTime"},               {&fovInTime, 2.0f, true, "fovInTime"},
        {&turboFOV, 30.0f, false, "turboFOV"},                 {&blurOffTime, 0.25f, true, "blurOffTime"},
        {&blurStartAmount, 0.25f, false, "blurStartAmount"},   {&stayFullTime, 1.0f, false, "stayFullTime"},
        {&loseCHargeSpeed, 20.0f, false, "loseCHargeSpeed"},   {&envelopeD1, 38.0f, true, "envelopeD1"},
        {&envelopeD2, 1.0f, true, "envelopeD2"},               {&envelopeD3, 3.625f, true, "envelopeD3"},
        {&flameTime, 1.5f, false, "flameTime"},                {&flameSize, 1.0f, false, "flameSize"},
    };
    for (const auto& field : kFields)
        if (field.divisor)
            coreCheckDivisor(*field.value, field.fallback, "vlSSTurbo", field.name);
        else
            coreCheckFloat(*field.value, field.fallback, "vlSSTurbo", field.name);
    // The push falls as charge^exponent over a charge of 1 to 0: a negative exponent has no end.
    coreCheckFloat(turboBoostExp, 3.0f, 0.0f, kCoreValueLimit, "vlSSTurbo", "turboBoostExp");
    coreCheckFloat(turboBoostAmount, 100.0f, 0.0f, kCoreValueLimit, "vlSSTurbo", "turboBoostAmount");
}

// Leaves the field of view, blur and glow alone: Update calls this when a charge runs out, and the
// view then eases back instead of jumping. ResetAll also clears the first and the last.
void vlSSTurbo::Reset()
{
    firing = 0;
    charge = 0.0f;
    charged = 0;
    holdTimer = 0.0f;
}

void vlSSTurbo::ResetAll()
{
    Reset();
    fovAdd = 0.0f;
    m_exhaust->ResetGlow();
}

const vlCar* vlSSTurbo::Follower() const { return CarOf(m_follower); }

const vlCar* vlSSTurbo::Source() const { return CarOf(m_source); }

// The racer id doubles as the index into the player table, so it is held against both the player
// count and the table's size. The -1 for everyone else makes Update skip the view effects.
int vlSSTurbo::Viewport() const
{
    const vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
    if (m_racerId < 0 || m_racerId >= race.mNumPlayers || m_racerId >= vlRaceConfig::kMaxPlayers)
        return -1;
    return race.mPlayers[m_racerId].mView;
}

float vlSSTurbo::SlipstreamStrength(const vlCar& other) const
{
    const vlCarSim* own = m_car ? m_car->GetCarSim() : nullptr;
    const float     mph = m_car ? SpeedMph(*m_car) : 0.0f;
    if (mph < minSpeed || !own || !own->GetBody())
        return 0.0f;
    // The speed factor is 0 at minSpeed and reaches its cap of 1 at minSpeed + speedRange.
    return Envelope(own->GetBody()->GetPosition(), std::min((mph - minSpeed) / speedRange, 1.0f), other);
}

float vlSSTurbo::Envelope(const Vector3& position, float speedFactor, const vlCar& other) const
{
    const vlCarSim* theirs = other.GetCarSim();
    if (!theirs || !theirs->GetBody())
        return 0.0f;
    Vector3 local;
    // In the other car's own space a positive z lies behind it, since cars face -z.
    theirs->GetBody()->GetMatrix().UnTransform(position, local);
    const float z = local.z;
    // Written as a negation so that a NaN distance also gives no slipstream.
    if (!(z > 0.0f && z <= envelopeD1))
        return 0.0f;
    // The wake widens with distance while its strength fades. With D1 = 38, D2 = 1 and D3 = 3.625,
    // a car 19 behind has t = 0.5 and a width of 2.3125; at 1.15625 to the side it gets 0.5 * 0.5
    // = 0.25 of the speed factor.
    const float t = z / envelopeD1;
    const float width = envelopeD2 + (envelopeD3 - envelopeD2) * t;
    const float x = std::fabs(local.x);
    // As x is not negative, x < width also means the width divided by is above 0.
    return x < width ? (1.0f - x / width) * (1.0f - t) * speedFactor : 0.0f;
}

bool vlSSTurbo::FindSlipstream(float& best, vlCar*& car) const
{
    best = 0.0f;
    car = nullptr;
    const vlCarSim* own = m_car ? m_car->GetCarSim() : nullptr;
    const float     mph = m_car ? SpeedMph(*m_car) : 0.0f;
    if (mph < minSpeed || !own || !own->GetBody())
        return false;
    // The own car's side of the measure is the same for every other car.
    const Vector3       position = own->GetBody()->GetPosition();
    const float         speedFactor = std::min((mph - minSpeed) / speedRange, 1.0f);
    const vlRacerList*  racers = vlRacerList::GetInstance();
    for (int i = 0; racers && i < racers->Count(); ++i) {
        const vlRacer* racer = racers->Get(i);
        vlCar*         other = racer ? racer->GetCar() : nullptr;
        if (!other || other == m_car || !other->GetCarSim() || other->GetCarSim()->GetNumWheels() == 2)
            continue;
        const float s = Envelope(position, speedFactor, *other);
        // The strict comparison keeps the first of equally strong cars in the list and leaves the
        // car null when no strength is above 0.
        if (s > best) {
            best = s;
            car = other;
        }
    }
    return best > 0.0f;
}

bool vlSSTurbo::CanFire() const
{
    const vlCarSim* sim = m_car ? m_car->GetCarSim() : nullptr;
    if (!sim || (sim->GetAbilityLocks() & vlCarSim::kLockNitro) || sim->GetState() != vlCarSim::kDriving)
        return false;
    // The flag alone is not enough: once the hold time is over the charge sinks below 1 while
    // charged stays set, and the turbo cannot fire until it is full again.
    return charged && charge >= 1.0f && !firing;
}

bool vlSSTurbo::TryFire()
{
    if (!CanFire())
        return false;
    Fire();
    return true;
}

// Does not ask CanFire itself and uses m_car unchecked; through TryFire, CanFire has already
// established that there is a car with a simulation.
void vlSSTurbo::Fire()
{
    firing = 1;
    charge = 1.0f;
    if (vlCarAudio* audio = m_car->GetCarAudio())
        audio->RequestHud(vlCarAudio::kHudTurbo);
}

void vlSSTurbo::Update()
{
    const float dt = datFrameTimer::Seconds();
    const int   view = Viewport();
    vlCarSim*   sim = m_car ? m_car->GetCarSim() : nullptr;
    strength = 0.0f;
    if (!sim)
        return;
    if (!firing) {
        if (!(sim->GetAbilityLocks() & vlCarSim::kLockSST)) {
            const float rate = 1.0f / (charged ? chargedFalloffTime : turboFalloffTime);
            float       found = 0.0f;
            vlCar*      other = nullptr;
            // The search stands first so that it runs, and can fill in the other car, even when
            // alwaysCharge is set.
            const bool  slipstream = FindSlipstream(found, other) || alwaysCharge;
            if (!slipstream) {
                holdTimer -= dt;
                if (holdTimer <= 0.0f) {
                    m_exhaust->glow = std::max(0.0f, m_exhaust->glow - 0.1f);
                    charge -= dt * rate;
                    // Below this speed the drain is 11 times as fast: a full charge that takes 0.9
                    // s to drain is gone in about 0.08 s.
                    if (SpeedMph(*m_car) < loseCHargeSpeed)
                        charge -= dt * rate * 10.0f;
                    if (charge <= 0.0f)
                        Reset();
                }
            } else {
                strength = alwaysCharge ? 1.0f : found;
                m_exhaust->glow = strength;
                // With alwaysCharge there may be no car ahead. Otherwise the link is made both
                // ways: the leading car learns its follower and this one its source.
                if (other) {
                    if (vlSSTurbo* theirs = other->GetCarSim() ? other->GetCarSim()->GetTurbo() : nullptr)
                        theirs->m_follower = m_car->GetId();
                    m_source = other->GetId();
                }
                // From empty, a regeneration time of 0.75 and a falloff time of 15 give 1.333 +
                // 0.067 = 1.4 per second at strength 1, so about 0.71 s to full; half the strength
                // takes twice as long.
                charge += (1.0f / turboRegenTime + rate) * dt * strength;
                // Staying in the slipstream holds the charge at exactly 1, as CanFire requires,
                // and renews the hold time each step.
                if (charge >= 1.0f) {
                    charge = 1.0f;
                    charged = 1;
                    holdTimer = stayFullTime;
                }
            }
            if (view >= 0) {
                // A blur of 1 means a clear picture, as the amount shown is 1 - blur; each step
                // closes the share dt / blurOffTime of the gap.
                if (blur != 1.0f) {
                    blur += (1.0f - blur) * dt / blurOffTime;
                    vlTurboBlur::SetAmount(view, 1.0f - blur);
                }
                Approach(fovAdd, restFovAdd, turboFOV / fovInTime, dt);
            }
        }
    } else {
        charge -= dt / turboUseTime;
        // Reset also sets the charge to 0, and the step still goes on to the push, which is then 0
        // for any exponent above 0.
        if (charge <= 0.0f)
            Reset();
        // Half the charge with exponent 3 and amount 100 gives 0.125 * 100 = 12.5, the
        // acceleration at full throttle with all wheels down.
        const float a = std::pow(std::max(0.0f, charge), turboBoostExp) * turboBoostAmount;
        if (phRigidBody* body = sim->GetBody(); body && sim->GetInstance() && sim->GetNumWheels() > 0) {
            const float ground = static_cast<float>(sim->NumWheelsOnGround()) / static_cast<float>(sim->GetNumWheels());
            Vector3     push = sim->GetInstance()->GetMatrix()->c;   // the car faces -z
            push.Scale(-a * sim->throttle * ground * body->GetMass());
            body->AddForce(push);
        }
        if (view >= 0) {
            blur = blurStartAmount;
            if (screenBlur)
                vlTurboBlur::SetAmount(view, 1.0f - blur);
            Approach(fovAdd, turboFOV, turboFOV / fovOutTime, dt);
        }
    }
    // A car with racer id -1 has its exhaust follow that of the first player's turbo, if there is
    // one; other cars pass null.
    const vlPlayer* first = m_racerId == -1 ? vlGetPlayer(0) : nullptr;
    const vlCarSim* leader = first && first->GetCar() ? first->GetCar()->GetCarSim() : nullptr;
    m_exhaust->Follow(leader && leader->GetTurbo() ? &leader->GetTurbo()->Exhaust() : nullptr);
}
