/*
 * Decides whether a commentary line may be spoken now and hands it to the one control. Hookman,
 * police, break-in and pre-race lines all end in Say, which refuses while another line runs, while
 * paused or disabled, or before the gap has passed. Update has to run each frame, as it reads the
 * control's state back into m_speaking and lets the gap timers grow. It then tries pending police
 * calls, race comments, a pending row and idle comments in that order, and the first one spoken
 * blocks the rest.
 */
#include "racing/vlaudio/speech/RaceSpeech.h"

#include "platform/win32/system/Clock.h"
#include "racing/vlaudio/AudioRandom.h"
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vleffects/Random.h"
#include "racing/zel/src/snd_control/DriverRecords.h"
#include "racing/zel/src/snd_control/controls/Control.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
constexpr int   kWaitStepMs = 10;
constexpr int   kWaitSteps = 500;   // 5 s: a back end that never reports the stop cannot hang the game
constexpr float kSecondsPerByte = 0.0002f;
constexpr const char* kStreamPrefix = "Stream:";
// The default density of 0.666f is not below this, so it counts as heavy traffic.
constexpr float kHeavyTraffic = 0.666f;
// Seconds on m_primaryTimer, which grows only while nothing is being said.
constexpr float kIdleComment = 15.0f, kCruiseBreakIn = 25.0f, kPoliceChatter = 120.0f;
constexpr float kPendingLineGap = 0.5f;
constexpr float kBoostGap = 5.0f, kChargingGap = 10.0f, kHalfCharge = 0.5f;
constexpr float kBurnChance = 0.1f;
constexpr int   kTrafficBit = 4, kWhackyBits = 7;

bool HasEntries(const vlPlaylist* playlist) { return playlist && playlist->Count() > 0; }
}  // namespace

vlPlaylist* vlSpeechLine::Get(bool bike) const
{
    if (bike && (m_bike || m_noBikeFallback))
        return m_bike.get();
    return m_car.get();
}

vlRaceSpeech::vlRaceSpeech(vlVolumeGroup* group) : m_group(group) {}

// Defined here because the header only forward-declares sndControl, and unique_ptr needs the full
// type to delete it.
vlRaceSpeech::~vlRaceSpeech() = default;

bool vlRaceSpeech::Say(vlPlaylist* playlist, float minGap, bool secondary, int index)
{
    float& timer = secondary ? m_secondaryTimer : m_primaryTimer;
    // The gap test is strict, so a timer just reset to 0 fails even a gap of 0.
    if (m_paused || m_disabled || !playlist || !m_control || m_speaking || !(timer > minGap))
        return false;
    if (index < 0) {
        playlist->PlayNext(m_control.get(), false);
        // PlayNext's outcome is read from the control: if it did not become active, nothing was
        // said and the timer stays untouched.
        if (!m_control->IsActive())
            return false;
    } else if (!playlist->PlayEntry(m_control.get(), index, false)) {
        return false;
    }
    m_lastPlaylist = playlist;
    // Set at once rather than at the next Update, so a second request in the same frame is
    // refused.
    m_speaking = true;
    timer = 0.0f;
    return true;
}

const vlSpeechLine* vlRaceSpeech::GetLine(int hookman, int row) const
{
    if (hookman < 0 || hookman >= static_cast<int>(m_tables.size()) || row < 0 || row >= kRowCount)
        return nullptr;
    return &m_tables[static_cast<std::size_t>(hookman)][static_cast<std::size_t>(row)];
}

// Goes through GetLine's range checks, so a hookman of -1 gives null.
vlSpeechLine* vlRaceSpeech::Line(int row) const { return const_cast<vlSpeechLine*>(GetLine(m_hookman, row)); }

bool vlRaceSpeech::SayLine(const vlSpeechLine* line, float minGap)
{
    if (!line)
        return false;
    // A hook line follows the hookman's vehicle, any other line the player's.
    return Say(line->Get(line->IsHookLine() ? m_hookmanOnBike : m_playerOnBike), minGap, false, -1);
}

bool vlRaceSpeech::SayRow(int row, float minGap) { return SayLine(Line(row), minGap); }

bool vlRaceSpeech::SayPolice(int which, bool heli, float minGap)
{
    const auto& lines = heli ? m_heli : m_police;
    return which >= 0 && which < kPoliceLines && Say(lines[static_cast<std::size_t>(which)].get(), minGap, false, -1);
}

