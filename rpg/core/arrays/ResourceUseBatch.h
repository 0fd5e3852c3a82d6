#pragma once
// CResourceUseBatch: one clock reading for the item uses of one short call into the game
//
// Every use of a resource-list item records the time for the idle sweep, which unloads items
// unused for seconds. A strike uses items dozens of times within microseconds; while a batch
// lives, those uses record the time its outermost batch read when it began instead of reading the
// clock each time. A batch is scoped to a call that runs to its end without waiting (no frame
// passes inside it), so no use is recorded earlier than the start of the call that made it.
//
// Contract: batches nest; the outermost one reads the clock. Main thread only.

#include <cstdint>

class CResourceUseBatch {
public:
    CResourceUseBatch();
    ~CResourceUseBatch();
    CResourceUseBatch(const CResourceUseBatch&) = delete;
    CResourceUseBatch& operator=(const CResourceUseBatch&) = delete;

    // The tick count in milliseconds for a use now: the open batch's reading, else the clock's.
    static std::uint32_t Now();
};
