#pragma once
// vlBattleRace: the race types 10 (capture the flag) and 11 (detonation, the bomb). One object
// (the flag or the bomb) waits at its spawn point, the race file's first checkpoint; the first
// racer whose car enters that checkpoint takes it and becomes the carrier, and a carrier that
// brings it into the delivery point (the second checkpoint: the capture or detonation point)
// scores one for itself (and its team in a team race); the object then waits at home again. A
// carrier that drops it (its power-up state lets go) sends it home. A racer of another team (any
// other racer without teams) that bumps the carrier steals it.
//
// In a network race each machine watches only its own player and asks the host (pickup,
// delivery, drop, a steal by bumping its carrier); the host decides and every machine applies
// the outcome when the host's copy arrives, so all agree on the carrier.
//
// Racers are addressed by their racer index (the player slots, then the opponents, as the
// power-ups number them), never held across frames. Bad input: a race file with fewer than two
// checkpoints has nowhere to take or bring the object; it loads with a report and no one can
// take it. Owned by the race manager; main thread only; a frame allocates nothing.

#include "racing/vlrace/race/RaceBase.h"

class vlPowerUpState;

class vlBattleRace : public vlRaceBase {
public:
    static constexpr int kNoCarrier = -1;

    static bool IsBattleType(int type);

    bool Load(datAsciiTokenizer& t, vlRaceBase* target) override;
    // The base's restart, and the object back at home with no carrier.
    void Reset() override;
    // The base rules, then, while racing, the object taken, dropped or delivered.
    void UpdateRules() override;
    // The carrier's bump by another racer hands the object over (see above).
    void StealFlag(int carrier, int other) override;

    // What the host passes on in a network race, applied alike on every machine. A pickup the
    // host refused only lets this machine ask again; an accepted one makes the player the
    // carrier unless there already is one (false then). The others act only for the carrier.
    bool PickUpFlag(int player, bool refused);
    void ReturnFlag(int player);
    void DropFlag(int player);
    void SwapFlag(int carrier, int other);
    void ResetFlag();

    bool           IsBomb() const;
    bool           HasObject() const { return GetCheckpointCount() >= 2; }
    bool           ObjectAtHome() const { return mCarrier == kNoCarrier; }
    Vector3        SpawnPoint() const;
    Vector3        DeliveryPoint() const;
    int            Carrier() const { return mCarrier; }
    // The carrier's team, 0 without a carrier.
    int            CarrierTeam() const;

private:
    static constexpr int kSpawn = 0, kDelivery = 1;

    // The object changes hands: the old carrier (if any) lets go, the new one (if any) takes it.
    void Hand(int to);
    // Whether the carrier's bump by `other` hands the object over.
    bool MayPass(int carrier, int other) const;
    // The network race's requests for the local player, each asked once until the host answers.
    void AskHost(int local);

    int  mCarrier = kNoCarrier;
    bool mAsked = false;   // a request of the local player waits for the host's copy
};
