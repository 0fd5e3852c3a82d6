/*
 * Builds "<id>_bound" from the car's table name and asks the bound class for it; a number without
 * a name counts as missing.
 */
#include "racing/vlgame/frontend/cars/FeCarFiles.h"

#include "racing/vlgame/config/Names.h"
#include "racing/zel/src/vehicle/sim/Bound.h"

#include <cstdio>

bool vlFeCarInFiles(int car)
{
    const char* id = vlNameOf(vlCarNames, car);
    if (!id)
        return false;
    char bound[96];
    std::snprintf(bound, sizeof bound, "%s_bound", id);
    return vehBound::InFiles(bound);
}
