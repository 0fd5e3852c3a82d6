#pragma once
// Test hooks of the Miles stand-in. Main thread only.

#include "platform/miles/Miles.h"

// While set, AIL_quick_startup fails with the given error text (null clears the failure).
void MilesFailStartup(const char* error);
// Whether a provider is open, and its roll-off factor (-1 when closed).
bool  MilesIsProviderOpen(HPROVIDER provider);
float MilesRolloffFactor(HPROVIDER provider);
