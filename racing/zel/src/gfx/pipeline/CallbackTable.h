#pragma once
// A fixed table of callbacks: adding one that is already there changes nothing, adding to a
// full table is refused with an error report, and running calls them from the last to the
// first.

#include "racing/zel/src/dat/Callback.h"

class gfxCallbackTable {
public:
    gfxCallbackTable(const char* name, int capacity);
    ~gfxCallbackTable();
    gfxCallbackTable(const gfxCallbackTable&) = delete;
    gfxCallbackTable& operator=(const gfxCallbackTable&) = delete;

    // False when the table is full.
    bool AddUnique(const datCallback& callback);
    void CallAll(bool clear);
    void Clear() { m_count = 0; }
    int  Count() const { return m_count; }

private:
    const char*  m_name;  // borrowed: static text
    datCallback* m_entries;  // owned
    int          m_capacity;
    int          m_count = 0;
};
