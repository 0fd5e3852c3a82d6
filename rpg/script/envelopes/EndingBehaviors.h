#pragma once
// The ending behaviours of a ramp that reaches a bound, and the read-only name table that
// properties store them through (the entry's index is the value).

#include <cstdint>

class CEnumNameTable;

enum EEndingBehavior : std::uint32_t {
    kStopAtEnd            = 0,
    kRestartFromBeginning = 1,
    kReverseDirection     = 2,
};

CEnumNameTable& GetEndingBehaviorNames();
