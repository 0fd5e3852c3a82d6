/*
 * Builds the search-filter form as a chain of option rows and keeps its highlights in step with
 * the hub's filter variables. CreateMenus makes the rows from the end of the form to its start,
 * because a row names its successor by pointer; three rows pick theirs by callback, from the
 * variables' values at that moment. Those variables are the shared state: the rows write them,
 * while the callbacks, SyncWithSettings and HandleEvent read them back. The rows live in a Rows
 * object that exists only from BuildContents to UnbuildContents, so the screen hooks test m_rows
 * before they use it.
 */
#include "racing/vlgame/frontend/network/internet/FeNetCustomSettings.h"

#include <cstdio>
#include <cstring>

#include "racing/uikit/frame/Perimeter.h"
#include "racing/uikit/menus/Navigator.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/frontend/hub/FeHelpPopup.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/mainmenu/RaceOptions.h"
#include "racing/vlgame/frontend/widgets/FeOptionForm.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Input.h"
#include "racing/zel/src/ui/Variable.h"

// Adds a reference to each row to the common menu parts (flow, navigator, sliding columns), so
// that the callbacks and refreshes can reach a row without searching the form.
struct vlFeNetCustomSettings::Rows : vlFeOptionMenus {
    using GroupRef = uiRef<Group>;

    GroupRef city, raceType, allowedCars, team, timeOfDay, weather, powerUps, hookmen;
    // Indexed by the hookman's index in the first city, which is also the value his item writes.
    // Slots past that city's hookman count stay unset, so readers must test them.
    GroupRef hookmanRaces[kHookmen];
};

namespace {
using Group = vlFeNetCustomSettings::Group;
// These are values of three different variables: FilterRaceTypeVar, InternetRoleVar and RaceVar.
// The two fours are unrelated.
constexpr int kCareerRaces = 1, kQuickMatchRole = 4, kQuickMatchRace = 4;

// `self` must have been passed as a vlFeNetCustomSettings pointer, as CreateMenus does with
// `this`; a pointer to one of its two bases would not survive the cast from void. The rows are
// dereferenced untested, so this is for callbacks of a built form only.
vlFeNetCustomSettings::Rows& RowsOf(void* self) { return *static_cast<vlFeNetCustomSettings*>(self)->GetRows(); }

// Moves the highlight to the variable's value, the reverse of what selecting does. A null row is
// ignored.
void Reselect(Group* row)
{
    if (row)
        row->SetSelectedItemAccordingToVariable();
}

// Highlights the item of `value`; the row's variable keeps its value (selecting writes it).
void Highlight(Group* row, int value)
{
    uiVariable*  variable = row ? row->GetVariable() : nullptr;
    const int    kept = variable ? variable->GetInt() : 0;
    // The first entry with the value wins; without a match the highlight stays where it was. A
    // null row ends the loop before its first pass.
    for (int e = 0; row && e < row->GetEntryCount(); ++e)
        if (row->GetEntry(e)->item->GetValue() == value) {
            row->SetSelectedIndex(e);
            break;
        }
    // With the hookman variable at 3, highlighting -1 selects the "don't care" entry, which writes
    // -1; this puts the 3 back.
    if (variable)
        variable->SetInt(kept);
}
}  // namespace

vlFeNetCustomSettings::vlFeNetCustomSettings(const char* name, int priority) : vlUiGroup(name, priority) {}

// Defined here and not in the header, because unique_ptr needs the complete Rows type to delete
// it.
vlFeNetCustomSettings::~vlFeNetCustomSettings() = default;

bool vlFeNetCustomSettings::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeNetCustomSettings") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

vlUiFlowControl* vlFeNetCustomSettings::GetFlow() const { return m_rows ? m_rows->flow.Get() : nullptr; }

// The order matters: the inherited Rows::CreateMenus comes before this class's own CreateMenus,
// which fills the form through the rows' flow. Restart goes last, since the first group is set
// only at the end of that.
void vlFeNetCustomSettings::BuildContents()
{
    m_rows = std::make_unique<Rows>();
    vlUiGroup::BuildContents();
    // Subscribes the group to F2, which HandleEvent answers with the help popup.
    GetInput()->AddEventHandlerForElement(this, uiEvent::kKeyF2, &uiWidget::StandardHandler);
    Rows& r = *m_rows;
    r.CreateMenus("NetworkSettings");
    r.CreateNavigator("NetworkSettings", GetInput());
    CreateMenus();
    r.flow->Restart();
}

