#pragma once
// The render effects' scratch buffer: one program-wide byte buffer that an effect borrows while
// it works on a frame. Asking for more than it holds replaces it by one of at least twice its
// size (the contents are not kept); releasing it keeps the memory for the next use. One effect
// holds it at a time: an effect that finds it in use keeps its own copy instead, since asking
// would replace the memory the holder still reads. Main thread only.

#include <cstddef>
#include <cstdint>

std::uint8_t* GetScratchBuffer(std::size_t size);
void          ReleaseScratchBuffer();

// What the buffer holds now: its capacity, the size last asked for (0 after a release) and
// whether it is lent out.
std::size_t GetScratchCapacity();
std::size_t GetScratchSize();
bool        IsScratchInUse();
