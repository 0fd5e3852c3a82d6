// The race-options form: every row with its items, images and which row follows which.

#include <cstdio>

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/frontend/cars/FeCarFiles.h"
#include "racing/vlgame/frontend/hub/Selections.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/mainmenu/RaceOptionsRows.h"
#include "racing/zel/src/text/StringTable.h"

namespace {
using Group = vlFeRaceOptions::Group;

// The successor callbacks are static and get the screen back as a void pointer. The cast holds
// because each registration passes this from a vlFeRaceOptions member. The rows must already
// exist, since the pointer from GetRows is dereferenced unchecked.
vlFeRaceOptions::Rows& RowsOf(void* self) { return *static_cast<vlFeRaceOptions*>(self)->GetRows(); }
const vlFeRaceOptions::RaceContext& Context(void* self) { return static_cast<vlFeRaceOptions*>(self)->GetRaceContext(); }

// Gives null both for a key the string table lacks and for an entry without text; AddVehicleItem
// treats null as an empty part.
const std::uint16_t* Text(const char* key)
{
    const txtStringEntry* entry = STRINGTABLE.Exists(key) ? STRINGTABLE.Get(key) : nullptr;
    return entry && entry->text ? entry->text : nullptr;
}

// A missing entry gives -1, which no row here uses as an item value, so each callback takes its
// fall-through branch: SettingsNext goes to the general rows, and CpuPlayersNext goes on to the
// first CPU vehicle.
int SelectedValue(Group* group, int entry)
{
    const Group::Entry* e = group->GetEntry(entry);
    return e ? e->item->GetValue() : -1;
}
}  // namespace

