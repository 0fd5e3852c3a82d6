/*
 * Turns a car's collisions into damage and its consequences: sparks, sounds, rumble, broken
 * panels, wipeouts and explosions. OnImpact reads the contact list, plays the effects and passes
 * one point and one impulse to ApplyImpact, which works out the damage and fills a vlDamageEvent.
 * Deliver applies that event at once outside a network game; in one, it sends the local player's
 * event instead. ApplyDamageEvent alone turns an event into car state, sound and panel changes.
 * Init must come first, since it sets the car, the sim and the thresholds; Update then runs the
 * timers down and clears what the last impacts left.
 */
#include "racing/vlcar/damage/CarDamage.h"

#include <algorithm>
#include <cmath>

#include "racing/vlcar/Car.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/impacts/EffectAdapters.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/powerups/ForceField.h"
#include "racing/zel/src/camera/ApproachCS.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/input/ForceFeedback.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/vehicle/driver/Driver.h"
#include "racing/zel/src/vehicle/driver/Stuck.h"
#include "racing/zel/src/vehicle/sim/Aero.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/sim/Gyro.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

constexpr float kSendStep = 20000.0f;   // new damage before a small hit is sent again
// Seconds that must pass after a send before damage growth alone can cause another.
constexpr float kResendGuard = 1.0f;
// A squared distance, compared with dx * dx + dz * dz: the reach itself is about 1.12.
constexpr float kPanelReach2 = 1.25f;
constexpr float kHeadlightHit = 7500.0f;
// The roof, which only a heavy landing on it knocks off; the health a panel starts a new damage
// stage with.
constexpr int          kTopPanel = 10;
constexpr std::int32_t kStageHealth = 15000;

// A null instance, or one without an archetype, gives 0, so callers can test flags without
// checking for either first.
std::uint32_t TypeFlagsOf(const phInst* instance)
{
    const phArchetype* archetype = instance ? instance->GetArchetype() : nullptr;
    return archetype ? archetype->TypeFlags() : 0;
}

bool IsRacerCar(const phInst* instance)
{
    return (TypeFlagsOf(instance) & (vlCarDamage::kPlayerCarFlag | vlCarDamage::kOpponentCarFlag)) != 0;
}

int PlayerCount() { return VLCONFIG.mLoadedRaceConfig.mNumPlayers; }

// The racer index that a racer car's instance flags carry (opponents from 128), -1 for others.
int RacerIndexOf(const phInst* instance)
{
    if (!IsRacerCar(instance))
        return -1;
    // The index sits above the low four bits, stored plus one: flags of 0x30 give 2 for a player
    // and 130 for an opponent. A player's car with nothing stored gives -1, which OnImpact rejects
    // before it shifts by the index.
    const int index = (instance->flags >> 4) - 1;
    return TypeFlagsOf(instance) & vlCarDamage::kOpponentCarFlag ? index + 128 : index;
}

// Gives -1 outside a network game; Deliver chooses between applying and sending by that sign.
int LocalNetworkRacer()
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    return net && net->InNetworkGame() ? net->GetPlayerIndex() : -1;
}

} // namespace

// The strings are the keys of the tuning file, so a member can be renamed freely but a changed
// string no longer matches existing files. Each type has to fit the member whose address is
// passed.
void vlCarDamage::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "MaxDamage", &MaxDamage);
    parser.AddField(parFloat, "MedDamage", &MedDamage);
    parser.AddField(parFloat, "ImpactThreshold", &ImpactThreshold);
    parser.AddField(parFloat, "WipeoutThreshold", &WipeoutThreshold);
    parser.AddField(parFloat, "WeightxferThreshold", &WeightxferThreshold);
    parser.AddField(parFloat, "ExplodeThreshold", &ExplodeThreshold);
    parser.AddField(parFloat, "JoltThreshold", &JoltThreshold);
    parser.AddField(parFloat, "FatalBlow", &FatalBlow);
    parser.AddField(parFloat, "WipeoutDelay", &WipeoutDelay);
    parser.AddField(parFloat, "DamageOutDelay", &DamageOutDelay);
    parser.AddField(parFloat, "RegenerateRate", &RegenerateRate);
    parser.AddField(parFloat, "ExplodeImpulse", &ExplodeImpulse);
    parser.AddField(parVector4, "SparkStartColor", &SparkStartColor);
    parser.AddField(parVector4, "SparkEndColor", &SparkEndColor);
    parser.AddField(parVector3, "SparkVelVar", &SparkVelVar);
    parser.AddField(parFloat, "SparkLifeTime", &SparkLifeTime);
    parser.AddField(parFloat, "SparkEmitMod", &SparkEmitMod);
    parser.AddField(parFloat, "SparkSize", &SparkSize);
    parser.AddField(parVector3, "RoofSparkVelVar", &RoofSparkVelVar);
    parser.AddField(parInt, "BottomOutCap", &BottomOutCap);
}

