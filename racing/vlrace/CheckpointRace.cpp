#include "racing/vlrace/CheckpointRace.h"

#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlrace/Player.h"
#include "racing/vlrace/PlayerManager.h"
#include "racing/vlrace/RaceState.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>

bool vlCheckpointRace::Load(datAsciiTokenizer& t, vlRaceBase* target)
{
    if (!vlRaceBase::Load(t, target))
        return false;
    mMarkers.assign(mCheckpoints.size(), vlCP());
    ResetMarkers();
    return true;
}

void vlCheckpointRace::Reset()
{
    vlRaceBase::Reset();
    ResetMarkers();
}

void vlCheckpointRace::ResetMarkers()
{
    for (vlCP& marker : mMarkers)
        marker.Reset();
    if (mMarkers.empty())
        return;
    if (mRaceType >= kFirstOrderedType)
        mMarkers.front().Show();
    else
        for (vlCP& marker : mMarkers)
            marker.Show();
}

bool vlCheckpointRace::UpdatePlayer(int i, const Vector3& position, float clock)
{
    vlRaceProgress& progress = GetProgress(i);
    const int       count = std::min(GetCheckpointCount(), vlRaceProgress::kCheckpointBits);
    const bool      ordered = mRaceType >= kFirstOrderedType;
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
    if (progress.finished || progress.checkpointsHit < count)
        return false;
    progress.finished = 1;
    progress.finishTime = clock;
    InsertFinisher(i);
    return true;
}

void vlCheckpointRace::UpdateRules()
{
    vlRaceBase::UpdateRules();
    vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    vlPlayerManager*    players = vlPlayerManager::GetInstance();
    if (!state || !players || (state->GetState() != vlRaceStateDerived::kRacing && state->GetState() != vlRaceStateDerived::kFirstFinished))
        return;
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
        if (!GetOpponentPosition(i, position) || participant >= GetParticipantCount() || GetProgress(participant).finished)
            continue;
        if (UpdatePlayer(participant, position, state->RaceClock()))
            finish();
    }
}
