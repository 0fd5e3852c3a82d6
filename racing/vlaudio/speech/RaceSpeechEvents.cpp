// The race speech's answers to the race's events: incidents, police calls, checkpoints, the
// hookman's contact and the end of the race.
#include "racing/vlaudio/speech/RaceSpeech.h"

#include "racing/vlaudio/AudioRandom.h"
#include "racing/vleffects/Random.h"

namespace {
// Miles per hour in metres per second: 100, 140, 35 and 85.
constexpr float kTrafficHitTopSpeed = 44.704f, kPedestrianTopSpeed = 62.5856f;
constexpr float kQuickTrafficHit = 15.6464f, kQuickPedestrian = 37.9984f;
// Checkpoint leads: a second or less is close, ten seconds or more far.
constexpr float kCloseLead = 1.0f, kFarLead = 10.0f;
constexpr float kCheckpointLeftChance = 0.33f;
// Lose lines: the hookman's margin, and how far behind the player has to be to be told off.
constexpr float kSmallMargin = 1.0f, kBigMargin = 20.0f, kBadLoss = 40.0f;
}  // namespace

// Records the cue and value first, so they are kept even when nothing is said, then turns the cue
// into a row of the hookman's table, a police call or a passer-by's line. The number handed on is
// the gap in seconds the line needs after earlier speech: a damage remark needs 8, a hit on the
// hookman 1. Cues about a racer pass through IsHookman(value), so events of other racers stay
// silent.
void vlRaceSpeech::Say(Cue cue, int value, float speed)
{
    m_lastCue = cue;
    m_lastValue = value;
    const bool flag = value != 0;   // the helicopter's, or a female pedestrian
    switch (cue) {
    case kDamage: SayRow(kRowDamage, 8.0f); break;
    case kHookmanDamage:
        if (IsHookman(value))
            SayRow(kRowHookDamage, 8.0f);
        break;
    case kHitHookman:
        if (IsHookman(value))
            SayRow(kRowHitHook, 1.0f);
        break;
    case kHits: SayTrafficHit(speed); break;
    case kHookmanHitTraffic:
        if (IsHookman(value))
            SayRow(kRowHookHitAmbient, 3.0f);
        break;
    case kHitPedestrian: SayPedestrian(kPedHit, flag, speed); break;
    case kNearMiss: SayPedestrian(kPedNearMiss, flag, speed); break;
    case kDamageOut: SayRow(kRowDamageOut, 1.0f); break;
    case kRacerDamageOut:
        if (IsHookman(value))
            SayRow(kRowHookDamageOut, 1.0f);
        break;
    case kPoliceDamageOut: SayPolice(kCopDamageOut, false, 1.0f); break;
    case kAir: SayRow(kRowAir, 3.0f); break;
    case kHookmanAir:
        if (IsHookman(value))
            SayRow(kRowHookAir, 3.0f);
        break;
    case kHelicopter:
        if (IsHookman(value))
            SayRow(kRowChopper, 4.0f);
        break;
    case kCops: SayRow(kRowCops, 3.0f); break;
    case kHookmanCops:
        if (IsHookman(value))
            SayRow(kRowHookCops, 3.0f);
        break;
    case kEnteringPursuit: SayPolice(kCopEnteringPursuit, flag, 8.0f); break;
    case kBackup:
        // A backup call that can't be said now is kept together with its helicopter flag, so that
        // the later attempt uses the right voice.
        if (!SayPolice(kCopRequestBackup, flag, 8.0f)) {
            m_backupPending = true;
            m_backupIsHeli = flag;
        }
        break;
    case kRespondingToCall: m_copRespondingPending = true; break;
    case kLosesPlayer: SayPolice(kCopLosesPlayer, flag, 2.0f); break;
    case kDetain: SayPolice(kCopDetain, false, 5.0f); break;
    case kWarning: SayPolice(kCopWarning, flag, 4.0f); break;
    case kTimeLeft: {
        // 5, 10, 20 and 30 s, each with its own gap; other values say nothing.
        constexpr int kSeconds[] = {5, 10, 20, 30};
        // Relies on the four time-left rows following each other in the order of kSeconds. 20
        // matches at i = 2, so it takes the third row with a gap of 3 s.
        for (int i = 0; i < 4; ++i)
            if (value == kSeconds[i])
                SayRow(kRowTimeLeft5 + i, static_cast<float>(i + 1));
        break;
    }
    case kFollowFailing:
        m_silenced = false;
        SayRow(kRowFailingFollow, 2.0f);
        break;
    case kFollowKeepingUp:
        m_silenced = false;
        SayRow(kRowKeepUpFollow, 1.0f);
        break;
    case kHookmanLost:
        // Requested while m_hookman is still set, since the row belongs to his table; the steps
        // after it leave the race with no current hookman.
        SayRow(kRowLostHook, 0.0f);
        m_silenced = false;
        m_hookman = -1;
        break;
    default: break;
    }
}