// Rows joined with SetSuccessorGroup are built from the end of the path backwards, because the
// call needs the following row to exist: pedestrians before traffic, time of day before weather,
// time limit before capture limit. Callbacks look their target up when asked, so they may name
// rows built further down, as PowerUpsNext does with the opponents row. The second number given to
// a new row is the one its images are filed under.
void vlFeRaceOptions::CreateMenus(vlUiFlowControl* flow)
{
    Rows& r = *m_rows;
    r.powerUps = vlFeNewOptionRow(200, 36, "PowerUpsModeVar", "RO_PowerUps_Grp_Help");
    r.powerUps->SetSuccessorCallback(&PowerUpsNext, this);
    vlFeAddOptionItems(r.powerUps.Get(), {{"RO_PowerUpsMode_None", "ui_icon_none", 0, 0, false},
                                {"RO_PowerUpsAct_Player_Activated", "ui_icon_playeractivated", 1, 1, false}});
    m_rows->AddImage(36, -1, "ui_img_powerups");

    // No successor is set for this row; AIOpponentsNext leads to it as the last of the general
    // settings.
    r.cops = vlFeNewOptionRow(250, 35, "CopsVar");
    vlFeAddOptionItems(r.cops.Get(), {{"RO_Cops_On", "ui_icon_on", 1, 1, true}, {"RO_Cops_Off", "ui_icon_off", 0, 0, true}});
    m_rows->AddImage(35, -1, "ui_img_cops");

    r.pedestrians = vlFeNewOptionRow(200, 34, "PedestriansVar", "RO_Peds_Grp_Help");
    r.pedestrians->SetSuccessorCallback(&PedestriansNext, this);
    // The two items hold 0 and 3, with nothing for 1 or 2, so code that writes PedestriansVar has
    // to use one of these two values to match an item.
    vlFeAddOptionItems(r.pedestrians.Get(), {{"RO_Pedestrian_Density_None", "ui_icon_off", 0, 0, false},
                                   {"RO_Pedestrian_Density_On", "ui_icon_on", 3, 3, false}});
    m_rows->AddImage(34, -1, "ui_img_peds");

    r.traffic = vlFeNewOptionRow(200, 33, "TrafficVar", "RO_Traffic_Grp_Help");
    r.traffic->SetSuccessorGroup(r.pedestrians.Get());
    vlFeAddOptionItems(r.traffic.Get(), {{"RO_Traffic_Density_None", "ui_icon_none", 0, 0, false},
                               {"RO_Traffic_Density_Low", "ui_icon_adj_low", 1, 1, false},
                               {"RO_Traffic_Density_Medium", "ui_icon_adj_med", 2, 2, false},
                               {"RO_Traffic_Density_High", "ui_icon_adj_high", 3, 3, false}});
    m_rows->AddImage(33, -1, "ui_img_traffic");

    r.timeOfDay = vlFeNewOptionRow(200, 31, "TimeOfDayVar");
    r.timeOfDay->SetSuccessorCallback(&TimeOfDayNext, this);
    // Values run against the display order: the first item, dusk, is 2 and the last, dawn, is 0.
    // The images below are keyed by these values, not by position.
    vlFeAddOptionItems(r.timeOfDay.Get(), {{"RO_Dusk", "ui_icon_time_dusk", 2, 2, true},
                                 {"RO_Midnight", "ui_icon_time_midnight", 1, 1, true},
                                 {"RO_Dawn", "ui_icon_time_dawn", 0, 0, true}});
    m_rows->AddImage(31, 2, "ui_img_dusk");
    m_rows->AddImage(31, 1, "ui_img_midnight");
    m_rows->AddImage(31, 0, "ui_img_dawn");

    r.allowedCars = vlFeNewOptionRow(200, 23, "AllowedCarsVar");
    // The nine items cover the values 0 to 8 once each, but are grouped for display, so the third
    // item holds 4 and the fifth holds 2. Look items up by value, never by index.
    vlFeAddOptionItems(r.allowedCars.Get(), {{"CM_Net_Cars_All", "ui_icon_cruise", 0, 0, true},
                                   {"CM_Net_Cars_LA", "ui_icon_losangeles", 1, 1, true},
                                   {"CM_Net_Cars_LA_Paris", "ui_icon_vehicles_la_paris", 4, 4, true},
                                   {"CM_Net_Cars_LA_Paris_Tokyo", "ui_icon_vehicles_la_paris_tokyo", 6, 6, true},
                                   {"CM_Net_Cars_Paris", "ui_icon_paris", 2, 2, true},
                                   {"CM_Net_Cars_Paris_Tokyo", "ui_icon_vehicles_paris_tokyo", 5, 5, true},
                                   {"CM_Net_Cars_Tokyo", "ui_icon_tokyo", 3, 3, true},
                                   {"CM_Net_Cars_Motorcycles", "ui_icon_vehicles_motorcycles", 7, 7, true},
                                   {"CM_Net_Cars_Police", "ui_icon_vp_cop_l", 8, 8, true}});
    r.AddCarSetImages(23);

    r.weather = vlFeNewOptionRow(200, 32, "WeatherVar");
    r.weather->SetSuccessorGroup(r.timeOfDay.Get());
    vlFeAddOptionItems(r.weather.Get(), {{"RO_Clear", "ui_icon_weather_clear", 0, 0, true},
                               {"RO_Rain", "ui_icon_weather_rain", 2, 2, true},
                               {"RO_Fog", "ui_icon_weather_fog", 1, 1, true}});
    m_rows->AddImage(32, 0, "ui_img_clear");
    m_rows->AddImage(32, 2, "ui_img_rain");
    m_rows->AddImage(32, 1, "ui_img_fog");

    r.aiOpponents = vlFeNewOptionRow(200, 37, "AIOpponentsOnOffVar");
    r.aiOpponents->SetSuccessorCallback(&AIOpponentsNext, this);
    vlFeAddOptionItems(r.aiOpponents.Get(), {{"RO_AIOpponents_On", "ui_icon_on", 1, -1, true}, {"RO_AIOpponents_Off", "ui_icon_off", 0, -1, true}});
    m_rows->AddImage(37, -1, "ui_img_ai");

    // Must run before the vehicles widget is prepared at the end, as it adds the vehicle icons.
    CreateVehicleGroups(500);

    r.vehiclesPerTeam = vlFeNewOptionRow(300, 39, "NumPlayersPerTeamVar", "RO_Vehicles_Per_Team_Grp_Help");
    r.vehiclesPerTeam->SetSuccessorCallback(&VehiclesPerTeamNext, this);
    // The value is the count itself, which VehiclesPerTeamNext compares directly and TeamModeNext
    // uses to find the item for 1.
    for (int n = 1; n <= 4; ++n) {
        char key[32], icon[32];
        std::snprintf(key, sizeof key, "RO_TeamPlayers_%d", n);
        std::snprintf(icon, sizeof icon, "ui_icon_race%d", n);
        r.vehiclesPerTeam->AddItem(key, icon, n, nullptr, n, false);
    }
    m_rows->AddImage(39, -1, "ui_img_carsperteam");

    r.cpuPlayers = vlFeNewOptionRow(300, 38, "NumAIPlayersVar", "RO_Num_CPU_Players_Grp_Help");
    r.cpuPlayers->SetSuccessorCallback(&CpuPlayersNext, this);
    // Zero is offered here, unlike in the vehicles-per-team row: it ends the path in
    // CpuPlayersNext, and TeamModeNext locks it for a lone player.
    for (int n = 0; n <= 7; ++n) {
        char key[32], icon[32];
        std::snprintf(key, sizeof key, "RO_AIPlayers_%d", n);
        std::snprintf(icon, sizeof icon, "ui_icon_race%d", n);
        r.cpuPlayers->AddItem(key, icon, n, nullptr, n, false);
    }
    m_rows->AddImage(38, -1, "ui_img_cpuplayers");

    // The three team-mode rows share TeamModeVar and number 41, so one image serves them all;
    // HeavyNext puts at most one of them on the path. A value means the same in each row: 0 is no
    // teams and 2 is opposing sides, whatever the label.
    r.teamModeA = vlFeNewOptionRow(200, 41, "TeamModeVar");
    vlFeAddOptionItems(r.teamModeA.Get(), {{"RO_Team_Mode_Melee", "ui_icon_noteams", 0, -1, true},
                                 {"RO_Team_Mode_Yes", "ui_icon_differentteams", 2, -1, true}});
    m_rows->AddImage(41, -1, "ui_img_teams");
    // The row for two local players, and the one that offers 1, both players on the same side.
    r.teamModeB = vlFeNewOptionRow(200, 41, "TeamModeVar");
    vlFeAddOptionItems(r.teamModeB.Get(), {{"RO_Team_Mode_Melee", "ui_icon_noteams", 0, -1, true},
                                 {"RO_Team_Mode_Opposing", "ui_icon_differentteams", 2, -1, true},
                                 {"RO_Team_Mode_Cooperative", "ui_icon_sameteam", 1, -1, true}});
    // The row for network games of more than two players. Nothing follows it, since TeamModeNext
    // ends the path for a network game.
    r.teamModeC = vlFeNewOptionRow(200, 41, "TeamModeVar");
    vlFeAddOptionItems(r.teamModeC.Get(), {{"RO_Team_Mode_Melee", "ui_icon_noteams", 0, -1, true},
                                 {"RO_Team_Mode_Unbalanced", "ui_icon_team_unbal", 3, -1, true},
                                 {"RO_Team_Mode_Balanced", "ui_icon_team_bal", 2, -1, true}});
    for (Group* row : {r.teamModeA.Get(), r.teamModeB.Get(), r.teamModeC.Get()})
        row->SetSuccessorCallback(&TeamModeNext, this);

    // Flag and detonator are two wordings of one setting: both rows write HeavyFlagVar under
    // number 40 and share the image. TimeLimitNext chooses between them by battle mode.
    r.heavyFlag = vlFeNewOptionRow(200, 40, "HeavyFlagVar");
    vlFeAddOptionItems(r.heavyFlag.Get(), {{"RO_HeavyFlag_On", "ui_icon_flagheavy", 1, -1, true}, {"RO_HeavyFlag_Off", "ui_icon_flaglight", 0, -1, true}});
    m_rows->AddImage(40, -1, "ui_img_flagweight");
    r.heavyDetonator = vlFeNewOptionRow(200, 40, "HeavyFlagVar");
    vlFeAddOptionItems(r.heavyDetonator.Get(), {{"RO_HeavyDetonator_On", "ui_icon_flagheavy", 1, -1, true},
                                      {"RO_HeavyDetonator_Off", "ui_icon_flaglight", 0, -1, true}});
    for (Group* row : {r.heavyFlag.Get(), r.heavyDetonator.Get()})
        row->SetSuccessorCallback(&HeavyNext, this);

    r.timeLimit = vlFeNewOptionRow(200, 43, "TimeLimitVar", "RO_Time_Limit_Grp_Help");
    r.timeLimit->SetSuccessorCallback(&TimeLimitNext, this);
    vlFeAddOptionItems(r.timeLimit.Get(), {{"RO_Time_Limit_None", "ui_icon_none", 0, -1, true}, {"RO_Time_Limit_5", "ui_icon_race5", 5, -1, true},
                                 {"RO_Time_Limit_10", "ui_icon_race10", 10, -1, true},
                                 {"RO_Time_Limit_15", "ui_icon_race15", 15, -1, true},
                                 {"RO_Time_Limit_20", "ui_icon_race20", 20, -1, true},
                                 {"RO_Time_Limit_30", "ui_icon_race30", 30, -1, true}});
    m_rows->AddImage(43, -1, "ui_img_timelimit");

    r.captureLimit = vlFeNewOptionRow(200, 42, "CaptureLimitVar", "RO_Capture_Limitc_Grp_Help");
    r.captureLimit->SetSuccessorGroup(r.timeLimit.Get());
    vlFeAddOptionItems(r.captureLimit.Get(), {{"RO_Capture_Limit_None", "ui_icon_none", 0, -1, true},
                                    {"RO_Capture_Limit_1", "ui_icon_race1", 1, -1, true},
                                    {"RO_Capture_Limit_3", "ui_icon_race3", 3, -1, true},
                                    {"RO_Capture_Limit_5", "ui_icon_race5", 5, -1, true},
                                    {"RO_Capture_Limit_10", "ui_icon_race10", 10, -1, true}});
    m_rows->AddImage(42, -1, "ui_img_capturelimit");

    // SettingsNext leads here for internet games alone; the other games start directly at the
    // weather row that follows this one.
    r.entryType = vlFeNewOptionRow(200, 25, "EntryTypeVar");
    r.entryType->SetSuccessorGroup(r.weather.Get());
    vlFeAddOptionItems(r.entryType.Get(), {{"RO_Entry_Type_Public", "ui_icon_public", 1, 1, true},
                                 {"RO_Entry_Type_Private_Password", "ui_icon_private", 2, 2, true}});
    m_rows->AddImage(25, -1, "ui_img_private_public");

    // This row is given no selection variable. Its choice matters through SettingsNext, which
    // reads the value of the entry it is handed.
    r.settings = vlFeNewOptionRow(100, 30, nullptr);
    r.settings->SetSuccessorCallback(&SettingsNext, this);
    vlFeAddOptionItems(r.settings.Get(), {{"RO_Settings_General", "ui_icon_generalsettings", 0, 0, true},
                                {"RO_Settings_Battle", "ui_icon_battlesettings", 1, 1, true}});
    m_rows->AddImage(30, 0, "ui_img_generalsettings");
    m_rows->AddImage(30, 1, "ui_img_battlesettings");

    flow->SetFirstGroup(r.settings.Get());
    // Both widgets are prepared last, after every AddImage and AddIcon call above has been made.
    r.bigIcons->PrepareForUsage();
    r.vehicles->PrepareForUsage();
}

