// The main menu's locks and its re-selection from the stored settings: vehicles and races by
// the unlocks and the number of players, the network items by the network's state, the
// race-editor slots' names, and every row from its variable, the options and the controls.

#include <cstring>
#include <initializer_list>

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/career/RaceSlots.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/options/CheatCodes.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/vlrace/input/Control.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/text/StringTable.h"

namespace {
using Group = vlFeMainMenu::Group;
// RefreshRaceLocks disables races of these two types as soon as more than one player is involved.
// ApplyRaceContext in RaceOptions.cpp compares race types with the same numbers, 12 and 13, so the
// two places must agree.
constexpr int kLoseTheCops = 12;
constexpr int kDestroy = 13;

// Null when there is no progress manager, which the caller treats as nothing being locked. The
// pointer leads into the manager itself, so fetch it anew for each refresh.
const vlUnlocking* Unlocks()
{
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    return progress ? &progress->GetUnlocking() : nullptr;
}

// Accepts null, so callers can pass a row that a city does not have, or nullptr when no row
// applies.
void Reselect(Group* row)
{
    if (row)
        row->SetSelectedItemAccordingToVariable();
}
}  // namespace

// Disables the items of vehicles not yet unlocked, then goes on to the races, so one call
// refreshes both. Does nothing until the rows are built.
void vlFeMainMenu::RefreshVehicleLocks()
{
    if (!m_rows)
        return;
    const vlUnlocking* unlocks = Unlocks();
    for (int i = 0; i < 4; ++i) {
        Group* row = m_rows->VehicleRow(i);
        for (int e = 0; e < row->GetEntryCount(); ++e) {
            vlUiFlowControl::Item* item = row->GetEntry(e)->item.Get();
            // The item's value is the vehicle number. Both outcomes are written, so a vehicle
            // unlocked since the last call becomes selectable again.
            item->SetDisabled(unlocks && !unlocks->IsVehicleUnlocked(item->GetValue()));
        }
    }
    RefreshRaceLocks();
}

// Works from the bottom up: a hookman is open if one of his races is, and a city if one of its
// hookmen is. With races locked, open and locked, the hookman stays selectable and so does the
// city's item. Unlike its caller it does not test m_rows, so the rows must exist.
void vlFeMainMenu::RefreshRaceLocks()
{
    Rows&             r = *m_rows;
    const vlCityData* data = vlCityData::GetInstance();
    if (!data)
        return;
    const Group::Entry* first = r.first->GetSelectedEntry();
    // The mode comes from the item selected in the first row, not from a stored variable. With
    // nothing selected it counts as a local game.
    const bool          networking = first && first->item->GetSecondValue() == kFeNetwork;
    const int  players = vlFeVar(networking ? "NetworkNumberOfPlayersVar" : "NumberOfPlayersVar");
    // A network game is multiplayer whatever its count: one network player already locks the two
    // types, while a local game needs two.
    const bool multiplayer = networking || players >= 2;
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    for (int city = 0; city < kCities; ++city) {
        bool cityAvailable = false;
        for (int h = 0; h < Rows::kHookmen; ++h) {
            Group* races = r.hookmanRaces[city][h].Get();
            // Not every city has a row for each hookman number; an absent one has no say in
            // whether the city is open.
            if (!races)
                continue;
            // Starts false, so a row without entries leaves its hookman disabled.
            bool hookmanAvailable = false;
            for (int e = 0; e < races->GetEntryCount(); ++e) {
                vlUiFlowControl::Item* item = races->GetEntry(e)->item.Get();
                const int              race = item->GetValue();
                bool locked = progress && !progress->GetUnlocking().IsRaceAvailable(city, race);
                // The range test must come before races[race] is read. A value outside the city's
                // races keeps the answer of the unlocks alone. An unlocked race of type 13 is open
                // to one player and locked for two.
                if (!locked && multiplayer && race >= 0 && race < data->GetCity(city).raceCount) {
                    const int type = data->GetCity(city).races[race].raceType;
                    locked = type == kLoseTheCops || type == kDestroy;
                }
                item->SetDisabled(locked);
                hookmanAvailable = hookmanAvailable || !locked;
            }
            if (vlUiFlowControl::Item* hookman = r.hookmen[city] ? r.hookmen[city]->FindItemByValue(h) : nullptr)
                hookman->SetDisabled(!hookmanAvailable);
            cityAvailable = cityAvailable || hookmanAvailable;
        }
        if (r.raceType[city])
            for (int e = 0; e < r.raceType[city]->GetEntryCount(); ++e) {
                vlUiFlowControl::Item* item = r.raceType[city]->GetEntry(e)->item.Get();
                // Only the items whose second value is 2 depend on the hookmen's races; the other
                // race types keep their state.
                if (item->GetSecondValue() == 2)
                    item->SetDisabled(!cityAvailable);
            }
    }
}

