// The main menu screen: its children, the hooks through which the hub shows and hides it, its
// frame (pending screens, perimeter texts, the test siren) and the colour set of each mode.

#include "racing/vlgame/frontend/mainmenu/MainMenu.h"

#include <cmath>
#include <cstring>

#include "racing/uikit/frame/Perimeter.h"
#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlaudio/vehicle/SirenSound.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Variable.h"

namespace {
constexpr float kPi = 3.14159265358979f;
// In radians. The phase grows by pi a second, so it takes 30 / 3.14, about 9.5 s, to get here:
// nearly five turns, ending 5 + 10 * 30 = 305 units out.
constexpr float kSirenEndPhase = 30.0f;
constexpr int   kTestSirenType = 0;   // the city police's siren
constexpr float kSirenStartDistance = 5.0f, kSirenDistancePerRadian = 10.0f;

// Takes null, so UnbuildContents can hand over each widget of the form without testing it first.
void DestroyWidget(uiWidget* widget)
{
    if (widget)
        widget->Destroy();
}

// With no popup there is nothing to wait for, so the answer is false and Update can open a pending
// screen at once.
bool MemCardBusy()
{
    const vlFeMemCard* popup = vlFeFindMemCard();
    return popup && popup->IsBusy();
}
}  // namespace

// A variable that does not exist reads as 0, which callers cannot tell from a stored 0. The cast
// is unchecked, so the name must be that of a uiVariable holding an integer.
std::int32_t vlFeVar(const char* name)
{
    const uiWidget* variable = vlUiGroup::FindVariable(name);
    return variable ? static_cast<const uiVariable*>(variable)->GetInt() : 0;
}

// Setting a variable that does not exist does nothing and reports nothing.
void vlFeSetVar(const char* name, std::int32_t value)
{
    if (uiWidget* variable = vlUiGroup::FindVariable(name))
        static_cast<uiVariable*>(variable)->SetInt(value);
}

vlFeMainMenu::vlFeMainMenu(const char* name, int priority) : vlUiGroup(name, priority)
{
    // -1 means "no cruise race", the value GetCruiseRace also returns for a city out of range. The
    // array has no initialiser in the class, so it must be filled here.
    for (std::int32_t& race : m_cruiseRace)
        race = -1;
    // Changes of the two colour variables come to HandleEvent, which copies them into m_colors. A
    // variable that does not exist yet at this point is skipped, so both must be there before the
    // screen is constructed.
    for (const char* variable : {"VehicleColorPlayer1Var", "VehicleColorPlayer2Var"})
        if (uiWidget* v = FindVariable(variable))
            v->AddEventHandlerForElement(this, uiEvent::kIntChanged, &uiWidget::StandardHandler);
}

// Frees the sounds if the screen goes without UnbuildContents. After UnbuildContents the four
// pointers are null and the deletes do nothing.
vlFeMainMenu::~vlFeMainMenu()
{
    for (sndControl* sound : {m_ownVehiclePreview, m_effectsPreview, m_voicePreview, m_colorChange})
        delete sound;
}

bool vlFeMainMenu::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeMainMenu") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

// This getter and the two below return null before BuildContents and after UnbuildContents, so
// callers have to test the result.
vlUiFlowControl* vlFeMainMenu::GetFlow() const { return m_rows ? m_rows->flow.Get() : nullptr; }
vlFeVehicle3d*   vlFeMainMenu::GetVehicleView() const { return m_rows ? m_rows->vehicles.Get() : nullptr; }
vlFeCarStats*    vlFeMainMenu::GetCarStats() const { return m_rows ? m_rows->carStats.Get() : nullptr; }

