/*
 * Picks and plays the spoken lines of a race through a single sound control, so one line at a time
 * is heard. LoadRace fills the playlists, and Reset must follow it to choose the current hookman
 * and refill the play limits. After that, race events call the cue methods, which end in the
 * private Say; it refuses a line while another is speaking or before enough silence has passed.
 * Update measures that silence, retries a few refused lines and fills long pauses with idle talk.
 * UnloadRace drops everything again.
 */
#include "racing/vlaudio/RaceSpeech.h"

#include "platform/win32/system/Clock.h"
#include "racing/vlaudio/AudioRandom.h"
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vleffects/Random.h"
#include "racing/zel/src/snd_control/Control.h"
#include "racing/zel/src/snd_control/DriverRecords.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
// One row of a hookman's table. The position in kRows is the row number that the kRow constants
// use, so rows can't be reordered on their own.
struct RowDef {
    const char* format;   // formatted with the hookman's name
    // Index into the `enabled` array of LoadRace, which decides whether the row is loaded at all.
    int         category;
    // True when the hookman's vehicle, not the player's, decides between the car and the bike
    // playlist.
    bool        hook;
    bool        noBikeFallback;
};
// Row 4 is loaded separately with the race's time of day and weather.
constexpr RowDef kRows[vlRaceSpeech::kRowCount] = {
    {"%s/dur/dur_chkpoint", 3, false, false},         {"%s/dur/dur_hook_chkpoint", 3, true, false},
    {"%s/dur/dur_traffic_light", 2, false, true},     {"%s/dur/dur_traffic_heavy", 2, false, true},
    {nullptr, 1, false, true},                        {"%s/dur/dur_generic", 5, false, true},
    {"%s/dur/dur_ahead", 3, false, true},             {"%s/dur/dur_wayahead", 3, false, true},
    {"%s/dur/dur_hook_ahead", 3, true, true},         {"%s/dur/dur_hook_wayahead", 3, true, true},
    {"%s/dur/dur_damage", 5, false, true},            {"%s/dur/dur_hook_damage", 5, true, false},
    {"%s/dur/dur_hit_hook", 5, false, true},          {"%s/dur/dur_hit_ambient", 5, false, true},
    {"%s/dur/dur_hit_ped", 5, false, true},           {"%s/dur/dur_hit_prop", 5, false, true},
    {"%s/dur/dur_hook_hit_ambient", 5, true, false},  {"%s/dur/dur_hook_hit_ped", 5, true, false},
    {"%s/dur/dur_hook_hit_prop", 5, true, false},     {"%s/dur/dur_damageout", 5, false, true},
    {"%s/dur/dur_hook_damageout", 5, true, false},    {"%s/dur/dur_air", 5, false, true},
    {"%s/dur/dur_hook_air", 5, true, false},          {"%s/dur/dur_chopper", 0, false, true},
    {"%s/dur/dur_cops", 0, false, true},              {"%s/dur/dur_hook_cops", 0, true, false},
    {"%s/dur/dur_5sec_remain", 4, false, false},      {"%s/dur/dur_10sec_remain", 4, false, false},
    {"%s/dur/dur_20sec_remain", 4, false, false},     {"%s/dur/dur_30sec_remain", 4, false, false},
    {"%s/dur/dur_charging", 5, false, true},          {"%s/dur/dur_hook_charging", 5, true, true},
    {"%s/dur/dur_sst", 5, false, true},               {"%s/dur/dur_hook_sst", 5, true, true},
    {"%s/dur/dur_nitro", 5, false, true},             {"%s/dur/dur_hook_nitro", 5, true, true},
    {"%s/follow/dur_start_follow", 7, false, false},  {"%s/follow/dur_failing_follow", 7, false, false},
    {"%s/follow/dur_keepup_follow", 7, false, false}, {"%s/follow/end_lost_hook", 7, false, false},
    {"%s/follow/dur_generic_follow", 7, false, true}, {"%s/follow/dur_welcome_back", 7, false, false},
    {"%s/end/end_arrested", 8, false, false},         {"%s/end/end_hookwin_small", 8, true, false},
    {"%s/end/end_hookwin_big", 8, true, false},       {"%s/end/end_hookwin_normal", 8, true, false},
    {"%s/end/end_loose_bad", 8, false, false},        {"%s/end/end_loose_encourage", 8, false, false},
    {"%s/end/end_win_multipleopponents", 8, false, false}, {"%s/end/end_win_singleopponent", 8, false, false},
    {"%s/end/end_win_big", 8, false, false},          {"%s/end/end_win", 8, false, false},
};
constexpr const char* kPoliceNames[vlRaceSpeech::kPoliceLines] = {
    "%s_cop_entering_pursuit", "%s_cop_request_backup", "%s_cop_responding_to_call", "%s_cop_whacky",
    "%s_cop_warning", "%s_cop_loses_player", "%s_cop_barricade", "%s_cop_damage_out", "%s_cop_detain",
};
// Same order as kPoliceNames. A nullptr leaves the slot empty, and Say then refuses that line.
constexpr const char* kHeliNames[vlRaceSpeech::kPoliceLines] = {
    "%s_heli_entering_pursuit", "%s_heli_request_backup", "%s_heli_responding_to_call", nullptr,
    "%s_heli_warning", "%s_heli_loses_player", nullptr, nullptr, nullptr,
};
constexpr int   kWaitStepMs = 10;
constexpr int   kWaitSteps = 500;   // 5 s: a back end that never reports the stop cannot hang the game
// 5000 bytes per second, that is 40 kbit/s; the estimate is only right for files near that rate.
constexpr float kSecondsPerByte = 0.0002f;
constexpr const char* kStreamPrefix = "Stream:";

