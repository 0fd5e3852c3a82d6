// What the main menu does with the player's keys and with each change of a row: accept, back,
// the colour change and help keys, the host-name keyboard, the missing-controller message, the
// successor operations and the notifications that store choices in the options, the game
// settings and the controls.

#include <cstdio>
#include <cstring>

#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FeHelpPopup.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/mainmenu/RaceOptions.h"
#include "racing/vlgame/frontend/network/internet/FeHostSelectScreen.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlrace/input/Control.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Variable.h"

// True only if the popup exists, a save name is set and the card has something to save. Callers
// rely on the first part: after a true answer they use vlFeFindMemCard() without testing it.
bool vlFeSaveGameNeedsSaving()
{
    const vlMemCard* card = vlMemCard::GetInstance();
    return vlFeFindMemCard() && card && card->GetCurrentSaveName()[0] != 0 && card->IsSaveNeeded();
}

namespace {
using Group = vlFeMainMenu::Group;

// Tells the host select screen whether its next search is by the typed host name.
void SearchHostsByName(bool on)
{
    // If the hub or the screen is absent, or the screen is of another type, nothing happens:
    // dynamic_cast passes null through. Callers set the mode before they request the screen.
    const vlFeHUB* hub = vlFeHUB::Get();
    if (auto* screen = dynamic_cast<vlFeHostSelectScreen*>(hub ? hub->GetScreen(eHostSelect) : nullptr))
        screen->SetSearchByHostName(on);
}

void Request(std::int32_t screen)
{
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->RequestScreen(screen);
}

// The flow hands back the pointer it was registered with as void*. The menu has several base
// classes, so that pointer must have been a vlFeMainMenu*; one to a base could give a wrong
// address here.
vlFeMainMenu& Menu(void* self) { return *static_cast<vlFeMainMenu*>(self); }

void SetColorsMessageMode(bool on)
{
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(on, true);
}
}  // namespace

void vlFeMainMenu::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    if (!m_rows)
        return;
    Rows& r = *m_rows;
    // While the missing-controller message is up, every event but its closing is dropped, so no
    // key can start an action behind it. Closing it gives back the input that ControllersMissing
    // took away.
    if (m_pending == kPendingMissingController) {
        if (id == vlFeMsgBox::kClosed) {
            SetInputActive(true);
            m_pending = kPendingNone;
        }
        return;
    }
    const vlFeHUB* hub = vlFeHUB::Get();
    // Cast only to compare addresses with the sender; nothing is called through it.
    const uiWidget* perimeter = hub ? reinterpret_cast<const uiWidget*>(hub->GetPerimeter()) : nullptr;
    // The test for a null sender matters when there is no hub: perimeter is null then, and an
    // event without a sender would pass for a button press.
    if (sender == GetInput() || (sender && sender == perimeter) || sender == this) {
        const bool fromPerimeter = sender != GetInput();
        // The host-name entry is let through although the menu takes no input then, because the
        // perimeter's OK and cancel buttons must still end it. Accept and Back sort out which
        // source may do so.
        if (!CanTakeInput() && m_pending != kPendingHostName)
            return;
        switch (id) {
        case uiEvent::kKeyAccept: Accept(fromPerimeter); break;
        case uiEvent::kKeyBack: Back(fromPerimeter); break;
        case uiEvent::kKeyF1: ChangeColor(); break;
        case uiEvent::kKeyF2: ShowHelp(); break;
        default: break;
        }
        return;
    }
    if (sender == r.keyboard.Get()) {
        if (id == vlUiKeyboard::kTextAccepted)
            KeyboardFinished(true);
        else if (id == vlUiKeyboard::kCancelled)
            KeyboardFinished(false);
        return;
    }
    // Keeps m_colors in step when a colour variable is changed by something other than
    // ChangeColor.
    if (id == uiEvent::kIntChanged) {
        if (sender == FindVariable("VehicleColorPlayer1Var"))
            StoreVehicleColor(0);
        else if (sender == FindVariable("VehicleColorPlayer2Var"))
            StoreVehicleColor(1);
    }
}