// Defaults scale with the car's mass and are set before Load, so that a value in the file replaces
// them and an absent one leaves them. A mass of 1500 gives MaxDamage 375000, ImpactThreshold 1500,
// WipeoutThreshold 3000 and FatalBlow 7500. Without a sim the members keep the values they had.
void vlCarDamage::Init(vlCar& car, const char* name)
{
    m_car = &car;
    m_sim = car.GetCarSim();
    if (m_sim) {
        const float mass = m_sim->GetMass();
        MaxDamage = 250.0f * mass;
        MedDamage = 125.0f * mass;
        ImpactThreshold = mass;
        WipeoutThreshold = 2.0f * mass;
        WeightxferThreshold = 1.5f * mass;
        ExplodeThreshold = 10.0f * mass;
        JoltThreshold = 10.0f * mass;
        FatalBlow = 5.0f * mass;
    }
    SetName(name);
    // The engine's smoke is scaled by the most damage: a file's zero or bad value keeps the
    // car's own.
    const float most = MaxDamage;
    Load();
    coreCheckDivisor(MaxDamage, most, "vlCarDamage", "MaxDamage");
}

// Clears lastTotal along with total: ApplyDamageEvent shows the medium damage only when the total
// crosses MedDamage from below, so a repaired car can show it again. The multipliers return to 1
// and a running recovery is dropped.
void vlCarDamage::Reset()
{
    total = lastTotal = 0.0f;
    if (vlCarModel* model = m_car ? m_car->GetCarModel() : nullptr)
        model->RepairPanels();
    vehDamage::Reset();
    recoveryTimer = 0.0f;
    exploding = 0;
    hitMask = 0;
    damageTaken = racerTaken = damageDealt = 1.0f;
    resendGuard = 0.0f;
}

float vlCarDamage::GetDamageMultiplier(const phInst* other) const
{
    // Against anything but a racer's car only the car's own factor counts. Against a racer three
    // factors multiply: damageDealt 2 of the other, racerTaken 0.5 and damageTaken 1.5 give 1.5.
    if (!IsRacerCar(other))
        return damageTaken;
    const vlCar*        otherCar = static_cast<const vlCar*>(other);
    // The flags show a racer's car but not its class, so the cast pointer is used only once the
    // class type matches; otherwise the other side's factor is 1.
    const vlCarDamage*  otherDamage = other->GetClassType() == vlCar::kClassType ? otherCar->GetCarDamage() : nullptr;
    return (otherDamage ? otherDamage->damageDealt : 1.0f) * racerTaken * damageTaken;
}

// Sparks asks this to hold back its bursts; ApplyImpact does not, so the check itself takes
// nothing off the damage.
bool vlCarDamage::IsShielded() const
{
    const vlPowerUpState* state = m_car ? m_car->GetPowerUpState() : nullptr;
    return state && state->GetActiveType() == vlPowerUpState::kShield;
}

void vlCarDamage::PlayPattern(int pattern) const
{
    if (vehFeedback* feedback = m_car ? m_car->GetFeedback() : nullptr)
        feedback->PlayPattern(pattern);
}

// Static, so all cars share one countdown.
float vlCarDamage::rumbleLeft = vlCarDamage::kRumbleTime;

