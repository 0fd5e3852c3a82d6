/*
 * Turns the positions of players and opponents into checkpoint hits, finishes and remaining
 * distances. UpdateRules feeds each unfinished participant to UpdatePlayer, which records at most
 * one hit per call and reports a finish once; the finish then drives the race state. Race types
 * from kFirstOrderedType up take the checkpoints in index order, lower types in any order. The
 * markers follow participant 0 alone, while the progress records exist for all participants.
 */
#include "racing/vlrace/CheckpointRace.h"

#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlrace/Player.h"
#include "racing/vlrace/PlayerManager.h"
#include "racing/vlrace/RaceState.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cmath>

bool vlCheckpointRace::Load(datAsciiTokenizer& t, vlRaceBase* target)
{
    // The markers are sized only after the base load has succeeded, because UpdatePlayer indexes
    // them by checkpoint number and needs one for each checkpoint.
    if (!vlRaceBase::Load(t, target))
        return false;
    mMarkers.assign(mCheckpoints.size(), vlCP());
    ResetMarkers();
    return true;
}

void vlCheckpointRace::ResetMarkers()
{
    for (vlCP& marker : mMarkers)
        marker.Reset();
    if (mMarkers.empty())
        return;
    // An ordered race shows only the first marker and reveals each next one on a hit. An unordered
    // race shows them all, since any of them may come next.
    if (mRaceType >= kFirstOrderedType)
        mMarkers.front().Show();
    else
        for (vlCP& marker : mMarkers)
            marker.Show();
}

bool vlCheckpointRace::UpdatePlayer(int i, const Vector3& position, float clock)
{
    vlRaceProgress& progress = GetProgress(i);
    // The count is capped at kCheckpointBits, so a checkpoint beyond that limit is neither tested
    // nor needed for the finish.
    const int       count = std::min(GetCheckpointCount(), vlRaceProgress::kCheckpointBits);
    const bool      ordered = mRaceType >= kFirstOrderedType;
    // In an ordered race the number of hits is also the index of the next checkpoint: after 2 hits
    // the loop starts at 2 and stops there if the position is outside it. An unordered race scans
    // from 0 and passes over those already hit or not reached.
    for (int c = ordered ? progress.checkpointsHit : 0; c < count; ++c) {
        if (progress.HasHit(c) || !IsInCheckpoint(c, position, false, nullptr)) {
            if (ordered)
                break;
            continue;
        }
        progress.SetHit(c);
        ++progress.checkpointsHit;
        if (i == 0) {
            mMarkers[static_cast<std::size_t>(c)].Hit();
            if (ordered && c + 1 < count)
                mMarkers[static_cast<std::size_t>(c + 1)].Show();
        }
        coreDisplayf("Checkpoint %d hit by player %d", c, i);
        // The audio speaks about the local player and the hookman (the first opponent).
        if (vlAudioManager* audio = vlAudioManager::GetInstance(); audio && (i == 0 || i == OpponentParticipant(0)))
            audio->CheckpointHit(i == 0);
        break;
    }
    // UpdateRules skips finished participants, and this test keeps a repeated call from inserting
    // the same finisher twice.
    if (progress.finished || progress.checkpointsHit < count)
        return false;
    progress.finished = 1;
    progress.finishTime = clock;
    InsertFinisher(i);
    return true;
}

bool vlCheckpointRace::ParticipantPosition(int participant, Vector3& position) const
{
    // Numbers below OpponentParticipant(0) are players; from there on they are opponents, so the
    // difference is the opponent's own index.
    const int firstOpponent = OpponentParticipant(0);
    if (participant >= firstOpponent)
        return GetOpponentPosition(participant - firstOpponent, position);
    const vlPlayer* player = participant < kMaxPlayers && mPlayerPresent[participant] ? vlGetPlayer(participant) : nullptr;
    if (!player)
        return false;
    position = player->GetMatrix().d;
    return true;
}