void vlFeMainMenu::Accept(bool fromPerimeter)
{
    // During the entry only the perimeter's button finishes it from here. The accept key is left
    // to the keyboard widget, which reports finished text by kTextAccepted.
    if (m_pending == kPendingHostName) {
        if (fromPerimeter)
            KeyboardFinished(true);
        return;
    }
    if (IsHighlightLocked())
        return;
    const int selection = vlFeVar("MainSelectionVar");
    // Covers the selections that lead to driving; the options can be opened with a controller
    // missing. It relies on the four modes lying between kFeArcade and kFeRaceEditor.
    if (selection >= kFeArcade && selection <= kFeRaceEditor && ControllersMissing(selection))
        return;
    const bool customised = vlFeVar("IsRaceCustomizedVar") == 1;
    // Shared by the LAN and the internet host. If the race options cannot be prepared nothing is
    // requested and the player stays on the menu.
    const auto host = [&] {
        if (!customised)
            Request(eWaitingForPlayersToJoin);
        else if (PrepareRaceOptions())
            Request(eRaceOptions);
    };
    switch (selection) {
    case kFeCareer: Request(eLaunchGame); break;
    case kFeArcade:
        if (!customised)
            Request(eLaunchGame);
        else if (PrepareRaceOptions())
            Request(eRaceOptions);
        break;
    case kFeRaceEditor:
        // The race editor starts only in city 0, matching CitySelectSuccessorCallback, which gives
        // the other cities no row of slots.
        if (vlFeVar("CityVar") == 0)
            Request(eLaunchGame);
        break;
    case kFeNetwork:
        if (vlFeVar("NetworkTypeVar") == eNetworkTypeLAN) {
            const int role = vlFeVar("LANRoleVar");
            if (role == eLANRoleHost)
                host();
            else if (role == eLANRoleJoin)
                Request(eWaitingForPlayersToJoin);
            else
                coreErrorf("bad state - eNetworkTypeLAN");
            break;
        }
        {
            const int role = vlFeVar("InternetRoleVar");
            // Hosting, joining, quick match and the search by name need a login; roles 0 and 1
            // lead to the login screens themselves and are let through.
            if (role >= 2 && role <= 5 && !vlFeInternet::IsLoggedIn()) {
                coreErrorf("vlFeMainMenu::StandardEventHandler(): the user isn't logged in! They can't access this menu item "
                           "yet.");
                break;
            }
            switch (role) {
            case 0: Request(eNetworkUserNames); break;
            case 1: Request(eNetworkLogin); break;
            case 2: host(); break;
            case 3:
                // Clears a name typed earlier through role 5, which would otherwise stay in the
                // filter when the player wants to browse all hosts.
                if (uiWidget* name = FindVariable("FilterHostNameVar"))
                    static_cast<uiVariable*>(name)->SetString("");
                SearchHostsByName(false);
                // A filter value of 1 means the player wants to set the filter first, so the
                // settings screen comes before the list of hosts.
                Request(m_rows->filter->GetSelectedValue() == 1 ? eNetworkSettings : eHostSelect);
                break;
            case 4: Request(m_rows->filter->GetSelectedValue() == 1 ? eNetworkSettings : eQuickMatch); break;
            case 5:
                // Opens the host-name entry: empty keyboard, heading in, menu input off, colours
                // in message mode. KeyboardFinished undoes each of these, so a step added here
                // needs its counterpart there.
                m_pending = kPendingHostName;
                m_rows->keyboard->SetText("");
                m_rows->keyboard->Show(true);
                m_rows->keyboard->ResetCursor();
                SetInputActive(false);
                SetColorsMessageMode(true);
                m_rows->heading->StartInitialSlide(false);
                break;
            default: coreErrorf("bad state - eNetworkTypeInternet"); break;
            }
        }
        break;
    case 4: {
        const Group::Entry* item = m_rows->options->GetSelectedEntry();
        // A pending state means an option is already waiting for its save, so a second press must
        // not start another.
        if (m_pending == kPendingNone && item)
            AcceptOptions(item->item->GetSecondValue());
        break;
    }
    default: break;
    }
}

