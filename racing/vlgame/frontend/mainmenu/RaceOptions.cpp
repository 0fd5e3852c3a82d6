// The race-options screen: its children, the race context read from the selections, the
// defaults and locks it sets for each race, its hooks, perimeter texts and keys.

#include "racing/vlgame/frontend/mainmenu/RaceOptions.h"

#include <cstring>

#include "racing/uikit/frame/Perimeter.h"
#include "racing/uikit/menus/Navigator.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/career/RaceSlots.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FeHelpPopup.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/mainmenu/RaceOptionsRows.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/EventIds.h"

namespace {
using Group = vlFeRaceOptions::Group;

// Locks or unlocks the row's item of that value.
void Lock(Group* row, int value, bool locked)
{
    // A null row or a value the row does not hold is ignored, so callers can name values without
    // checking for them.
    if (vlUiFlowControl::Item* item = row ? row->FindItemByValue(value) : nullptr)
        item->SetDisabled(locked);
}

// Must hold before races[race] is read from the city's record. It also rejects the -1 that
// ReadRaceContext leaves when it finds no race.
bool RaceInTable(int city, int race)
{
    const vlCityData* data = vlCityData::GetInstance();
    return data && vlCityData::IsCity(city) && race >= 0 && race < vlCityData::kMaxRaces;
}

void SetColorsMessageMode(bool on)
{
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(on, true);
}

void Request(std::int32_t screen)
{
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->RequestScreen(screen);
}
}  // namespace

vlFeRaceOptions::vlFeRaceOptions(const char* name, int priority) : vlUiGroup(name, priority) {}

vlFeRaceOptions::~vlFeRaceOptions() = default;

// Matching is by class name. ReadRaceContext relies on the same kind of test before it casts the
// hub's screen to the main menu.
bool vlFeRaceOptions::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeRaceOptions") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

vlUiFlowControl* vlFeRaceOptions::GetFlow() const { return m_rows ? m_rows->flow.Get() : nullptr; }

// The order of the steps matters: the vehicle view and the rows are given the flow, so the menus
// come first, and the navigator must exist before it takes the vehicle view. The flow restarts
// once its rows are in.
void vlFeRaceOptions::BuildContents()
{
    m_rows = std::make_unique<Rows>();
    vlUiGroup::BuildContents();
    GetInput()->AddEventHandlerForElement(this, uiEvent::kKeyF2, &uiWidget::StandardHandler);
    Rows& r = *m_rows;
    r.CreateMenus("RaceOptions");
    r.vehicles = new vlFeVehicle3d("RaceOptionsVehicles", 20);
    r.vehicles->SetFlowControl(r.flow.Get());
    r.vehicles->smokeName = "Smoke";
    r.CreateNavigator("RaceOptions", GetInput());
    r.navigator->SetSecondIconView(r.vehicles.Get());
    r.heading = new vlFeHeading("ROInsertPassword", "RO_Insert_Password_Heading", 10);
    r.keyboard = new vlFeKeyboard("RaceOptionsKeyboard", 5);
    // The keyboard starts hidden; Accept shows it only when a password is needed.
    r.keyboard->Hide(true);
    r.keyboard->Build(7, 10, 32, "", 5);
    // Both keyboard events are sent to this screen, where HandleEvent turns them into
    // PasswordFinished while the state is kPassword.
    r.keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kTextAccepted, &uiWidget::StandardHandler);
    r.keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kCancelled, &uiWidget::StandardHandler);
    CreateMenus(r.flow.Get());
    r.flow->Restart();
}

// The widgets are destroyed while m_rows still refers to them, and only then is it reset. From
// then on the null m_rows makes the other methods return early. Also copes with a screen that was
// never built.
void vlFeRaceOptions::UnbuildContents()
{
    if (m_rows) {
        Rows& r = *m_rows;
        for (uiWidget* w : {static_cast<uiWidget*>(r.keyboard.Get()), static_cast<uiWidget*>(r.heading.Get())})
            if (w)
                w->Destroy();
        r.Destroy();
        if (r.vehicles)
            r.vehicles->Destroy();
    }
    m_rows.reset();
    vlUiGroup::UnbuildContents();
}