const vlPlaylist* vlRaceSpeech::GetBreakIn(int which) const
{
    return which >= 0 && which < kBreakInLines ? m_breakIn[static_cast<std::size_t>(which)].get() : nullptr;
}

void vlRaceSpeech::Update(float dt, const vlSpeechFrame& frame)
{
    if (!m_control)
        return;
    m_speaking = m_control->IsActive();
    // Both timers stand still during speech, so a gap is measured from the end of a line, not its
    // start. They also run while paused.
    if (!m_speaking) {
        m_primaryTimer += dt;
        m_secondaryTimer += dt;
    }
    if (m_paused || m_disabled)
        return;
    // The backup call goes first, and the responding call waits while it is pending. A flag is
    // cleared only once its line was spoken, so a refused call is tried again next frame.
    if (m_backupPending) {
        if (!m_speaking && SayPolice(kCopRequestBackup, m_backupIsHeli, 4.0f))
            m_backupPending = false;
    } else if (m_copRespondingPending && !m_speaking && SayPolice(kCopRespondingToCall, false, 1.0f)) {
        m_copRespondingPending = false;
    }
    if (frame.raceRunning && !m_silenced && !m_lastCheckpoint && m_hookman >= 0) {
        UpdateRaceComments(frame);
        if (m_pendingRow >= 0) {
            if (m_speaking)
                return;
            if (m_primaryTimer > kPendingLineGap) {
                // One attempt only: the row is dropped even if Say refuses it, so a stale remark
                // cannot come up later.
                SayRow(m_pendingRow, 0.0f);
                m_pendingRow = -1;
            }
        }
    }
    if (m_speaking || !(m_primaryTimer > kIdleComment) || m_silenced || m_lastCheckpoint)
        return;
    if (m_hookman < 0) {
        if (m_breakIn[kBreakCruise] && m_primaryTimer > kCruiseBreakIn)
            Say(m_breakIn[kBreakCruise].get(), 1.0f, false, -1);
    } else if (SayIdleComment()) {
        return;
    }
    // With a hookman this is reached only if he has no idle line at all.
    if (frame.playerInPoliceCar && m_primaryTimer > kPoliceChatter)
        SayPoliceChatter();
}

void vlRaceSpeech::UpdateRaceComments(const vlSpeechFrame& frame)
{
    // Boost comments need a steady race, charging comments a frame in which the progress moved.
    const bool moved = frame.playerProgress != m_prevProgressA || frame.hookmanProgress != m_prevProgressB;
    m_prevProgressA = frame.playerProgress;
    m_prevProgressB = frame.hookmanProgress;
    if (moved) {
        // The player's charge takes precedence: at 0.3 it is too low for a remark, yet the
        // hookman's charge is still not considered.
        if (frame.playerChargesOnHookman) {
            if (frame.playerCharge > kHalfCharge)
                SayRow(kRowCharging, kChargingGap);
        } else if (frame.hookmanChargesOnPlayer && frame.hookmanCharge > kHalfCharge) {
            SayRow(kRowHookCharging, kChargingGap);
        }
        return;
    }
    // Only the boost of the racer behind is mentioned, turbo before nitro; equal progress gives no
    // remark.
    int row = -1;
    if (frame.playerProgress > frame.hookmanProgress)
        row = frame.hookmanTurbo ? kRowHookTurbo : frame.hookmanNitro ? kRowHookNitro : -1;
    else if (frame.hookmanProgress > frame.playerProgress)
        row = frame.playerTurbo ? kRowTurbo : frame.playerNitro ? kRowNitro : -1;
    if (row >= 0)
        SayRow(row, kBoostGap);
}