// Arguments beyond the format's placeholders are ignored, so one helper serves names with one to
// three parts. Results over 255 characters are cut.
std::string Format(const char* format, const std::string& a, const std::string& b = {}, const std::string& c = {})
{
    char name[256];
    std::snprintf(name, sizeof name, format, a.c_str(), b.c_str(), c.c_str());
    return name;
}

// Each entry at most once per race.
void LimitToEntries(vlPlaylist* playlist)
{
    if (playlist)
        playlist->playsLeft = playlist->Count();
}
}  // namespace

// Loads `name` for the car and `name` plus "_bike" for the bike, for example dur_air and
// dur_air_bike. A playlist that fails to load leaves a null pointer, which later simply means
// silence or the fallback in Get.
void vlSpeechLine::Load(const char* name, sndBank* bank, bool hookLine, bool noBikeFallback)
{
    m_hookLine = hookLine;
    m_noBikeFallback = noBikeFallback;
    auto load = [bank](const std::string& playlistName) -> std::unique_ptr<vlPlaylist> {
        auto playlist = std::make_unique<vlPlaylist>();
        if (!playlist->Load(playlistName.c_str()))
            return nullptr;
        if (bank)
            playlist->RegisterStreams(bank, false);
        return playlist;
    };
    m_car = load(name);
    m_bike = load(std::string(name) + "_bike");
}

vlPlaylist* vlSpeechLine::Get(bool bike) const
{
    // With no bike playlist, a line marked noBikeFallback returns null and nothing is said, as for
    // dur_air; an unmarked one such as dur_chkpoint falls through to the car playlist.
    if (bike && (m_bike || m_noBikeFallback))
        return m_bike.get();
    return m_car.get();
}

void vlSpeechLine::ResetPlayLimits()
{
    LimitToEntries(m_car.get());
    LimitToEntries(m_bike.get());
}

vlRaceSpeech::vlRaceSpeech(vlVolumeGroup* group) : m_group(group) {}

vlRaceSpeech::~vlRaceSpeech() = default;

// Returns null when the playlist can't be loaded. It registers with m_streams, so LoadRace has to
// set that pointer before the first call.
std::unique_ptr<vlPlaylist> vlRaceSpeech::LoadPlaylist(const std::string& name) const
{
    auto playlist = std::make_unique<vlPlaylist>();
    if (!playlist->Load(name.c_str()))
        return nullptr;
    if (m_streams)
        playlist->RegisterStreams(m_streams, false);
    return playlist;
}