// A strong hit starts the countdown only when it has run out, and while it runs weaker hits play
// too, each at its own strength. The time is taken off here and not in Update, so it passes only
// with impacts. The force sent is a third of the impulse: 30000 gives 10000.
void vlCarDamage::Rumble(float strength) const
{
    if (strength > kRumbleStrength && rumbleLeft <= 0.0f)
        rumbleLeft = kRumbleTime;
    if (rumbleLeft <= 0.0f)
        return;
    rumbleLeft -= datFrameTimer::Seconds();
    // The engine's jolt: a square wave of 75 ms for 0.15 s, its frontal-collision effect.
    if (FORCEFEEDBACK && FORCEFEEDBACK->HasDevice(0))
        FORCEFEEDBACK->PlayFrontalCollision(0, coreSaturateToInt(strength * 10000.0f / 30000.0f));
}

void vlCarDamage::JoltCamera() const
{
    // The player found by index must also be driving this very car, or another car's camera could
    // be shaken.
    const vlPlayer* player = m_car ? vlGetPlayer(m_car->playerIndex) : nullptr;
    vlPlayerCamera* cameras = player && player->GetCar() == m_car ? player->GetCamera() : nullptr;
    // Only a camera that follows the car with an approach can shake.
    if (auto* shown = cameras ? dynamic_cast<camApproachCS*>(cameras->View().current) : nullptr)
        shown->Jolt();
}

void vlCarDamage::OnImpact(phImpactList& impacts, phInst* other)
{
    phRigidBody* body = m_sim ? m_sim->GetBody() : nullptr;
    if (IsDestroyed() || !body || impacts.Count() == 0)
        return;
    // Each impact sets the centre of mass to this height and leaves its x and z alone.
    Vector3 com = m_sim->GetCenterOfMass();
    com.y = 0.001f;
    m_sim->SetCenterOfMass(com);
    if (vehStuck* stuck = m_car ? m_car->GetStuck() : nullptr)
        stuck->CaptureStart();

    // Only players' cars are recorded, one bit each: racer 2 sets bit value 4. The limit of 16
    // matches the width of the mask, which Update clears.
    const int otherRacer = RacerIndexOf(other);
    if (TypeFlagsOf(other) & kPlayerCarFlag && otherRacer >= 0 && otherRacer < PlayerCount() && otherRacer < 16)
        hitMask = static_cast<std::uint16_t>(hitMask | (1u << otherRacer));

    // The last contact stands for the whole list: its position is where velocities are measured
    // and where ApplyImpact places the damage. Positions are kept per side, so it matters whether
    // this car is instance A.
    const int       last = impacts.Count() - 1;
    const phImpact& lastImpact = impacts.Impact(last);
    const bool      weAreA = impacts.InstanceA() == m_car;
    const Vector3   point = weAreA ? lastImpact.positionA : lastImpact.positionB;
    Vector3         ownVelocity, otherVelocity{0.0f, 0.0f, 0.0f};
    m_car->GetVelocityAtPoint(point, ownVelocity);
    if (other)
        other->GetVelocityAtPoint(point, otherVelocity);
    Vector3 impulse;
    impacts.GetTotalImpulse(m_car, impulse);
    const float strength = impulse.Mag();

    Rumble(strength);
    const bool isPlayer = (TypeFlagsOf(m_car) & kPlayerCarFlag) != 0;
    if (strength > JoltThreshold && isPlayer) {
        JoltCamera();
        PlayPattern(kPatternJolt);
        // About 30 sparks are shared among the contacts: 8 contacts get 3 each, and more than 30
        // get none.
        const int each = 30 / impacts.Count();
        for (int i = 0; i < impacts.Count(); ++i)
            vlSparkSystems::Spawn(7, each, weAreA ? impacts.Impact(i).positionA : impacts.Impact(i).positionB, 2.0f,
                                  {0.0f, 2.5f, 0.0f}, {4.0f, 2.5f, 4.0f});
    }

    // The first contact's normal is the fallback. Normals that cancel out, as when the car is
    // squeezed from two sides, leave a sum too short to normalize.
    Vector3 normal;
    impacts.GetNormal(0, m_car, normal);
    if (impacts.Count() > 1) {
        Vector3 sum{0.0f, 0.0f, 0.0f};
        for (int i = 0; i < impacts.Count(); ++i) {
            Vector3 n;
            impacts.GetNormal(i, m_car, n);
            sum.Add(n);
        }
        if (sum.Mag() >= 0.001f)
            normal.NormalizeFrom(sum);
    }

    const Matrix34& matrix = body->GetMatrix();
    vehAero*        aero = m_sim->GetAero();
    // Extra damping applies to a landing with a wheel on the ground, when the reversed normal lies
    // within about 38 degrees of the car's up axis.
    if (aero && m_sim->LandingDampFactor > 1.0f && m_sim->NumWheelsOnGround() > 0 && -normal.Dot(matrix.b) > 0.78525f)
        aero->dampScale = m_sim->LandingDampFactor;

    if (strength > 30.0f) {
        Vector3 relative = body->GetVelocity();
        if (other)
            relative.Subtract(otherVelocity);
        Sparks(impacts, ownVelocity, otherVelocity, relative, normal, strength, other);
    }
    // Comes before the force field's early return and the no-damage switch, so the power-up hears
    // of bumps that cause no damage.
    if (vlPowerUpState* state = m_car->GetPowerUpState())
        state->OnBump(strength, impulse, otherRacer);

    // An explosive force field damages by how near it is, not by its push: the whole of it
    // within a metre, nothing from 20 m on. A field that does not damage only pushes.
    bool fromField = false;
    if (other && other->GetClassType() == vlForceField::kClassType) {
        if (!static_cast<const vlForceField*>(other)->flag)
            return;
        // At 10 m, near is 0.5. With multipliers of 1 the impulse is then 1.6 times MaxDamage, and
        // the third that ApplyImpact takes makes it about 0.53 of MaxDamage.
        const float near = std::clamp(1.0f - 0.05f * (other->GetMatrix()->d - body->GetPosition()).Mag(), 0.0f, 1.0f);
        Vector3     direction = impulse;
        direction.Normalize();
        impulse = direction * (GetDamageMultiplier(other) * MaxDamage * near * 3.2f);
        fromField = true;
    }
    // The switch stops only the damage; sparks, sound, rumble and camera jolt have already
    // happened.
    if (!vlCheats::NoDamageSwitch)
        ApplyImpact(point, impulse, other, true, fromField);
}

