/*
 * Runs a checkpoint race by testing car positions against the open checkpoints and counting hits
 * in each participant's progress record. UpdateRules finds a hit with CheckpointReached and gives
 * it to ApplyHit, which updates the record and the markers and tells whether the participant has
 * just finished; if so, RequestStateAfterFinish asks for the next race state. In a network race
 * the local player's hit goes to the host instead and comes back through HitPlayerCheckpointLocal
 * to the same ApplyHit. Load must come first, since it builds the markers that ApplyHit indexes by
 * checkpoint number.
 */
#include "racing/vlrace/race/types/CheckpointRace.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cmath>

bool vlCheckpointRace::Load(datAsciiTokenizer& t, vlRaceBase* target)
{
    if (!vlRaceBase::Load(t, target))
        return false;
    // The vector gets its full size before any marker is placed, because each marker keeps a
    // pointer to its successor's matrix and growing the vector would leave those pointers
    // dangling. The successor's matrix is filled in one pass later, which is early enough, as it
    // is read only when drawing.
    mMarkers.assign(mCheckpoints.size(), vlCP());
    for (std::size_t c = 0; c < mMarkers.size(); ++c) {
        const vlRaceCheckpointData& checkpoint = mCheckpoints[c];
        Matrix34                    matrix;
        matrix.Identity();
        matrix.d = checkpoint.position;
        const Matrix34* next = c + 1 < mMarkers.size() ? &mMarkers[c + 1].GetMatrix() : nullptr;
        mMarkers[c].Place(matrix, checkpoint.height, checkpoint.radius, checkpoint.size, next);
    }
    ResetMarkers();
    return true;
}

void vlCheckpointRace::DrawMarkers(int viewer) const
{
    for (const vlCP& marker : mMarkers)
        marker.Draw(viewer);
}

void vlCheckpointRace::AnnounceNextCheckpoint(int c)
{
    if (c == mAnnouncedCheckpoint || c < 0 || c >= GetCheckpointCount())
        return;
    mAnnouncedCheckpoint = c;
    const Vector3& at = mCheckpoints[static_cast<std::size_t>(c)].position;
    coreDisplayf("Next checkpoint %d at %.2f %.2f %.2f", c, static_cast<double>(at.x), static_cast<double>(at.y),
                 static_cast<double>(at.z));
}

void vlCheckpointRace::Reset()
{
    vlRaceBase::Reset();
    ResetMarkers();
    // Forgets the request made before the restart, so that the same checkpoint can be asked for
    // again.
    mRequestedCheckpoint = -1;
}

void vlCheckpointRace::ResetMarkers()
{
    for (vlCP& marker : mMarkers)
        marker.Reset();
    if (mMarkers.empty())
        return;
    for (int player = 0; player < vlCP::kPlayers; ++player) {
        if (mRaceType >= kFirstOrderedType)
            mMarkers.front().Show(player);
        else
            for (vlCP& marker : mMarkers)
                marker.Show(player);
    }
    if (mRaceType >= kFirstOrderedType)
        AnnounceNextCheckpoint(0);
}

int vlCheckpointRace::CheckpointReached(int i, const Vector3& position)
{
    const vlRaceProgress& progress = GetProgress(i);
    const int             count = std::min(GetCheckpointCount(), vlRaceProgress::kCheckpointBits);
    const bool            ordered = mRaceType >= kFirstOrderedType;
    // An ordered race uses the number of hits as the index of the next checkpoint: after 2 hits
    // only checkpoint 2 is tested, then the loop breaks. A free race starts at 0 and returns the
    // lowest open checkpoint the car is in.
    for (int c = ordered ? progress.checkpointsHit : 0; c < count; ++c) {
        if (!progress.HasHit(c) && IsInCheckpoint(c, position, false, nullptr))
            return c;
        if (ordered)
            break;
    }
    return -1;
}

// The caller makes sure that c is in range and not yet hit, since the count goes up without a
// test. With 5 checkpoints the fifth hit brings checkpointsHit to 5, the finish is recorded and
// the result is true.
bool vlCheckpointRace::ApplyHit(int i, int c, float clock)
{
    vlRaceProgress& progress = GetProgress(i);
    const int       count = std::min(GetCheckpointCount(), vlRaceProgress::kCheckpointBits);
    progress.SetHit(c);
    ++progress.checkpointsHit;
    const int local = VLCONFIG.mRaceConfig.LocalPlayer();
    // Only player slots have bits in the markers; an opponent's hit is counted without changing
    // what is shown.
    if (i < std::min(OpponentParticipant(0), vlCP::kPlayers)) {
        mMarkers[static_cast<std::size_t>(c)].Hit(i);
        if (mRaceType >= kFirstOrderedType && c + 1 < count) {
            mMarkers[static_cast<std::size_t>(c + 1)].Show(i);
            if (i == local)
                AnnounceNextCheckpoint(c + 1);
        }
    }
    coreDisplayf("Checkpoint %d hit by player %d", c, i);
    // The audio speaks about the local player and the hookman (the first opponent).
    if (vlAudioManager* audio = vlAudioManager::GetInstance(); audio && (i == local || i == OpponentParticipant(0)))
        audio->CheckpointHit(i == local);
    if (progress.finished || progress.checkpointsHit < count)
        return false;
    progress.finished = 1;
    progress.finishTime = clock;
    InsertFinisher(i);
    return true;
}