// Destroy needs the Rows object, so it runs before the reset. The null pointer left behind is what
// tells the other methods that nothing is built.
void vlFeNetCustomSettings::UnbuildContents()
{
    if (m_rows)
        m_rows->Destroy();
    m_rows.reset();
    vlUiGroup::UnbuildContents();
}

// Builds the row that lists one hookman's races. The caller must have checked that the city data
// exists and that `city`, `hookman` and `slot` are in range. All these rows write the same
// variable, FilterRaceIndexVar.
void vlFeNetCustomSettings::CreateHookmanRaceGroup(int slot, int city, int hookman, int order, std::uint32_t imageSet)
{
    Rows&                   r = *m_rows;
    const vlCityData::City& data = vlCityData::GetInstance()->GetCity(city);
    Group*                  row = vlFeNewOptionRow(order, imageSet, "FilterRaceIndexVar", "Net_Filter_HookmenRace_Grp_Help");
    r.hookmanRaces[slot] = row;
    // Each hookman branch rejoins the main chain at the allowed cars, so that row must exist by
    // now.
    row->SetSuccessorGroup(r.allowedCars.Get());
    row->AddItem("CM_Net_ChkPt_Dont_Care", "ui_icon_dontcare", -1, nullptr, -1, true);
    const vlHookman& man = data.hookmen[hookman];
    // Bounded by the array's size as well as by the count the data gives.
    for (int j = 0; j < man.raceCount && j < vlHookman::kMaxRaces; ++j) {
        const int race = man.races[j];
        char      key[80], icon[80];
        // The item's value is the race's index in the city, but its icon counts the position in
        // the hookman's list: races 7 and 12 give the values 7 and 12 with the icons race1 and
        // race2. An index outside the city's names yields the bare key "CM_" instead of a read
        // past the array.
        std::snprintf(key, sizeof key, "CM_%s", race >= 0 && race < data.raceCount ? data.raceNames[race].c_str() : "");
        std::snprintf(icon, sizeof icon, "ui_icon_race%d", j + 1);
        row->AddItem(key, icon, race, nullptr, -1, false);
    }
}

