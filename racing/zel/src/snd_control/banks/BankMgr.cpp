/*
 * Keeps the banks by name, counts references to them and hands out the 64 back-end slots from a
 * bit mask. Banks call back through GetInstance for a slot when they gain their first user and to
 * return it when they lose the last, so the manager must exist while banks are in use.
 */
#include "racing/zel/src/snd_control/banks/BankMgr.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/snd_control/banks/Bank.h"

namespace {
// The manager built last; it is not owned here.
sndBankMgr* g_manager = nullptr;
constexpr int kSlots = 64;
}  // namespace

sndBankMgr::sndBankMgr() { g_manager = this; }

sndBankMgr::~sndBankMgr()
{
    // The global pointer is cleared only after this loop, because each dying bank may return its
    // slot through GetInstance.
    HashIterator it;
    for (bool more = m_banks.First(&it); more; more = m_banks.Next(&it))
        delete static_cast<sndBank*>(it.data);
    m_banks.Kill();
    if (g_manager == this)
        g_manager = nullptr;
}

sndBankMgr* sndBankMgr::GetInstance() { return g_manager; }

// For a name already present only the reference count rises; kind, delayLoad and persistent are
// then ignored.
sndBank* sndBankMgr::LoadBank(const char* name, int kind, bool delayLoad, bool persistent)
{
    if (sndBank* bank = FindBank(name)) {
        bank->AddReference();
        return bank;
    }
    auto* bank = memNew sndBank(name, kind);
    bank->AddReference();
    if (!bank->LoadDescription(name, kind, delayLoad, persistent)) {
        delete bank;
        return nullptr;
    }
    // Entered only after the description was read, so a failed bank is never found by name.
    m_banks.Insert(name, bank);
    return bank;
}

void sndBankMgr::UnloadBank(const char* name)
{
    sndBank* bank = FindBank(name);
    // A bank with references left stays. At zero it is deleted even if it has users, and its
    // destructor gives up the slot.
    if (!bank || bank->DropReference() > 0)
        return;
    m_banks.Delete(name);
    delete bank;
}

sndBank* sndBankMgr::CreateBank(const char* name, int kind)
{
    auto* bank = memNew sndBank(name, kind);
    bank->AddReference();
    // One bank per name: a second of the same name replaces the first in the table.
    if (sndBank* old = FindBank(name)) {
        m_banks.Delete(name);
        delete old;
    }
    m_banks.Insert(name, bank);
    return bank;
}

sndBank* sndBankMgr::FindBank(const char* name) const { return static_cast<sndBank*>(m_banks.Access(name)); }

sndSound* sndBankMgr::FindSound(const char* fullName) const
{
    const sndBank* bank = FindBankHolding(fullName);
    return bank ? bank->Find(fullName) : nullptr;
}

// If several banks hold the name, the first in the table's own order wins.
sndBank* sndBankMgr::FindBankHolding(const char* fullName) const
{
    HashIterator it;
    for (bool more = m_banks.First(&it); more; more = m_banks.Next(&it))
        if (static_cast<sndBank*>(it.data)->Find(fullName))
            return static_cast<sndBank*>(it.data);
    return nullptr;
}

void sndBankMgr::SetTableSize(int n)
{
    m_tableSize = n;
    // The table sizes itself at first use and grows as it must; a hint only matters when empty.
    if (m_banks.EntryCount() == 0 && n > m_banks.SlotCount())
        m_banks.Init(n);
}

void sndBankMgr::DebugCheckForBankHoles() const
{
    int highest = -1;
    for (int slot = 0; slot < kSlots; ++slot)
        if (m_slotMask >> slot & 1)
            highest = slot;
    // With slots 0, 1 and 3 taken, slot 2 is the hole, and every bank is listed once for it.
    for (int hole = 0; hole < highest; ++hole) {
        if (m_slotMask >> hole & 1)
            continue;
        HashIterator it;
        for (bool more = m_banks.First(&it); more; more = m_banks.Next(&it)) {
            const auto* bank = static_cast<const sndBank*>(it.data);
            coreWarningf("sndBankMgr::DebugCheckForBankHoles : (%d) %s (hole %d)\n", bank->GetSlot(),
                         bank->GetName().c_str(), hole);
        }
    }
}

int sndBankMgr::AllocateSlot(bool persistent)
{
    int slot = sndBank::kPersistentSlot;
    if (!persistent) {
        slot = 0;
        // Takes the slot after the highest one in use: 0, 1 and 3 taken gives 4, not 2. Slot 63 is
        // kept for persistent banks, so with 62 taken the answer is -1.
        for (int used = 0; used < sndBank::kPersistentSlot; ++used)
            if (m_slotMask >> used & 1)
                slot = used + 1;
        if (slot >= sndBank::kPersistentSlot)
            return -1;
    }
    m_slotMask |= std::uint64_t{1} << slot;
    return slot;
}

void sndBankMgr::FreeSlot(int slot)
{
    // Shifting by a negative count or by 64 is undefined, so a bank without a slot, -1, is ignored
    // here.
    if (slot >= 0 && slot < kSlots)
        m_slotMask &= ~(std::uint64_t{1} << slot);
}