void vlCheckpointRace::RequestStateAfterFinish()
{
    vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    const int           finished = GetFinishedCount();
    if (!state)
        return;
    // Called after each finish. In a race with a single racer both tests hold, and the request for
    // the first finisher goes out before the one for all.
    if (finished == 1)
        state->Request(vlRaceStateDerived::kFirstFinished);
    if (finished == GetRacingCount())
        state->Request(vlRaceStateDerived::kAllFinished);
}

void vlCheckpointRace::HitPlayerCheckpointLocal(int checkpoint, int player)
{
    const vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    const int count = std::min(GetCheckpointCount(), vlRaceProgress::kCheckpointBits);
    // The range of the player is tested before it indexes mPlayerPresent or a progress record, so
    // the order of these conditions matters. The test for a checkpoint already hit keeps a
    // repeated message from raising the count twice.
    if (player < 0 || player >= std::min(OpponentParticipant(0), kMaxPlayers) || !mPlayerPresent[player] ||
        checkpoint < 0 || checkpoint >= count || GetProgress(player).HasHit(checkpoint) || GetProgress(player).finished) {
        coreWarningf("vlCheckpointRace::HitPlayerCheckpointLocal - checkpoint %d of player %d not open", checkpoint, player);
        return;
    }
    if (ApplyHit(player, checkpoint, state ? state->RaceClock() : 0.0f))
        RequestStateAfterFinish();
}

bool vlCheckpointRace::ParticipantPosition(int participant, Vector3& position) const
{
    const int firstOpponent = OpponentParticipant(0);
    // Participants are numbered players first, then opponents: if the opponents start at 8,
    // participant 10 is opponent 2.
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
        // The value -1 keeps an unknown position apart from 0, which means that nothing is left to
        // drive.
        progress.remainingDistance = -1.0f;
        return;
    }
    const auto ground = [](const Vector3& a, const Vector3& b) {
        const float dx = a.x - b.x, dz = a.z - b.z;
        return std::sqrt(dx * dx + dz * dz);
    };
    const int count = std::min(GetCheckpointCount(), vlRaceProgress::kCheckpointBits);
    int       next = -1;
    if (mRaceType >= kFirstOrderedType) {
        next = progress.checkpointsHit < count ? progress.checkpointsHit : -1;
    } else {
        float nearest = 0.0f;
        for (int c = 0; c < count; ++c) {
            const float d = ground(at, mCheckpoints[static_cast<std::size_t>(c)].position);
            // The test next < 0 takes the first open checkpoint at whatever distance, so the start
            // value of nearest is not compared.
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
    float remaining = ground(at, mCheckpoints[static_cast<std::size_t>(next)].position);
    int   from = next;
    // Adds the way leg by leg. In a free race with 4 checkpoints, none hit and number 2 nearest,
    // it runs from the car to 2, then 0, 1 and 3. In an ordered race with one hit it runs from the
    // car to 1, then 2 and 3.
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
    // Hits still count after the first finish, so that the other racers can finish too.
    if (!state || !players || (state->GetState() != vlRaceStateDerived::kRacing && state->GetState() != vlRaceStateDerived::kFirstFinished))
        return;
    // In a network race each machine tests only its own player and asks the host to count the
    // hit; every machine counts it, its own included, when the host's copy arrives, so all of
    // them count the players' hits in the host's order.
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    const bool           network = VLCONFIG.mRaceConfig.mNetworkRace && net && net->InNetworkGame();
    const int            local = VLCONFIG.mRaceConfig.LocalPlayer();
    const int            n = std::min(OpponentParticipant(0), kMaxPlayers);
    for (int i = 0; i < n; ++i) {
        const vlPlayer* player = players->GetPlayer(i);
        if (!mPlayerPresent[i] || !player || GetProgress(i).finished || (network && i != local))
            continue;
        const int c = CheckpointReached(i, player->GetMatrix().d);
        if (c < 0) {
            continue;
        } else if (!network) {
            if (ApplyHit(i, c, state->RaceClock()))
                RequestStateAfterFinish();
        } else if (c != mRequestedCheckpoint) {
            // Asked once for as long as the car stays in the checkpoint.
            mRequestedCheckpoint = c;
            net->SendCheckpoint(i, c, 0);
        }
    }
    // The opponents pass the same checkpoints where the AI put their cars.
    for (int i = 0; i < GetOpponentCount(); ++i) {
        Vector3   position;
        const int participant = OpponentParticipant(i);
        if (!GetOpponentPosition(i, position) || participant >= GetParticipantCount() || GetProgress(participant).finished)
            continue;
        // The test c >= 0 has to stand before ApplyHit, which would otherwise mark checkpoint -1
        // as hit.
        if (const int c = CheckpointReached(participant, position); c >= 0 && ApplyHit(participant, c, state->RaceClock()))
            RequestStateAfterFinish();
    }
}