// The order matters: the flow comes first because most widgets are handed it, each widget comes
// before those that take a pointer to it, and the rows are made before anything synchronises,
// colours or restarts them.
void vlFeMainMenu::BuildContents()
{
    m_rows = std::make_unique<Rows>();
    vlUiGroup::BuildContents();
    for (std::uint32_t key : {uiEvent::kKeyF1, uiEvent::kKeyF2})
        GetInput()->AddEventHandlerForElement(this, key, &uiWidget::StandardHandler);
    Rows& r = *m_rows;
    r.flow = new vlUiFlowControl;
    r.central = new vlFeCentralMenu("CentralMenu", 10);
    r.central->SetFlowControl(r.flow.Get());
    r.keyboard = new vlFeKeyboard("mmKeyboard", 5);
    // The keyboard stays out of sight until Accept opens it for a host name; its two events then
    // end the entry through KeyboardFinished.
    r.keyboard->Hide(true);
    r.keyboard->Build(7, 10, 16, "", 5);
    r.keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kTextAccepted, &uiWidget::StandardHandler);
    r.keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kCancelled, &uiWidget::StandardHandler);
    r.icons = new vlFeIconMenu("CentralIconMenu", 0);
    r.icons->SetFlowControl(r.flow.Get());
    r.bigIcons = new vlFeBigIcons("CentralBigIcons", 30);
    r.bigIcons->SetFlowControl(r.flow.Get());
    r.vehicles = new vlFeVehicle3d("CentralVehicles", 20);
    r.vehicles->SetFlowControl(r.flow.Get());
    r.vehicles->smokeName = "Smoke";
    r.carStats = new vlFeCarStats("CentralCarStats", 15);
    r.carStats->SetFlow(r.flow.Get());
    // The statistics are tied to the turntable view, so the view has to be created before them.
    r.carStats->SetVehicleDisplay(r.vehicles.Get());
    // Takes the central menu and both icon views as pointers, so it is created after all three and
    // destroyed before them.
    r.navigator = new vlUiNavigator("CentralNavigator", r.flow.Get(), r.central.Get(), r.icons.Get(), r.bigIcons.Get());
    r.navigator->SetInput(GetInput());
    r.navigator->SetSecondIconView(r.vehicles.Get());
    r.heading = new vlFeHeading("HostNameInputHeading", "CM_EnterHostName", 10);
    r.missingDevice = new vlFeMsgBox("MM_MissingInputDeviceMsgBox", -100);
    r.missingDevice->AddEventHandlerForElement(this, vlFeMsgBox::kClosed, &uiWidget::StandardHandler);
    r.controller = new vlFeController("ControllerConfig", 20);

    // Three separate controls of the same sound, one for each volume row that has a preview:
    // VolumeChanged replays the one belonging to the row that moved.
    m_ownVehiclePreview = vlUiPauseSound("ui:locked");
    m_effectsPreview = vlUiPauseSound("ui:locked");
    m_voicePreview = vlUiPauseSound("ui:locked");
    m_colorChange = vlUiPauseSound("ui:save_game_select");
    m_siren = std::make_unique<vlSirenSound>(kTestSirenType);
    // The siren plays in the volume group of the colour-change sound, so that sound must be
    // created first. The cast yields null if the group is of another kind.
    m_siren->Init(dynamic_cast<vlVolumeGroup*>(m_colorChange->GetVolumeGroup()));
    m_siren->SetDoppler(true);
    m_sirenStart = false;

    CreateMenus(r.flow.Get());
    SyncWithSettings();
    // Every car starts again at colour 0, also on a rebuild. The two StoreVehicleColor calls below
    // then put back the colour of the car each player has selected now.
    std::memset(m_colors, 0, sizeof m_colors);
    RefreshNetworkAvailability();
    StartColorTransition(vlFeVar("MainSelectionVar"), false);
    // Remembered here so that the first Update sees no change of selection and does not start a
    // second, animated transition over the immediate one above.
    m_lastMainSelection = vlFeVar("MainSelectionVar");
    StoreVehicleColor(0);
    StoreVehicleColor(1);
    // Comes last, once the rows exist and their locks and variables have been brought up to date.
    r.flow->Restart();
}

void vlFeMainMenu::UnbuildContents()
{
    if (m_rows) {
        Rows& r = *m_rows;
        // The reverse of the order of creation, so that a widget goes before those it points to:
        // the navigator before the icon views, the statistics before the turntable. The casts give
        // the list one element type.
        for (uiWidget* w : {static_cast<uiWidget*>(r.controller.Get()), static_cast<uiWidget*>(r.missingDevice.Get()),
                            static_cast<uiWidget*>(r.heading.Get()),
                            static_cast<uiWidget*>(r.navigator.Get()), static_cast<uiWidget*>(r.carStats.Get()),
                            static_cast<uiWidget*>(r.vehicles.Get()), static_cast<uiWidget*>(r.bigIcons.Get()),
                            static_cast<uiWidget*>(r.icons.Get()), static_cast<uiWidget*>(r.keyboard.Get()),
                            static_cast<uiWidget*>(r.central.Get())})
            DestroyWidget(w);
    }
    // Only now, because r above refers into this object and the widgets are reached through it.
    m_rows.reset();
    m_siren.reset();
    // Without this a rebuilt screen would take the siren for still playing. m_sirenStart is
    // cleared by BuildContents.
    m_sirenPlaying = false;
    // Goes through the addresses of the members, so that they become null themselves and the
    // destructor does not delete the sounds a second time.
    for (sndControl** sound : {&m_ownVehiclePreview, &m_effectsPreview, &m_voicePreview, &m_colorChange}) {
        delete *sound;
        *sound = nullptr;
    }
    vlUiGroup::UnbuildContents();
}