void vlRaceSpeech::SayTrafficHit(float speed)
{
    if (speed > kTrafficHitTopSpeed)
        return;
    if ((vlAudioRandom().Next() & 1) != 0) {
        // The ambient hit exists only in the first, male set, so that index is fixed. At 20 m/s
        // the quick form is picked, at 10 m/s the plain one.
        vlPlaylist* line = m_pedestrian[0][kAmbientHit][speed > kQuickTrafficHit ? 1 : 0].get();
        Say(line, 3.0f, true, -1);
    } else {
        SayRow(kRowHitAmbient, 3.0f);
    }
}

void vlRaceSpeech::SayPedestrian(Pedestrian what, bool female, float speed)
{
    if (speed > kPedestrianTopSpeed)
        return;
    // A number is drawn only for a hit with a current hookman, and one in four goes to him. A near
    // miss, or a hit with no hookman, goes straight to the passer-by.
    if (what == kPedHit && m_hookman >= 0 && (vlAudioRandom().Next() & 3) == 0) {
        SayRow(kRowHitPed, 3.0f);
        return;
    }
    vlPlaylist* line = m_pedestrian[female ? 1 : 0][what][speed > kQuickPedestrian ? 1 : 0].get();
    Say(line, what == kPedHit ? 0.5f : 2.0f, true, -1);
}

// Turns a lead into a row, or -1 for no remark. Both passed counts must be up to date before the
// call. The bounds are exclusive: 0.5 s gives aheadRow, 12 s gives wayAheadRow, and exactly 1 or
// 10 s gives -1.
int vlRaceSpeech::LeadRow(float sinceOther, int aheadRow, int wayAheadRow) const
{
    // A checkpoint or more ahead is far ahead; at the same checkpoint the time behind decides,
    // and a lead of 1 to 10 s is not remarked on.
    if (m_hookmanPassed != m_playerPassed)
        return wayAheadRow;
    return sinceOther < kCloseLead ? aheadRow : sinceOther > kFarLead ? wayAheadRow : -1;
}

void vlRaceSpeech::PlayerCheckpoint(int checkpoints, int passed, bool aheadOfHookman, float now)
{
    m_lastCue = kCheckpoint;
    if (m_hookman < 0)
        return;
    const int left = checkpoints - passed;
    // From here until Reset, HookmanCheckpoint returns early.
    if (left == 1)
        m_lastCheckpoint = true;
    m_playerPassed = passed;
    m_playerCheckpointTime = now;
    if (aheadOfHookman) {
        const int row = LeadRow(now - m_hookmanCheckpointTime, kRowHookAhead, kRowHookWayAhead);
        if (row < 0)
            return;
        if (m_breakIn[kBreakHookAhead] && (vlAudioRandom().Next() & 3) == 0)
            Say(m_breakIn[kBreakHookAhead].get(), 4.0f, false, -1);
        SayRow(row, 4.0f);
        return;
    }
    if (left - 1 < 0 || vlAudioRandom().Range(0.0f, 1.0f) >= kCheckpointLeftChance)
        return;
    if (left - 1 < kCheckpointLines) {
        // One checkpoint left reads slot 0. A list that wasn't loaded or has used up its plays
        // falls through to the plain checkpoint row.
        vlPlaylist* line = m_checkpointsLeft[static_cast<std::size_t>(left - 1)].get();
        if (line && line->playsLeft > 0) {
            Say(line, 8.0f, false, -1);
            return;
        }
    }
    SayRow(kRowCheckpoint, 8.0f);
}

void vlRaceSpeech::HookmanCheckpoint(int checkpoints, int passed, bool aheadOfPlayer, float now)
{
    m_lastCue = kHookmanCheckpoint;
    if (m_hookman < 0 || m_lastCheckpoint)
        return;
    m_hookmanPassed = passed;
    m_hookmanCheckpointTime = now;
    if (aheadOfPlayer) {
        // A second voice may break in: on the way-ahead checkpoint its "ahead" line, else its
        // encouragement; over the hookman's own line only now and then.
        const int row = LeadRow(now - m_playerCheckpointTime, kRowAhead, kRowWayAhead);
        vlPlaylist* extra = m_breakIn[m_hookmanPassed != m_playerPassed ? kBreakAhead : kBreakEncourage].get();
        const vlSpeechLine* line = Line(row);
        if (extra) {
            // The bike flag must be that of the person the line is about: the hookman for a hook
            // line, else the player. If there is no list for the main line, the second voice is
            // tried at once; if there is one, it is tried one time in four.
            const bool saysLine = line && line->Get(line->IsHookLine() ? m_hookmanOnBike : m_playerOnBike);
            if (!saysLine || (vlAudioRandom().Next() & 3) == 1)
                Say(extra, 5.0f, false, -1);
        }
        SayLine(line, 5.0f);
        return;
    }
    // Can leave the table at both ends: 20 checkpoints with none passed give 21, and 2 with 9
    // passed give -6. Both use the plain row.
    const int k = checkpoints - passed + 1;
    if (k >= 0 && k < kCheckpointLines && m_hookCheckpointsLeft[static_cast<std::size_t>(k)])
        Say(m_hookCheckpointsLeft[static_cast<std::size_t>(k)].get(), 10.0f, false, -1);
    else
        SayRow(kRowHookCheckpoint, 10.0f);
}