// Builds two alternative pairs of rows over the same two variables: team A and the first CPU
// vehicle write AIVehicle1Var, team B and the second CPU vehicle write AIVehicle2Var. The path
// reaches the team pair through VehiclesPerTeamNext and the CPU pair through CpuPlayersNext. Team
// B is built first because team A names it as its fixed successor.
void vlFeRaceOptions::CreateVehicleGroups(int order)
{
    Rows& r = *m_rows;
    r.teamBVehicles = vlFeNewOptionRow(order, 2, "AIVehicle2Var", "RO_Team_B_Vehicles_Grp_Help");
    r.teamAVehicles = vlFeNewOptionRow(order, 2, "AIVehicle1Var", "RO_Team_A_Vehicles_Grp_Help");
    r.teamAVehicles->SetSuccessorGroup(r.teamBVehicles.Get());
    r.cpuVehicle2 = vlFeNewOptionRow(order, 2, "AIVehicle2Var", "RO_CPU_Vehicle_Type_2_Grp_Help");
    r.cpuVehicle1 = vlFeNewOptionRow(order, 2, "AIVehicle1Var", "RO_CPU_Vehicle_Type_1_Grp_Help");
    // A callback rather than a fixed link, because the second vehicle row is wanted only with more
    // than one CPU player.
    r.cpuVehicle1->SetSuccessorCallback(&CpuVehicle1Next, this);
    struct RowPrefix {
        Group*      row;
        const char* prefix;
    };
    const RowPrefix rows[] = {{r.teamAVehicles.Get(), "RO_AI_Vehicle_Team_1_Prefix"},
                              {r.teamBVehicles.Get(), "RO_AI_Vehicle_Team_2_Prefix"},
                              {r.cpuVehicle1.Get(), "RO_AI_Vehicle_1_Prefix"},
                              {r.cpuVehicle2.Get(), "RO_AI_Vehicle_2_Prefix"}};
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    for (int car = 0; car < kCarCount; ++car) {
        // A car without a name becomes an empty string, so the formatting below never receives a
        // null pointer.
        const char* id = vlCarNames.names[car] ? vlCarNames.names[car] : "";
        char        key[80], icon[80];
        std::snprintf(key, sizeof key, "CM_%s", id);
        std::snprintf(icon, sizeof icon, "ui_icon_%s", id);
        // Without a progress manager no vehicle counts as locked.
        const bool locked = progress && !progress->GetUnlocking().IsVehicleUnlocked(car);
        // Cars absent from the files get no item, so item positions and car numbers can drift
        // apart: if car 3 is absent, car 4 sits at position 3. The icon below is still added for
        // every car, under its own number.
        if (vlFeCarInFiles(car))
            for (const RowPrefix& row : rows)
                AddVehicleItem(car, key, icon, locked, row.prefix, row.row);
        r.vehicles->AddIcon(2, id, 0, car);
    }
}

