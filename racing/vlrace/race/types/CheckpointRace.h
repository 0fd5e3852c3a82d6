#pragma once
// vlCheckpointRace: the race types 4 to 9, checkpoint races. Each present player passes the
// race's checkpoints (in file order for the ordered types 7 to 9, in any order for 4 to 6);
// passing the last one finishes it at the race clock. The first finisher requests the race
// state "FirstFinished" (5), the last racer to finish "AllFinished" (6). Hits are kept in the
// progress records' 128 hit bits; checkpoints past the bits cannot be hit. In a network race
// a machine tests only its own player and sends the hit to the host, and every machine counts
// the hits the host passes on (HitPlayerCheckpointLocal). Owned by the race manager; main
// thread only; a frame allocates nothing.

#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/types/CP.h"

#include <vector>

class vlCheckpointRace : public vlRaceBase {
public:
    static constexpr int kFirstType = 4;
    static constexpr int kLastType = 9;
    static constexpr int kFirstOrderedType = 7;

    static bool IsCheckpointType(int type) { return type >= kFirstType && type <= kLastType; }

    bool Load(datAsciiTokenizer& t, vlRaceBase* target) override;
    // The base rules, then, while racing, each present player against its checkpoints.
    void UpdateRules() override;
    // The ground distance still to drive: to the next checkpoint (ordered races) or the nearest
    // open one, then from checkpoint to checkpoint over the open ones in file order; 0 once
    // finished, -1 for a participant with no known position.
    void UpdateProgress(int participant, vlRaceProgress& progress) override;
    // A hit the host passed on: counted unless the checkpoint is not open for that player (out
    // of range, already hit, a player who is not racing), which is reported and dropped.
    void HitPlayerCheckpointLocal(int checkpoint, int player);
    // The base's restart, and the markers back to their start.
    void Reset() override;
    // Every marker back to its start: the first one shown (ordered), or all of them.
    void ResetMarkers();

    // The markers shown to the viewer, in checkpoint order.
    void DrawMarkers(int viewer) const override;

    const vlCP& GetMarker(int i) const { return mMarkers[static_cast<std::size_t>(i)]; }

private:
    // Where the participant's car is: a present player's, or where the AI put an opponent's.
    bool ParticipantPosition(int participant, Vector3& position) const;
    // The checkpoint that participant i, at `position`, is in and has still to pass (its next
    // one in an ordered race, any open one otherwise); -1 for none.
    int  CheckpointReached(int i, const Vector3& position);
    // Counts checkpoint c for participant i; true when that finished the race for it.
    bool ApplyHit(int i, int c, float clock);
    void RequestStateAfterFinish();
    // Logs where the local player's next checkpoint lies, once each time it changes, so that a
    // scripted driver can steer from the log.
    void AnnounceNextCheckpoint(int c);

    std::vector<vlCP> mMarkers;
    int               mRequestedCheckpoint = -1;   // the local player's hit the host was asked to count
    int               mAnnouncedCheckpoint = -1;   // the next checkpoint last logged
};
