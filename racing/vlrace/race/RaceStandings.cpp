// The scoring side of vlRaceBase: participants, checkpoint volumes, the start grid, places,
// points, the finish order with its ties and winner flags, race times and network points.

#include "racing/vlrace/race/RaceBase.h"

#include "racing/vlgame/config/Config.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

// Rebuilds the list that the other scoring methods index. Players come first, so index i below the
// clamped player count is also player slot i, and opponent k follows at players + k. The list
// holds raw pointers into mOpponentProgress, so that vector must be sized before the addresses are
// taken, and resizing it later without calling this again would leave the pointers dangling.
void vlRaceBase::BuildParticipants(int players)
{
    players = std::clamp(players, 0, kMaxPlayers);
    mOpponentProgress.assign(static_cast<std::size_t>(mOpponentCount), {});
    mOpponentPositions.assign(static_cast<std::size_t>(mOpponentCount), Vector3{0.0f, 0.0f, 0.0f});
    mOpponentReported.assign(static_cast<std::size_t>(mOpponentCount), 0);
    mOpponentLead.assign(static_cast<std::size_t>(mOpponentCount), 0.0f);
    mParticipants.clear();
    for (int i = 0; i < players; ++i)
        mParticipants.push_back(&mPlayerProgress[i]);
    for (vlRaceProgress& opponent : mOpponentProgress)
        mParticipants.push_back(&opponent);
}

// Marks the opponent as reported along with storing its position, so GetOpponentPosition can tell
// a real position from the zero vector that BuildParticipants fills in. An index out of range is
// ignored.
void vlRaceBase::SetOpponentPosition(int i, const Vector3& position)
{
    if (i < 0 || i >= static_cast<int>(mOpponentPositions.size()))
        return;
    mOpponentPositions[static_cast<std::size_t>(i)] = position;
    mOpponentReported[static_cast<std::size_t>(i)] = 1;
}

// Returns false and leaves position untouched for a bad index or an opponent that has not reported
// since the last BuildParticipants.
bool vlRaceBase::GetOpponentPosition(int i, Vector3& position) const
{
    if (i < 0 || i >= static_cast<int>(mOpponentPositions.size()) || mOpponentReported[static_cast<std::size_t>(i)] == 0)
        return false;
    position = mOpponentPositions[static_cast<std::size_t>(i)];
    return true;
}

// Tests an upright cylinder: distance is measured on the x-z plane and height separately.
// distance2 is written even when the position is outside, but not when the index is bad.
bool vlRaceBase::IsInCheckpoint(int i, const Vector3& position, bool widen, float* distance2) const
{
    if (i < 0 || i >= GetCheckpointCount())
        return false;
    const vlRaceCheckpointData& cp = mCheckpoints[static_cast<std::size_t>(i)];
    // The last checkpoint is never widened. For any other one with radius 10, widening gives a
    // reach of 10 + 4.5 + 0.9 = 15.4 instead of 10.9.
    const float extra = widen && i != GetCheckpointCount() - 1 ? 4.5f : 0.0f;
    const float dx = position.x - cp.position.x;
    const float dz = position.z - cp.position.z;
    const float d2 = dx * dx + dz * dz;
    if (distance2)
        *distance2 = d2;
    const float reach = cp.radius + extra + 0.9f;
    const float dy = position.y - cp.position.y;
    // Comparing squares avoids a square root. The height window runs from 1 below the checkpoint's
    // position up to its height, both ends excluded.
    return d2 <= reach * reach && dy < cp.height && dy > -1.0f;
}

// Turns grid place k of n into a world offset. r counts sideways along R and f lengthwise along F;
// heading 0 gives R = (1, 0, 0) and F = (0, 0, 1). A count without a layout, such as a single car,
// gets no offset.
Vector3 vlRaceBase::StartGridOffset(int k, int n, bool customRace, float heading)
{
    const Vector3 R{std::cos(heading), 0.0f, -std::sin(heading)};
    const Vector3 F{std::sin(heading), 0.0f, std::cos(heading)};
    float r = 0.0f, f = 0.0f;
    if (n >= 2 && !customRace) {
        // Two columns 3 apart, with rows 6 apart along F. Place 3 is column 1, row 1: r = 1.5, f =
        // 6.
        r = static_cast<float>(k & 1) - 0.5f;
        r *= 3.0f;
        f = static_cast<float>(k >> 1) * 6.0f;
    } else if (customRace) {
        switch (n) {
        case 2: r = (static_cast<float>(k) - 0.5f) * 3.0f; break;
        case 3:
        // Custom grids are centred on the start point, so the two rows sit at f = -3 and f = 3
        // instead of starting at 0.
        case 4: r = (static_cast<float>(k & 1) - 0.5f) * 3.0f; f = (static_cast<float>(k >> 1) - 0.5f) * 6.0f; break;
        case 5:
        case 6:
            // Rows of three; with five cars the back row holds only two, so it shifts by 1.5 to
            // stay centred: places 3 and 4 land at r = -1.5 and 1.5.
            r = static_cast<float>(k % 3 - 1) * 3.0f + (n == 5 && k >= 3 ? 1.5f : 0.0f);
            f = (static_cast<float>(k / 3) - 0.5f) * 6.0f;
            break;
        case 7: {
            static const float kSeven[7][2] = {{-1.5f, -3}, {0, -6}, {1.5f, -3}, {-1.5f, 3}, {0, 0}, {1.5f, 3}, {0, 6}};
            r = kSeven[std::clamp(k, 0, 6)][0];
            f = kSeven[std::clamp(k, 0, 6)][1];
            break;
        }
        case 8:
            r = static_cast<float>(k % 3 - 1) * 3.0f + (k >= 6 ? 0.5f : 0.0f);
            f = static_cast<float>(k / 3 - 1) * 6.0f;
            break;
        default: break;
        }
    }
    return {R.x * r + F.x * f, 0.0f, R.z * r + F.z * f};
}

