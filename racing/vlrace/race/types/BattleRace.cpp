/*
 * Keeps one object in play between its spawn checkpoint and its delivery checkpoint, with
 * mCarrier, a racer index or kNoCarrier, as the single record of who has it. Changes of carrier
 * after loading go through Hand, which keeps the racers' power-up states in step with mCarrier.
 * Without a network session UpdateRules decides pickups, drops and deliveries itself, and a bump
 * goes through StealFlag to SwapFlag. With one, UpdateRules and StealFlag only send requests for
 * the local player, and PickUpFlag, ReturnFlag, DropFlag, SwapFlag and ResetFlag carry out the
 * outcome. mAsked holds back a second request meanwhile.
 */
#include "racing/vlrace/race/types/BattleRace.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/core/Output.h"

namespace {

// The racer whose car's power-up state has the racer index (players, then opponents), the
// numbering the power-ups' bumps use.
vlRacer* RacerAt(int index)
{
    const vlRacerList* racers = vlRacerList::GetInstance();
    // The index is read from the power-up state, not from the place in the list, hence the search.
    // A negative index such as kNoCarrier finds no one.
    for (int i = 0; racers != nullptr && index >= 0 && i < racers->Count(); ++i) {
        vlRacer*              racer = racers->Get(i);
        const vlPowerUpState* state = racer != nullptr && racer->GetCar() != nullptr ? racer->GetCar()->GetPowerUpState() : nullptr;
        if (state != nullptr && state->GetRacerIndex() == index)
            return racer;
    }
    return nullptr;
}

vlPowerUpState* PowerUpsOf(int index)
{
    const vlRacer* racer = RacerAt(index);
    return racer != nullptr ? racer->GetCar()->GetPowerUpState() : nullptr;
}

// The session of a network race, or none.
vlNetManagerDerived* RaceSession()
{
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    return VLCONFIG.mRaceConfig.mNetworkRace && net && net->InNetworkGame() ? net : nullptr;
}

} // namespace

bool vlBattleRace::IsBattleType(int type) { return type == kRaceCaptureTheFlag || type == kRaceBombTag; }

bool vlBattleRace::IsBomb() const { return mRaceType == kRaceBombTag; }

bool vlBattleRace::Load(datAsciiTokenizer& t, vlRaceBase* target)
{
    if (!vlRaceBase::Load(t, target))
        return false;
    // Too few checkpoints do not fail the load; HasObject then keeps UpdateRules from testing
    // checkpoints 0 and 1, which do not both exist.
    if (!HasObject())
        coreErrorf("vlBattleRace::Load - %d checkpoints: the %s needs a spawn and a delivery checkpoint",
                   GetCheckpointCount(), IsBomb() ? "bomb" : "flag");
    mCarrier = kNoCarrier;
    return true;
}

void vlBattleRace::Reset()
{
    vlRaceBase::Reset();
    // Goes through Hand rather than a plain assignment, so that the carrier's power-up state lets
    // go of the object too.
    Hand(kNoCarrier);
}

Vector3 vlBattleRace::SpawnPoint() const { return HasObject() ? GetCheckpoint(kSpawn).position : Vector3{}; }

Vector3 vlBattleRace::DeliveryPoint() const { return HasObject() ? GetCheckpoint(kDelivery).position : Vector3{}; }

int vlBattleRace::CarrierTeam() const
{
    const vlRacer* carrier = RacerAt(mCarrier);
    return carrier != nullptr ? carrier->team : 0;
}

// Frees the old carrier before the new one takes over. When racer 2 loses the object to racer 5,
// 2's state is reset, mCarrier passes through -1 and 5's state takes the flag. If `to` has no
// power-up state, as with kNoCarrier, mCarrier stays -1 and the object is at home. The wait for an
// answer ends in either case.
void vlBattleRace::Hand(int to)
{
    mAsked = false;
    if (vlPowerUpState* from = PowerUpsOf(mCarrier))
        from->ResetFlag();
    mCarrier = kNoCarrier;
    if (vlPowerUpState* state = PowerUpsOf(to)) {
        state->TakeFlag();
        mCarrier = to;
    }
}

