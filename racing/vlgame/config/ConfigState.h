#pragma once
// What stands beside the configuration record: the default world-content flags, copied into
// the current race configuration on every commit, and the display mode. Shared by the
// configuration's own files only.

#include <cstdint>

struct vlWorldContent {
    std::uint8_t props = 1;
    std::uint8_t ambients = 1;
    std::uint8_t ai = 1;
    std::uint8_t peds = 1;
    std::uint8_t cpvs = 1;
};

extern vlWorldContent g_vlDefaultWorld;
extern std::int32_t   g_vlDisplayMode;
