#pragma once
// HashTable: a string-keyed table of untyped data pointers.
//
// Slots hold chains of entries with owned copies of their keys (tag "hash.cpp"); the slot
// count is a prime of at least 100 and the slot array is made on first use. A preallocated
// table instead takes its entries from one fixed array with fixed-size key buffers (longer
// keys are cut); running out of them is fatal. Tables made with `registered` join a global list
// that `HashTable::KillAll` empties (the engine heap reset). Main thread only; the table never
// owns the data.

#include <cstdint>

struct HashIterator {
    int         index = 0;
    const char* key   = nullptr;  // borrowed: the table's
    void*       data  = nullptr;  // borrowed
    void*       entry = nullptr;   // borrowed: the table's position, for Next
};

class HashTable {
public:
    explicit HashTable(bool registered = false);
    ~HashTable();
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    // Empties the table and sizes it (the first prime at or above the larger of 100 and n),
    // making its slot array.
    void Init(int n);
    // Fixed storage for at most `entries` entries with keys of at most keySize - 1 characters.
    void Preallocate(int entries, int keySize);

    bool  Insert(const char* key, void* data);   // false when the key exists
    bool  Delete(const char* key);
    bool  DeleteData(void* data);                // the first entry holding data
    int   DeleteAllData(void* data);             // every entry holding data; answers the count
    void* Access(const char* key) const;
    bool  Lookup(const char* key, void** out) const;
    bool  First(HashIterator* it) const;
    bool  Next(HashIterator* it) const;
    void  Kill();

    int SlotCount() const { return m_slotCount; }
    int EntryCount() const { return m_entryCount; }

    static void KillAll();
    static std::uint32_t Hash(const char* key);

private:
    struct Entry {
        char*  key;  // owned
        void*  data;  // borrowed
        Entry* next;  // owned
    };

    Entry*  NewEntry(const char* key, void* data);
    void    FreeEntry(Entry* entry);
    Entry** SlotOf(const char* key) const;
    bool    Unlink(Entry** link);

    int        m_slotCount = 0;
    int        m_entryCount = 0;
    Entry**    m_slots = nullptr;  // owned
    HashTable* m_next = nullptr;  // borrowed: the program-wide list
    bool       m_registered = false;
    // Preallocated mode.
    Entry*     m_fixed = nullptr;  // owned
    char*      m_fixedKeys = nullptr;  // owned
    Entry*     m_fixedFree = nullptr;  // borrowed: into m_fixed
    int        m_fixedCount = 0;
    int        m_keySize = 0;
};