void vlFeMainMenu::AcceptOptions(int item)
{
    // Needs no screen and no save: the mode chosen in the row is applied at once.
    if (item == 3) {
        SwitchResolution(m_rows->resolution->GetSelectedValue());
        return;
    }
    // Both tables are indexed by the item's number, and -1 marks items that open nothing. Item 4
    // gives kPendingCredits here and eGameCredits below; Update must map the same pending state to
    // the same screen.
    static constexpr int kPendingFor[] = {kPendingController, -1, -1, -1, kPendingCredits, kPendingCheats, kPendingLanguage};
    static constexpr std::int32_t kScreenFor[] = {eControllerConfig, 0, 0, 0, eGameCredits, eCheatCodes, eLanguageSelect};
    if (item < 0 || item > 6 || kPendingFor[item] < 0)
        return;
    // With a save due the screen is only noted and Update opens it when the popup is no longer
    // busy. Item 5, for instance, stores kPendingCheats (6), and Update takes kScreens[6 - 3],
    // eCheatCodes.
    if (vlFeSaveGameNeedsSaving()) {
        m_pending = kPendingFor[item];
        vlFeFindMemCard()->StartSave(true);
        return;
    }
    // No save game is due, so the options go to their file and the screen opens at once.
    VLCONFIG.mUserOptions.SaveIfDirty();
    Request(kScreenFor[item]);
}

bool vlFeMainMenu::ControllersMissing(int mainSelection)
{
    // Only arcade can have more than one player at this machine; the other modes need just the
    // first controller.
    const int players = mainSelection == kFeArcade ? vlFeVar("NumberOfPlayersVar") : 1;
    const vlFeHUB* hub = vlFeHUB::Get();
    const int      player = hub ? hub->FindMissingController(players) : -1;
    if (player < 0)
        return false;
    char key[48];
    // The hub counts players from 0, the message keys from 1: player 0 missing gives
    // "MM_ControllerMissing_1".
    std::snprintf(key, sizeof key, "MM_ControllerMissing_%d", player + 1);
    m_rows->missingDevice->ShowMessage(key, "IO_OK", 0);
    m_rows->missingDevice->SetEnabled(true);
    m_rows->missingDevice->OnEnter();
    // Input stays off and the state pending until HandleEvent receives the box's kClosed.
    SetInputActive(false);
    m_pending = kPendingMissingController;
    return true;
}

// Readies the race options screen as well as testing for it, so it is called just before that
// screen is requested. IsA confirms the type before the unchecked cast; a missing hub or screen
// gives false.
bool vlFeMainMenu::PrepareRaceOptions()
{
    vlFeHUB*   hub = vlFeHUB::Get();
    vlUiGroup* screen = hub ? hub->GetScreen(eRaceOptions) : nullptr;
    return screen && screen->IsA("vlFeRaceOptions") && static_cast<vlFeRaceOptions*>(screen)->PrepareForRace();
}

void vlFeMainMenu::Back(bool fromPerimeter)
{
    if (m_pending == kPendingHostName) {
        if (fromPerimeter)
            KeyboardFinished(false);
    } else if (m_pending == kPendingNone) {
        // Reached only with nothing pending, so the player cannot leave while a save is awaited or
        // the controller message is open.
        if (vlFeHUB* hub = vlFeHUB::Get())
            hub->RequestBack();
    }
}

void vlFeMainMenu::KeyboardFinished(bool accepted)
{
    Rows& r = *m_rows;
    const char* text = r.keyboard->GetText();
    // An empty name is not accepted: the keyboard stays open and the entry goes on. Cancelling
    // works with or without text.
    if (accepted && (!text || !text[0]))
        return;
    if (accepted)
        if (uiWidget* name = FindVariable("FilterHostNameVar"))
            static_cast<uiVariable*>(name)->SetString(text);
    // Closes the entry in both cases. The pending state must be cleared, or the menu would go on
    // treating the accept and back keys as part of the entry.
    r.keyboard->Hide(false);
    r.heading->StartExitSlide(false);
    SetInputActive(true);
    m_pending = kPendingNone;
    SetColorsMessageMode(false);
    if (accepted) {
        // The search mode is set before the request, so the host list opens already looking for
        // the name stored above.
        SearchHostsByName(true);
        Request(eHostSelect);
    }
}