// Creates the rows last to first. The second number given to vlFeNewOptionRow is the row's image
// set, and the AddImage calls must use the same number: 36 for the power-ups, 31 for the time of
// day.
void vlFeNetCustomSettings::CreateMenus()
{
    Rows& r = *m_rows;
    r.powerUps = vlFeNewOptionRow(200, 36, "FilterPowerUpsModeVar", "Net_Filter_PowerUps_Grp_Help");
    vlFeAddOptionItems(r.powerUps.Get(), {{"RO_PowerUpsMode_Any", "ui_icon_dontcare", -1, -1, false},
                                {"RO_PowerUpsMode_None", "ui_icon_none", 0, 0, false},
                                {"RO_PowerUpsAct_Player_Activated", "ui_icon_playeractivated", 1, 1, false}});
    r.AddImage(36, -1, "ui_img_powerups");

    r.timeOfDay = vlFeNewOptionRow(200, 31, "FilterTimeOfDayVar", "Net_Filter_TimeOfDay_Grp_Help");
    // A callback and not a fixed successor, because RaceVar can differ each time the player gets
    // here.
    r.timeOfDay->SetSuccessorCallback(&TimeOfDayNext, this);
    // The values do not follow the display order: dusk is 2 and midnight 1. The images below are
    // keyed by value, not by position.
    vlFeAddOptionItems(r.timeOfDay.Get(), {{"RO_Time_Any", "ui_icon_dontcare", -1, -1, false},
                                 {"RO_Dusk", "ui_icon_time_dusk", 2, 2, false},
                                 {"RO_Midnight", "ui_icon_time_midnight", 1, 1, false}});
    r.AddImage(31, -1, "ui_img_filter_anytime");
    r.AddImage(31, 2, "ui_img_dusk");
    r.AddImage(31, 1, "ui_img_midnight");

    r.weather = vlFeNewOptionRow(200, 32, "FilterWeatherVar", "Net_Filter_Weather_Grp_Help");
    r.weather->SetSuccessorGroup(r.timeOfDay.Get());
    vlFeAddOptionItems(r.weather.Get(), {{"RO_Weather_Any", "ui_icon_dontcare", -1, -1, false},
                               {"RO_Clear", "ui_icon_weather_clear", 0, 0, false}});
    r.AddImage(32, -1, "ui_img_filter_anyweather");
    r.AddImage(32, 0, "ui_img_clear");

    r.team = vlFeNewOptionRow(200, 24, "FilterTeamModeVar", "Net_Filter_Teams_Grp_Help");
    r.team->SetSuccessorGroup(r.weather.Get());
    vlFeAddOptionItems(r.team.Get(), {{"RO_Team_Mode_Any", "ui_icon_dontcare", -1, -1, false},
                            {"RO_Team_Mode_Melee", "ui_icon_noteams", 0, 0, false},
                            {"RO_Team_Mode_Yes", "ui_icon_differentteams", 2, 2, false}});
    r.AddImage(24, -1, "ui_img_teams");

    r.allowedCars = vlFeNewOptionRow(200, 23, "FilterAllowedCarsVar", nullptr);
    r.allowedCars->SetSuccessorGroup(r.team.Get());
    // "Any" is 0 here, where the other rows use -1. The values are out of display order too: the
    // third item writes 4, the fifth 2. Look an item up by its value, never by its position.
    vlFeAddOptionItems(r.allowedCars.Get(), {{"FILTER_Cars_Any", "ui_icon_dontcare", 0, 0, true},
                                   {"FILTER_Cars_LA", "ui_icon_losangeles", 1, 1, true},
                                   {"FILTER_Cars_LA_Paris", "ui_icon_vehicles_la_paris", 4, 4, true},
                                   {"FILTER_Cars_LA_Paris_Tokyo", "ui_icon_vehicles_la_paris_tokyo", 6, 6, true},
                                   {"FILTER_Cars_Paris", "ui_icon_paris", 2, 2, true},
                                   {"FILTER_Cars_Paris_Tokyo", "ui_icon_vehicles_paris_tokyo", 5, 5, true},
                                   {"FILTER_Cars_Tokyo", "ui_icon_tokyo", 3, 3, true},
                                   {"FILTER_Cars_Motorcycles", "ui_icon_vehicles_motorcycles", 7, 7, true},
                                   {"FILTER_Cars_Police", "ui_icon_vp_cop_l", 8, 8, true}});
    r.allowedCars->ApplySelection();
    r.AddCarSetImages(23);

    // The hookman rows of the first city, the one city the city filter offers.
    r.hookmen = vlFeNewOptionRow(500, 20, "FilterRaceHookmenVar", "Net_Filter_Hookmen_Grp_Help");
    r.hookmen->SetSuccessorCallback(&HookmanNext, this);
    r.hookmen->AddItem("HM_Hookman_Dont_Care", "ui_icon_dontcare", -1, nullptr, -1, true);
    const vlCityData*       cities = vlCityData::GetInstance();
    // Without city data the count is 0, and the row offers only "don't care".
    const int               count = cities ? cities->GetCity(0).hookmanCount : 0;
    // The second bound keeps `h` inside hookmanRaces: of twelve hookmen the last would not be
    // offered.
    for (int h = 0; h < count && h < kHookmen; ++h) {
        const char* name = cities->GetCity(0).hookmanNames[h].c_str();
        char        key[40], icon[40], image[40];
        // Each buffer holds 39 characters and the terminator, and snprintf cuts what is longer.
        // The icon's prefix takes 11 of them, which leaves 28 for the hookman's name.
        std::snprintf(key, sizeof key, "HM_%s", name);
        std::snprintf(icon, sizeof icon, "ui_icon_ch_%s", name);
        std::snprintf(image, sizeof image, "ui_img_ch_%s", name);
        r.hookmen->AddItem(key, icon, h, nullptr, h, false);
        r.AddImage(20, h, image);
        // The slot equals the item's value, so HookmanNext can index the rows with the variable
        // itself.
        CreateHookmanRaceGroup(h, 0, h, 600, 21);
    }
    // Set 21 is shared by all the hookman race rows, so its image is added once, after the loop.
    r.AddImage(21, -1, "ui_img_race");

    r.raceType = vlFeNewOptionRow(200, 18, "FilterRaceTypeVar", "Net_Filter_RaceType_Grp_Help");
    r.raceType->SetSuccessorCallback(&RaceTypeNext, this);
    vlFeAddOptionItems(r.raceType.Get(), {{"CM_Arcade_Any", "ui_icon_dontcare", -1, -1, false},
                                {"CM_Arcade_Original_Races", "ui_icon_arcaderace", 0, 0, false},
                                {"CM_Arcade_Race_Editor_Races", "ui_icon_editorfiles", 2, 2, false},
                                {"CM_Arcade_Career_Races", "ui_icon_careerrace", 1, 1, false},
                                {"CM_Battle_Mode_Capture_The_Flag", "ui_icon_captheflag", 5, 5, false},
                                {"CM_Battle_Mode_Detonation", "ui_icon_detonate", 6, 6, false},
                                {"CM_Arcade_Cruise_Race", "ui_icon_cruise", 4, 4, false}});
    // The keys repeat the item values of the race type row above; their order here has no meaning.
    // A new race type needs the same number in both places.
    static const std::pair<int, const char*> kTypeImages[] = {{-1, "ui_img_filter_anyrace"}, {4, "ui_img_cruise"},
                                                              {0, "ui_img_arcaderaces"},     {2, "ui_img_playerraces"},
                                                              {1, "ui_img_careerraces"},     {5, "ui_img_capturetheflag"},
                                                              {6, "ui_img_detonate"}};
    for (const auto& [key, image] : kTypeImages)
        r.AddImage(18, key, image);

    r.city = vlFeNewOptionRow(200, 17, "FilterCityVar", "Net_Filter_City_Grp_Help");
    r.city->SetSuccessorGroup(r.raceType.Get());
    vlFeAddOptionItems(r.city.Get(), {{"CM_City_Any", "ui_icon_dontcare", -1, -1, false},
                            {"CM_losangeles", "ui_icon_losangeles", 0, 0, false}});
    r.AddImage(17, -1, "ui_img_filter_anycity");
    r.AddImage(17, 0, "ui_img_losangeles");
    // No row names the city row as its successor, so the flow has to be told to start there.
    r.flow->SetFirstGroup(r.city.Get());
}

