/*
 * Drives a search-then-browse state machine over the match listing. OnEnter starts the search and
 * Update polls it: an empty result raises the host question and enters kNoHosts, otherwise the
 * state becomes kShowing, where the table is rebuilt from the chosen match. HandleEvent just moves
 * m_currentMatch or asks the hub for a screen, so a paging key shows its effect at the next
 * Update. In kNoHosts the screen's own key handling is skipped and the box's answer leads on
 * through HostBoxAnswered.
 */
#include "racing/vlgame/frontend/network/internet/FeQuickMatchScreen.h"

#include <cstdio>
#include <cstring>

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/frontend/hub/FeDestroyParts.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeSearchFilter.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/ui/Input.h"

namespace {
// Handed to the host box as button values and compared again when its answer arrives.
constexpr std::uint32_t kYes = 1, kNo = 2;
constexpr std::uint32_t kFourthKey = 0xC0000BCD;
constexpr int           kRoleJoinFromList = 3, kRoleQuickMatch = 4;
// Index 1 of kTypes in ShowMatch; the one type whose hookman and race are looked up.
constexpr int           kCareerRace = 1;

// The key of `values[index]`, or the empty key outside the table.
template <std::size_t N>
const char* KeyOf(const char* const (&values)[N], int index)
{
    // With the three entries of kTimes, 2 gives "QM_Dusk", while 3 and -1 give the empty key.
    return index >= 0 && index < static_cast<int>(N) ? values[index] : "";
}

// The text of `key` without its label: everything up to the first ':' and the character after it.
std::u16string CutAtColon(const char* key)
{
    // "Race: Dawn" has its colon at 4, so the cut starts at 6 and leaves "Dawn". For "Race:" the
    // start would be 6 in a text of size 5, where substr throws, so it is clamped to 5 and yields
    // an empty text.
    std::u16string text = vlFeLookup(key);
    const std::size_t colon = text.find(u':');
    return colon == std::u16string::npos ? text : text.substr(colon + 2 > text.size() ? text.size() : colon + 2);
}

bool LinkUp()
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    // Without a net manager the link counts as up, so no cable warning appears.
    return !net || net->IsLinkUp();
}
}  // namespace

vlFeQuickMatchList::vlFeQuickMatchList(const char* name, int priority)
    : vlFeListMenu(name, 2, kRows, priority, false, "navigator_largest", false)
{
    SetTextColumn(0, 20);
    SetTextColumn(1, 40);
    AllocateTextColumns();
}

bool vlFeQuickMatchList::IsA(const char* name) const
{
    return std::strcmp(name, GetClassName()) == 0 || vlUiListMenu::IsA(name);
}

void vlFeQuickMatchList::AddDetail(const char* labelKey, const std::u16string& value)
{
    // The number of rows already shown is the new row's first argument, so details count up from 0
    // after a clear. A negative result means there is no row to fill, and the detail is dropped.
    const int row = AddRow(static_cast<std::uint32_t>(GetShownRowCount()), 0, 0);
    if (row < 0)
        return;
    SetCellString(row, 0, vlFeLookup(labelKey));
    SetCellString(row, 1, value);
}

vlFeQuickMatchScreen::vlFeQuickMatchScreen(const char* name, int priority) : vlUiGroup(name, priority) {}

vlFeQuickMatchScreen::~vlFeQuickMatchScreen() = default;

bool vlFeQuickMatchScreen::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeQuickMatchScreen") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeQuickMatchScreen::BuildContents()
{
    vlUiGroup::BuildContents();
    m_heading = new vlFeHeading("QuickMatch_Heading", "NetQuickmatch_Heading", 10);
    m_list = new vlFeQuickMatchList("QuickMatchList", 0);
    m_hostBox = new vlFeMsgBox("MessageBox_Host_Game", -100);
    m_hostBox->AddEventHandlerForElement(this, vlFeMsgBox::kAnswered, &uiWidget::StandardHandler);
    // This key is subscribed by hand so that it reaches HandleEvent, which treats it like back.
    if (uiInput* input = GetInput())
        input->AddEventHandlerForElement(this, kFourthKey, &uiWidget::StandardHandler);
}

void vlFeQuickMatchScreen::UnbuildContents()
{
    vlFeDestroyParts(m_heading, m_list, m_hostBox);
    vlUiGroup::UnbuildContents();
}

void vlFeQuickMatchScreen::OnEnter()
{
    if (m_heading)
        m_heading->StartInitialSlide(false);
    if (m_list)
        m_list->SlideIn();
    m_shown = true;
    m_state = kShowing;
    // Forces a redraw once results are in, even when match 0 comes back with the same signature as
    // on the last visit. StartSearch then replaces kShowing with kSearching.
    m_detailsMatch = -1;
    StartSearch();
}