// Returns false when the selected race is not in the city data; the rows and variables then stay
// as they were, though m_context already holds the new selection. Editor races skip the test
// because they have a slot instead of a race number.
bool vlFeRaceOptions::PrepareForRace()
{
    ReadRaceContext();
    if (m_context.raceType != kFeEditorRace && !RaceInTable(m_context.city, m_context.race)) {
        // Settings of a race the city data does not hold cannot be offered.
        coreErrorf("vlFeRaceOptions::PrepareForRace() - no race %d in city %d", m_context.race, m_context.city);
        return false;
    }
    ApplyRaceContext();
    return true;
}

// Fills m_context from the selection variables without touching the rows, so it also works before
// the screen is built.
void vlFeRaceOptions::ReadRaceContext()
{
    RaceContext& c = m_context;
    c.isNetwork = vlFeVar("MainSelectionVar") == kFeNetwork;
    c.isLan = c.isNetwork && vlFeVar("NetworkTypeVar") == eNetworkTypeLAN;
    c.raceType = vlFeVar("ArcadeRaceTypeVar");
    c.numPlayers = vlFeVar(c.isNetwork ? "NetworkNumberOfPlayersVar" : "NumberOfPlayersVar");
    c.city = vlFeVar("CityVar");
    // Both start at -1 so that nothing survives from an earlier selection. An editor race then
    // sets only the slot, the other types only the race.
    c.race = -1;
    c.raceEditorSlot = -1;
    if (c.raceType == kFeCruise) {
        // A cruise has no race variable: its race is asked from the main menu, per city. Without
        // the hub or that menu it stays -1, and PrepareForRace refuses it.
        vlFeHUB*   hub = vlFeHUB::Get();
        vlUiGroup* menu = hub ? hub->GetScreen(eMainMenu) : nullptr;
        if (menu && menu->IsA("vlFeMainMenu"))
            c.race = static_cast<vlFeMainMenu*>(menu)->GetCruiseRace(c.city);
    } else if (c.raceType == kFeEditorRace) {
        c.raceEditorSlot = vlFeVar("RaceEditorRaceVar");
    } else {
        c.race = vlFeVar("RaceVar");
    }
}