// Builds the item by hand instead of from a text key, because its label joins two strings from the
// table. The vehicle number serves as both values of the item.
void vlFeRaceOptions::AddVehicleItem(int vehicle, const char* textKey, const char* icon, bool locked, const char* prefixKey,
                                     Group* row)
{
    // The prefix and the vehicle's name, cut to 79 characters.
    std::uint16_t text[80];
    // Counts characters across both parts, so the limit applies to the joined text. A prefix of 10
    // characters leaves 69 for the name, and index 79 stays free for the terminating zero.
    int           n = 0;
    for (const std::uint16_t* part : {Text(prefixKey), Text(textKey)})
        for (; part && *part && n < 79; ++part)
            text[n++] = *part;
    text[n] = 0;
    auto* item = new vlUiFlowControl::Item;
    item->SetName(text, true);
    item->SetIcon(icon);
    item->SetValue(vehicle);
    item->SetSecondValue(vehicle);
    // A locked vehicle keeps its place in the row as a disabled item instead of being left out.
    item->SetDisabled(locked);
    row->AddEntry(item, nullptr);
}

// Next rows.

Group* vlFeRaceOptions::SettingsNext(void* self, Group* group, int entry)
{
    vlFeRaceOptions* screen = static_cast<vlFeRaceOptions*>(self);
    Rows&            r = RowsOf(self);
    // The battle branch starts at the capture limit, which leads on to the time limit by a fixed
    // link.
    if (SelectedValue(group, entry) == 1)
        return r.captureLimit.Get();
    return screen->IsInternet() ? r.entryType.Get() : r.weather.Get();
}

