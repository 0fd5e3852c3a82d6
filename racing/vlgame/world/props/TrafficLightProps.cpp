/*
 * Tests prop type names against two fixed prefixes and hands out one record, built on the first
 * Instance call.
 */
#include "racing/vlgame/world/props/TrafficLightProps.h"

#include <cstring>

vlTrafficLightProps& vlTrafficLightProps::Instance()
{
    static vlTrafficLightProps record;
    return record;
}

bool vlTrafficLightProps::Controls(const char* typeName)
{
    if (!typeName || typeName[0] == '\0')
        return false;
    // The name is not empty here, so this points at worst to its terminator.
    const char* rest = typeName + 1;   // past the city's one-letter prefix
    for (const char* kind : {"_prop_trafficlight", "_prop_sign_stop"})
        if (std::strncmp(rest, kind, std::strlen(kind)) == 0)
            return true;
    return false;
}