// Shuffles the present slots into order[] and returns how many there are. The seed comes only from
// the arguments, so equal arguments give the same grid wherever this runs. order[] needs room for
// every present player.
int vlRaceBase::StartGridOrder(int city, int weather, int timeOfDay, int players, const bool present[], int order[])
{
    players = std::clamp(players, 0, kMaxPlayers);
    int n = 0;
    for (int i = 0; i < players; ++i)
        n += present[i] ? 1 : 0;
    bool          placed[kMaxPlayers] = {};
    std::uint32_t seed = static_cast<std::uint32_t>(city * 2003 + weather * 101 + timeOfDay * 127 + 6211);
    for (int k = 0; k < n; ++k) {
        int slot;
        // Draws again until the slot is present and not yet placed. This ends because k < n means
        // such a slot is left, and with no players the loop is never entered, so the modulo cannot
        // divide by zero. Seed 6211 (city, weather and time all 0) first draws 20321, which with
        // two present players puts slot 1 in front.
        do {
            seed = seed * 214013u + 2531011u;
            slot = static_cast<int>((seed >> 16) & 0x7FFF) % players;
        } while (!present[slot] || placed[slot]);
        placed[slot] = true;
        order[k] = slot;
    }
    return n;
}

// Compares minutes, seconds and hundredths after truncation, so times that read the same count as
// a tie: 61.234 and 61.239 are equal, 61.239 and 61.241 are not.
bool vlRaceBase::TimesEqual(float a, float b)
{
    const auto parts = [](float t) {
        return std::array<long long, 3>{static_cast<long long>(t / 60.0f), static_cast<long long>(t) % 60,
                                        static_cast<long long>(t * 100.0f) % 100};
    };
    return parts(a) == parts(b);
}

// Writes minutes:seconds:hundredths, truncated rather than rounded; 75.5 gives 1:15:50. Negative
// times show as zero.
void vlRaceBase::FormatRaceTime(float seconds, char* text, int size)
{
    const double t = std::max(0.0, static_cast<double>(seconds));
    // The cap keeps the conversion to int in range for huge times; anything from 100 minutes up is
    // then shown as 99:59:99.
    int minutes = static_cast<int>(std::min(t / 60.0, 1e6));
    int secs = static_cast<int>(std::fmod(t, 60.0));
    int hundredths = static_cast<int>(std::fmod(t * 100.0, 100.0));
    if (minutes >= 100) {
        minutes = 99;
        secs = 59;
        hundredths = 99;
    }
    coreFormatf(text, size, "%i:%02i:%02i", minutes, secs, hundredths);
}

// An opponent that sits at a low index because there are few players is not an empty slot, hence
// the IsPlayer test. i must be a valid participant index.
bool vlRaceBase::IsEmptySlot(int i) const
{
    return i < kMaxPlayers && mParticipants[static_cast<std::size_t>(i)]->IsPlayer() && !mPlayerPresent[i];
}

bool vlRaceBase::IsScoreMode(int raceType) { return raceType == kRaceCaptureTheFlag || raceType == kRaceBombTag; }

bool vlRaceBase::IsTeamMode() { return VLCONFIG.mRaceConfig.mTeamMode >= kTeamOpposingBalanced; }

// This version gives everyone the same distance, and UpdateStandings then ranks unfinished
// participants by index, since an equal distance puts the later one behind.
void vlRaceBase::UpdateProgress(int, vlRaceProgress& progress) { progress.remainingDistance = -1.0f; }

float vlRaceBase::GetOpponentLead(int i) const
{
    return i >= 0 && i < static_cast<int>(mOpponentLead.size()) ? mOpponentLead[static_cast<std::size_t>(i)] : 0.0f;
}