void vlRaceSpeech::LoadRace(sndBank* streams, const vlSpeechRace& race)
{
    // Must come first: it empties m_tables, which is appended to below, and it nulls m_streams,
    // which the next line sets.
    UnloadRace();
    m_streams = streams;
    m_raceType = race.raceType;
    m_control = std::make_unique<sndControl>();
    m_control->SetVolumeGroup(m_group);
    const bool hookmanRace = race.raceType >= 1 && race.raceType <= 3;
    if (race.careerSolo && race.raceExists) {
        m_preCam = LoadPlaylist(Format("%s_precam", race.speaker));
        m_pre = LoadPlaylist(Format("%s_pre", race.speaker));
        m_endWin = LoadPlaylist(Format("%s_end_win", race.speaker));
        m_endLose = LoadPlaylist(Format("%s_end_lose", race.speaker));
        if (m_preCam && m_preCam->Count() == 0)
            m_preCam.reset();
    }
    // The numbered checkpoint lines exist once, in the first hookman's voice, whatever the number
    // of hookmen.
    if (!race.hookmen.empty() && race.raceType != 1) {
        char name[256];
        for (int i = 0; i < kCheckpointLines; ++i) {
            std::snprintf(name, sizeof name, "%s/dur/dur_chk_left_%d", race.hookmen[0].c_str(), i);
            m_checkpointsLeft[static_cast<std::size_t>(i)] = LoadPlaylist(name);
            std::snprintf(name, sizeof name, "%s/dur/dur_hook_chk_left_%d", race.hookmen[0].c_str(), i);
            m_hookCheckpointsLeft[static_cast<std::size_t>(i)] = LoadPlaylist(name);
        }
    }
    const std::array<bool, 7>& flag = race.speechFlags;
    // Indexed by RowDef::category. In a race of type 2, categories 3, 4 and 6 are off whatever
    // their flags say and 7 is on; in type 0 the flags decide and 7 is off. Category 8, the end
    // lines, is loaded in both.
    const bool enabled[9] = {flag[0], flag[1], flag[2], flag[3] && !hookmanRace, flag[4] && !hookmanRace,
                             flag[5], flag[6] && !hookmanRace, hookmanRace, true};
    for (const std::string& hookman : race.hookmen) {
        Table& table = m_tables.emplace_back(kRowCount);
        for (int row = 0; row < kRowCount; ++row) {
            const RowDef& def = kRows[row];
            // A skipped row keeps a default line without playlists, so row numbers stay valid and
            // cues for it are silent.
            if (def.format && enabled[def.category])
                table[static_cast<std::size_t>(row)].Load(Format(def.format, hookman).c_str(), m_streams, def.hook,
                                                          def.noBikeFallback);
        }
        // Loaded whatever the speech flags say, as its name depends on the race and can't stand in
        // kRows.
        table[kRowConditions].Load(Format("%s/dur/dur_%s_%s", hookman, race.timeOfDay, race.weather).c_str(),
                                   m_streams, false, true);
    }
    for (int i = 0; i < kPoliceLines; ++i) {
        m_police[static_cast<std::size_t>(i)] = LoadPlaylist(Format(kPoliceNames[i], race.city));
        if (kHeliNames[i])
            m_heli[static_cast<std::size_t>(i)] = LoadPlaylist(Format(kHeliNames[i], race.city));
    }
}

// Visits every slot of the four playlist arrays, empty ones included, so the callback must cope
// with null.
template <class F>
void vlRaceSpeech::ForEachLoosePlaylist(F&& f)
{
    for (auto& playlist : m_checkpointsLeft)
        f(playlist);
    for (auto& playlist : m_hookCheckpointsLeft)
        f(playlist);
    for (auto& playlist : m_police)
        f(playlist);
    for (auto& playlist : m_heli)
        f(playlist);
}

void vlRaceSpeech::UnloadRace()
{
    // The control goes before the playlists it may be playing from.
    m_control.reset();
    for (auto* playlist : {&m_preCam, &m_pre, &m_endWin, &m_endLose})
        playlist->reset();
    ForEachLoosePlaylist([](std::unique_ptr<vlPlaylist>& playlist) { playlist.reset(); });
    m_tables.clear();
    // A raw pointer into the playlists just destroyed.
    m_lastPlaylist = nullptr;
    m_streams = nullptr;
    // Keeps idle talk off between LoadRace and Reset.
    m_silenced = true;
    m_paused = m_disabled = false;
}

