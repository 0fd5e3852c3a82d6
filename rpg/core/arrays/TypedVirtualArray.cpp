/*
 * Adds usage records, aliases and unloading to a named list. Touch stamps an item with the time of
 * its use, and UnloadIdleItems later compares that stamp with the clock. Aliases sit in a separate
 * array whose values are item indices, asked after the list's own look-up has failed.
 */
#include "rpg/core/arrays/TypedVirtualArray.h"

#include "platform/win32/system/Clock.h"
#include "rpg/core/arrays/ResourceUseBatch.h"
#include "rpg/core/objects/resources/ObjectComment.h"
#include "rpg/core/text/Str.h"

#include <cmath>

// ---- CResourceUsageInfo -----------------------------------------------------------------------

void CResourceUsageInfo::Clear() { *this = CResourceUsageInfo{}; }

std::uint32_t CResourceUsageInfo::Touch()
{
    m_nLastUseTime = CResourceUseBatch::Now();
    ++m_nUsesSinceReset;
    return ++m_nTotalUses;
}

void CResourceUsageInfo::ResetUses()
{
    m_nUsesSinceReset = 0;
    ++m_nResetCount;
}

void CResourceUsageInfo::NoteUnloaded()
{
    // All three flags fall with the item, so a keep-loaded mark must be set again after a reload.
    m_bUsageFlags[0] = m_bUsageFlags[1] = m_bUsageFlags[2] = 0;
    ++m_nUnloadCount;
}

// ---- CTypedVirtualArray -----------------------------------------------------------------------

void CTypedVirtualArray::ClearUsageFlags()
{
    for (std::uint32_t i = 0, count = GetCount(); i < count; ++i) {
        CResourceUsageInfo& usage = GetUsageInfo(i);
        usage.m_bUsageFlags[1] = usage.m_bUsageFlags[2] = 0;
    }
}

bool CTypedVirtualArray::GetSecondItemUsageFlag(std::uint32_t index) { return GetUsageInfo(index).m_bUsageFlags[1] != 0; }
bool CTypedVirtualArray::GetItemUsageFlag(std::uint32_t index) { return GetUsageInfo(index).m_bUsageFlags[0] != 0; }

void CTypedVirtualArray::SetItemUsageFlag(std::uint32_t index, bool flag)
{
    GetUsageInfo(index).m_bUsageFlags[0] = flag ? 1 : 0;
}

std::uint32_t CTypedVirtualArray::FindIndexByName(const char* name, std::uint32_t hint) const
{
    // This look-up already includes the match by file name, so such a match wins over an alias
    // spelled the same.
    std::uint32_t index = CVirtualArray::FindIndexByName(name, hint);
    if (index != kNoIndex || !name)
        return index;
    for (std::uint32_t i = 0, count = m_Aliases.GetCount(); i < count; ++i)
        if (CompareItemNames(m_Aliases.GetItemName(i), name) == 0)
            return m_Aliases.GetValue(i);
    return kNoIndex;
}

// The target is resolved now and kept as an index, so it must be in the list before its alias is
// added.
void CTypedVirtualArray::AddAliasName(const char* alias, const char* target)
{
    m_Aliases.Add(alias, FindOrReport(target, kNoIndex));
    ForgetFileNameAnswers();   // a name kept as missing may now be this alias
}

const CStr& CTypedVirtualArray::GetItemDescription(std::uint32_t index)
{
    // Asking for the load state first lets a description be read without loading the item.
    if (HoldsObjects() && IsItemLoaded(index)) {
        CObject* object = GetItem(index);
        const CStr* comment = object ? FindObjectComment(*object) : nullptr;
        if (comment && comment->IsNotEmpty())
            return *comment;
    }
    return GetEmptyDescription();
}

// Unlike the idle sweep, this takes item 0 and held or flagged items too.
void CTypedVirtualArray::UnloadAllItems()
{
    if (!IsLoadedOnDemand())
        return;
    for (std::uint32_t i = 0, count = GetCount(); i < count; ++i)
        if (IsItemLoaded(i))
            UnloadItem(i);
}

void CTypedVirtualArray::UnloadIdleItems(float seconds)
{
    constexpr float kDefaultIdleSeconds = 180.0f;
    // Written as a negated test so that a NaN also gets the default.
    if (!(seconds > 0.0f))
        seconds = kDefaultIdleSeconds;
    const double        ms     = std::round(seconds * 1000.0);
    // Times too long for 32 bits are capped, since converting them would be undefined.
    const std::uint32_t idleMs = ms < 4294967295.0 ? static_cast<std::uint32_t>(ms) : 0xFFFFFFFFu;
    const std::uint32_t now    = GetTickCount();
    for (std::uint32_t i = 1, count = GetCount(); i < count; ++i) {
        if (!IsItemLoaded(i))
            continue;
        const CResourceUsageInfo& usage = GetUsageInfo(i);
        // The unsigned difference survives the wrap of the tick count: last use 0xFFFFFF00 and now
        // 0x100 give 512 ms.
        if (usage.m_bUsageFlags[0] == 0 && usage.m_nHoldCount == 0 && now - usage.m_nLastUseTime >= idleMs)
            UnloadItem(i);
    }
}