void vlRaceSpeech::StartContact(int hookman, bool metBefore)
{
    if (hookman < 0 || hookman >= static_cast<int>(m_tables.size()))
        return;
    // Set before the calls to Line below, which name no hookman and look in the current one's
    // table.
    m_hookman = hookman;
    const std::size_t index = static_cast<std::size_t>(hookman);
    m_hookmanOnBike = index < m_hookmenOnBikes.size() && m_hookmenOnBikes[index];
    m_pendingRow = metBefore && Line(kRowWelcomeBack)->HasPlaylist() ? kRowWelcomeBack : kRowStartFollow;
    // A row that can't be said now stays in m_pendingRow to be said later.
    if (SayRow(m_pendingRow, 0.0f))
        m_pendingRow = -1;
}

void vlRaceSpeech::PlayerWon(int competitors)
{
    m_lastCue = kWin;
    m_silenced = true;
    if (m_hookman < 0)
        return;
    if (m_endWin) {
        Say(m_endWin.get(), 0.0f, false, -1);
        return;
    }
    SayRow(competitors > 1 ? kRowWinMultiple : competitors == 1 ? kRowWinSingle : kRowWinBig, 0.0f);
}

void vlRaceSpeech::OpponentWon(const vlSpeechStandings& standings)
{
    m_lastCue = kLose;
    m_silenced = true;
    if (m_hookman < 0)
        return;
    if (standings.anyPlayerArrested) {
        SayRow(kRowArrested, 0.0f);
        return;
    }
    if (m_endLose) {
        Say(m_endLose.get(), 0.0f, false, -1);
        return;
    }
    // Seconds between the best player and the winner. With the hookman first, 20.5 against 20 is a
    // small margin and 50 against 20 a big one, which drops to the normal row when the big list
    // isn't loaded. With another racer first, only more than 40 s gives a row; otherwise row stays
    // -1 and nothing is said.
    const float margin = standings.bestPlayerTime - standings.winnerTime;
    int row = -1;
    if (standings.firstOpponentRank == 1) {
        row = margin < kSmallMargin ? kRowHookWinSmall : margin > kBigMargin ? kRowHookWinBig : kRowHookWinNormal;
        if (!Line(row)->HasPlaylist())
            row = kRowHookWinNormal;
    } else if (margin > kBadLoss) {
        row = kRowLoseBad;
    }
    SayRow(row, 0.0f);
}

void vlRaceSpeech::RaceDone(const vlSpeechStandings& standings)
{
    m_lastCue = kResult;
    if (m_hookman < 0 || standings.anyPlayerArrested)
        return;
    // A player who finished second, behind another racer but before the hookman, gets no such
    // line: his rank of 2 isn't above the hookman's 3.
    if (standings.bestPlayerRank > 1 && standings.bestPlayerRank > standings.firstOpponentRank &&
        Line(kRowLoseEncourage)->HasPlaylist())
        SayRow(kRowLoseEncourage, 0.5f);
}

// Ranks racers by finish time, with the players in the first slots of times and the opponents
// after them. firstOpponentRank belongs to the racer at index players, not to the quickest
// opponent.
vlSpeechStandings vlSpeechStandings::Rank(const float* times, int racers, int players, bool anyPlayerArrested)
{
    const auto rankOf = [&](int racer) {
        int rank = 0;
        // Counts the racer himself too, so a lone best time ranks 1, while two equal best times of
        // 25 both rank 2 and neither sets winnerTime.
        for (int other = 0; other < racers; ++other)
            rank += times[other] <= times[racer] ? 1 : 0;
        return rank;
    };
    vlSpeechStandings standings;
    standings.anyPlayerArrested = anyPlayerArrested;
    for (int racer = 0; racer < racers; ++racer) {
        const int rank = rankOf(racer);
        // The strict comparison keeps the earlier player when two share a rank.
        if (racer < players && rank < standings.bestPlayerRank) {
            standings.bestPlayerRank = rank;
            standings.bestPlayerTime = times[racer];
        }
        if (rank == 1)
            standings.winnerTime = times[racer];
        if (racer == players)
            standings.firstOpponentRank = rank;
    }
    return standings;
}