// Needs a current hookman with a line table, since the results of Line are used unchecked.
bool vlRaceSpeech::SayIdleComment()
{
    const vlSpeechLine* line = nullptr;
    // The flag is used up by the first draw with the bit clear, even if the line has no playlist;
    // other draws leave it for a later idle comment.
    if (m_trafficPending && (vlAudioRandom().Next() & kTrafficBit) == 0) {
        const vlSpeechLine* traffic = Line(m_trafficDensity < kHeavyTraffic ? kRowTrafficLight : kRowTrafficHeavy);
        if (traffic->HasPlaylist())
            line = traffic;
        m_trafficPending = false;
    }
    if (!line && m_conditionsPending && Line(kRowConditions)->HasPlaylist() && (vlAudioRandom().Next() & 1) != 0) {
        line = Line(kRowConditions);
        m_conditionsPending = false;
    }
    if (!line)
        line = Line(kRowGenericFollow)->HasPlaylist() ? Line(kRowGenericFollow)
             : Line(kRowGeneric)->HasPlaylist()       ? Line(kRowGeneric)
                                                      : nullptr;
    if (!line)
        return false;
    // The result is ignored: having a line counts as handled, so Update does not go on to police
    // chatter.
    SayLine(line, 1.0f);
    return true;
}

void vlRaceSpeech::SayPoliceChatter()
{
    // Radio chatter of the player's own police car: three calls alike, the odd one rarely.
    const int draw = vlAudioRandom().Next();
    // The values 0 to 2 are used directly as Police indexes, so the order of that enum matters. On
    // 3 the next bit decides as well: a draw of 7 says kCopWhacky, a draw of 3 says nothing.
    const int call = draw & 3;
    if (call < 3)
        SayPolice(call, false, 1.0f);
    else if ((draw & kWhackyBits) == kWhackyBits)
        SayPolice(kCopWhacky, false, 1.0f);
}

float vlRaceSpeech::PlayPreLine(vlPlaylist* playlist, int& index)
{
    if (!HasEntries(playlist))
        return 0.0f;
    // Lifts the timer above the gap of 0, so a line spoken just before does not block this one.
    m_primaryTimer = 10.0f;
    if (!m_disabled) {
        // Keeps the entry that was spoken, so that a later disabled run, which says nothing, can
        // still return the length of the same entry.
        if (Say(playlist, 0.0f, false, -1))
            index = playlist->GetCurrent();
    } else {
        Say(playlist, 0.0f, false, index);
    }
    const int entry = m_disabled ? index : playlist->GetCurrent();
    char name[1024];
    if (!playlist->GetEntryName(entry, name, sizeof name - 8))
        return 0.0f;
    // The prefix is not part of the file name: "Stream:intro" is looked up as "intro.mp3".
    const char* file = std::strncmp(name, kStreamPrefix, std::strlen(kStreamPrefix)) == 0 ? name + std::strlen(kStreamPrefix) : name;
    std::string path = std::string(file) + ".mp3";
    std::int32_t offset = 0, size = 0;
    if (!sndStream::GetStreamFileExtent(path.c_str(), offset, size))
        return 0.0f;
    // The length is estimated from the file size: 100000 bytes give 20 s plus the half second of
    // margin. The unsigned cast keeps sizes beyond 2^31 from turning negative.
    return static_cast<float>(static_cast<std::uint32_t>(size)) * kSecondsPerByte + 0.5f;
}

float vlRaceSpeech::PlayPreCam() { return PlayPreLine(m_preCam.get(), m_preCamIndex); }
float vlRaceSpeech::PlayPre(bool playerBurns)
{
    if (HasEntries(m_pre.get()))
        return PlayPreLine(m_pre.get(), m_preIndex);
    // Without a pre-race line, now and then a word on the burn-out at the start.
    const bool burn = HasEntries(m_burn[0].get()) && playerBurns;
    const bool hookBurn = HasEntries(m_burn[1].get());
    if (!burn && !hookBurn)
        return 0.0f;
    // Even when a remark is spoken the function returns 0, so its length is not reported to the
    // caller.
    if (vlAudioRandom().Range(0.0f, 1.0f) <= kBurnChance) {
        const bool hookman = !burn || (vlAudioRandom().Next() & 1) != 0;
        Say(m_burn[hookman ? 1 : 0].get(), 0.0f, false, -1);
    }
    return 0.0f;
}

// Blocks the calling thread for up to 500 steps of 10 ms, repeating the stop at each step. It
// clears m_speaking itself, so Say is open again without waiting for an Update.
void vlRaceSpeech::WaitUntilSilent()
{
    if (m_control) {
        m_control->Stop();
        for (int step = 0; step < kWaitSteps && m_control->IsPlaying(); ++step) {
            Sleep(kWaitStepMs);
            m_control->Stop();
        }
    }
    m_speaking = false;
}
