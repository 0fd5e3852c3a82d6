/*
 * Keeps callbacks in an array allocated once at full capacity, where m_count marks the live
 * entries at its front.
 */
#include "racing/zel/src/gfx/pipeline/CallbackTable.h"

#include "racing/zel/src/core/Output.h"

gfxCallbackTable::gfxCallbackTable(const char* name, int capacity)
    : m_name(name), m_entries(new datCallback[capacity]), m_capacity(capacity)
{
}

gfxCallbackTable::~gfxCallbackTable() { delete[] m_entries; }

bool gfxCallbackTable::AddUnique(const datCallback& callback)
{
    // Duplicates are looked for before room, so adding a known callback succeeds even when the
    // table is full.
    for (int i = 0; i < m_count; ++i)
        if (m_entries[i].SameTarget(callback))
            return true;
    if (m_count == m_capacity) {
        coreErrorf("%s: no room for another callback (%d)", m_name, m_capacity);
        return false;
    }
    m_entries[m_count++] = callback;
    return true;
}

void gfxCallbackTable::CallAll(bool clear)
{
    for (int i = m_count - 1; i >= 0; --i)
        m_entries[i].Call(nullptr);
    if (clear)
        m_count = 0;
}
