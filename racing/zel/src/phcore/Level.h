#pragma once
// phLevel: the least form of the level interface that instances call so far (the breakable
// static's restore). The full interface with its object states, kind masks and queries
// replaces it.

#include <cstdint>

class phLevel {
public:
    virtual ~phLevel() = default;
    // Restores the static that was parked under staticIndex as the object at levelIndex.
    virtual void Reset(std::uint16_t levelIndex, std::uint16_t staticIndex) = 0;
};