// Reads the selection again, then works in a fixed order: locks, variables, and last the rows,
// which pick up their items from those variables. It overwrites earlier choices in the variables
// it sets.
void vlFeRaceOptions::ApplyRaceContext()
{
    ReadRaceContext();
    if (!m_rows)
        return;
    Rows&              r = *m_rows;
    const RaceContext& c = m_context;
    // Called ahead of the assignments below, so where both set the same variable the later one
    // counts.
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->SetBattleDefaults();

    const bool lan = c.isLan, internet = IsInternet(), local = !c.isNetwork;
    // The limits depend on the kind of network. With 3 players on a LAN, pedestrian level 3 is
    // locked but traffic is still free; traffic levels 1 to 3 lock from 5 players. On the
    // internet, traffic locks from the first player and pedestrian level 3 from the fifth.
    Lock(r.pedestrians.Get(), 3, (lan && c.numPlayers > 2) || (internet && c.numPlayers > 4));
    for (int level : {1, 2, 3})
        Lock(r.traffic.Get(), level, (lan && c.numPlayers > 4) || (internet && c.numPlayers > 0));
    // Two or more local players lose 4 vehicles per team and the 5, 6 and 7 CPU players. Passing
    // the condition as the flag also releases the items when the count drops.
    Lock(r.vehiclesPerTeam.Get(), 4, local && c.numPlayers > 1);
    for (int players : {5, 6, 7})
        Lock(r.cpuPlayers.Get(), players, local && c.numPlayers > 1);

    // The form's first row depends on the race: the settings row for a battle, the entry type for
    // an internet race, the weather for the rest.
    if (c.raceType == kFeBattle) {
        r.flow->SetFirstGroup(r.settings.Get());
        r.settings->SetSelectedIndex(0);
        vlFeSetVar("PowerUpsModeVar", 1);
    } else {
        r.flow->SetFirstGroup(internet ? r.entryType.Get() : r.weather.Get());
        vlFeSetVar("PowerUpsModeVar", 0);
        vlFeSetVar("AIOpponentsOnOffVar", 1);
        vlFeSetVar("AIVehicle1Var", 5);
        vlFeSetVar("AIVehicle2Var", 5);
    }

    if (c.raceType != kFeEditorRace) {
        if (RaceInTable(c.city, c.race)) {
            const vlCityRaceRecord& race = vlCityData::GetInstance()->GetCity(c.city).races[c.race];
            // The density is reduced to two choices: a level of 1 or 2 becomes 3, and only level 0
            // stays 0. Traffic below keeps its level.
            vlFeSetVar("PedestriansVar", vlConfig::PedDensityToLevel(race.pedDensity) != 0 ? 3 : 0);
            vlFeSetVar("TrafficVar", vlConfig::TrafficDensityToLevel(race.ambientDensity));
            vlFeSetVar("TimeOfDayVar", race.timeOfDay);
            vlFeSetVar("WeatherVar", race.weather);
            vlFeSetVar("EntryTypeVar", 1);
            vlFeSetVar("CopsVar", 1);
            // A race of type 12 cannot have its cops set to 0. For another type the same call
            // removes the lock left by an earlier race.
            Lock(r.cops.Get(), 0, race.raceType == 12);
            vlFeSetVar("AIOpponentsOnOffVar", 1);
            Lock(r.aiOpponents.Get(), 0, race.raceType == 12 || race.raceType == 13);
            Lock(r.vehiclesPerTeam.Get(), 1, false);
        }
    } else {
        // The race editor's slot brings its own conditions; the table keeps 15 slots a city.
        const int place = c.city * vlRaceSlotTable::kSlotsPerCity + c.raceEditorSlot;
        // In city 2, slot 4 is place 2 * 15 + 4 = 34. The slot is checked on its own first,
        // because slot 15 of city 0 would otherwise land on place 15, the first slot of city 1.
        // Current() is read only after SelectCurrent has succeeded.
        if (c.raceEditorSlot >= 0 && c.raceEditorSlot < vlRaceSlotTable::kSlotsPerCity && vlRaceSlots().SelectCurrent(place)) {
            const vlRaceRecord& record = vlRaceSlots().Current();
            vlFeSetVar("PedestriansVar", record.pedestrians != 0 ? 3 : 0);
            vlFeSetVar("TrafficVar", record.traffic);
            vlFeSetVar("TimeOfDayVar", record.timeOfDay);
            vlFeSetVar("WeatherVar", record.weather);
        } else {
            coreErrorf("vlFeRaceOptions - race-editor slot %d of city %d is not in the table", c.raceEditorSlot, c.city);
        }
        Lock(r.cops.Get(), 1, true);
        vlFeSetVar("CopsVar", 0);
    }

    LockCarSetsByVehicle(r.allowedCars.Get());
    // Set 0 is open for every vehicle in LockCarSetsByVehicle, so this default is never a locked
    // item.
    vlFeSetVar("AllowedCarsVar", 0);
    // Has to follow all the assignments above; a variable set after this loop would not show in
    // its row.
    for (Group* row : {r.entryType.Get(), r.timeOfDay.Get(), r.weather.Get(), r.cops.Get(), r.pedestrians.Get(), r.traffic.Get(),
                       r.powerUps.Get(), r.allowedCars.Get(), r.aiOpponents.Get(), r.vehiclesPerTeam.Get(), r.cpuPlayers.Get(),
                       r.teamModeA.Get(), r.teamModeB.Get(), r.teamModeC.Get(), r.timeLimit.Get(), r.captureLimit.Get(),
                       r.heavyFlag.Get(), r.heavyDetonator.Get(), r.teamAVehicles.Get(), r.teamBVehicles.Get(),
                       r.cpuVehicle1.Get(), r.cpuVehicle2.Get()})
        row->SetSelectedItemAccordingToVariable();
    r.flow->Restart();
}

// Applies the vehicle unlocks to the team and CPU vehicle rows, then redoes the car sets for
// player 1's vehicle. Without a progress manager every vehicle is enabled.
void vlFeRaceOptions::RefreshVehicleLocks()
{
    if (!m_rows)
        return;
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    for (Group* row : {m_rows->teamAVehicles.Get(), m_rows->teamBVehicles.Get(), m_rows->cpuVehicle1.Get(),
                       m_rows->cpuVehicle2.Get()})
        for (int e = 0; e < row->GetEntryCount(); ++e) {
            vlUiFlowControl::Item* item = row->GetEntry(e)->item.Get();
            item->SetDisabled(progress && !progress->GetUnlocking().IsVehicleUnlocked(item->GetValue()));
        }
    LockCarSetsByVehicle(m_rows->allowedCars.Get());
}

