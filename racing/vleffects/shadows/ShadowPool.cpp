/*
 * Starts the pool empty, zeroing only words 3 to 6 of each entry.
 */
#include "racing/vleffects/shadows/ShadowPool.h"

vlShadowPool::vlShadowPool() : count(0)
{
    for (auto& entry : entries)
        for (int word = 3; word < 7; ++word)
            entry[word] = 0;
}
