#pragma once
// The main menu's widgets and rows, shared by the files that build, drive and lock its form.

#include <vector>

#include "racing/uikit/menus/Navigator.h"
#include "racing/vlgame/frontend/cars/CarStats.h"
#include "racing/vlgame/frontend/cars/FeVehicle3d.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/options/FeController.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"

struct vlFeMainMenu::Rows {
    using GroupRef = uiRef<Group>;
    static constexpr int kHookmen = 11;

    uiRef<vlUiNavigator>   navigator;
    uiRef<vlFeCentralMenu> central;
    uiRef<vlFeIconMenu>    icons;
    uiRef<vlFeBigIcons>    bigIcons;
    uiRef<vlFeVehicle3d>   vehicles;
    uiRef<vlFeCarStats>    carStats;
    uiRef<vlUiFlowControl> flow;
    uiRef<vlFeKeyboard>    keyboard;
    uiRef<vlFeHeading>     heading;
    uiRef<vlFeMsgBox>      missingDevice;
    uiRef<vlFeController>  controller;   // the pad's labels, shown on the input-device row
    bool                   controllerShown = false;

    GroupRef first, city, singlePlayerCount, raceSettings, raceEditorSlots;
    GroupRef singlePlayerVehicles, arcadeVehicles, player1Vehicles, player2Vehicles;
    GroupRef networkType, networkPlayers, lanRole, loggedOut, loggedIn, filter;
    GroupRef options, inputDevice;
    GroupRef subtitles, transmission, mirror, miniMap, defaultCamera, cinematicCamera, iconTransparency, speedometer;
    GroupRef musicVolume, sfxVolume, vehicleVolume, voiceVolume, audioDriver;
    GroupRef resolution, fullScreenEffects, shadows, reflections, environmentMapping;
    GroupRef raceType[kCities], arcadeRaces[kCities], battleMode[kCities], flagRaces[kCities], detonationRaces[kCities];
    GroupRef hookmen[kCities], hookmanRaces[kCities][kHookmen];
    uiRef<vlUiFlowControl::Item> cruiseItems[kCities];
    std::vector<uiRef<vlUiFlowControl::Item>> networkItems;

    // Every vehicle row, the four the locks walk.
    Group* VehicleRow(int i) const
    {
        const GroupRef* rows[4] = {&arcadeVehicles, &player1Vehicles, &player2Vehicles, &singlePlayerVehicles};
        return rows[i]->Get();
    }
    bool IsVehicleRow(const Group* g) const
    {
        return g && (g == singlePlayerVehicles.Get() || g == arcadeVehicles.Get() || g == player1Vehicles.Get() ||
                     g == player2Vehicles.Get());
    }
};

// The selection variable of that name (0 when it does not exist) and its setter.
std::int32_t vlFeVar(const char* name);
void         vlFeSetVar(const char* name, std::int32_t value);
// A save game is in use and something in it is unsaved (and the memory-card popup exists).
bool         vlFeSaveGameNeedsSaving();