// Sorts the contact into a hit or a scrape by the angle between the relative velocity and the
// normal. A hit makes only a sound here; a scrape also throws sparks and plays its own feedback
// pattern. Sparks for a car on its side or roof come first and depend on neither.
void vlCarDamage::Sparks(const phImpactList& impacts, const Vector3& ownVelocity, const Vector3& otherVelocity,
                         const Vector3& relative, const Vector3& normal, float strength, const phInst* other)
{
    const phRigidBody* body = m_sim->GetBody();
    const Matrix34&    matrix = body->GetMatrix();
    const bool         weAreA = impacts.InstanceA() == m_car;
    const bool         shielded = IsShielded();
    const auto burst = [&](int count, const Vector3& velocity, const Vector3& variation) {
        if (shielded || count <= 0)
            return;
        // At least one spark per contact, so a small count can grow: 5 sparks over 8 contacts
        // become 8.
        const int each = std::max(1, count / impacts.Count());
        for (int i = 0; i < impacts.Count(); ++i)
            vlSparkSystems::Burst(each, weAreA ? impacts.Impact(i).positionA : impacts.Impact(i).positionB, velocity,
                                  variation, SparkStartColor, SparkEndColor, SparkLifeTime, SparkSize);
    };
    // The up axis is level or points down, so the body is sliding on its side or roof. One spark
    // per unit of speed, up to 25.
    if (matrix.b.y < 0.1f)
        burst(std::min(coreSaturateToInt(ownVelocity.Mag()), 25), ownVelocity, RoofSparkVelVar);

    const float speed = relative.Mag();
    if (speed <= 5.0f)
        return;
    vlCarAudio* audio = m_car->GetCarAudio();
    // The cosine of the angle between motion and normal; both signs count, so the normal's
    // direction does not matter. At 0.6, motion within about 53 degrees of the normal is a hit.
    // Ground-like normals need 0.7, about 46 degrees.
    const float c = relative.Dot(normal) / speed;
    const float limit = normal.y > 0.5f ? 0.7f : 0.6f;
    if (c >= limit || c <= -limit) {
        if (audio) {
            // True when taking off the other side's velocity left the speed unchanged, as it does
            // when there is no other instance or it stands still.
            const bool scenery = std::fabs(body->GetVelocity().Mag() - speed) <= 0.000001f;
            audio->Impact(strength, vlCarAudio::kHit, scenery, matrix.b.y < 0.7f, RacerIndexOf(other));
        }
        return;
    }
    if (audio)
        audio->Impact(strength, vlCarAudio::kScrape, false, false, -1);
    // Grows with the difference of the squared speeds: 30 against 0 with a SparkEmitMod of 1 gives
    // 9 sparks. The burst stops at 50.
    const float energy = std::fabs(ownVelocity.Mag2() - otherVelocity.Mag2()) * SparkEmitMod * 0.01f;
    Vector3 variation = SparkVelVar;
    if (vlEffectsRandom().Next() % 10 == 0)
        variation.Scale(2.0f);
    burst(std::min(coreSaturateToInt(energy), 50), relative * 0.8f, variation);
    PlayPattern(kPatternScrape);
}

