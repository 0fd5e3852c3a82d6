/*
 * Lends out one byte buffer kept for the program's lifetime, with its capacity, last size and
 * in-use flag in a single static record.
 */
#include "rpg/models/effects/ScratchBuffer.h"

#include <algorithm>
#include <memory>

namespace {

struct SScratch {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t                     capacity = 0;
    std::size_t                     size = 0;
    bool                            inUse = false;
};

SScratch& Scratch()
{
    static SScratch scratch;
    return scratch;
}

}  // namespace

std::uint8_t* GetScratchBuffer(std::size_t size)
{
    SScratch& scratch = Scratch();
    if (size > scratch.capacity) {
        // Doubling stops at SIZE_MAX instead of wrapping. From a capacity of 100, asking for 150
        // gives 200 and asking for 500 gives 500.
        const std::size_t doubled = scratch.capacity > SIZE_MAX / 2 ? SIZE_MAX : scratch.capacity * 2;
        scratch.capacity = std::max(doubled, size);
        scratch.bytes.reset();  // the old buffer goes before the new one is made
        scratch.bytes.reset(new std::uint8_t[scratch.capacity]);
    }
    scratch.size = size;
    scratch.inUse = true;
    return scratch.bytes.get();
}

void ReleaseScratchBuffer()
{
    // The bytes and the capacity stay, so a later request that fits allocates nothing.
    Scratch().size = 0;
    Scratch().inUse = false;
}

std::size_t GetScratchCapacity() { return Scratch().capacity; }
std::size_t GetScratchSize() { return Scratch().size; }
bool        IsScratchInUse() { return Scratch().inUse; }