void vlFeRaceOptions::LockCarSetsByVehicle(Group* row)
{
    if (!row)
        return;
    const int  v = vlFeVar("VehiclePlayer1Var");
    // Police is decided first and excludes the other groups, so a cop car that also belongs to a
    // class opens only sets 0 and 8.
    const bool police = vlConfig::IsCopCar(v);
    const bool bike = !police && vlConfig::IsBike(v), la = !police && vlConfig::IsCarClass1(v);
    const bool paris = !police && vlConfig::IsCarClass2(v), tokyo = !police && vlConfig::IsCarClass3(v);
    // The position in the table is the item's value. A class 2 car opens sets 0, 2, 4, 5 and 6; a
    // bike opens 0 and 7.
    const bool open[9] = {true, la, paris, tokyo, la || paris, paris || tokyo, la || paris || tokyo, bike, police};
    for (int set = 0; set < 9; ++set)
        if (vlUiFlowControl::Item* item = row->FindItemByValue(set))
            item->SetDisabled(!open[set]);
}

void vlFeRaceOptions::OnEnter()
{
    if (!m_rows)
        return;
    // A pending rebuild is applied before the views slide in, and the flag is cleared so that it
    // happens once.
    if (m_rebuildPending) {
        ReadRaceContext();
        ApplyRaceContext();
        m_rebuildPending = false;
    }
    Rows& r = *m_rows;
    // The heading belongs to the password entry, so it is sent away when the form opens.
    r.heading->StartExitSlide(true);
    for (uiWidget* w : {static_cast<uiWidget*>(r.central.Get()), static_cast<uiWidget*>(r.icons.Get()),
                        static_cast<uiWidget*>(r.bigIcons.Get()), static_cast<uiWidget*>(r.vehicles.Get()),
                        static_cast<uiWidget*>(r.navigator.Get())})
        w->SetEnabled(true);
    r.central->StartInitialSlide();
    r.icons->StartSlideIn();
    r.bigIcons->Reset();
    r.vehicles->Reset();
    // An accepted password leaves the state at kPassword; this is where it returns to kForm for
    // the next visit.
    m_state = kForm;
}

// Only starts the exit animations; IsTransitioning reports when they have ended.
void vlFeRaceOptions::OnLeave()
{
    if (!m_rows)
        return;
    m_rows->central->StartExitSlide();
    m_rows->icons->StartSlideOut();
    m_rows->bigIcons->BeginExit();
    m_rows->vehicles->BeginExit();
}

bool vlFeRaceOptions::IsTransitioning()
{
    if (!m_rows)
        return false;
    // Each is asked every time: the central menu's animation steps when the navigator asks it.
    const bool navigatorMoving = !m_rows->navigator->CanNavigate(true);
    const bool viewsMoving = !m_rows->bigIcons->IsIdle() || !m_rows->vehicles->IsIdle();
    return m_rows->central->IsSliding() || m_rows->icons->IsSliding() || viewsMoving || navigatorMoving;
}

bool vlFeRaceOptions::CanTakeInput() { return m_rows && m_rows->navigator->CanNavigate(false); }

void vlFeRaceOptions::Update()
{
    // The button texts are set again on each update while the screen is enabled, so they follow
    // the state and the current row without being told of changes.
    if (IsEnabled())
        UpdateDescriptionTexts();
    vlUiGroup::Update();
}