// Takes a third of the impulse, times the multiplier, as damage d, then compares d with each
// threshold in turn. Below ImpactThreshold the total stays as it was, though Deliver still runs.
// With fullDamage false a counting hit adds a fixed 2% of MaxDamage, whatever its strength.
void vlCarDamage::ApplyImpact(const Vector3& point, const Vector3& impulse, const phInst* other, bool fullDamage,
                              bool skipVertical)
{
    const phRigidBody* body = m_sim ? m_sim->GetBody() : nullptr;
    // A NaN or infinite impulse would stay in the total for good, so it is dropped before anything
    // is written.
    if (!body || !impulse.IsFinite() || !point.IsFinite())
        return;
    const Matrix34& matrix = body->GetMatrix();
    float s = impulse.Mag();
    // The push along the car's up axis is taken off the strength, so landing on the wheels costs
    // little: 5000 with 4000 of it upward leaves 1000. A force field's impulse skips this and
    // keeps its full strength.
    if (!skipVertical) {
        const float up = impulse.Dot(matrix.b);
        if (up > 0.0f)
            s = std::max(s - up, 0.0f);
    }
    // Kept in the car's own space, so it stays on the same spot of the body as the car moves.
    matrix.UnTransform(point, impactPoint);
    impactStrength = s;

    float       d = GetDamageMultiplier(other) * s * 0.33333f;
    vlCarModel* model = m_car->GetCarModel();
    // The car is upside down. The roof goes directly, not through the event, and the tripled d is
    // what the thresholds below see.
    if (d > 500.0f && matrix.b.y < -0.7f) {
        if (model)
            model->Type().SetPanelState(kTopPanel, vlCarModelType::kKnockedOff);
        d *= 3.0f;
    }
    vlDamageEvent event;
    float         newTotal = total;
    if (d > ImpactThreshold) {
        Vector3 arm = point;
        arm.Subtract(matrix.d);
        // 0 is the side away from the matrix's a axis, 1 the side along it. ApplyDamageEvent hands
        // it to the model when the damage becomes visible.
        impactSide = arm.Dot(matrix.a) < 0.0f ? 0 : 1;
        newTotal = fullDamage ? total + d : total + 0.02f * MaxDamage;

        if (d > WipeoutThreshold) {
            const bool motorcycle = m_sim->GetNumWheels() == 2;
            const bool playerBike = motorcycle && (TypeFlagsOf(m_car) & kPlayerCarFlag);
            bool       wipeout = true;
            // With racerHits set, contact between racers wipes out only a player's motorcycle, and
            // only above 1.8 times the usual threshold.
            if (racerHits && IsRacerCar(other)) {
                wipeout = playerBike && d > 1.8f * WipeoutThreshold;
                if (playerBike) {
                    coreDisplayf("player motorcycle wipeout override");
                    coreDisplayf("dforc %f, WipeoutThreshold %f, should %d", static_cast<double>(d),
                                 static_cast<double>(WipeoutThreshold), wipeout ? 1 : 0);
                }
            }
            if (wipeout) {
                // Only a motorcycle gets the wipeout event; a car with any other number of wheels
                // gets just the changed damping.
                event.wipeout = motorcycle ? 1 : 0;
                if (vehAero* aero = m_sim->GetAero())
                    aero->dampScale = m_sim->AeroDampFactor;
            }
        }
        if (d > WeightxferThreshold)
            if (vehGyro* gyro = m_car->GetGyro(); gyro && gyro->RollState() != 0)
                gyro->EndTwoWheels();
        if (newTotal >= MaxDamage) {
            // Wear alone cannot destroy the car; that takes one blow above FatalBlow. With a mass
            // of 1500, a total of 373000 and a d of 4000 stop at 374999, while a d of 8000
            // explodes.
            if (fullDamage && d <= FatalBlow) {
                newTotal = MaxDamage - 1.0f;
            } else {
                event.explode = 1;
                const vehFluid* fluid = m_sim->GetFluid();
                // The blast needs a harder hit than the explode event does, and neither water nor
                // a blast still running.
                if ((d > ExplodeThreshold || !fullDamage) && !(fluid && fluid->IsInWater()) && !exploding)
                    event.blast = 1;
            }
        }
        // Panels start to suffer at 4/11 of MaxDamage, about 136364 for a mass of 1500.
        if (newTotal > MaxDamage * 0.36363637f)
            HitPanels(point, d, event);
        PlayPattern(kPatternJolt);
    }
    Deliver(newTotal, event, impulse);
}