// Disables the network items while the network is not active and enables them otherwise. The flow
// restarts last, so it runs on the new states.
void vlFeMainMenu::RefreshNetworkAvailability()
{
    if (!m_rows)
        return;
    const bool open = IsNetworkActive();
    for (auto& item : m_rows->networkItems)
        item->SetDisabled(!open);
    m_rows->flow->Restart();
}

void vlFeMainMenu::SelectInternetJoin()
{
    // The order matters: select the wanted item, refresh the locks, and only then skip. Skipping
    // earlier would judge the item by its old disabled state.
    m_rows->loggedIn->SelectItemByValue(3);
    RefreshNetworkAvailability();
    m_rows->loggedIn->SkipDisabled();
}

void vlFeMainMenu::SelectInternetLogin()
{
    m_rows->loggedOut->SelectItemByValue(0);
    RefreshNetworkAvailability();
    m_rows->loggedOut->SkipDisabled();
}

// Builds each slot's label as the localized prefix followed by the stored name. The loop ends at
// the smaller of the slot count and the row's entries, so neither is overrun.
void vlFeMainMenu::RefreshRaceEditorSlotNames()
{
    const txtStringEntry* prefix = STRINGTABLE.Exists("CM_Race_Prefix") ? STRINGTABLE.Get("CM_Race_Prefix") : nullptr;
    for (int slot = 0; slot < kRaceEditorSlots && slot < m_rows->raceEditorSlots->GetEntryCount(); ++slot) {
        // Both loops stop at n = 79, which keeps the last of the 80 units for the terminator. A
        // prefix of 5 units and a name of 4 bytes fill text[0] to text[8], and the zero goes to
        // text[9].
        std::uint16_t text[80];
        int           n = 0;
        for (const std::uint16_t* c = prefix ? prefix->text : nullptr; c && *c && n < 79; ++c)
            text[n++] = *c;
        // The slot's stored name leads its record; it is kept to its 32 bytes.
        const std::uint8_t* name = vlRaceSlots().Record(slot);
        // Each byte is widened to one 16-bit unit. The bound of 32 also ends a name that fills its
        // field and has no zero byte.
        for (int i = 0; i < 32 && name[i] && n < 79; ++i)
            text[n++] = name[i];
        text[n] = 0;
        m_rows->raceEditorSlots->GetEntry(slot)->item->SetName(text, true);
    }
}

// Switches the entered cheats on or off to suit the main selection. Cheats come in two families,
// bits 1 and 2 with their members, while bit 8 stands alone and is handled beside the first.
void vlFeMainMenu::ApplyMainSelectionCheats(int mainSelection)
{
    // Only the cheats the mask holds are touched, so a cheat never entered stays off.
    const auto apply = [](std::uint32_t bit, bool on) {
        if (vlCheats::CheatMask & bit)
            ApplyCheat(bit, on);
    };
    // The whole-family bit stands for its members when it is set.
    const auto applyFamily = [&](std::uint32_t family, std::initializer_list<std::uint32_t> members, bool on) {
        // With a mask of 1 + 16 only ApplyCheat(1) runs. With 16 + 4 the family bit is clear, so
        // 16 and 4 are applied one by one and 1024 is passed over.
        if (vlCheats::CheatMask & family) {
            ApplyCheat(family, on);
            return;
        }
        for (std::uint32_t bit : members)
            apply(bit, on);
    };
    const auto network = [&](bool on) {
        applyFamily(1, {1024, 16, 4}, on);
        apply(8, on);
    };
    // The command-line argument counts only together with the LAN network type; on other network
    // types the first family and bit 8 are still switched off.
    const bool lanCheats = argIsSet("networkcheats") && vlFeVar("NetworkTypeVar") == eNetworkTypeLAN;
    // Career turns off both families and bit 8. A network game without the LAN exception turns off
    // the first family and bit 8 and leaves the second family alone. Everything else turns all
    // entered cheats on.
    if (mainSelection == kFeCareer) {
        network(false);
        applyFamily(2, {32, 64, 128, 256, 512}, false);
    } else if (mainSelection == kFeNetwork && !lanCheats) {
        network(false);
    } else {
        applyFamily(1, {1024, 16, 4}, true);
        applyFamily(2, {32, 64, 128, 256, 512}, true);
        apply(8, true);
    }
    // Comes after the cheats have been switched, so the locks are worked out from the state they
    // leave.
    RefreshVehicleLocks();
}