void vlFeQuickMatchScreen::OnLeave()
{
    if (m_heading)
        m_heading->StartExitSlide(false);
    if (m_list)
        m_list->SlideOut();
    // From here on Update treats nothing as listed, so in kShowing it empties the table.
    m_shown = false;
}

bool vlFeQuickMatchScreen::IsTransitioning()
{
    return (m_heading && m_heading->IsSliding()) || (m_list && m_list->IsSliding());
}

bool vlFeQuickMatchScreen::CanTakeInput() { return !IsTransitioning() && (!m_list || m_list->IsIdle()); }

void vlFeQuickMatchScreen::StartSearch()
{
    vlFeInternet::SearchByAttributes(vlFeReadSearchFilter(), false);
    // An index from the previous listing may not exist in the new one, so paging starts over.
    m_currentMatch = 0;
    m_state = kSearching;
}

// The index must be below GetMatchCount(), which Update checks before calling.
void vlFeQuickMatchScreen::ShowMatch(int index)
{
    using namespace vlFeInternet;
    static const char* const kTypes[] = {"QM_Arcade", "QM_Checkpoint", "QM_RaceEditor", "QM_BattleModes",
                                         "QM_Cruise", "QM_CaptureTheFlag", "QM_Detonate"};
    static const char* const kTeams[] = {"QM_Team_Mode_Melee", "QM_Team_Mode_Cooperative", "QM_Team_Mode_Opposing",
                                         "QM_Team_Mode_Opposing"};
    static const char* const kTimes[] = {"QM_Dawn", "QM_Midnight", "QM_Dusk"};
    static const char* const kWeathers[] = {"QM_Clear", "QM_Fog", "QM_Rain"};
    static const char* const kPowerUps[] = {"QM_PowerUpsMode_None", "QM_PowerUpsAct_Player_Activated",
                                            "QM_PowerUpsAct_Instant_Activated", "QM_PowerUpsAct_Smash_Transfer"};
    if (!m_list)
        return;
    // A career race with a known hookman and team fills exactly 12 rows, the value of kRows, so
    // another detail needs a larger kRows. Clearing first also restarts AddDetail's numbering.
    m_list->ClearRows(true);
    const std::uint16_t* host = GetMatchHostName(index);
    m_list->AddDetail("QM_Host", std::u16string(reinterpret_cast<const char16_t*>(host)));
    char count[32];
    std::snprintf(count, sizeof count, "%d/%d", GetMatchNumPlayers(index), GetMatchMaxPlayers(index));
    m_list->AddDetail("QM_NumPlayers", vlFeWiden(count));
    const int city = GetMatchCity(index), type = GetMatchType(index);
    m_list->AddDetail("QM_City", vlFeWiden(city == 0 ? "LA" : ""));
    m_list->AddDetail("QM_RaceType", vlFeLookup(KeyOf(kTypes, type)));
    int hookman = -1;
    const vlCityData* cities = vlCityData::GetInstance();
    // City 0 keeps its index; every other value is looked up as the last city.
    const int         cityIndex = city == 0 ? 0 : vlCityData::kCityCount - 1;
    const int         race = GetMatchRace(index);
    // The hookman and race rows come as a pair: the race must have a hookman in this city, and
    // both numbers must lie below the table limits before the names are indexed.
    if (type == kCareerRace && cities && cities->FindHookmanOfRace(cityIndex, race, &hookman) &&
        hookman < vlCityData::kMaxHookmen && race < vlCityData::kMaxRaces) {
        const vlCityData::City& data = cities->GetCity(cityIndex);
        char key[80];
        std::snprintf(key, sizeof key, "HM_%s", data.hookmanNames[hookman].c_str());
        m_list->AddDetail("QM_RaceHookman", CutAtColon(key));
        std::snprintf(key, sizeof key, "CM_%s", data.raceNames[race].c_str());
        m_list->AddDetail("QM_RaceIndex", CutAtColon(key));
    }
    const int team = GetMatchTeam(index);
    // An unknown team leaves its row out, whereas an unknown time, weather or power-up mode keeps
    // the row with the empty key's text.
    if (team >= 0 && team < 4)
        m_list->AddDetail("QM_TeamType", vlFeLookup(kTeams[team]));
    m_list->AddDetail("QM_TimeOfDay", vlFeLookup(KeyOf(kTimes, GetMatchTimeOfDay(index))));
    m_list->AddDetail("QM_Weather", vlFeLookup(KeyOf(kWeathers, GetMatchWeather(index))));
    m_list->AddDetail("QM_PowerUps", vlFeLookup(KeyOf(kPowerUps, GetMatchPowerUps(index))));
    const char* cars = CarSetKey(GetMatchCars(index));
    m_list->AddDetail("QM_AllowedCars", cars ? CutAtColon(cars) : std::u16string());
    // The last row tells whether the match asks for a password.
    m_list->AddDetail("QM_AllowVoiceMask", vlFeLookup(GetMatchHasPassword(index) ? "QM_Voice" : "QM_NoVoice"));
}

