/*
 * Keeps the trace and two plain records for the whole process and hands out references, so a
 * caller's write is what later readers see.
 */
#include "racing/vlgame/services/WorldServices.h"

namespace {
bool                     g_tracing = false;
std::vector<std::string> g_trace;
vlWorldManagers          g_managers;
vlRaceStateValues        g_raceState;
}

void vlTraceWorldCall(const char* operation)
{
    if (g_tracing)
        g_trace.emplace_back(operation);
}

void vlCityWorldCall(const char* operation) { vlTraceWorldCall(operation); }

void vlTraceWorldCalls(bool on)
{
    g_tracing = on;
    // Stopping keeps the names for reading; the next start clears them.
    if (on)
        g_trace.clear();
}

const std::vector<std::string>& vlWorldCallTrace() { return g_trace; }
vlWorldManagers&                vlWorldPresent() { return g_managers; }
vlRaceStateValues&              vlRaceStateNow() { return g_raceState; }
