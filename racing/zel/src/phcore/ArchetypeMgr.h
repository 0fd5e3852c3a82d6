#pragma once
// phArchetypeMgr: the engine's single registry of archetypes by name. Asked for a named object,
// it answers the registered archetype, or loads the object's bound, builds an archetype around
// it (from an archetype file when there is one, else from the bound's shape and a density) and
// registers it. A name whose bound failed to load is registered to the embedded "missing"
// archetype, so that the load is not tried again until UnloadAll. Registration holds one
// archetype reference. Main thread only.

#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/phcore/Archetype.h"

class datAsciiTokenizer;
class phBound;

class phArchetypeMgr {
public:
    static constexpr int kNameSize = 256;

    static phArchetypeMgr* Instance;  // borrowed: the program's manager while it lives
    static phArchetypeMgr* Create(int capacity);

    explicit phArchetypeMgr(int capacity);
    ~phArchetypeMgr();
    phArchetypeMgr(const phArchetypeMgr&) = delete;
    phArchetypeMgr& operator=(const phArchetypeMgr&) = delete;

    void Init(int capacity);
    // The archetype for the name, loading its bound (from the tokenizer when one is given)
    // the first time; none when the bound cannot be loaded or the table is full.
    phArchetype* GetArchetype(const char* name, bool computeMass = true, datAsciiTokenizer* tokenizer = nullptr,
                              int kind = phArchetype::kPhys);
    phArchetype* CreateArchetype(phBound* bound, const char* name, bool computeMass, int kind, float density);
    phArchetype* Find(const char* name) const;
    phArchetype* Add(phArchetype* archetype, const char* name);
    // Under the name, or "name_1", "name_2", ... when it is taken.
    phArchetype* AddUnique(phArchetype* archetype, const char* name);
    // Drops the archetypes that only the manager holds (and the missing entries when asked).
    void Unload(bool includeMissing);
    void UnloadAll() { Unload(true); }
    void Shutdown();

    int                Capacity() const { return m_capacity; }
    const phArchetype& Missing() const { return m_missing; }

private:
    struct Entry {
        char*        name;  // owned
        phArchetype* archetype;  // owned: one reference
    };

    void ComputeMassProperties(const char* name, phArchetype& archetype, phBound* bound, float density,
                               bool computeMass, int kind);
    void RemoveEntry(Entry& entry);

    phArchetype m_missing;
    HashTable   m_index;
    Entry*      m_table = nullptr;  // owned
    int         m_capacity = 0;
};
