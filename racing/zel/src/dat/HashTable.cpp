#include "racing/zel/src/dat/HashTable.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/StringDup.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/text/String.h"

#include <cstring>

namespace {

HashTable* g_tables = nullptr;

bool IsPrime(int n)
{
    if (n % 2 == 0)
        return n == 2;
    for (int d = 3; d <= n / 2; d += 2)
        if (n % d == 0)
            return false;
    return true;
}

} // namespace

HashTable::HashTable(bool registered) : m_registered(registered)
{
    if (registered) {
        m_next = g_tables;
        g_tables = this;
    }
}

HashTable::~HashTable()
{
    Kill();
    delete[] m_slots;
    delete[] m_fixed;
    delete[] m_fixedKeys;
    if (m_registered) {
        for (HashTable** link = &g_tables; *link; link = &(*link)->m_next) {
            if (*link == this) {
                *link = m_next;
                break;
            }
        }
    }
}

std::uint32_t HashTable::Hash(const char* key) { return StringHash(key); }

void HashTable::Init(int n)
{
    Kill();
    int candidate = n > 100 ? n : 100;
    if (candidate % 2 == 0)
        ++candidate;
    while (!IsPrime(candidate))
        candidate += 2;
    m_slotCount = candidate;
    // The slot array is made now, so that it belongs to whoever sized the table rather than to
    // whoever enters the first name.
    SlotOf("");
}

void HashTable::Preallocate(int entries, int keySize)
{
    Kill();
    delete[] m_fixed;
    delete[] m_fixedKeys;
    m_fixedCount = entries > 0 ? entries : 0;
    m_keySize = keySize > 1 ? keySize : 2;
    m_fixed = m_fixedCount ? new ("hash.cpp", __LINE__) Entry[m_fixedCount] : nullptr;
    m_fixedKeys = m_fixedCount ? new ("hash.cpp", __LINE__) char[std::size_t(m_fixedCount) * m_keySize] : nullptr;
    m_fixedFree = nullptr;
    for (int i = m_fixedCount - 1; i >= 0; --i) {
        m_fixed[i].key = m_fixedKeys + std::size_t(i) * m_keySize;
        m_fixed[i].next = m_fixedFree;
        m_fixedFree = &m_fixed[i];
    }
}

HashTable::Entry** HashTable::SlotOf(const char* key) const
{
    auto* self = const_cast<HashTable*>(this);
    if (!m_slotCount)
        self->m_slotCount = 101;
    if (!m_slots) {
        self->m_slots = new ("hash.cpp", __LINE__) Entry*[m_slotCount];
        std::memset(self->m_slots, 0, sizeof(Entry*) * m_slotCount);
    }
    return &m_slots[Hash(key) % static_cast<std::uint32_t>(m_slotCount)];
}

HashTable::Entry* HashTable::NewEntry(const char* key, void* data)
{
    Entry* entry;
    if (m_fixed) {
        if (!m_fixedFree) {
            coreFatalf("Couldn't find an empty hash table slot");
            return nullptr;
        }
        entry = m_fixedFree;
        m_fixedFree = entry->next;
        coreStrCopy(entry->key, key, m_keySize);
    } else {
        entry = new ("hash.cpp", __LINE__) Entry;
        entry->key = coreStrDup(key, "hash.cpp", __LINE__);
    }
    entry->data = data;
    entry->next = nullptr;
    return entry;
}

void HashTable::FreeEntry(Entry* entry)
{
    if (m_fixed) {
        entry->next = m_fixedFree;
        m_fixedFree = entry;
        return;
    }
    delete[] entry->key;
    delete entry;
}

bool HashTable::Unlink(Entry** link)
{
    Entry* doomed = *link;
    *link = doomed->next;
    FreeEntry(doomed);
    --m_entryCount;
    return true;
}

bool HashTable::Insert(const char* key, void* data)
{
    if (!key || Lookup(key, nullptr))
        return false;
    Entry** slot = SlotOf(key);
    Entry* entry = NewEntry(key, data);
    if (!entry)
        return false;
    entry->next = *slot;
    *slot = entry;
    ++m_entryCount;
    return true;
}

bool HashTable::Delete(const char* key)
{
    if (!key || !m_slots)
        return false;
    for (Entry** link = SlotOf(key); *link; link = &(*link)->next)
        if (std::strcmp((*link)->key, key) == 0)
            return Unlink(link);
    return false;
}

bool HashTable::DeleteData(void* data)
{
    for (int i = 0; m_slots && i < m_slotCount; ++i)
        for (Entry** link = &m_slots[i]; *link; link = &(*link)->next)
            if ((*link)->data == data)
                return Unlink(link);
    return false;
}

int HashTable::DeleteAllData(void* data)
{
    int count = 0;
    for (int i = 0; m_slots && i < m_slotCount; ++i) {
        for (Entry** link = &m_slots[i]; *link;) {
            if ((*link)->data == data) {
                Unlink(link);
                ++count;
            } else {
                link = &(*link)->next;
            }
        }
    }
    return count;
}

bool HashTable::Lookup(const char* key, void** out) const
{
    // A table without slots holds nothing; looking in it must not make them, or they would
    // land in whichever heap is current and outlive a reset of it.
    if (!key || !m_slots)
        return false;
    for (Entry* e = *SlotOf(key); e; e = e->next) {
        if (std::strcmp(e->key, key) == 0) {
            if (out)
                *out = e->data;
            return true;
        }
    }
    return false;
}

void* HashTable::Access(const char* key) const
{
    void* data = nullptr;
    return Lookup(key, &data) ? data : nullptr;
}

bool HashTable::First(HashIterator* it) const
{
    it->index = -1;
    it->entry = nullptr;
    return Next(it);
}

bool HashTable::Next(HashIterator* it) const
{
    Entry* entry = static_cast<Entry*>(it->entry);
    entry = entry ? entry->next : nullptr;
    while (!entry) {
        if (!m_slots || ++it->index >= m_slotCount)
            return false;
        entry = m_slots[it->index];
    }
    it->entry = entry;
    it->key = entry->key;
    it->data = entry->data;
    return true;
}

void HashTable::Kill()
{
    for (int i = 0; m_slots && i < m_slotCount; ++i) {
        while (m_slots[i])
            Unlink(&m_slots[i]);
    }
    m_entryCount = 0;
    // The slot array goes too (it is made again on first use): it may lie in a heap that is
    // about to be reset or retired.
    delete[] m_slots;
    m_slots = nullptr;
}

void HashTable::KillAll()
{
    for (HashTable* table = g_tables; table; table = table->m_next)
        table->Kill();
}