void vlFeMainMenu::ChangeColor()
{
    Rows&          r = *m_rows;
    vlFeVehicle3d* view = r.vehicles.Get();
    const Group*   current = r.flow->GetCurrentGroup();
    // Besides a loaded car with several colours, a car row must be current: the turntable can be
    // showing a car while another row is highlighted.
    if (view->IsEnabled() && view->IsCurrentVehicleLoaded() && view->GetVariantCount() > 1 && r.IsVehicleRow(current)) {
        // Every car row other than player 2's works on player 1's car and colour.
        const int  player = current == r.player2Vehicles.Get() ? 1 : 0;
        const int  car = vlFeVar(player == 1 ? "VehiclePlayer2Var" : "VehiclePlayer1Var");
        // 32 is the number of cars m_colors holds for each player.
        if (car >= 0 && car < 32) {
            // Asks for the next colour and then reads back what the view settled on, so a request
            // past the last variant never ends up in the table or the variable unchecked. From
            // colour 1 it asks for 2.
            view->SetVariant(m_colors[player][car] + 1);
            m_colors[player][car] = view->GetVariant();
            vlFeSetVar(player == 1 ? "VehicleColorPlayer2Var" : "VehicleColorPlayer1Var", m_colors[player][car]);
        }
    }
    vlUiReplay(m_colorChange);
}

void vlFeMainMenu::ShowHelp()
{
    Group* current = m_rows->flow->GetCurrentGroup();
    const std::uint16_t* help = current ? current->GetSelectedHelp() : nullptr;
    // Needs both the popup and a text for the highlighted entry; otherwise the key does nothing.
    if (vlFeHelpPopup* popup = vlFeFindHelpPopup(); popup && help)
        popup->ShowHelp(help);
}

// The colour is filed under the car selected at this moment, so the car variable has to be set
// before the colour variable. Cars outside 0 to 31 are ignored.
void vlFeMainMenu::StoreVehicleColor(int player)
{
    const int car = vlFeVar(player == 1 ? "VehiclePlayer2Var" : "VehiclePlayer1Var");
    if (car >= 0 && car < 32)
        m_colors[player][car] = vlFeVar(player == 1 ? "VehicleColorPlayer2Var" : "VehicleColorPlayer1Var");
}

// The save game and the options file are separate: the options are written whether or not a save
// is started.
void vlFeMainMenu::SaveSettings()
{
    if (vlFeSaveGameNeedsSaving())
        vlFeFindMemCard()->StartSave(true);
    VLCONFIG.mUserOptions.SaveIfDirty();
}

void vlFeMainMenu::SwitchResolution(int mode)
{
    coreDisplayf("vlFeMainMenu::SwitchResolution: mode %d", mode);
    // A mode out of range or refused by the renderer ends here, before the stored options are
    // touched, so they keep describing a mode that worked.
    if (mode < 0 || mode >= PIPE.GetModeCount(0) || !PIPE.SetMode(mode))
        return;
    int width = 0, height = 0, bits = 0;
    // The options hold width, height and depth, not the mode's index, so these are looked up from
    // the mode just set.
    PIPE.GetMode(0, mode, &width, &height, &bits);
    VLCONFIG.mUserOptions.SetScreenDepth(bits);
    VLCONFIG.mUserOptions.SetScreenWidth(width);
    VLCONFIG.mUserOptions.SetScreenHeight(height);
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->ApplyUiLayout();
}

// Successors.

Group* vlFeMainMenu::RaceTypeSuccessor(void* self, Group*, int)
{
    // A null result ends the form at the city row; city 12, for example, is past the last index,
    // 11.
    const int city = vlFeVar("CityVar");
    return city >= 0 && city < kCities ? Menu(self).m_rows->raceType[city].Get() : nullptr;
}

// The city row is shared by several modes, so the main selection decides what follows it: race
// types for arcade, the player count for the network, slots for the editor.
Group* vlFeMainMenu::CitySelectSuccessorCallback(void* self, Group* group, int entry)
{
    Rows& r = *Menu(self).m_rows;
    switch (const int selection = vlFeVar("MainSelectionVar")) {
    case kFeArcade: return RaceTypeSuccessor(self, group, entry);
    case kFeNetwork: return r.networkPlayers.Get();
    case kFeRaceEditor: return vlFeVar("CityVar") == 0 ? r.raceEditorSlots.Get() : nullptr;
    default:
        // A form state no row leads to: the form ends here.
        coreErrorf("vlFeMainMenu::CitySelectSuccessorCallback: Unhandled main selection: %d", selection);
        return nullptr;
    }
}

// In arcade and network the race settings follow. In the race editor the row is the last one, and
// the form ends without an error.
Group* vlFeMainMenu::RaceEditorRacesSuccessorCallback(void* self, Group* group, int entry)
{
    switch (const int selection = vlFeVar("MainSelectionVar")) {
    case kFeArcade:
    case kFeNetwork: return RaceSuccessor(self, group, entry);
    case kFeRaceEditor: return nullptr;
    default:
        coreErrorf("vlFeMainMenu::RaceEditorRacesSuccessorCallback: Unhandled main selection: %d", selection);
        return nullptr;
    }
}