void vlFeQuickMatchScreen::UpdatePerimeter()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    vlUiPerimeter* perimeter = hub ? hub->GetPerimeter() : nullptr;
    if (!perimeter)
        return;
    perimeter->SetButton(2, LinkUp() ? "" : "net_cable_disconnected", true, nullptr, 0, &uiWidget::StandardHandler);
    // While parts slide or the host box is asking, both buttons lose their text, receiver and
    // event, so they send nothing to this screen.
    const bool live = !IsTransitioning() && m_state != kNoHosts;
    perimeter->SetButton(0, live ? "BT_Accept" : "", true, live ? this : nullptr, live ? uiEvent::kKeyAccept : 0,
                         &uiWidget::StandardHandler);
    perimeter->SetButton(1, live ? "BT_back_to_previous_screen" : "", true, live ? this : nullptr,
                         live ? uiEvent::kKeyBack : 0, &uiWidget::StandardHandler);
}

void vlFeQuickMatchScreen::Update()
{
    if (IsEnabled()) {
        UpdatePerimeter();
        if (m_state == kSearching && vlFeInternet::IsSearchComplete()) {
            if (vlFeInternet::GetMatchCount() == 0 && m_hostBox) {
                m_hostBox->ShowMessage("QM_NoHostsAvailable", "IO_Yes", kYes, "IO_No", kNo);
                m_hostBox->SelectButtonByValue(kYes);
                m_hostBox->OnEnter();
                // Keys belong to the box while it is up; HostBoxAnswered switches this screen's
                // input on again.
                SetInputActive(false);
                m_state = kNoHosts;
            } else {
                m_state = kShowing;
            }
        }
        // Tested separately from the search above, so a search that ends in this frame also shows
        // its first match in this frame.
        if (m_state == kShowing) {
            // The details are made again only when the match shown or the listing changed.
            const bool        listed = m_shown && m_currentMatch < vlFeInternet::GetMatchCount();
            const std::size_t signature = listed ? vlFeInternet::ListingSignature() : 0;
            if (listed && (m_detailsMatch != m_currentMatch || signature != m_detailsSignature))
                ShowMatch(m_currentMatch);
            else if (!listed && m_detailsMatch >= 0 && m_list)
                m_list->ClearRows(true);
            // If the listing shrinks from 5 to 2 while match 4 is shown, the table is cleared
            // once; the -1 stored here keeps later frames from clearing it again.
            m_detailsMatch = listed ? m_currentMatch : -1;
            m_detailsSignature = signature;
        }
    }
    vlUiGroup::Update();
}

void vlFeQuickMatchScreen::HostBoxAnswered(std::uint32_t button)
{
    vlFeHUB* hub = vlFeHUB::Get();
    // Leaving kNoHosts first means a second answer from the box is no longer acted on.
    m_state = kLeaving;
    if (button == kYes) {
        if (hub)
            hub->QuickMatchHost();
    } else {
        vlFeSetVar("InternetRoleVar", kRoleQuickMatch);
    }
    SetInputActive(true);
    if (uiInput* input = GetInput())
        input->Flush();
    if (hub)
        hub->RequestBack();
}

void vlFeQuickMatchScreen::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    vlFeHUB* hub = vlFeHUB::Get();
    if (m_state == kNoHosts) {
        if (sender == m_hostBox.Get() && id == vlFeMsgBox::kAnswered)
            if (const auto* answer = dynamic_cast<const vlFeMsgBoxResult*>(payload))
                HostBoxAnswered(answer->value);
        return;
    }
    if (!CanTakeInput() || !hub)
        return;
    const int count = vlFeInternet::GetMatchCount();
    // Back needs no finished search, while accept needs a listed match under the current index.
    if (id == uiEvent::kKeyBack || id == kFourthKey) {
        vlFeSetVar("InternetRoleVar", kRoleQuickMatch);
        hub->RequestBack();
    } else if ((id == uiEvent::kKeyAccept || id == uiEvent::kKeySpace) && m_currentMatch < count) {
        vlFeSetVar("InternetRoleVar", kRoleJoinFromList);
        if (auto* menu = dynamic_cast<vlFeSyncHooks*>(hub->GetScreen(eMainMenu)))
            menu->SyncWithSettings();
        hub->RequestScreen(eHostSelect);
    } else if (id == uiEvent::kKeyUp && count > 0) {
        // Adding count - 1 instead of subtracting 1 keeps the remainder from going negative: with
        // 5 matches, 0 goes to 4. An index left beyond a shrunken listing also returns to range: 4
        // with 2 matches gives 5 % 2 = 1.
        m_currentMatch = (count - 1 + m_currentMatch) % count;
    } else if (id == uiEvent::kKeyDown && count > 0) {
        m_currentMatch = (m_currentMatch + 1) % count;
    }
}