bool vlRaceBase::OpponentFinished(int i) const
{
    return i >= 0 && i < static_cast<int>(mOpponentProgress.size()) && mOpponentProgress[static_cast<std::size_t>(i)].finished != 0;
}

// Each place is one plus the number of participants ahead, found by comparing every pair once and
// moving the one behind down. Remaining distances 50, 30 and 40 give places 3, 1 and 2. Empty
// slots only push themselves down, never a racer.
void vlRaceBase::UpdateStandings(bool scoreMode, bool teams)
{
    const int n = GetParticipantCount();
    for (vlRaceProgress* p : mParticipants)
        p->place = 1;
    for (vlRaceTeam& team : mTeams)
        team.place = 1;
    const auto empty = [&](int i) { return IsEmptySlot(i); };
    for (int i = 0; i < n; ++i) {
        vlRaceProgress& a = *mParticipants[static_cast<std::size_t>(i)];
        if (empty(i)) {
            a.place += 1;
            continue;
        }
        for (int j = i + 1; j < n; ++j) {
            vlRaceProgress& b = *mParticipants[static_cast<std::size_t>(j)];
            if (empty(j)) {
                b.place += 1;
                continue;
            }
            vlRaceProgress* behind = nullptr;
            // Equal scores leave nobody behind, so scores 5, 5 and 3 give places 1, 1 and 3. The
            // other modes always pick one of the pair. There the order of tests matters: a
            // timed-out player is also marked finished by UpdateTimeLimits, so timedOut has to be
            // looked at before finished.
            if (scoreMode)
                behind = a.score < b.score ? &a : b.score < a.score ? &b : nullptr;
            else if (a.busted)
                behind = &a;
            else if (b.busted)
                behind = &b;
            else if (a.timedOut)
                behind = !b.timedOut ? &a : a.finishTime > b.finishTime ? &a : &b;
            else if (b.timedOut)
                behind = &b;
            else if (a.finished)
                behind = !b.finished ? &b : a.finishTime > b.finishTime ? &a : &b;
            else if (b.finished)
                behind = &a;
            else
                behind = a.remainingDistance > b.remainingDistance ? &a : &b;
            if (behind)
                behind->place += 1;
        }
    }
    // Rubber-banding: how far each opponent is ahead of the nearest present player.
    for (int k = 0; k < static_cast<int>(mOpponentLead.size()); ++k) {
        const int participant = OpponentParticipant(k);
        if (participant < 0 || participant >= n)
            continue;
        const float own = mParticipants[static_cast<std::size_t>(participant)]->remainingDistance;
        float       lead = FLT_MAX;
        for (int i = 0; i < std::min(n, kMaxPlayers); ++i) {
            const vlRaceProgress& player = *mParticipants[static_cast<std::size_t>(i)];
            if (!player.IsPlayer() || !mPlayerPresent[i])
                continue;
            // The minimum is taken against the player with the least distance left. An opponent
            // with 200 to go against players at 250 and 180 gets min(50, -20) = -20. With no
            // present player the lead stays FLT_MAX.
            lead = std::min(lead, (player.finished ? 0.0f : player.remainingDistance) - own);
        }
        mOpponentLead[static_cast<std::size_t>(k)] = lead;
    }
    // Only teams 1 and 2 are ranked; on equal scores both keep place 1.
    if (teams && mTeams[1].score != mTeams[2].score)
        mTeams[mTeams[1].score < mTeams[2].score ? 1 : 2].place += 1;
}

// Scores never drop below zero, and the team changes only by what the participant really gained or
// lost. With a score of 3 and a delta of -5, below is -2, the score becomes 0 and the team loses
// 3, not 5.
void vlRaceBase::AddScore(int i, int delta, bool teams)
{
    if (i < 0 || i >= GetParticipantCount())
        return;
    vlRaceProgress& p = GetProgress(i);
    int updated = p.score + delta;
    int below = 0;
    if (updated < 0) {
        below = updated;
        updated = 0;
    }
    if (teams && i < kMaxParticipants) {
        vlRaceTeam& team = mTeams[std::clamp(mTeamOf[i], 0, 2)];
        team.score = std::max(0, team.score + delta - below);
    }
    p.score = updated;
}