// Career races (1) with the first city (0) lead to the hookmen. Career races with any city (-1) go
// straight to the allowed cars, since the hookman rows cover the first city only. The choice rests
// on the variables and not on the arguments, so the row must have written its value before the
// flow asks.
Group* vlFeNetCustomSettings::RaceTypeNext(void* self, Group*, int)
{
    Rows& r = RowsOf(self);
    return vlFeVar("FilterRaceTypeVar") == kCareerRaces && vlFeVar("FilterCityVar") == 0 ? r.hookmen.Get()
                                                                                       : r.allowedCars.Get();
}

// "Don't care" (-1), an index of 11 or more and a slot without a row all skip the race row and go
// on to the allowed cars.
Group* vlFeNetCustomSettings::HookmanNext(void* self, Group*, int)
{
    Rows&     r = RowsOf(self);
    const int hookman = vlFeVar("FilterRaceHookmenVar");
    if (hookman < 0 || hookman >= kHookmen || !r.hookmanRaces[hookman])
        return r.allowedCars.Get();
    return r.hookmanRaces[hookman].Get();
}

Group* vlFeNetCustomSettings::TimeOfDayNext(void* self, Group*, int)
{
    // With race selection 4 the form ends here; every other goes on to the power-ups.
    return vlFeVar("RaceVar") == kQuickMatchRace ? nullptr : RowsOf(self).powerUps.Get();
}

// Makes the form show what the variables hold. The hookman is derived from the race index and not
// from his own variable: if race 12 belongs to hookman 3, the hookman row shows 3, his race row
// shows 12 and the other race rows stay at "don't care".
void vlFeNetCustomSettings::SyncWithSettings()
{
    if (!m_rows)
        return;
    Rows& r = *m_rows;
    // These rows are cleared through Highlight, which keeps the variables. A plain selection of -1
    // would wipe the race index that is needed further down.
    Highlight(r.hookmen.Get(), -1);
    for (auto& row : r.hookmanRaces)
        Highlight(row.Get(), -1);
    // Each of these rows has a variable of its own, so its value can be taken over directly.
    for (Group* row : {r.city.Get(), r.raceType.Get(), r.allowedCars.Get(), r.team.Get(), r.timeOfDay.Get(),
                       r.weather.Get(), r.powerUps.Get()})
        Reselect(row);
    const int         city = vlFeVar("FilterCityVar");
    int               hookman = -1;
    const vlCityData* cities = vlCityData::GetInstance();
    // The order of the tests counts: `cities` is checked before its use, and `hookman` is read
    // only after the search has filled it. The last test keeps it inside hookmanRaces.
    if (vlFeVar("FilterRaceTypeVar") == kCareerRaces && city == 0 && cities &&
        cities->FindHookmanOfRace(city, vlFeVar("FilterRaceIndexVar"), &hookman) && hookman < kHookmen) {
        Highlight(r.hookmen.Get(), hookman);
        Reselect(r.hookmanRaces[hookman].Get());
    }
}

