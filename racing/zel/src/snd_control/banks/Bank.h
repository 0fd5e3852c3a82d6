#pragma once
// sndBank: a named, reference-counted collection of sounds. A wave bank (kind 0) reads its
// description ("<name>.td" in "AUDIO/WBANKS") and is loaded into a back-end bank slot while it
// has users; kind 1 always counts as loaded and never enters the back end; kind 2 holds stream
// and song entries registered in code. Owns its sounds. Main thread only.

#include "racing/zel/src/dat/HashTable.h"

#include <string>

class sndSound;

class sndBank {
public:
    enum Kind { kWave = 0, kAlwaysLoaded = 1, kEntries = 2 };
    static constexpr int kPersistentSlot = 63;
    static constexpr int kNameSize = 32;   // program and sample names, with their zero

    sndBank(const char* name, int kind);
    ~sndBank();
    sndBank(const sndBank&) = delete;
    sndBank& operator=(const sndBank&) = delete;

    // Reads the description; false when it cannot be opened.
    bool LoadDescription(const char* name, int kind, bool delayLoad, bool persistent);
    bool AddUser();
    void RemoveUser();
    bool IsLoaded() const;
    bool IsLoading() const;
    void RegisterStream(const char* name, bool loop);
    void RegisterSequence(const char* name, const char* instrumentBank);

    sndSound*          Find(const char* fullName) const;
    const HashTable&   Sounds() const { return m_sounds; }
    const std::string& GetName() const { return m_name; }
    int                GetSlot() const { return m_slot; }
    int                GetUsers() const { return m_users; }
    int                GetKind() const { return m_kind; }
    int                GetProgramCount() const { return m_programs; }

    int AddReference() { return ++m_references; }
    int DropReference() { return --m_references; }

private:
    void Enter(const std::string& key, sndSound* sound);
    void SetSoundSlots(int slot);

    std::string m_name;
    HashTable   m_sounds;   // full name -> owned sndSound
    int         m_users = 0;
    int         m_references = 0;
    bool        m_persistent = false;
    int         m_slot = -1;
    int         m_programs = 0;
    int         m_kind;
};