// Finds the panel closest to the hit and writes its new health and stage into the event, for
// ApplyDamageEvent to store. The roof is left out, as ApplyImpact handles it.
void vlCarDamage::HitPanels(const Vector3& point, float d, vlDamageEvent& event)
{
    vlCarModel* model = m_car->GetCarModel();
    if (!model)
        return;
    const Matrix34& matrix = m_sim->GetBody()->GetMatrix();
    int   nearest = -1;
    float best = 0.0f;
    const vlCarModelType& type = model->Type();
    for (int i = 0; i < kTopPanel; ++i) {
        if (type.PanelState(i) >= vlCarModelType::kKnockedOff)
            continue;
        Vector3 at;
        matrix.Transform(type.PanelPivot(i).d, at);
        // Height is ignored, so a hit high or low on a door still finds that door.
        const float dx = at.x - point.x, dz = at.z - point.z;
        const float d2 = dx * dx + dz * dz;
        if (nearest < 0 || d2 < best) {
            nearest = i;
            best = d2;
        }
    }
    if (nearest < 0 || best >= kPanelReach2)
        return;
    // A hard hit on one of the first three panels moves one headlight on a step, directly in the
    // model. From 0 and 0 a random one becomes 1; the next such hit makes that one 2.
    if (nearest <= 2 && d > kHeadlightHit) {
        std::int32_t* lights = model->headlightState;
        if (lights[0] == 1)
            lights[0] = 2;
        else if (lights[0] == 2 && lights[1] == 1)
            lights[1] = 2;
        else if (lights[0] == 0 && lights[1] == 0)
            lights[vlEffectsRandom().Next() & 1] = 1;
        else if (lights[0] == 0 && lights[1] == 1)
            lights[1] = 2;
    }
    event.panel = static_cast<std::uint8_t>(nearest);
    event.panelState = type.PanelState(nearest);
    // With health 15000, a d of 4000 leaves 11000, and a d of 14500 leaves 500, raised to 1000. A
    // d of 16000 goes below zero: the panel enters its next stage with 15000 again, and the excess
    // is lost.
    const float health = static_cast<float>(type.Panel(nearest).health) - d;
    if (health < 0.0f) {
        event.panelHealth = kStageHealth;
        event.panelState = type.PanelState(nearest) + 1;
    } else {
        event.panelHealth = std::max(static_cast<std::int32_t>(health), 1000);
    }
}

void vlCarDamage::Deliver(float newTotal, vlDamageEvent& event, const Vector3& impulse)
{
    event.total = newTotal;
    const int local = LocalNetworkRacer();
    if (local < 0) {
        ApplyDamageEvent(event, impulse);
    } else if (m_car->playerIndex == local && !m_car->opponent) {
        // Growth is measured from lastTotal, which moves only when an event is applied. An
        // explosion or wipeout is sent at once, whatever the guard says.
        if ((newTotal > lastTotal + kSendStep && resendGuard <= 0.0f) || event.explode || event.wipeout) {
            vlNetManagerDerived::GetInstance()->SendPlayerDamage(local, event, impulse);
            resendGuard = kResendGuard;
        }
    }
    // In a network game nothing above stores the total, so without this line successive hits would
    // not add up.
    total = newTotal;
}