void vlRaceSpeech::Reset(bool disable)
{
    m_trafficPending = m_conditionsPending = true;
    // With both timers at zero even a gap of 0 is refused, so nothing can be said until Update has
    // counted some silence.
    m_primaryTimer = m_secondaryTimer = 0.0f;
    m_speaking = false;
    m_playerPassed = m_hookmanPassed = 0;
    m_playerCheckpointTime = m_hookmanCheckpointTime = 0.0f;
    m_lastCheckpoint = m_silenced = m_copRespondingPending = m_backupPending = false;
    // Type 1, or a race without tables, starts with no hookman (-1); StartContact supplies one
    // later. Other races start with the first.
    m_hookman = m_raceType == 1 || m_tables.empty() ? -1 : 0;
    m_hookmanOnBike = m_playerOnBike = false;
    m_paused = false;
    m_disabled = disable;
    m_lastCue = kNoCue;
    m_lastValue = 0;
    m_lastPlaylist = nullptr;
    if (m_control)
        m_control->Stop();
    for (Table& table : m_tables)
        for (vlSpeechLine& line : table)
            line.ResetPlayLimits();
    ForEachLoosePlaylist([](std::unique_ptr<vlPlaylist>& playlist) { LimitToEntries(playlist.get()); });
    // One play each, however many entries the playlist has, unlike the other playlists, which get
    // one play per entry.
    for (vlPlaylist* playlist : {m_preCam.get(), m_pre.get(), m_endWin.get(), m_endLose.get()})
        if (playlist)
            playlist->playsLeft = 1;
    m_pendingRow = -1;
}

// Returns true only if a line started. A negative index lets the playlist choose; otherwise that
// entry is played. The gap is silence since the last line ended, because the timers stand still
// during speech: after a 3 s line, a gap of 8 is met some 11 s after that line began.
bool vlRaceSpeech::Say(vlPlaylist* playlist, float minGap, bool secondary, int index)
{
    float& timer = secondary ? m_secondaryTimer : m_primaryTimer;
    if (m_paused || m_disabled || !playlist || !m_control || m_speaking || !(timer > minGap))
        return false;
    if (index < 0) {
        playlist->PlayNext(m_control.get(), false);
        // PlayNext gives no result here, so the control's state tells whether anything started.
        if (!m_control->IsActive())
            return false;
    } else if (!playlist->PlayEntry(m_control.get(), index, false)) {
        return false;
    }
    m_lastPlaylist = playlist;
    // Set at once, so a second cue before the next Update is refused rather than cutting in.
    m_speaking = true;
    timer = 0.0f;
    return true;
}

// Returns null for any index out of range, including the hookman -1, so cues without a hookman
// fall silent in SayLine.
const vlSpeechLine* vlRaceSpeech::GetLine(int hookman, int row) const
{
    if (hookman < 0 || hookman >= static_cast<int>(m_tables.size()) || row < 0 || row >= kRowCount)
        return nullptr;
    return &m_tables[static_cast<std::size_t>(hookman)][static_cast<std::size_t>(row)];
}

vlSpeechLine* vlRaceSpeech::Line(int row) const { return const_cast<vlSpeechLine*>(GetLine(m_hookman, row)); }

bool vlRaceSpeech::SayLine(const vlSpeechLine* line, float minGap)
{
    if (!line)
        return false;
    return Say(line->Get(line->IsHookLine() ? m_hookmanOnBike : m_playerOnBike), minGap, false, -1);
}

bool vlRaceSpeech::SayRow(int row, float minGap) { return SayLine(Line(row), minGap); }

// Uses the same primary timer as the hookman's lines, so each kind of speech delays the other.
bool vlRaceSpeech::SayPolice(int which, bool heli, float minGap)
{
    const auto& lines = heli ? m_heli : m_police;
    return which >= 0 && which < kPoliceLines && Say(lines[static_cast<std::size_t>(which)].get(), minGap, false, -1);
}

