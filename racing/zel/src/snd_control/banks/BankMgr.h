#pragma once
// sndBankMgr: loads and reference-counts the sound banks and hands out the 64 back-end bank
// slots. A sound is found by its full name ("program:sample", "Stream:name",
// "Sequence:name"). One instance, created by the sound system. Main thread only.

#include "racing/zel/src/dat/HashTable.h"

#include <cstdint>

class sndBank;
class sndSound;

class sndBankMgr {
public:
    sndBankMgr();
    ~sndBankMgr();
    sndBankMgr(const sndBankMgr&) = delete;
    sndBankMgr& operator=(const sndBankMgr&) = delete;

    static sndBankMgr* GetInstance();

    // An existing bank gets one more reference (its kind unchecked); otherwise the bank is
    // created from its description. Null when the description cannot be read.
    sndBank*  LoadBank(const char* name, int kind, bool delayLoad, bool persistent);
    void      UnloadBank(const char* name);
    sndBank*  CreateBank(const char* name, int kind);
    sndBank*  FindBank(const char* name) const;
    sndSound* FindSound(const char* fullName) const;
    sndBank*  FindBankHolding(const char* fullName) const;
    void      SetTableSize(int n);
    void      DebugCheckForBankHoles() const;

    // The lowest free slot above every slot in use among 0..62 (-1 when none is left), or the
    // persistent slot; the slot is marked in use.
    int  AllocateSlot(bool persistent);
    void FreeSlot(int slot);
    std::uint64_t SlotMask() const { return m_slotMask; }

private:
    std::uint64_t m_slotMask = 0;
    int           m_tableSize = 0;
    HashTable     m_banks;   // name -> owned sndBank
};