void vlFeRaceOptions::UpdateDescriptionTexts()
{
    vlFeHUB* hub = vlFeHUB::Get();
    // The perimeter is looked up under the root widget and not owned here, so its buttons are
    // written only while this is the current screen and no transition is running.
    if (!hub || hub->GetCurrentScreen() != eRaceOptions || hub->IsTransitionRunning() || !m_rows)
        return;
    const uiBase* root = uiBase::GetCurrent();
    auto* perimeter = root ? root->FindChildAs<vlUiPerimeter>("Perimeter", "vlUiPerimeter") : nullptr;
    if (!perimeter)
        return;
    // These are the texts for the password entry, which offers no help; the form replaces them
    // below.
    const char* accept = "BT_ok_to_press_key";
    const char* back = "BT_back_cancel_keyboard_input";
    const char* help = "";
    if (m_state == kForm) {
        accept = vlFeVar("MainSelectionVar") == kFeNetwork ? "BT_ok_to_host_game" : "BT_ok_to_start_the_game";
        back = "BT_back_to_previous_screen";
        Group* current = m_rows->flow->GetCurrentGroup();
        // The help button is labelled only when the selected item has a help text, the same
        // condition under which F2 opens the popup.
        help = current && current->GetSelectedHelp() ? "BT_help_button_for_help" : "";
    }
    perimeter->SetButton(0, accept, true, this, uiEvent::kKeyAccept, &uiWidget::StandardHandler);
    perimeter->SetButton(1, back, true, this, uiEvent::kKeyBack, &uiWidget::StandardHandler);
    perimeter->SetButton(2, "", true, nullptr, 0, nullptr);
    perimeter->SetButton(3, help, true, this, uiEvent::kKeyF2, &uiWidget::StandardHandler);
}

void vlFeRaceOptions::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    if (!m_rows)
        return;
    // While the password is being typed, accept and back end the entry, whether they come as keys
    // or as keyboard events. The return keeps all other events from the form.
    if (m_state == kPassword) {
        if (id == uiEvent::kKeyAccept || id == vlUiKeyboard::kTextAccepted)
            PasswordFinished(true);
        else if (id == uiEvent::kKeyBack || id == vlUiKeyboard::kCancelled)
            PasswordFinished(false);
        return;
    }
    // Once the password entry has closed, a late event from the keyboard must not act on the form.
    // Input is also dropped while the navigator is not ready.
    if (sender == m_rows->keyboard.Get() || !CanTakeInput())
        return;
    switch (id) {
    case uiEvent::kKeyBack:
        if (vlFeHUB* hub = vlFeHUB::Get())
            hub->RequestBack();
        break;
    case uiEvent::kKeyAccept: Accept(); break;
    case uiEvent::kKeyF2: {
        Group*               current = m_rows->flow->GetCurrentGroup();
        const std::uint16_t* help = current ? current->GetSelectedHelp() : nullptr;
        if (vlFeHelpPopup* popup = vlFeFindHelpPopup(); popup && help)
            popup->ShowHelp(help);
        break;
    }
    default: break;
    }
}

// A local game launches at once. A network game goes to the waiting screen, except an internet
// game with entry type 2, which asks for a password first and requests that screen from
// PasswordFinished.
void vlFeRaceOptions::Accept()
{
    if (vlFeVar("MainSelectionVar") != kFeNetwork) {
        Request(eLaunchGame);
        return;
    }
    if (vlFeVar("NetworkTypeVar") != eNetworkTypeInternet || vlFeVar("EntryTypeVar") != 2) {
        Request(eWaitingForPlayersToJoin);
        return;
    }
    m_state = kPassword;
    m_rows->keyboard->Show(true);
    m_rows->keyboard->SetText("");
    m_rows->keyboard->ResetCursor();
    // The form's input is off while the keyboard is up. PasswordFinished reverses this, the
    // heading and the message colours, so a step added here needs its counterpart there.
    SetInputActive(false);
    m_rows->heading->StartInitialSlide(false);
    SetColorsMessageMode(true);
}

void vlFeRaceOptions::PasswordFinished(bool accepted)
{
    Rows& r = *m_rows;
    const char* text = r.keyboard->GetText();
    // Accepting an empty password does nothing: the keyboard stays up and the state stays
    // kPassword. Cancelling works with or without text.
    if (accepted && (!text || !text[0]))
        return;
    r.keyboard->Hide(false);
    r.heading->StartExitSlide(false);
    SetInputActive(true);
    SetColorsMessageMode(false);
    // Cancelling returns to the form with the options as they were and requests no screen.
    if (!accepted) {
        m_state = kForm;
        return;
    }
    // The password is handed to the net manager before the waiting screen is requested.
    if (vlNetManagerDerived* net = vlNetManagerDerived::GetInstance())
        net->SetPassword(text);
    Request(eWaitingForPlayersToJoin);
}
