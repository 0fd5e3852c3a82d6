/*
 * Picks what a capture-the-flag or detonation car goes after. PreThink stores the car's position,
 * then ChooseObjective works down a priority list: deliver a carried object, fetch one that is at
 * home, otherwise deal with its carrier through Escort and HideFromStealth. The result is held in
 * m_target and m_beaconTarget, where the beacon overrides the index, and TargetObstacle turns it
 * into one obstacle record. CountCompetitorsAt measures from the stored position, so that has to
 * be set before the choice is made.
 */
#include "racing/vlai/controllers/BattleController.h"

#include "racing/vlai/states/StateChase.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlgame/world/roads/Router.h"

namespace {

// The battle controllers drive no route and no pre-race path.
aiBrainWorld Unrouted(aiBrainWorld world)
{
    world.route = nullptr;
    world.preRacePath = nullptr;
    return world;
}

} // namespace

aiBattleController::aiBattleController(int battleKind, int raceLineMode, const aiBrainWorld& world, aiBrainOwner* owner)
    : aiBrain(raceLineMode, Unrouted(world), owner)
{
    kind = battleKind;
}

aiFlagController::aiFlagController(int raceLineMode, const aiBrainWorld& world, aiBrainOwner* owner)
    : aiBattleController(kCaptureFlag, raceLineMode, world, owner)
{
    Reset();
}

aiBombController::aiBombController(int raceLineMode, const aiBrainWorld& world, aiBrainOwner* owner)
    : aiBattleController(kDetonation, raceLineMode, world, owner)
{
    // Reset is called here rather than in the base constructor, where its virtual ClearMode call
    // would not reach the bomb's override and m_mode would not be initialised yet.
    Reset();
}

void aiBattleController::Reset()
{
    aiBrain::Reset();
    m_target = -1;
    m_beaconTarget = false;
    m_stealthTimer = 0.0f;
    ClearMode();
    SetState(kChase, 0);
    static_cast<aiStateChase*>(State(kChase))->SetUseShortcuts(true);
    m_escapeTimer = -1.0f;
    m_escapeGoal = VEC3_ZERO;
    m_targetAbove = m_freeway = 0;
    m_beacon.SetGoal(VEC3_ZERO);
}

bool aiBattleController::TargetObstacle(aiBrainObstacle& out) const
{
    if (!m_beaconTarget)
        return aiBrain::TargetObstacle(out);
    out = aiBrainObstacle();
    out.position = m_beacon.Goal();
    out.velocity = m_beacon.GetVelocity();
    out.forward = -m_beacon.GetMatrix().c;
    out.halfWidth = out.halfLength = 0.5f;
    out.type = m_beacon.GetObstacleKind();
    return true;
}

void aiBattleController::AimAtGoal(const Vector3& goal)
{
    m_beacon.SetGoal(goal);
    m_beaconTarget = true;
    m_target = -1;
}

void aiBattleController::PreThink(const aiBrainCar& car, const aiBrainFrame& frame)
{
    m_position = car.position;
    if (const aiBrainBattle* battle = Owner() != nullptr ? Owner()->Battle() : nullptr)
        ChooseObjective(car, frame, *battle);
    PersonalityThink(car, frame, nullptr, 0);
}

void aiBattleController::ChooseObjective(const aiBrainCar& car, const aiBrainFrame& frame, const aiBrainBattle& battle)
{
    if (car.powerUp.carrying) {
        // The bomb's Carry answers true only on the frame its mode changes, so a false leaves the
        // delivery goal and the state as they are; the flag's answers true each time and the goal
        // is set anew.
        if (Carry()) {
            AimAtGoal(battle.delivery);
            ChangeState(kChase, 0);
        }
        return;
    }
    if (battle.atHome) {
        AimAtGoal(battle.spawn);
        ChangeState(kChase, 0);
        Fetch();
        return;
    }
    // Last frame's target is dropped before the carrier is looked up, so with no carrier, or one
    // the owner cannot report, the car has no target while its state stays unchanged.
    m_beaconTarget = false;
    m_target = -1;
    aiBrainObstacle carrier;
    if (battle.carrier < 0 || !Owner()->Obstacle(battle.carrier, carrier))
        return;
    const int chosen = Escort(battle, carrier);
    aiBrainObstacle chosenCar;
    if (chosen >= 0 && Owner()->Obstacle(chosen, chosenCar))
        HideFromStealth(chosenCar, frame.dt);
    Vector3 at;
    if (!TargetPosition(at))
        return;
    const Vector3 toTarget = at - car.position;
    // Squared lengths are compared, which spares a root: an offset of (30, 0, 40) gives 2500,
    // exactly 50 m, and still chases.
    if (toTarget.Mag2() < kAttackDistance2)
        Close(car, toTarget);
    else
        ChangeState(kChase, 0);
}