Group* vlFeRaceOptions::TimeOfDayNext(void* self, Group*, int)
{
    vlFeRaceOptions* screen = static_cast<vlFeRaceOptions*>(self);
    // Internet games skip the traffic row. The two branches meet again at pedestrians, which is
    // the fixed successor of traffic.
    return screen->IsInternet() ? RowsOf(self).pedestrians.Get() : RowsOf(self).traffic.Get();
}

Group* vlFeRaceOptions::PedestriansNext(void* self, Group*, int)
{
    // Ending here for a cruise also drops the rows reached through power-ups: allowed cars, AI
    // opponents and cops.
    return Context(self).raceType == kFeCruise ? nullptr : RowsOf(self).powerUps.Get();
}

Group* vlFeRaceOptions::PowerUpsNext(void* self, Group*, int)
{
    const RaceContext& c = Context(self);
    // The network test comes before the race type, so an internet battle still gets the
    // allowed-cars row, while a local battle ends here.
    if (c.isNetwork)
        return c.isLan ? nullptr : RowsOf(self).allowedCars.Get();
    return c.raceType == kFeBattle ? nullptr : RowsOf(self).aiOpponents.Get();
}

Group* vlFeRaceOptions::AIOpponentsNext(void* self, Group*, int)
{
    // Reads the selection variable, not the entry passed in, so AIOpponentsOnOffVar has to hold
    // the new choice before the path is worked out again. An editor race never goes on to cops,
    // even with opponents on.
    return vlFeVar("AIOpponentsOnOffVar") == 1 && Context(self).raceType != kFeEditorRace ? RowsOf(self).cops.Get() : nullptr;
}