void vlFeNetCustomSettings::RefreshLocks()
{
    if (!m_rows)
        return;
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    if (vlUiFlowControl::Item* la = m_rows->city->FindItemByValue(0))
        la->SetDisabled(progress && !progress->GetUnlocking().IsCityUnlocked(0, false));
    vlFeRaceOptions::LockCarSetsByVehicle(m_rows->allowedCars.Get());
}

void vlFeNetCustomSettings::OnEnter()
{
    if (!m_rows)
        return;
    // BuildContents sets no locks, so they are brought up to date on each entry, before the form
    // restarts.
    RefreshLocks();
    Rows& r = *m_rows;
    r.flow->Restart();
    r.central->StartInitialSlide();
    r.icons->StartSlideIn();
    r.bigIcons->Reset();
}

void vlFeNetCustomSettings::OnLeave()
{
    if (!m_rows)
        return;
    m_rows->central->StartExitSlide();
    m_rows->icons->StartSlideOut();
    m_rows->bigIcons->BeginExit();
}

// True while a column set going by OnEnter or OnLeave still moves, or while the navigator is not
// ready. An unbuilt form has nothing to wait for.
bool vlFeNetCustomSettings::IsTransitioning()
{
    if (!m_rows)
        return false;
    const bool navigatorMoving = !m_rows->navigator->CanNavigate(true);
    return m_rows->central->IsSliding() || m_rows->icons->IsSliding() || !m_rows->bigIcons->IsIdle() || navigatorMoving;
}

bool vlFeNetCustomSettings::CanTakeInput() { return m_rows && m_rows->navigator->CanNavigate(false); }

void vlFeNetCustomSettings::Update()
{
    if (IsEnabled())
        UpdateDescriptionTexts();
    vlUiGroup::Update();
}

// Runs on every enabled Update, since the help button depends on the item selected at the moment.
// The perimeter belongs to the whole front end, so it is written only while this screen is the
// current one and no transition runs; otherwise this would overwrite another screen's buttons.
void vlFeNetCustomSettings::UpdateDescriptionTexts()
{
    vlFeHUB* hub = vlFeHUB::Get();
    if (!hub || hub->GetCurrentScreen() != eNetworkSettings || hub->IsTransitionRunning() || !m_rows)
        return;
    const uiBase* root = uiBase::GetCurrent();
    auto* perimeter = root ? root->FindChildAs<vlUiPerimeter>("Perimeter", "vlUiPerimeter") : nullptr;
    if (!perimeter)
        return;
    // Must use the same test as the accept case of HandleEvent, so that the label names the screen
    // that really opens.
    const char* accept = vlFeVar("InternetRoleVar") == kQuickMatchRole ? "BT_ok_for_quick_match_screen"
                                                                        : "BT_ok_for_host_select_screen";
    Group*      current = m_rows->flow->GetCurrentGroup();
    const char* help = current && current->GetSelectedHelp() ? "BT_help_button_for_help" : "";
    perimeter->SetButton(0, accept, true, this, uiEvent::kKeyAccept, &uiWidget::StandardHandler);
    perimeter->SetButton(1, "BT_back_to_previous_screen", true, this, uiEvent::kKeyBack, &uiWidget::StandardHandler);
    // The form has no third action, so this slot gets no target, event or handler.
    perimeter->SetButton(2, "", true, nullptr, 0, nullptr);
    perimeter->SetButton(3, help, true, this, uiEvent::kKeyF2, &uiWidget::StandardHandler);
}

void vlFeNetCustomSettings::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    // The base class sees every event, even those that the test below drops while the navigator is
    // busy.
    vlUiGroup::HandleEvent(sender, id, payload);
    vlFeHUB* hub = vlFeHUB::Get();
    if (!m_rows || !hub || !CanTakeInput())
        return;
    switch (id) {
    case uiEvent::kKeyAccept:
        hub->RequestScreen(vlFeVar("InternetRoleVar") == kQuickMatchRole ? eQuickMatch : eHostSelect);
        break;
    case uiEvent::kKeyBack: hub->RequestBack(); break;
    case uiEvent::kKeyF2: {
        Group*               current = m_rows->flow->GetCurrentGroup();
        const std::uint16_t* help = current ? current->GetSelectedHelp() : nullptr;
        // An item without help leaves the key without effect, in line with the help button's text.
        if (vlFeHelpPopup* popup = vlFeFindHelpPopup(); popup && help)
            popup->ShowHelp(help);
        break;
    }
    default: break;
    }
}
