/*
 * Converts traffic and pedestrian levels 0 to 3 to densities and back, with -1 as the density and
 * 4 as the level for anything invalid.
 */
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/core/Output.h"

float vlConfig::TrafficLevelToDensity(int level)
{
    static const float kDensities[] = {0.0f, 0.01f, 0.02f, 0.04f};
    return level >= 0 && level < 4 ? kDensities[level] : -1.0f;
}

float vlConfig::PedLevelToDensity(int level)
{
    static const float kDensities[] = {0.0f, 0.05f, 0.1f, 0.2f};
    return level >= 0 && level < 4 ? kDensities[level] : -1.0f;
}

int vlConfig::TrafficDensityToLevel(float density)
{
    if (density > 0.1f)
        coreWarningf("Traffic density is unusually high (%f)", density);
    if (density < 0.0f)
        return 4;
    // Each limit lies just under a table density, so rounding cannot drop a level: 0.01 is not
    // below 0.009999 and gives level 1.
    if (density < 0.009999f)
        return 0;
    if (density < 0.019999f)
        return 1;
    if (density < 0.039999f)
        return 2;
    return 3;
}

int vlConfig::PedDensityToLevel(float density)
{
    if (density < 0.0f)
        return 4;
    if (density == 0.0f)
        return 0;
    // Compares with the table's own constants, so 0.1f gives level 2 exactly.
    if (density < 0.1f)
        return 1;
    if (density < 0.2f)
        return 2;
    return 3;
}

float vlConfig::PercentToFraction(float value)
{
    // 50 gives 0.5; 100 and any value outside the range give 1.0.
    return value >= 0.0f && value < 100.0f ? value * 0.01f : 1.0f;
}