void vlFeMainMenu::OnEnter()
{
    if (!m_rows)
        return;
    Rows& r = *m_rows;
    ApplyMainSelectionCheats(vlFeVar("MainSelectionVar"));
    r.central->StartInitialSlide();
    // AudioRowFocus switches these sounds off while an audio row has the focus, so each entry
    // switches them on again.
    r.central->SetSoundsOn(true);
    for (uiWidget* w : {static_cast<uiWidget*>(r.central.Get()), static_cast<uiWidget*>(r.icons.Get()),
                        static_cast<uiWidget*>(r.bigIcons.Get()), static_cast<uiWidget*>(r.vehicles.Get()),
                        static_cast<uiWidget*>(r.carStats.Get()), static_cast<uiWidget*>(r.navigator.Get())})
        w->SetEnabled(true);
    r.icons->StartSlideIn();
    r.bigIcons->Reset();
    r.vehicles->Reset();
    r.carStats->Show();
    // The heading belongs to the host-name entry alone, so it is sent out whenever the screen
    // opens.
    r.heading->StartExitSlide(true);
    m_refreshPerimeter = true;
    // A wait left from an earlier visit would make Back and the options' accept ignore the player.
    m_pending = kPendingNone;
    StartColorTransition(vlFeVar("MainSelectionVar"), true);
}

void vlFeMainMenu::OnLeave()
{
    if (!m_rows)
        return;
    Rows& r = *m_rows;
    r.central->StartExitSlide();
    r.icons->StartSlideOut();
    r.bigIcons->BeginExit();
    r.vehicles->BeginExit();
    r.carStats->Hide();
    // From here Update leaves the perimeter's texts alone until the next OnEnter.
    m_refreshPerimeter = false;
}

bool vlFeMainMenu::IsTransitioning()
{
    if (!m_rows)
        return false;
    Rows& r = *m_rows;
    // Each is asked every time: asking the navigator also steps the central menu's animation.
    const bool navigatorMoving = !r.navigator->CanNavigate(true);
    const bool bigIconsMoving = !r.bigIcons->IsIdle();
    return r.central->IsSliding() || r.icons->IsSliding() || bigIconsMoving || navigatorMoving;
}

bool vlFeMainMenu::CanTakeInput() { return m_rows && m_rows->navigator->CanNavigate(false); }

// False during the host-name entry even if the navigator is ready. HandleEvent does not use this
// test, since the perimeter's buttons must still work then.
bool vlFeMainMenu::CanTakeInputOutsideTextEntry() { return CanTakeInput() && m_pending != kPendingHostName; }

void vlFeMainMenu::Update()
{
    if (IsEnabled() && m_rows) {
        const std::int32_t selection = vlFeVar("MainSelectionVar");
        // Compares the variable with the value of the last frame, so a change made by code is
        // noticed as well as one made by the player.
        if (selection != m_lastMainSelection)
            StartColorTransition(selection, true);
        // AcceptOptions leaves one of these states behind when it starts a save, and the screen
        // opens only once the popup is done. The subtraction needs the four enumerators to be
        // consecutive and in the order of kScreens: kPendingController is 5, 5 - 3 = 2,
        // eControllerConfig.
        if (m_pending >= kPendingCredits && m_pending <= kPendingCheats && !MemCardBusy()) {
            static constexpr std::int32_t kScreens[] = {eGameCredits, eLanguageSelect, eControllerConfig, eCheatCodes};
            if (vlFeHUB* hub = vlFeHUB::Get())
                hub->RequestScreen(kScreens[m_pending - kPendingCredits]);
            m_pending = kPendingNone;
        }
        // Must precede UpdateDescriptionTexts, which picks its texts by m_lastMainSelection.
        m_lastMainSelection = selection;
        ShowPadLabels();
        if (m_refreshPerimeter)
            UpdateDescriptionTexts();
        UpdateTestSiren();
    }
    vlUiGroup::Update();
}

