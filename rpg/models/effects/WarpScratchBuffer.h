#pragma once
// The warp scratch buffer: one program-wide byte buffer that warp effects borrow while they
// work on a frame. Asking for more than it holds replaces it by one of at least twice its size
// (the contents are not kept); releasing it keeps the memory for the next use. Main thread only.

#include <cstddef>
#include <cstdint>

std::uint8_t* GetWarpScratchBuffer(std::size_t size);
void          ReleaseWarpScratchBuffer();

// What the buffer holds now: its capacity, the size last asked for (0 after a release) and
// whether it is lent out.
std::size_t GetWarpScratchCapacity();
std::size_t GetWarpScratchSize();
bool        IsWarpScratchInUse();