// Stops one short of MaxDamage, so damage added this way never explodes the car.
void vlCarDamage::AddDamage(float amount)
{
    float newTotal = amount * damageTaken + total;
    if (newTotal >= MaxDamage)
        newTotal = MaxDamage - 1.0f;
    vlDamageEvent event;
    Deliver(newTotal, event, {0.0f, 0.0f, 1.0f});
}

void vlCarDamage::ApplyDamageEvent(const vlDamageEvent& event, const Vector3& /*impulse: throws the rider, once riders exist*/)
{
    vlCarModel* model = m_car ? m_car->GetCarModel() : nullptr;
    // Must run before lastTotal is overwritten: the comparison catches the one event that crosses
    // MedDamage.
    if (event.total > MedDamage && lastTotal < MedDamage && model)
        model->ShowDamage(impactSide);
    lastTotal = total = event.total;
    vehDriver* driver = m_car ? m_car->GetDriver() : nullptr;
    if (event.explode) {
        if (driver)
            driver->Eject();
        // A finished car keeps its state and starts no recovery from this branch, but its total
        // still goes to the maximum below.
        if (m_sim && m_sim->GetState() != vlCarSim::kFinished) {
            m_sim->SetState(vlCarSim::kCrashed);
            if (vlCarAudio* audio = m_car->GetCarAudio()) {
                audio->Explode();
                audio->Wipeout();
            }
            PlayPattern(kPatternCrash);
            // Half the delay for a car that is out without a blast; Explode, called below,
            // replaces it with the full delay.
            recoveryTimer = DamageOutDelay * 0.5f;
        }
        lastTotal = total = MaxDamage;
        if (event.blast)
            Explode();
    } else if (event.wipeout) {
        if (driver)
            driver->Eject();
        if (m_sim && m_sim->GetState() != vlCarSim::kFinished) {
            m_sim->SetState(vlCarSim::kWipedOut);
            recoveryTimer = WipeoutDelay;
            if (vlCarAudio* audio = m_car->GetCarAudio())
                audio->Wipeout();
        }
    }
    if (event.panel < vlDamageEvent::kPanelCount && model) {
        model->Type().Panel(event.panel).health = event.panelHealth;
        model->Type().SetPanelState(event.panel, event.panelState);
    }
}

void vlCarDamage::Explode()
{
    // The exploding flag keeps ApplyImpact from asking for a second blast while the recovery runs.
    recoveryTimer = DamageOutDelay;
    exploding = 1;
    const phRigidBody* body = m_sim ? m_sim->GetBody() : nullptr;
    if (body)
        vlExplosionEffects::Start(kCarExplosion, body->GetMatrix(), 0.2f, 4.0f, 0.0f);
    if (vlCarAudio* audio = m_car ? m_car->GetCarAudio() : nullptr)
        audio->Explode();
    if (vlCarModel* model = m_car ? m_car->GetCarModel() : nullptr)
        model->Type().SetAllPanelsDamaged();
    PlayPattern(kPatternBlast);
}

void vlCarDamage::Update()
{
    // A requested explosion goes straight to ApplyDamageEvent, past Deliver, so it is not sent
    // from here. The request is cleared so that it fires once.
    if (explosionRequest) {
        vlDamageEvent event;
        event.explode = event.blast = 1;
        ApplyDamageEvent(event, {0.0f, 1.0f, 0.0f});
        explosionRequest = 0;
    }
    // Impact strength and hit mask last only from an impact to the next Update, so readers must
    // look before this runs.
    impactStrength = 0.0f;
    hitMask = 0;
    const float dt = datFrameTimer::Seconds();
    if (resendGuard > 0.0f)
        resendGuard -= dt;
    if (recoveryTimer > 0.0f) {
        vlCarModel* model = m_car ? m_car->GetCarModel() : nullptr;
        // The model turns burnt a quarter of a second into the blast: with a DamageOutDelay of 3,
        // once the timer falls below 2.75.
        if (exploding && model && !model->burnt && recoveryTimer < DamageOutDelay - 0.25f)
            model->burnt = true;
        recoveryTimer -= dt;
        if (recoveryTimer < 0.0f) {
            recoveryTimer = 0.0f;
            exploding = 0;
        }
    }
}