void vlFeMainMenu::ShowPadLabels()
{
    Rows&      r = *m_rows;
    const bool wanted = r.flow->GetCurrentGroup() == r.inputDevice.Get();
    // Acts only when the row gains or loses the current place, so the pad's configuration is not
    // set again each frame.
    if (wanted == r.controllerShown || !r.controller)
        return;
    r.controllerShown = wanted;
    if (wanted) {
        r.controller->SetEnabled(true);
        r.controller->SetConfiguration(0, true);
        r.controller->ShowAll();
    } else {
        r.controller->HideAll();
    }
}

void vlFeMainMenu::UpdateTestSiren()
{
    // The phase stands still until a start is asked for. StartTestSiren sets it to 0, so asking
    // again during a test takes the siren back to its nearest point.
    if (m_sirenStart || m_sirenPlaying)
        m_sirenPhase += kPi * datClock::GetFrameTime();
    if (m_sirenStart) {
        // The request is used up once; from here m_sirenPlaying carries the test on.
        m_sirenStart = false;
        m_sirenPlaying = true;
        if (m_siren)
            m_siren->active = true;
    }
    if (!m_siren)
        return;
    // It circles outwards from in front of the listener, one turn each 2 s.
    const float distance = kSirenStartDistance + kSirenDistancePerRadian * m_sirenPhase;
    // At phase 0 this is 5 units along -z; at pi / 2 the distance is 5 + 15.7 = 20.7 and the siren
    // is at x = -20.7; at pi it is 36.4 units away on +z.
    m_siren->SetPosition(Vector3(-distance * std::sin(m_sirenPhase), 0.0f, -distance * std::cos(m_sirenPhase)));
    if (m_sirenPlaying && m_sirenPhase > kSirenEndPhase) {
        m_sirenPlaying = false;
        m_siren->Stop();
    }
    m_siren->Update();
}

void vlFeMainMenu::StartColorTransition(int mainSelection, bool animated)
{
    static constexpr int kSets[] = {vlFeColors::kArcade, vlFeColors::kCareer, vlFeColors::kNetwork, vlFeColors::kRaceEditor,
                                    vlFeColors::kOptions, vlFeColors::kOptions};
    // Kept for a selection outside 0 to 5, which is reported but still gets a valid set.
    // Selections 4 and 5 share the options' colours.
    int set = vlFeColors::kCareer;
    if (mainSelection >= 0 && mainSelection < 6)
        set = kSets[mainSelection];
    else
        coreErrorf("vlFeMainMenu::Update: Unsupported main menu selection: %d, using bogus color transition data", mainSelection);
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetColorSet(set, animated);
}