// The meaning of `value` depends on the cue: seconds for kTimeLeft, non-zero for a helicopter in
// kWarning and kBackup. Cue and value are recorded even if nothing is said.
void vlRaceSpeech::Say(Cue cue, int value)
{
    m_lastCue = cue;
    m_lastValue = value;
    const bool heli = value != 0;
    switch (cue) {
    case kDamage: SayRow(kRowDamage, 8.0f); break;
    case kDamageOut: SayRow(kRowDamageOut, 1.0f); break;
    case kAir: SayRow(kRowAir, 3.0f); break;
    case kCops: SayRow(kRowCops, 3.0f); break;
    case kHelicopter: SayRow(kRowChopper, 4.0f); break;
    case kDetain: SayPolice(kCopDetain, false, 5.0f); break;
    case kWarning: SayPolice(kCopWarning, heli, 4.0f); break;
    case kBackup:
        // A refused request is not lost: Update tries it again with a gap of 4 instead of 8.
        if (!SayPolice(kRequestBackup, heli, 8.0f)) {
            m_backupPending = true;
            m_backupIsHeli = heli;
        }
        break;
    case kTimeLeft: {
        // 5, 10, 20 and 30 s, each with its own gap; other values say nothing.
        constexpr int kSeconds[] = {5, 10, 20, 30};
        // 20 s gives i = 2, hence row kRowTimeLeft5 + 2 with a gap of 3 s; the four rows must stay
        // consecutive.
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
        // Said before m_hookman becomes -1, since the row is looked up through it.
        SayRow(kRowLostHook, 0.0f);
        m_silenced = false;
        m_hookman = -1;
        break;
    default: break;
    }
}

void vlRaceSpeech::SayLead(float sinceOther, int aheadRow, int wayAheadRow, float minGap)
{
    // A checkpoint or more ahead is far ahead; at the same checkpoint the time behind decides,
    // and a lead of 1 to 10 s is not remarked on.
    int row = wayAheadRow;
    // At equal counts, 0.4 s picks aheadRow, 5 s nothing and 12 s wayAheadRow. Callers must store
    // their new count first.
    if (m_hookmanPassed == m_playerPassed)
        row = sinceOther < 1.0f ? aheadRow : sinceOther > 10.0f ? wayAheadRow : -1;
    if (row >= 0)
        SayRow(row, minGap);
}

void vlRaceSpeech::PlayerCheckpoint(int checkpoints, int passed, bool aheadOfHookman, float now)
{
    m_lastCue = kCheckpoint;
    if (m_hookman < 0)
        return;
    const int left = checkpoints - passed;
    // From here on HookmanCheckpoint returns early and Update adds no idle talk, until Reset.
    if (left == 1)
        m_lastCheckpoint = true;
    m_playerPassed = passed;
    m_playerCheckpointTime = now;
    if (aheadOfHookman) {
        SayLead(now - m_hookmanCheckpointTime, kRowHookAhead, kRowHookWayAhead, 4.0f);
        return;
    }
    // About one checkpoint in three gets a remark; after the final one (left = 0) none does.
    if (left - 1 < 0 || vlAudioRandom().Range(0.0f, 1.0f) >= 0.33f)
        return;
    // With 5 checkpoints and 2 passed, left is 3 and slot 2 is used. Counts beyond the slots, and
    // missing or used-up playlists, get the general row instead.
    if (left - 1 < kCheckpointLines) {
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
        SayLead(now - m_playerCheckpointTime, kRowAhead, kRowWayAhead, 5.0f);
        return;
    }
    const int k = checkpoints - passed + 1;
    if (k >= 0 && k < kCheckpointLines && m_hookCheckpointsLeft[static_cast<std::size_t>(k)])
        Say(m_hookCheckpointsLeft[static_cast<std::size_t>(k)].get(), 10.0f, false, -1);
    else
        SayRow(kRowHookCheckpoint, 10.0f);
}

void vlRaceSpeech::StartContact(int hookman)
{
    if (hookman < 0 || hookman >= static_cast<int>(m_tables.size()))
        return;
    m_hookman = hookman;
    // Stays pending if the line is refused now, for Update to try again.
    m_pendingRow = kRowStartFollow;
    if (SayRow(m_pendingRow, 0.0f))
        m_pendingRow = -1;
}

void vlRaceSpeech::PlayerWon(int competitors)
{
    m_lastCue = kWin;
    m_silenced = true;
    if (m_hookman < 0)
        return;
    // A loaded win playlist replaces the rows even if Say refuses it.
    if (m_endWin) {
        Say(m_endWin.get(), 0.0f, false, -1);
        return;
    }
    // Two or more competitors pick the multiple row, one the single row and none the big win.
    SayRow(competitors > 1 ? kRowWinMultiple : competitors == 1 ? kRowWinSingle : kRowWinBig, 0.0f);
}

void vlRaceSpeech::Update(float dt)
{
    if (!m_control)
        return;
    // Refreshed before the pause check, so silence is counted while paused too.
    m_speaking = m_control->IsActive();
    if (!m_speaking) {
        m_primaryTimer += dt;
        m_secondaryTimer += dt;
    }
    if (m_paused || m_disabled)
        return;
    if (m_backupPending) {
        if (!m_speaking && SayPolice(kRequestBackup, m_backupIsHeli, 4.0f))
            m_backupPending = false;
    } else if (m_copRespondingPending && !m_speaking && SayPolice(kRespondingToCall, false, 1.0f)) {
        m_copRespondingPending = false;
    }
    if (m_hookman >= 0 && m_pendingRow >= 0) {
        // Returning here also holds back idle talk, so the contact line comes first.
        if (m_speaking)
            return;
        if (m_primaryTimer > 0.5f) {
            SayRow(m_pendingRow, 0.0f);
            // Cleared whether or not the row was said: this is the only retry.
            m_pendingRow = -1;
        }
    }
    if (m_speaking || !(m_primaryTimer > 15.0f) || m_silenced || m_lastCheckpoint || m_hookman < 0)
        return;
    const vlSpeechLine* line = nullptr;
    // A coin toss on the lowest random bit decides; once picked, the conditions line is not
    // offered again before Reset.
    if (m_conditionsPending && Line(kRowConditions)->HasPlaylist() && (vlAudioRandom().Next() & 1) != 0) {
        line = Line(kRowConditions);
        m_conditionsPending = false;
    }
    if (!line)
        line = Line(kRowGenericFollow)->HasPlaylist() ? Line(kRowGenericFollow)
             : Line(kRowGeneric)->HasPlaylist()       ? Line(kRowGeneric)
                                                      : nullptr;
    SayLine(line, 1.0f);
}

// Returns the estimated length of the line in seconds, or 0 when there is no playlist, entry or
// file to measure. `index` remembers the entry that was played.
float vlRaceSpeech::PlayPreLine(vlPlaylist* playlist, int& index)
{
    if (!playlist || playlist->Count() == 0)
        return 0.0f;
    // Lifts the timer above the required gap, which it would not exceed right after Reset.
    m_primaryTimer = 10.0f;
    if (!m_disabled) {
        if (Say(playlist, 0.0f, false, -1))
            index = playlist->GetCurrent();
    } else {
        Say(playlist, 0.0f, false, index);
    }
    // While disabled nothing plays, and the length comes from the entry already held in `index`.
    const int entry = m_disabled ? index : playlist->GetCurrent();
    char name[1024];
    if (!playlist->GetEntryName(entry, name, sizeof name - 8))
        return 0.0f;
    // "Stream:a/b" becomes "a/b", and then "a/b.mp3" for the lookup.
    const char* file = std::strncmp(name, kStreamPrefix, std::strlen(kStreamPrefix)) == 0 ? name + std::strlen(kStreamPrefix) : name;
    std::string path = std::string(file) + ".mp3";
    std::int32_t offset = 0, size = 0;
    if (!sndStream::GetStreamFileExtent(path.c_str(), offset, size))
        return 0.0f;
    // A file of 20000 bytes gives 4 s plus the half second of margin, 4.5 s.
    return static_cast<float>(static_cast<std::uint32_t>(size)) * kSecondsPerByte + 0.5f;
}

float vlRaceSpeech::PlayPreCam() { return PlayPreLine(m_preCam.get(), m_preCamIndex); }
float vlRaceSpeech::PlayPre() { return PlayPreLine(m_pre.get(), m_preIndex); }

// Blocks the calling thread, repeating the stop every 10 ms until the control is quiet or the
// steps run out.
void vlRaceSpeech::WaitUntilSilent()
{
    if (m_control) {
        m_control->Stop();
        for (int step = 0; step < kWaitSteps && m_control->IsPlaying(); ++step) {
            Sleep(kWaitStepMs);
            m_control->Stop();
        }
    }
    // Cleared here so that a new line need not wait for the next Update.
    m_speaking = false;
}
