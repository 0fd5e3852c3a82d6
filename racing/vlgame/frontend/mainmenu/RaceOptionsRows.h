#pragma once
// The race-options screen's widgets and its 23 rows, shared by the files that build and drive it.

#include "racing/uikit/menus/Navigator.h"
#include "racing/vlgame/frontend/cars/FeVehicle3d.h"
#include "racing/vlgame/frontend/mainmenu/RaceOptions.h"
#include "racing/vlgame/frontend/widgets/FeOptionForm.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"

struct vlFeRaceOptions::Rows : vlFeOptionMenus {
    using GroupRef = uiRef<Group>;

    uiRef<vlFeVehicle3d>   vehicles;
    uiRef<vlFeKeyboard>    keyboard;
    uiRef<vlFeHeading>     heading;

    GroupRef settings, entryType, timeOfDay, weather, traffic, pedestrians, cops, powerUps, aiOpponents;
    GroupRef heavyFlag, heavyDetonator, teamModeA, teamModeB, teamModeC, vehiclesPerTeam, cpuPlayers;
    GroupRef teamAVehicles, teamBVehicles, cpuVehicle1, cpuVehicle2, captureLimit, timeLimit, allowedCars;
};