void vlCheckpointRace::UpdateProgress(int participant, vlRaceProgress& progress)
{
    Vector3 at;
    if (progress.finished) {
        progress.remainingDistance = 0.0f;
        return;
    }
    if (!ParticipantPosition(participant, at)) {
        // A negative distance marks an unknown position, apart from 0, which means finished or no
        // checkpoint left.
        progress.remainingDistance = -1.0f;
        return;
    }
    // Distance is measured on the x-z plane, so height differences add nothing.
    const auto ground = [](const Vector3& a, const Vector3& b) {
        const float dx = a.x - b.x, dz = a.z - b.z;
        return std::sqrt(dx * dx + dz * dz);
    };
    const int count = std::min(GetCheckpointCount(), vlRaceProgress::kCheckpointBits);
    int       next = -1;
    if (mRaceType >= kFirstOrderedType) {
        next = progress.checkpointsHit < count ? progress.checkpointsHit : -1;
    } else {
        // The unordered case heads for the nearest checkpoint not yet hit. A negative next accepts
        // the first candidate whatever its distance, and on a tie the lower index stays.
        float nearest = 0.0f;
        for (int c = 0; c < count; ++c) {
            const float d = ground(at, mCheckpoints[static_cast<std::size_t>(c)].position);
            if (!progress.HasHit(c) && (next < 0 || d < nearest)) {
                next = c;
                nearest = d;
            }
        }
    }
    if (next < 0) {
        progress.remainingDistance = 0.0f;
        return;
    }
    // The estimate runs to the next checkpoint and then through the other open ones in index
    // order. With 4 checkpoints, none hit and number 2 nearest, an unordered race adds the legs 2
    // to 0, 0 to 1 and 1 to 3. An ordered race with 1 hit goes to 1, then adds 1 to 2 and 2 to 3.
    float remaining = ground(at, mCheckpoints[static_cast<std::size_t>(next)].position);
    int   from = next;
    for (int c = 0; c < count; ++c) {
        if (c == next || progress.HasHit(c) || (mRaceType >= kFirstOrderedType && c < next))
            continue;
        remaining += ground(mCheckpoints[static_cast<std::size_t>(from)].position, mCheckpoints[static_cast<std::size_t>(c)].position);
        from = c;
    }
    progress.remainingDistance = remaining;
}

void vlCheckpointRace::UpdateRules()
{
    vlRaceBase::UpdateRules();
    vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    vlPlayerManager*    players = vlPlayerManager::GetInstance();
    if (!state || !players || (state->GetState() != vlRaceStateDerived::kRacing && state->GetState() != vlRaceStateDerived::kFirstFinished))
        return;
    // Called after each single finisher, not once per frame, because the tests are for equality
    // and two finishers in one frame could step past a count of 1. With one racer both requests
    // are made, kAllFinished last.
    const auto finish = [&] {
        const int finished = GetFinishedCount();
        if (finished == 1)
            state->Request(vlRaceStateDerived::kFirstFinished);
        if (finished == GetRacingCount())
            state->Request(vlRaceStateDerived::kAllFinished);
    };
    const int firstOpponent = OpponentParticipant(0);
    const int n = std::min(firstOpponent, kMaxPlayers);
    for (int i = 0; i < n; ++i) {
        const vlPlayer* player = players->GetPlayer(i);
        if (!mPlayerPresent[i] || !player || GetProgress(i).finished)
            continue;
        if (UpdatePlayer(i, player->GetMatrix().d, state->RaceClock()))
            finish();
    }
    // The opponents pass the same checkpoints where the AI put their cars.
    for (int i = 0; i < GetOpponentCount(); ++i) {
        Vector3   position;
        const int participant = OpponentParticipant(i);
        // The participant number is checked against the table before GetProgress uses it, and
        // position is read only when the lookup succeeded.
        if (!GetOpponentPosition(i, position) || participant >= GetParticipantCount() || GetProgress(participant).finished)
            continue;
        if (UpdatePlayer(participant, position, state->RaceClock()))
            finish();
    }
}
