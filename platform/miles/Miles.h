#pragma once
// The Miles Sound System calls the racing game's sound back end makes, over the one software
// mixer (platform/audio). Handles are small non-zero numbers; 0 means failure.
//
// So far: start-up (with an injectable failure for tests), the digital driver, the file
// redistribution folder, and the 3-D provider list with opening, closing and roll-off.
// Main thread only.

#include <cstdint>

using HDIGDRIVER = std::uint32_t;
using HPROVIDER = std::uint32_t;
using HPROENUM = std::uint32_t;

constexpr HPROENUM HPROENUM_FIRST = 0;

// The provider every caller may fall back on: it renders 3-D samples as panned stereo.
constexpr const char* kMilesFast2DProviderName = "Miles Fast 2D Positional Audio";

// Remembers the folder drivers would be loaded from; nothing is loaded from it here.
void AIL_set_redist_directory(const char* folder);
// Opens the digital output (the platform's mixer) at the given format. 1 on success, 0 on
// failure (see AIL_last_error). The MIDI driver is never opened.
int AIL_quick_startup(int useDigital, int useMidi, unsigned rate, int bits, int channels);
// The text of the last failure ("" when none).
const char* AIL_last_error();
// The handles opened by AIL_quick_startup (0 before it succeeded); either may be null.
void AIL_quick_handles(HDIGDRIVER* digital, std::uint32_t* midi, std::uint32_t* dls);
// Closes what AIL_quick_startup opened.
void AIL_quick_shutdown();

// Walks the 3-D providers: starting from HPROENUM_FIRST, each call gives the next provider and
// its name (owned by the layer) and 1, then 0 when there are no more.
int  AIL_enumerate_3D_providers(HPROENUM* next, HPROVIDER* provider, const char** name);
// 0 on success; a provider that is not in the list gives a non-zero error.
int  AIL_open_3D_provider(HPROVIDER provider);
void AIL_close_3D_provider(HPROVIDER provider);
// Distance roll-off of an open provider (1 is natural, 0 none); ignored for a closed one.
void AIL_set_3D_rolloff_factor(HPROVIDER provider, float factor);