// Brings the rows into line with the stored variables, options and player settings. Does nothing
// before the rows are built.
void vlFeMainMenu::SyncWithSettings()
{
    if (!m_rows)
        return;
    Rows& r = *m_rows;
    for (Group* row : {r.first.Get(), r.city.Get(), r.singlePlayerCount.Get(), r.singlePlayerVehicles.Get(),
                       r.arcadeVehicles.Get(), r.player1Vehicles.Get(), r.player2Vehicles.Get()})
        Reselect(row);

    r.resolution->SelectItemByValue(PIPE.GetCurrentMode());
    const vlOptions& options = VLCONFIG.mUserOptions;
    r.environmentMapping->SetSelectedIndex(options.GetEnvironmentMapping() != 0 ? 1 : 0);
    r.reflections->SetSelectedIndex(options.GetReflections() != 0 ? 1 : 0);
    r.shadows->SetSelectedIndex(options.GetShadows() != 0 ? 1 : 0);
    r.fullScreenEffects->SetSelectedIndex(options.GetFullScreenEffects() != 0 ? 1 : 0);
    r.options->SetSelectedIndex(0);

    // A controller the options name that is no longer there becomes the keyboard.
    int kind = options.GetInputDeviceA(), index = options.GetInputDeviceB();
    // Index -1 means no particular controller, so it needs no search. Otherwise a valid device
    // must match in both kind and index, and the loop stops at the first match.
    bool present = index == -1;
    for (int k = 0; k < vlControl::kDeviceCount && !present; ++k) {
        const vlControl::Device& device = vlControl::GetDevice(k);
        present = device.valid && device.kind == kind && device.index == index;
    }
    if (!present) {
        kind = vlControl::kKeyboardOnly;
        index = -1;
        // The fallback is written back to the options, so they stop naming the absent controller.
        VLCONFIG.mUserOptions.SetInputDevice(kind, index);
    }
    // SelectDevice is called only on a real change, so syncing again with the same device does not
    // select it anew.
    if (kind != vlControl::SelectedDeviceKind() || index != vlControl::SelectedDeviceIndex())
        vlControl::SelectDevice(kind, index);
    // The second value of each item is a device number. The row is matched against the device now
    // selected, so this has to follow the selection above.
    for (int e = 0; e < r.inputDevice->GetEntryCount(); ++e) {
        const vlControl::Device& device = vlControl::GetDevice(r.inputDevice->GetEntry(e)->item->GetSecondValue());
        if (device.kind == vlControl::SelectedDeviceKind() && device.index == vlControl::SelectedDeviceIndex())
            r.inputDevice->SetSelectedIndex(e);
    }

    r.transmission->SelectItemByValue(vlControl::SelectedTransmission());
    const vlGameSettings& settings = VLCONFIG.mPlayerSettings;
    r.subtitles->SelectItemByValue(settings.GetSubtitles() ? 1 : 0);
    r.mirror->SelectItemByValue(settings.GetMirrorMode(0));
    r.miniMap->SelectItemByValue(settings.GetMiniMapRotation(0));
    r.defaultCamera->SelectItemByValue(settings.GetDefaultCamera(0));
    r.cinematicCamera->SelectItemByValue(settings.GetCinematicCamera(0));
    r.iconTransparency->SelectItemByValue(settings.GetIconTransparency(0));
    r.speedometer->SelectItemByValue(settings.GetSpeedometerUnits(0));

    for (Group* row : {r.musicVolume.Get(), r.sfxVolume.Get(), r.vehicleVolume.Get(), r.voiceVolume.Get(), r.audioDriver.Get(),
                       r.networkType.Get(), r.lanRole.Get(), r.loggedIn.Get(), r.networkPlayers.Get(), r.raceSettings.Get()})
        Reselect(row);
    RefreshRaceEditorSlotNames();

    const int city = vlFeVar("CityVar");
    // The per-city rows are arrays of kCities, so a city outside that range skips them all.
    if (city >= 0 && city < kCities) {
        int                hookman = -1;
        const vlCityData*  data = vlCityData::GetInstance();
        // No variable holds the hookman: he is found from the stored race. If the race belongs to
        // one, his item and his race row are selected, otherwise the arcade race row. The range
        // test on hookman protects the index into hookmanRaces.
        if (data && data->FindHookmanOfRace(city, vlFeVar("RaceVar"), &hookman) && r.hookmen[city] && hookman >= 0 &&
            hookman < Rows::kHookmen) {
            r.hookmen[city]->SelectItemByValue(hookman);
            Reselect(r.hookmanRaces[city][hookman].Get());
        } else {
            Reselect(r.arcadeRaces[city].Get());
        }
        Reselect(r.raceType[city].Get());
        if (vlFeVar("ArcadeRaceTypeVar") == kFeBattle) {
            Reselect(r.battleMode[city].Get());
            const int mode = vlFeVar("BattleModeVar");
            // Only modes 10 and 11 have a race row of their own; for another mode nullptr is
            // passed and Reselect ignores it.
            Reselect(mode == 10 ? r.flagRaces[city].Get() : mode == 11 ? r.detonationRaces[city].Get() : nullptr);
        }
    }
    Reselect(r.raceEditorSlots.Get());
    r.flow->Restart();
}