Group* vlFeMainMenu::RaceSuccessor(void* self, Group*, int)
{
    Rows&      r = *Menu(self).m_rows;
    const int  type = vlFeVar("ArcadeRaceTypeVar");
    // Cruise and editor races can always be customised. For the others the unlocks of the chosen
    // city and race decide, and without a progress manager nothing is held back.
    bool       customisable = type == kFeCruise || type == kFeEditorRace;
    if (!customisable) {
        const vlProgressManager* progress = vlProgressManager::GetInstance();
        customisable = !progress || progress->GetUnlocking().IsRaceCustomizable(vlFeVar("CityVar"), vlFeVar("RaceVar"));
    }
    // Done each time the flow asks for the successor, so the lock follows the race highlighted
    // now. The item with value 1 is disabled, not removed, and IsHighlightLocked then stops Accept
    // on it.
    if (vlUiFlowControl::Item* custom = r.raceSettings->FindItemByValue(1))
        custom->SetDisabled(!customisable);
    return r.raceSettings.Get();
}

Group* vlFeMainMenu::RaceSettingsSuccessor(void* self, Group*, int)
{
    Rows& r = *Menu(self).m_rows;
    // Across a network each machine picks one car, whatever NumberOfPlayersVar says. Otherwise any
    // number but 1 starts with player 1's own row.
    if (vlFeVar("MainSelectionVar") == kFeNetwork || vlFeVar("NumberOfPlayersVar") == 1)
        return r.arcadeVehicles.Get();
    return r.player1Vehicles.Get();
}

Group* vlFeMainMenu::NetworkTypeSuccessor(void* self, Group*, int)
{
    Rows& r = *Menu(self).m_rows;
    // With no network the form ends at this row.
    if (!IsNetworkActive())
        return nullptr;
    if (vlFeVar("NetworkTypeVar") == eNetworkTypeLAN)
        return r.lanRole.Get();
    // Asked afresh each time, so logging in or out changes the row that follows.
    return vlFeInternet::IsLoggedIn() ? r.loggedIn.Get() : r.loggedOut.Get();
}

// Notifications.

void vlFeMainMenu::FirstRowFocus(void* self, Group* group, bool focused, Group*)
{
    const Group::Entry* entry = group->GetSelectedEntry();
    // Value 4 is the options entry: when the focus comes to the first row with it highlighted, as
    // after moving back up from the options' rows, changed settings are saved.
    if (focused && entry && entry->item->GetValue() == 4)
        Menu(self).SaveSettings();
}

void vlFeMainMenu::FirstRowChanged(void* self, Group* group, int newIndex, int)
{
    const Group::Entry* entry = group->GetEntry(newIndex);
    // A locked entry can be highlighted but must not have its cheats applied.
    if (entry && !entry->item->IsDisabled())
        Menu(self).ApplyMainSelectionCheats(entry->item->GetValue());
}

void vlFeMainMenu::FirstRowChanging(void* self, Group*, int, int)
{
    Rows& r = *Menu(self).m_rows;
    // Puts the highlight of these three car rows back in line with their variables, so that a car
    // picked in one mode is not contradicted by an old highlight in another.
    for (Group* row : {r.singlePlayerVehicles.Get(), r.arcadeVehicles.Get(), r.player1Vehicles.Get()})
        row->SetSelectedItemAccordingToVariable();
}

void vlFeMainMenu::CityChanging(void* self, Group*, int, int)
{
    Rows& r = *Menu(self).m_rows;
    for (Group* row : {r.raceType[0].Get(), r.battleMode[0].Get()})
        if (row)
            row->SetSelectedItemAccordingToVariable();
}

// The entry's position is stored as the setting itself, so the second entry stores 1. Reordering
// the entries of a row would change what the stored values mean.
void vlFeMainMenu::VideoEffectChanged(void* self, Group* group, int newIndex, int)
{
    Rows&     r = *Menu(self).m_rows;
    vlOptions& options = VLCONFIG.mUserOptions;
    if (group == r.environmentMapping.Get())
        options.SetEnvironmentMapping(newIndex);
    else if (group == r.reflections.Get())
        options.SetReflections(newIndex);
    else if (group == r.shadows.Get())
        options.SetShadows(newIndex);
    else if (group == r.fullScreenEffects.Get())
        options.SetFullScreenEffects(newIndex);
}