// Keeps mFinishOrder sorted by finish time as participants are added, and updates the winner flags
// on the way. Unfinished participants are refused, and one already listed is not added again, so
// BuildFinishOrder may pass everybody.
void vlRaceBase::InsertFinisher(int i)
{
    if (i < 0 || i >= GetParticipantCount() || !GetProgress(i).finished)
        return;
    // Timed-out participants sort behind real finish times by standing in with a very large one.
    const auto timeOf = [&](int p) { return GetProgress(p).timedOut ? 1000000.0f : GetProgress(p).finishTime; };
    const auto setWinner = [&](int p, bool on) {
        // Only players have a winner flag; the IsPlayer test is what makes the downcast valid.
        if (GetProgress(p).IsPlayer())
            static_cast<vlPlayerRaceProgress&>(GetProgress(p)).winner = on ? 1 : 0;
    };
    const float t = timeOf(i);
    for (int k = 0; k < mFinishCount; ++k) {
        const int   e = mFinishOrder[k];
        const float te = timeOf(e);
        if (e == i)
            return;
        // A tie with the first entry makes both winners unless they timed out. The walk goes on
        // after a tie, so the newcomer is placed behind the entry it ties with.
        if (TimesEqual(t, te)) {
            if (k == 0) {
                setWinner(e, !GetProgress(e).timedOut);
                setWinner(i, !GetProgress(i).timedOut);
            } else {
                setWinner(e, false);
                setWinner(i, false);
            }
            continue;
        }
        if (te <= t)
            continue;
        if (k == 0) {
            // A new first place: everyone who shared the old first place is behind it now.
            for (int behind = 0; behind < mFinishCount; ++behind)
                setWinner(mFinishOrder[behind], false);
            setWinner(i, !GetProgress(i).timedOut);
        }
        // The ranges overlap and the entries move up by one, so the copy has to run from the back.
        std::copy_backward(mFinishOrder + k, mFinishOrder + mFinishCount, mFinishOrder + mFinishCount + 1);
        mFinishOrder[k] = static_cast<std::uint8_t>(i);
        ++mFinishCount;
        return;
    }
    // The first finisher stands first, so it wins until someone beats or ties it.
    if (mFinishCount == 0)
        setWinner(i, !GetProgress(i).timedOut);
    if (mFinishCount < kMaxParticipants)
        mFinishOrder[mFinishCount++] = static_cast<std::uint8_t>(i);
}

// Adds whoever is finished but not yet listed. In a network race, slots without a present player
// are left out.
void vlRaceBase::BuildFinishOrder(bool network)
{
    for (int i = 0; i < GetParticipantCount(); ++i)
        if (!(network && i < kMaxPlayers && GetProgress(i).IsPlayer() && !mPlayerPresent[i]))
            InsertFinisher(i);
}

// Points are the number of named rivals beaten times a factor for the place, or -1 outside the
// first four. With three named rivals, second place (place 1) beats 3 - 1 = 2 and earns 2 * 5 =
// 10. Names must be filled in first, since a rival with an empty displayName is not counted.
int vlRaceBase::NetworkRacePoints(int localPeer) const
{
    static constexpr int kMultiplier[4] = {10, 5, 2, 1};
    int place = -1;
    for (int k = 0; k < std::min(mFinishCount, 4); ++k)
        if (mFinishOrder[k] == localPeer)
            place = k;
    if (place < 0)
        return -1;
    int named = 0;
    for (int p = 0; p < kMaxPlayers; ++p)
        named += p != localPeer && mPlayerProgress[p].displayName[0] ? 1 : 0;
    const int beaten = named - place;
    coreDisplayf("Placed: %d, Beat: %d, Multiplier: %d", place, beaten, kMultiplier[place]);
    return beaten * kMultiplier[place];
}

// Counts down the limit of each present player and finishes those who run out. It suits only races
// with a time limit: a player whose remainingTime starts at 0 times out on the first call with a
// positive dt.
void vlRaceBase::UpdateTimeLimits(float dt, void (*notice)(int player, int seconds))
{
    for (int i = 0; i < std::min(GetParticipantCount(), kMaxPlayers); ++i) {
        vlRaceProgress& p = GetProgress(i);
        if (!p.IsPlayer() || !mPlayerPresent[i])
            continue;
        const float t = p.remainingTime;
        const float next = t - dt;
        // Fires when the time crosses a multiple of five seconds. Going from 10.1 to 9.9 changes
        // the floor from 2 to 1 and reports 2 * 5 = 10.
        if (std::floor(0.2f * t) != std::floor(0.2f * next) && notice)
            notice(i, static_cast<int>(std::floor(0.2f * t)) * 5);
        if (next <= 0.0f) {
            // The finished test keeps a player from being finished twice. The timeout is recorded
            // before PlayerFinished runs, so the progress already shows it during that call, while
            // finished is set only afterwards.
            if (!p.finished) {
                p.timedOut = 1;
                static_cast<vlPlayerRaceProgress&>(p).winner = 0;
                p.remainingTime = 0.0f;
                PlayerFinished(i);
                p.finished = 1;
            }
            p.remainingTime = 0.0f;
        } else {
            p.remainingTime = p.finished ? 0.0f : next;
        }
    }
    // Opponents only count down to zero; running out does not finish them here.
    for (vlRaceProgress& opponent : mOpponentProgress)
        opponent.remainingTime = std::max(0.0f, opponent.remainingTime - dt);
}