Group* vlFeRaceOptions::TimeLimitNext(void* self, Group*, int)
{
    // Modes other than these two end at the time limit, so from here they get neither a weight row
    // nor the team rows behind it.
    switch (vlFeVar("BattleModeVar")) {
    case 10: return RowsOf(self).heavyFlag.Get();
    case 11: return RowsOf(self).heavyDetonator.Get();
    default: return nullptr;
    }
}

Group* vlFeRaceOptions::HeavyNext(void* self, Group*, int)
{
    const RaceContext& c = Context(self);
    Rows&              r = RowsOf(self);
    // Locally only a count of exactly two gets the row with the cooperative item; one player, or
    // more than two, gets the plain melee or teams choice. A network game of two or fewer has no
    // team choice at all.
    if (!c.isNetwork)
        return c.numPlayers == 2 ? r.teamModeB.Get() : r.teamModeA.Get();
    return c.numPlayers <= 2 ? nullptr : r.teamModeC.Get();
}

// Besides choosing the next row, this sets a lock in it, so asking for the successor changes the
// target row. The lock is written both ways each time, which reopens an item once the reason for
// closing it has gone.
Group* vlFeRaceOptions::TeamModeNext(void* self, Group* group, int entry)
{
    const RaceContext& c = Context(self);
    Rows&              r = RowsOf(self);
    if (c.isNetwork)
        return nullptr;
    const int mode = SelectedValue(group, entry);
    // A lock that lands on the target row's highlight moves it on to the next open item.
    const auto lock = [](Group* row, int value, bool locked) {
        // An item the row does not hold is skipped. Unlocking leaves the highlight alone; only
        // locking the highlighted item moves it.
        vlUiFlowControl::Item* item = row->FindItemByValue(value);
        if (!item)
            return;
        item->SetDisabled(locked);
        const Group::Entry* selected = row->GetSelectedEntry();
        if (locked && selected && selected->item.Get() == item)
            row->SkipDisabled();
    };
    if (mode == 0) {
        // One player without teams needs an opponent, so a count of 0 is closed and the highlight
        // moves off it. With two players 0 is open again, since they can play each other.
        lock(r.cpuPlayers.Get(), 0, c.numPlayers == 1);
        return r.cpuPlayers.Get();
    }
    // In cooperative mode both players share a team, so one vehicle per team cannot hold them and
    // is closed. Switching to opposing teams opens it again.
    lock(r.vehiclesPerTeam.Get(), 1, mode == 1);
    return r.vehiclesPerTeam.Get();
}

// Asks only for the vehicles of teams that still have places once the players are seated. One
// player with one vehicle per team fills team A, leaving team B to choose; two players with one
// each fill both teams, and the path ends.
Group* vlFeRaceOptions::VehiclesPerTeamNext(void* self, Group* group, int entry)
{
    const RaceContext& c = Context(self);
    Rows&              r = RowsOf(self);
    const int          perTeam = SelectedValue(group, entry);
    if (perTeam == 1)
        return c.numPlayers == 2 ? nullptr : r.teamBVehicles.Get();
    // Two cooperating players fill a team of two, so only team B needs a vehicle. With three per
    // team, team A has a place left, and the last return asks for team A and then team B.
    if (perTeam == 2 && !c.isNetwork && c.numPlayers == 2 && vlFeVar("TeamModeVar") == 1)
        return r.teamBVehicles.Get();
    return r.teamAVehicles.Get();
}

Group* vlFeRaceOptions::CpuPlayersNext(void* self, Group* group, int entry)
{
    // With no CPU players there is no vehicle to choose. A count of 1 shows one vehicle row, and 2
    // or more shows both.
    return SelectedValue(group, entry) == 0 ? nullptr : RowsOf(self).cpuVehicle1.Get();
}

Group* vlFeRaceOptions::CpuVehicle1Next(void* self, Group*, int)
{
    // The entry passed in is a vehicle, not a count, so the number of CPU players is read from the
    // variable the earlier row writes.
    return vlFeVar("NumAIPlayersVar") > 1 ? RowsOf(self).cpuVehicle2.Get() : nullptr;
}