void vlBattleRace::UpdateRules()
{
    vlRaceBase::UpdateRules();
    const vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    const vlRacerList*        racers = vlRacerList::GetInstance();
    if (!HasObject() || state == nullptr || racers == nullptr || state->GetState() != vlRaceStateDerived::kRacing)
        return;
    if (RaceSession()) {
        AskHost(VLCONFIG.mRaceConfig.LocalPlayer());
        return;
    }
    if (mCarrier != kNoCarrier) {
        // The power-up state can let go of the object without mCarrier changing, so the two are
        // compared here. The drop is tested before the delivery, so a carrier that has let go does
        // not score.
        const vlPowerUpState* powerUps = PowerUpsOf(mCarrier);
        if (powerUps == nullptr || !powerUps->IsFlagCarrier()) {
            coreDisplayf("vlBattleRace - racer %d dropped the %s", mCarrier, IsBomb() ? "bomb" : "flag");
            Hand(kNoCarrier);
        } else if (IsInCheckpoint(kDelivery, RacerAt(mCarrier)->GetMatrix().d, false, nullptr)) {
            coreDisplayf("vlBattleRace - racer %d scores", mCarrier);
            // The score comes first, because Hand clears the index of the racer who earned it.
            AddScore(mCarrier, 1, IsTeamMode());
            Hand(kNoCarrier);
        }
        // After a drop or a delivery the object can be taken in the next update at the earliest.
        return;
    }
    for (int i = 0; i < racers->Count(); ++i) {
        const vlRacer*        racer = racers->Get(i);
        const vlPowerUpState* state = racer != nullptr && racer->GetCar() != nullptr ? racer->GetCar()->GetPowerUpState() : nullptr;
        if (state != nullptr && IsInCheckpoint(kSpawn, racer->GetMatrix().d, false, nullptr)) {
            coreDisplayf("vlBattleRace - racer %d takes the %s", state->GetRacerIndex(), IsBomb() ? "bomb" : "flag");
            Hand(state->GetRacerIndex());
            return;
        }
    }
}

void vlBattleRace::AskHost(int local)
{
    vlNetManagerDerived* net = RaceSession();
    const vlRacer*       racer = RacerAt(local);
    if (mAsked || !net || !racer)
        return;
    const Vector3& at = racer->GetMatrix().d;
    if (mCarrier == kNoCarrier) {
        mAsked = IsInCheckpoint(kSpawn, at, false, nullptr);
        if (mAsked)
            net->SendPickupFlag(local, 0);
    } else if (mCarrier == local) {
        const vlPowerUpState* powerUps = PowerUpsOf(local);
        // Set up front and taken back in the last branch, where nothing was sent; left set there,
        // it would block the carrier's later drop or delivery request.
        mAsked = true;
        if (powerUps == nullptr || !powerUps->IsFlagCarrier()) {
            const float position[3] = {at.x, at.y, at.z};
            net->SendDropFlag(position, local, 0);
        } else if (IsInCheckpoint(kDelivery, at, false, nullptr)) {
            net->SendReturnFlag(local, true, 0, 0);
        } else {
            mAsked = false;
        }
    }
}

bool vlBattleRace::PickUpFlag(int player, bool refused)
{
    // An accepted pickup can still find the object taken. Only a failed pickup of the local player
    // ends the wait here, since another player's failure does not answer the local request.
    if (refused || mCarrier != kNoCarrier || PowerUpsOf(player) == nullptr) {
        if (player == VLCONFIG.mRaceConfig.LocalPlayer())
            mAsked = false;
        return false;
    }
    coreDisplayf("vlBattleRace - racer %d takes the %s", player, IsBomb() ? "bomb" : "flag");
    Hand(player);
    return true;
}

void vlBattleRace::ReturnFlag(int player)
{
    // A repeated delivery finds mCarrier already cleared and does not score twice. The second test
    // covers player -1, which would equal mCarrier while no one carries the object.
    if (player != mCarrier || mCarrier == kNoCarrier)
        return;
    coreDisplayf("vlBattleRace - racer %d scores", mCarrier);
    AddScore(mCarrier, 1, IsTeamMode());
    Hand(kNoCarrier);
}

void vlBattleRace::DropFlag(int player)
{
    if (player != mCarrier || mCarrier == kNoCarrier)
        return;
    coreDisplayf("vlBattleRace - racer %d dropped the %s", mCarrier, IsBomb() ? "bomb" : "flag");
    Hand(kNoCarrier);
}

void vlBattleRace::ResetFlag() { Hand(kNoCarrier); }

void vlBattleRace::StealFlag(int carrier, int other)
{
    // In a network race the carrier's machine asks the host to hand the object over.
    if (vlNetManagerDerived* net = RaceSession()) {
        if (carrier == VLCONFIG.mRaceConfig.LocalPlayer() && MayPass(carrier, other) && !mAsked) {
            mAsked = true;
            net->SendSwapFlag(carrier, other, 0, 0);
        }
        return;
    }
    SwapFlag(carrier, other);
}

bool vlBattleRace::MayPass(int carrier, int other) const
{
    const vlRacer* thief = RacerAt(other);
    const vlRacer* holder = RacerAt(carrier);
    // In a team race a bump between two racers of team 1 changes nothing; without teams the team
    // numbers are not compared.
    return carrier == mCarrier && mCarrier != kNoCarrier && other != carrier && thief != nullptr && holder != nullptr &&
           PowerUpsOf(other) != nullptr && !(IsTeamMode() && thief->team == holder->team);
}

void vlBattleRace::SwapFlag(int carrier, int other)
{
    // Tested again when the outcome arrives, since the carrier may have changed after the request
    // was sent.
    if (!MayPass(carrier, other)) {
        if (carrier == VLCONFIG.mRaceConfig.LocalPlayer())
            mAsked = false;
        return;
    }
    coreDisplayf("vlBattleRace - racer %d steals the %s from racer %d", other, IsBomb() ? "bomb" : "flag", carrier);
    Hand(other);
}
