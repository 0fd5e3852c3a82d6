#pragma once
// The bootstrap heap: 100,000 bytes of static storage that the program entry makes current
// before anything else (free lists on, checking off), until the engine heap takes over.
// Main thread only.

#include "racing/zel/src/memory/MemoryAllocator.h"

constexpr std::size_t kBootstrapHeapSize = 100000;

// Initialises the bootstrap heap over its buffer and makes it current.
memMemoryAllocator& memStartBootstrapHeap();
// Unlinks the bootstrap heap (it is no longer current, nor found by delete).
void memEndBootstrapHeap();
