/*
 * Runs the rules of the two races fought over a single object, a flag or a bomb: a racer picks it
 * up at the spawn checkpoint and scores by bringing it to the delivery checkpoint. Who holds it is
 * recorded twice, as a racer index in mCarrier and in the power-up state of the carrier's car, and
 * Hand changes the two together. UpdateRules makes at most one pickup, drop or score per call,
 * while StealFlag passes the object directly between racers. Racers are looked up by index each
 * time, so one that has gone simply is not found.
 */
#include "racing/vlrace/BattleRace.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/PowerUpState.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlrace/RaceState.h"
#include "racing/vlrace/Racer.h"
#include "racing/zel/src/core/Output.h"

namespace {

// The racer whose car's power-up state has the racer index (players, then opponents), the
// numbering the power-ups' bumps use.
vlRacer* RacerAt(int index)
{
    // The index is not a position in the list, hence the search. Racers without a car or power-up
    // state are skipped, and a negative index finds nobody.
    const vlRacerList* racers = vlRacerList::GetInstance();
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
    // The car needs no check of its own because RacerAt returns only racers that have one.
    return racer != nullptr ? racer->GetCar()->GetPowerUpState() : nullptr;
}

} // namespace

bool vlBattleRace::IsBattleType(int type) { return type == kRaceCaptureTheFlag || type == kRaceBombTag; }

bool vlBattleRace::IsBomb() const { return mRaceType == kRaceBombTag; }

bool vlBattleRace::Load(datAsciiTokenizer& t, vlRaceBase* target)
{
    if (!vlRaceBase::Load(t, target))
        return false;
    // Only reported: the load still succeeds, and UpdateRules then leaves the object out of the
    // race.
    if (!HasObject())
        coreErrorf("vlBattleRace::Load - %d checkpoints: the %s needs a spawn and a delivery checkpoint",
                   GetCheckpointCount(), IsBomb() ? "bomb" : "flag");
    mCarrier = kNoCarrier;
    return true;
}

void vlBattleRace::Reset()
{
    vlRaceBase::Reset();
    Hand(kNoCarrier);
}

Vector3 vlBattleRace::SpawnPoint() const { return HasObject() ? GetCheckpoint(kSpawn).position : Vector3{}; }

Vector3 vlBattleRace::DeliveryPoint() const { return HasObject() ? GetCheckpoint(kDelivery).position : Vector3{}; }

int vlBattleRace::CarrierTeam() const
{
    const vlRacer* carrier = RacerAt(mCarrier);
    // A result of 0 also stands for nobody carrying.
    return carrier != nullptr ? carrier->team : 0;
}

// Takes the object from its holder before giving it on, so two cars never hold it through this
// path. With carrier 2, Hand(5) resets car 2, then marks car 5 and sets mCarrier to 5. If racer 5
// is not found, nobody holds it and it can be picked up at the spawn again.
void vlBattleRace::Hand(int to)
{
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
    if (mCarrier != kNoCarrier) {
        // The car's own state decides: it can lose the flag without this class being told, so it
        // is polled here. A non-null state also guarantees that RacerAt finds the carrier for the
        // delivery test.
        const vlPowerUpState* powerUps = PowerUpsOf(mCarrier);
        if (powerUps == nullptr || !powerUps->IsFlagCarrier()) {
            coreDisplayf("vlBattleRace - racer %d dropped the %s", mCarrier, IsBomb() ? "bomb" : "flag");
            Hand(kNoCarrier);
        } else if (IsInCheckpoint(kDelivery, RacerAt(mCarrier)->GetMatrix().d, false, nullptr)) {
            coreDisplayf("vlBattleRace - racer %d scores", mCarrier);
            // Must come before Hand, which clears mCarrier.
            AddScore(mCarrier, 1, IsTeamMode());
            Hand(kNoCarrier);
        }
        return;
    }
    // If several racers stand in the spawn checkpoint, the first in list order gets the object.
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

void vlBattleRace::StealFlag(int carrier, int other)
{
    const vlRacer* thief = RacerAt(other);
    const vlRacer* holder = RacerAt(carrier);
    // Rejects outdated steals as well as team mates: after StealFlag(3, 5) succeeds, StealFlag(3,
    // 6) does nothing, because the carrier is now 5.
    if (carrier != mCarrier || mCarrier == kNoCarrier || other == carrier || thief == nullptr || holder == nullptr ||
        PowerUpsOf(other) == nullptr || (IsTeamMode() && thief->team == holder->team))
        return;
    coreDisplayf("vlBattleRace - racer %d steals the %s from racer %d", other, IsBomb() ? "bomb" : "flag", carrier);
    Hand(other);
}