void vlFeMainMenu::UpdateDescriptionTexts()
{
    // Writes only while the main menu is the hub's current screen and no transition runs, so the
    // texts of another screen are not overwritten.
    vlFeHUB* hub = vlFeHUB::Get();
    if (!hub || hub->GetCurrentScreen() != eMainMenu || hub->IsTransitionRunning() || !m_rows)
        return;
    const uiBase* root = uiBase::GetCurrent();
    auto* perimeter = root ? root->FindChildAs<vlUiPerimeter>("Perimeter", "vlUiPerimeter") : nullptr;
    if (!perimeter)
        return;
    const char* accept = "";
    const char* back = "BT_back_to_previous_screen";
    const char* extra[2] = {"", ""};
    if (m_pending == kPendingHostName) {
        accept = "BT_ok_to_press_key";
        back = "BT_back_cancel_keyboard_input";
    } else if (m_pending == kPendingNone) {
        if (IsHighlightLocked())
            return;
        const bool customised = vlFeVar("IsRaceCustomizedVar") == 1;
        // The texts announce what Accept does for the same state, so a change to one of the two
        // switches needs the same change in the other. A case that leaves accept empty shows no
        // text on that button.
        switch (m_lastMainSelection) {
        case kFeArcade: accept = customised ? "BT_ok_for_race_options" : "BT_ok_to_start_the_game"; break;
        case kFeCareer: accept = "BT_ok_to_start_the_game"; break;
        case kFeNetwork:
            // With no network the accept text stays empty.
            if (!IsNetworkActive())
                break;
            if (vlFeVar("NetworkTypeVar") == eNetworkTypeLAN) {
                const int role = vlFeVar("LANRoleVar");
                if (role == eLANRoleHost)
                    accept = customised ? "BT_ok_for_race_options" : "BT_ok_to_host_game";
                else if (role == eLANRoleJoin)
                    accept = "BT_ok_to_join_game";
                else
                    coreErrorf("bad eNetworkTypeLAN state");
            } else {
                switch (vlFeVar("InternetRoleVar")) {
                case 0: accept = "BT_ok_to_login"; break;
                case 1: accept = "BT_ok_to_logout"; break;
                case 2: accept = customised ? "BT_ok_for_race_options" : "BT_ok_to_host_game"; break;
                case 3:
                    accept = m_rows->filter->GetSelectedValue() == 1 ? "BT_ok_for_filter_setup" : "BT_ok_for_host_select_screen";
                    break;
                case 4: accept = "BT_ok_for_quick_match_screen"; break;
                case 5: accept = "BT_ok_for_game_name_input"; break;
                default: coreErrorf("bad eNetworkTypeInternet state"); break;
                }
            }
            break;
        case kFeRaceEditor: accept = "BT_ok_for_race_editor"; break;
        case 4: {
            const Group::Entry* item = m_rows->options->GetSelectedEntry();
            // The item's second value says which option it is, the same number AcceptOptions
            // takes. With nothing selected -1 leads to the default and an empty text.
            switch (item ? item->item->GetSecondValue() : -1) {
            case 0: accept = "BT_ok_for_controller_config"; break;
            case 1:
            case 3:
                // Offered only while the mode chosen in the resolution row differs from the one in
                // use.
                if (m_rows->resolution && m_rows->resolution->GetSelectedValue() != PIPE.GetCurrentMode())
                    accept = "BT_ok_for_resolution_change";
                break;
            case 4: accept = "BT_ok_for_credits"; break;
            case 5: accept = "BT_ok_for_cheat_input"; break;
            case 6: accept = "BT_ok_for_language_select"; break;
            default: break;
            }
            break;
        }
        case 5: break;
        default: coreErrorf("vlFeMainMenu::UpdateDescriptionTexts: Unsupported main menu selection: %d", m_lastMainSelection); break;
        }
    }
    const vlFeVehicle3d* view = m_rows->vehicles.Get();
    // The same three tests on the turntable view that ChangeColor makes: with one variant, or a
    // car still loading, there is no colour to change to.
    const char* f1 = view->IsEnabled() && view->IsCurrentVehicleLoaded() && view->GetVariantCount() > 1
                         ? "BT_change_color_button_explanation" : "";
    const Group* current = m_rows->flow->GetCurrentGroup();
    const char*  f2 = current && const_cast<Group*>(current)->GetSelectedHelp() ? "BT_help_button_for_help" : "";
    // Buttons 0 to 3 send the ids of the matching keys to this screen, so HandleEvent serves keys
    // and buttons in one switch.
    perimeter->SetButton(0, accept, true, this, uiEvent::kKeyAccept, &uiWidget::StandardHandler);
    perimeter->SetButton(1, back, true, this, uiEvent::kKeyBack, &uiWidget::StandardHandler);
    perimeter->SetButton(2, f1, true, this, uiEvent::kKeyF1, &uiWidget::StandardHandler);
    perimeter->SetButton(3, f2, true, this, uiEvent::kKeyF2, &uiWidget::StandardHandler);
    // Both texts are empty here and there is no handler, so these two buttons are blanked.
    perimeter->SetButton(7, extra[0], true, nullptr, 0, nullptr);
    perimeter->SetButton(8, extra[1], true, nullptr, 0, nullptr);
}

// With no rows, no current group or no selected entry the answer is "not locked", so callers must
// still cope with a missing entry.
bool vlFeMainMenu::IsHighlightLocked() const
{
    Group* current = m_rows ? m_rows->flow->GetCurrentGroup() : nullptr;
    const Group::Entry* entry = current ? current->GetSelectedEntry() : nullptr;
    return entry && entry->item->IsDisabled();
}