// With the object in a team mate's hands, the first player in index order who is on another team,
// within 100 m of the carrier and not yet taken by a nearer rival becomes the target. Otherwise
// the carrier itself is the target.
int aiBattleController::Escort(const aiBrainBattle& battle, const aiBrainObstacle& carrier)
{
    if (battle.teamRace && battle.carrierTeam == Owner()->Team()) {
        aiBrainObstacle player;
        for (int i = 0; i < Owner()->PlayerCount(); ++i)
            if (Owner()->Obstacle(i, player) && player.team != battle.carrierTeam &&
                (player.position - carrier.position).Mag2() < kCompetitorDistance2 &&
                CountCompetitorsAt(player.position) == 0) {
                m_target = i;
                return i;
            }
        AimAtGoal(FindSafeApproach());
        return -1;
    }
    if (CountCompetitorsAt(carrier.position) > 2) {
        AimAtGoal(FindSafeApproach());
        return -1;
    }
    m_target = battle.carrier;
    return battle.carrier;
}

void aiBattleController::HideFromStealth(const aiBrainObstacle& chosen, float dt)
{
    if (!chosen.shielded) {
        m_stealthTimer = 0.0f;
        return;
    }
    // An unshielded target leaves the timer at 0, so the first shielded frame with a positive dt
    // takes it below 0 and copies the position at once; the beacon then stays put for about 2 s.
    m_stealthTimer -= dt;
    if (m_stealthTimer < 0.0f) {
        m_stealthTimer = kStealthRefresh;
        m_beacon.SetGoal(chosen.position);
    }
    m_beaconTarget = true;
    m_target = -1;
}

void aiBattleController::Close(const aiBrainCar&, const Vector3&) { ChangeState(kAttack, 1); }

int aiBattleController::CountCompetitorsAt(const Vector3& point) const
{
    const aiBrainOwner* owner = Owner();
    if (owner == nullptr)
        return 0;
    const float     mine = (m_position - point).Mag2();
    int             count = 0;
    aiBrainObstacle other;
    for (int i = owner->PlayerCount(); i < owner->ObstacleCount(); ++i) {
        if (!owner->Obstacle(i, other) || other.controllerKind != kind || !other.aiming)
            continue;
        if (other.aim.x != point.x || other.aim.y != point.y || other.aim.z != point.z)
            continue;
        const float theirs = (other.position - point).Mag2();
        // The strict comparison means that a car just as far from the point as this one is not
        // counted.
        if (theirs < kCompetitorDistance2 && theirs < mine)
            ++count;
    }
    return count;
}

Vector3 aiBattleController::FindSafeApproach() const
{
    const aiBrainBattle* battle = Owner() != nullptr ? Owner()->Battle() : nullptr;
    if (battle == nullptr)
        return VEC3_ZERO;
    const aiRouter*      router = World().router;
    const aiRailNetwork* network = World().network;
    std::uint16_t        nodes[aiRouter::kMaxNodeRoute];
    const int            count = router != nullptr && network != nullptr ? router->NodeRoute(battle->spawn, battle->delivery, nodes) : 0;
    for (int i = 0; i < count; ++i)
        if (const aiRailNode* node = network->GetNode(nodes[i]); node != nullptr && CountCompetitorsAt(node->position) == 0)
            return node->position;
    return battle->delivery;
}

bool aiFlagController::Carry() { return true; }

bool aiBombController::Carry()
{
    if (m_mode == kCarrying)
        return false;
    m_mode = kCarrying;
    return true;
}

void aiBombController::Close(const aiBrainCar& car, const Vector3& toTarget)
{
    if (car.velocity.Angle(toTarget) < kNitroAngle)
        RequestNitro();
    ChangeState(kAttack, 1);
    // Leaving kCarrying is what lets Carry answer true again at the next pick-up.
    m_mode = kNear;
}
