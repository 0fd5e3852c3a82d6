/*
 * Holds the one scratch buffer pool, built on first use and never destroyed.
 */
#include "rpg/core/sound/devices/SoundPool.h"

namespace {
constexpr int kInitialScratchBuffers = 3;
}

CSoundPool<ScratchBuffer>& GetScratchPool()
{
    static CSoundPool<ScratchBuffer>& pool = *new CSoundPool<ScratchBuffer>(kInitialScratchBuffers);
    return pool;
}