void vlFeMainMenu::ResolutionFocus(void* self, Group* group, bool focused, Group*)
{
    // The mode is applied when the row loses the focus, so moving through the list does not switch
    // the display at each step.
    if (!focused)
        Menu(self).SwitchResolution(group->GetSelectedValue());
}

// Serves all these rows alike: whichever changed, all seven settings are written from the rows'
// present values, so the group does not matter. This needs every one of the rows to exist.
void vlFeMainMenu::GameRowChanged(void* self, Group*, int, int)
{
    Rows&           r = *Menu(self).m_rows;
    vlGameSettings& settings = VLCONFIG.mPlayerSettings;
    settings.SetSubtitles(r.subtitles->GetSelectedValue() == 1);
    settings.SetMirrorMode(0, r.mirror->GetSelectedValue());
    settings.SetMiniMapRotation(0, r.miniMap->GetSelectedValue());
    settings.SetDefaultCamera(0, r.defaultCamera->GetSelectedValue());
    settings.SetCinematicCamera(0, r.cinematicCamera->GetSelectedValue());
    settings.SetIconTransparency(0, r.iconTransparency->GetSelectedValue());
    settings.SetSpeedometerUnits(0, r.speedometer->GetSelectedValue());
}

void vlFeMainMenu::TransmissionChanged(void*, Group* group, int newIndex, int)
{
    if (const Group::Entry* entry = group->GetEntry(newIndex))
        vlControl::SetSelectedTransmission(entry->item->GetSecondValue());
}

void vlFeMainMenu::InputDeviceChanged(void*, Group* group, int newIndex, int)
{
    const Group::Entry* entry = group->GetEntry(newIndex);
    if (!entry)
        return;
    const vlControl::Device& device = vlControl::GetDevice(entry->item->GetSecondValue());
    // Stored in the options to be kept and selected below to take effect now; both are needed.
    VLCONFIG.mUserOptions.SetInputDevice(device.kind, device.index);
    vlControl::SelectDevice(device.kind, device.index);
}

void vlFeMainMenu::VolumeChanged(void* self, Group* group, int, int)
{
    vlFeMainMenu& menu = Menu(self);
    Rows&         r = *menu.m_rows;
    // Turns the row's steps into a fraction: 7 of 10 gives 0.7. Without the casts the integer
    // division would give 0 for each step below 10.
    const float   level = static_cast<float>(group->GetSelectedValue()) / static_cast<float>(kVolumeLevels);
    struct Volume {
        Group*      row;
        int         index;
        sndControl* preview;
    };
    // The index is the volume's place in the player settings and differs from the order of the
    // rows: music is 2, effects 0, vehicle 3, voice 1. Music has no preview sound.
    const Volume volumes[] = {{r.musicVolume.Get(), 2, nullptr}, {r.sfxVolume.Get(), 0, menu.m_effectsPreview},
                              {r.vehicleVolume.Get(), 3, menu.m_ownVehiclePreview}, {r.voiceVolume.Get(), 1, menu.m_voicePreview}};
    for (const Volume& v : volumes)
        if (v.row == group) {
            // Set before the replay, so that the preview is heard at the new level.
            VLCONFIG.mPlayerSettings.SetVolume(v.index, level);
            vlUiReplay(v.preview);
        }
}

void vlFeMainMenu::AudioDriverChanged(void* self, Group* group, int newIndex, int)
{
    vlFeMainMenu&         menu = Menu(self);
    const vlAudioManager* audio = vlAudioManager::GetInstance();
    const Group::Entry*   entry = group->GetEntry(newIndex);
    if (audio && entry)
        if (const char* name = audio->GetDriverName(entry->item->GetValue()))
            VLCONFIG.mUserOptions.SetAudioDriver(name);
    // Only raises the start flag; the sound itself begins in the next Update of the enabled
    // screen.
    menu.StartTestSiren();
}

void vlFeMainMenu::AudioRowFocus(void* self, Group*, bool focused, Group*)
{
    // The menu's own sounds are off while an audio row has the focus and come back when it loses
    // it, so they do not mix with the previews.
    Menu(self).m_rows->central->SetSoundsOn(!focused);
}
