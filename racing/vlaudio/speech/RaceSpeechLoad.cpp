// The race speech's playlists: what a race loads, how often each may be said, and unloading.
#include "racing/vlaudio/speech/RaceSpeech.h"

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/zel/src/snd_control/controls/Control.h"

#include <strings.h>

#include <cstdio>

namespace {
// Describes one playlist of a hookman's table. LoadLineTable goes through kRows by index, so its
// order must match the row constants. An entry missing at the end would be zero-initialised, with
// a null format, and skipped without an error.
struct RowDef {
    const char* format;   // formatted with the hookman's name
    int         category;
    // Passed on as the line's hook flag, which decides whose bike flag selects the form: the
    // hookman's or the player's.
    bool        hook;
    // True means a bike rider hears nothing when the _bike list is missing; false lets him hear
    // the car's list.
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
// One more than the highest category in kRows; LoadRace fills one switch for each.
constexpr int kCategories = 9;

constexpr const char* kPoliceNames[vlRaceSpeech::kPoliceLines] = {
    "%s_cop_entering_pursuit", "%s_cop_request_backup", "%s_cop_responding_to_call", "%s_cop_whacky",
    "%s_cop_warning", "%s_cop_loses_player", "%s_cop_barricade", "%s_cop_damage_out", "%s_cop_detain",
};
// Shares its index with kPoliceNames, so both must change together. A null marks a call the
// helicopter doesn't make, and the loader skips it.
constexpr const char* kHeliNames[vlRaceSpeech::kPoliceLines] = {
    "%s_heli_entering_pursuit", "%s_heli_request_backup", "%s_heli_responding_to_call", nullptr,
    "%s_heli_warning", "%s_heli_loses_player", nullptr, nullptr, nullptr,
};
// [female][event]; the female traffic hit does not exist.
constexpr const char* kPedestrianNames[2][vlRaceSpeech::kPedEvents] = {
    {"%s_ped_male_hit", "%s_ped_male_near_miss", "%s_ambient_hit"},
    {"%s_ped_female_hit", "%s_ped_female_near_miss", nullptr},
};
constexpr float kHeavyTraffic = 0.666f;

// Formats with one or two %s can come through here as well, because printf ignores surplus
// arguments. A result longer than 255 characters is cut, not overrun.
std::string Format(const char* format, const std::string& a, const std::string& b = {}, const std::string& c = {})
{
    char name[256];
    std::snprintf(name, sizeof name, format, a.c_str(), b.c_str(), c.c_str());
    return name;
}

// Sets the budget for the list as a whole: three entries at two plays each give 6. A null list is
// skipped, so callers needn't check which ones were loaded.
void LimitPlays(vlPlaylist* playlist, int timesEach)
{
    if (playlist)
        playlist->playsLeft = timesEach * playlist->Count();
}

// Treats a missing list and an empty one alike, which LoadRace needs because it may create
// m_preCam empty.
bool HasEntries(const std::unique_ptr<vlPlaylist>& playlist) { return playlist && playlist->Count() > 0; }
}  // namespace

// Loads the list under its own name and a second one with _bike added, for example dur_damage and
// dur_damage_bike. Either may be missing and is then null; the two flags are kept so that the form
// can be chosen when the line is asked for.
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

void vlSpeechLine::ResetPlayLimits()
{
    LimitPlays(m_car.get(), 1);
    LimitPlays(m_bike.get(), 1);
}

// Returns null when the list can't be loaded. Pass false for registered when entries may still be
// added or the list may be dropped again; the caller then has to register the streams itself.
std::unique_ptr<vlPlaylist> vlRaceSpeech::LoadPlaylist(const std::string& name, bool registered) const
{
    auto playlist = std::make_unique<vlPlaylist>();
    if (!playlist->Load(name.c_str()))
        return nullptr;
    if (registered && m_streams)
        playlist->RegisterStreams(m_streams, false);
    return playlist;
}

// Replaces the loaded race with a new one. Reset has to follow: it sets the play budgets, picks
// the current hookman and lifts the silence that UnloadRace leaves behind.
void vlRaceSpeech::LoadRace(sndBank* streams, const vlSpeechRace& race)
{
    // Must come first: the tables are appended to, and UnloadRace clears m_streams, which the
    // loads below read.
    UnloadRace();
    m_streams = streams;
    m_raceType = race.raceType;
    m_trafficDensity = race.trafficDensity;
    m_hookmenOnBikes = race.hookmenOnBikes;
    m_playerOnBike = race.playerOnBike;
    m_control = std::make_unique<sndControl>();
    m_control->SetVolumeGroup(m_group);
    // Type 1 starts with no current hookman, and the first hookman's checkpoint lists aren't
    // loaded for it.
    const bool findHook = race.raceType == 1;
    const bool hookmanRace = race.raceType >= 1 && race.raceType <= 3;
    if (race.careerSolo && race.raceExists) {
        // The camera flight's list may still gain the composite lines below; it is registered last.
        m_preCam = LoadPlaylist(Format("%s_precam", race.speaker), false);
        // An empty list, unlike a null one, tells the loop over the hookmen that composite lines
        // may be added.
        if (!m_preCam)
            m_preCam = std::make_unique<vlPlaylist>();
        m_pre = LoadPlaylist(Format("%s_pre", race.speaker));
        m_endWin = LoadPlaylist(Format("%s_end_win", race.speaker));
        m_endLose = LoadPlaylist(Format("%s_end_lose", race.speaker));
    }
    if (!race.hookmen.empty() && !findHook) {
        char name[256];
        for (int i = 0; i < kCheckpointLines; ++i) {
            std::snprintf(name, sizeof name, "%s/dur/dur_chk_left_%d", race.hookmen[0].c_str(), i);
            m_checkpointsLeft[static_cast<std::size_t>(i)] = LoadPlaylist(name);
            std::snprintf(name, sizeof name, "%s/dur/dur_hook_chk_left_%d", race.hookmen[0].c_str(), i);
            m_hookCheckpointsLeft[static_cast<std::size_t>(i)] = LoadPlaylist(name);
        }
    }
    const std::array<bool, vlSpeechRace::kSpeechFlags>& flag = race.speechFlags;
    // Ordered by category number. For race type 3, categories 3, 4 and 6 are off whatever their
    // flags say and 7, the follow lines, is on; 8, the end lines, is on in each race.
    const bool enabled[kCategories] = {flag[0], flag[1], flag[2], flag[3] && !hookmanRace, flag[4] && !hookmanRace,
                                       flag[5], flag[6] && !hookmanRace, hookmanRace, true};
    for (const std::string& hookman : race.hookmen) {
        // Once one hookman has contributed lines the count is no longer 0, so the following ones
        // add none.
        if (m_preCam && m_preCam->Count() == 0 && !hookmanRace)
            LoadPreCamLines(hookman, race);
        // The burn-out pair stands in for an absent pre-race list. A hookman whose pre_burn loads
        // ends the search.
        if (!HasEntries(m_pre) && !m_burn[0] && race.preRaceFlags[vlSpeechRace::kPreGeneric]) {
            m_burn[0] = LoadPlaylist(Format("%s/pre/pre_burn", hookman));
            m_burn[1] = LoadPlaylist(Format("%s/pre/pre_hook_burn", hookman));
        }
        LoadLineTable(hookman, race, enabled);
    }
    // The entries are final here. An empty list is dropped, so a null m_preCam means there is
    // nothing to play.
    if (HasEntries(m_preCam))
        m_preCam->RegisterStreams(m_streams, false);
    else
        m_preCam.reset();
    LoadBreakIns(race);
    for (int i = 0; i < kPoliceLines; ++i) {
        m_police[static_cast<std::size_t>(i)] = LoadPlaylist(Format(kPoliceNames[i], race.city));
        if (kHeliNames[i])
            m_heli[static_cast<std::size_t>(i)] = LoadPlaylist(Format(kHeliNames[i], race.city));
    }
    for (int female = 0; female < 2; ++female)
        for (int what = 0; what < kPedEvents; ++what)
            if (const char* format = kPedestrianNames[female][what]) {
                auto& forms = m_pedestrian[static_cast<std::size_t>(female)][static_cast<std::size_t>(what)];
                forms[0] = LoadPlaylist(Format(format, race.city));
                // The two forms are loaded separately, so one may exist without the other. The
                // missing one stays null, and events at its speeds are silent.
                forms[1] = LoadPlaylist(Format(format, race.city) + "_quick");
            }
}

void vlRaceSpeech::LoadLineTable(const std::string& hookman, const vlSpeechRace& race, const bool enabled[])
{
    // Tables are appended in the order of race.hookmen, so a hookman's number indexes both. Rows
    // that are switched off stay in the table without playlists, which keeps the row constants
    // valid as indexes.
    Table& table = m_tables.emplace_back(kRowCount);
    for (int row = 0; row < kRowCount; ++row) {
        const RowDef& def = kRows[row];
        if (def.format && enabled[def.category])
            table[static_cast<std::size_t>(row)].Load(Format(def.format, hookman).c_str(), m_streams, def.hook,
                                                      def.noBikeFallback);
    }
    // The time of day and weather comment is loaded whatever its category says.
    table[kRowConditions].Load(Format("%s/dur/dur_%s_%s", hookman, race.timeOfDay, race.weather).c_str(), m_streams,
                               false, true);
}

// Needs m_preCam to exist. The order of the array becomes the order of the entries; subjects not
// asked for are empty strings and are skipped below.
void vlRaceSpeech::LoadPreCamLines(const std::string& hookman, const vlSpeechRace& race)
{
    // The composite list of the camera flight: one line about each subject the race asks for;
    // only lines whose stream exists are added.
    const auto& flag = race.preRaceFlags;
    const std::string lines[] = {
        flag[vlSpeechRace::kPreRaceType] ? Format("%s/pre/pre_%s", hookman, race.raceTypeName) : "",
        flag[vlSpeechRace::kPreConditions] ? Format("%s/pre/pre_%s_%s", hookman, race.timeOfDay, race.weather) : "",
        flag[vlSpeechRace::kPreTraffic]
            ? Format("%s/pre/pre_traffic_%s", hookman, race.trafficDensity < kHeavyTraffic ? "light" : "heavy")
            : "",
        flag[vlSpeechRace::kPreVehicle] ? Format("%s/pre/pre_vehicle", hookman) : "",
        flag[vlSpeechRace::kPreCops] ? Format("%s/pre/pre_cops", hookman) : "",
        flag[vlSpeechRace::kPreGeneric] ? Format("%s/pre/pre_generic", hookman) : "",
    };
    for (const std::string& line : lines)
        if (!line.empty() && vlStreamFileExists(line.c_str()))
            m_preCam->Add(line.c_str());
}

void vlRaceSpeech::LoadBreakIns(const vlSpeechRace& race)
{
    const std::string& speaker = race.breakInSpeaker;
    // The first hookman doesn't break in on himself. Names are compared without regard to case, so
    // HM1 and hm1 are the same, and the break-in lines then stay null, as UnloadRace left them.
    if (speaker.empty() || (!race.hookmen.empty() && ::strcasecmp(speaker.c_str(), race.hookmen[0].c_str()) == 0))
        return;
    m_breakIn[kBreakEncourage] = LoadPlaylist(Format("%s/breakin/break_encourage", speaker), false);
    m_breakIn[kBreakAhead] = LoadPlaylist(Format("%s/breakin/break_ahead", speaker), false);
    m_breakIn[kBreakHookAhead] = LoadPlaylist(Format("%s/breakin/break_hook_ahead", speaker), false);
    if (race.raceType == 1)
        m_breakIn[kBreakCruise] = LoadPlaylist(Format("%s/breakin/break_cruise", speaker), false);
    // The list is named after a single hookman, such as break_hm1_warn, so with none or several it
    // isn't loaded.
    if (race.hookmen.size() == 1)
        m_breakIn[kBreakWarn] = LoadPlaylist(Format("%s/break/break_%s_warn", speaker, race.hookmen[0]), false);
    for (PlaylistPtr& line : m_breakIn) {
        if (HasEntries(line))
            line->RegisterStreams(m_streams, false);
        else
            line.reset();
    }
}

// Walks the arrays of lists kept outside the line tables, for both UnloadRace and Reset, so an
// array added here is freed as well as given its budget. f gets the owning pointer, which it may
// reset, and the plays per entry: 2 for passers-by, 1 for the rest.
template <class F>
void vlRaceSpeech::ForEachLoosePlaylist(F&& f)
{
    for (auto* lines : {&m_checkpointsLeft, &m_hookCheckpointsLeft})
        for (PlaylistPtr& playlist : *lines)
            f(playlist, 1);
    for (auto* lines : {&m_police, &m_heli})
        for (PlaylistPtr& playlist : *lines)
            f(playlist, 1);
    for (PlaylistPtr& playlist : m_breakIn)
        f(playlist, 1);
    for (auto& events : m_pedestrian)
        for (auto& forms : events)
            for (PlaylistPtr& playlist : forms)
                f(playlist, 2);
}

// Frees the race's lists and control. It may be called with nothing loaded, as LoadRace does the
// first time.
void vlRaceSpeech::UnloadRace()
{
    m_control.reset();
    for (auto* playlist : {&m_preCam, &m_pre, &m_endWin, &m_endLose, &m_burn[0], &m_burn[1]})
        playlist->reset();
    ForEachLoosePlaylist([](PlaylistPtr& playlist, int) { playlist.reset(); });
    m_tables.clear();
    m_hookmenOnBikes.clear();
    m_lastPlaylist = nullptr;
    m_streams = nullptr;
    m_silenced = true;
    m_paused = m_disabled = false;
}

// Starts the loaded race afresh without loading anything: timers, checkpoint counts, pending calls
// and play budgets go back to their starting values. With disable set, as for replays, nothing is
// said.
void vlRaceSpeech::Reset(bool disable)
{
    m_trafficPending = m_conditionsPending = true;
    // Starting from 0, a line with a gap of 8 s can't be said until that much time has passed.
    m_primaryTimer = m_secondaryTimer = 0.0f;
    m_speaking = false;
    m_playerPassed = m_hookmanPassed = 0;
    m_playerCheckpointTime = m_hookmanCheckpointTime = 0.0f;
    m_prevProgressA = m_prevProgressB = 0.0f;
    m_lastCheckpoint = m_silenced = m_copRespondingPending = m_backupPending = false;
    // With hookmen loaded the first is current, except in type 1, where StartContact has to name
    // one. m_hookmanOnBike below depends on this value.
    m_hookman = m_raceType == 1 || m_tables.empty() ? -1 : 0;
    m_hookmanOnBike = m_hookman == 0 && !m_hookmenOnBikes.empty() && m_hookmenOnBikes[0];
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
    ForEachLoosePlaylist([](PlaylistPtr& playlist, int timesEach) { LimitPlays(playlist.get(), timesEach); });
    // These lists get one play in all, however many entries they have, unlike the lists above,
    // whose budget grows with their count.
    for (vlPlaylist* playlist : {m_preCam.get(), m_pre.get(), m_burn[0].get(), m_burn[1].get(), m_endWin.get(),
                                 m_endLose.get()})
        if (playlist)
            playlist->playsLeft = 1;
    m_pendingRow = -1;
}
