/*
 * Keeps named parts in hash buckets and notes each part's key and slot in its own sort entry, so
 * that removal goes straight to the place without a search.
 */
#include "rpg/world/sorting/PartNameIndex.h"

void CPartNameIndex::Add(CLayerPart* part)
{
    SSortListEntry& entry = part->GetSortListEntry();
    const CStr& name = part->GetNameString();
    if (entry.nameSlot != SSortListEntry::kNotIndexed || name.IsEmpty()) return;
    // Stored because the name may already have changed when Remove runs: the old key still leads
    // to the right bucket.
    entry.nameKey = HashLoose(name.GetCString(), -1);
    std::vector<CLayerPart*>& bucket = m_Buckets[entry.nameKey];
    entry.nameSlot = static_cast<std::uint32_t>(bucket.size());
    bucket.push_back(part);
}

void CPartNameIndex::Remove(CLayerPart* part)
{
    SSortListEntry& entry = part->GetSortListEntry();
    if (entry.nameSlot == SSortListEntry::kNotIndexed) return;
    const auto bucket = m_Buckets.find(entry.nameKey);
    std::vector<CLayerPart*>& parts = bucket->second;
    // The last part of the bucket takes the leaving part's slot.
    CLayerPart* last = parts.back();
    parts[entry.nameSlot] = last;
    last->GetSortListEntry().nameSlot = entry.nameSlot;
    parts.pop_back();
    if (parts.empty()) m_Buckets.erase(bucket);
    // Must come last: when the part is itself the last of its bucket, the swap above writes its
    // old slot back.
    entry.nameSlot = SSortListEntry::kNotIndexed;
}

void CPartNameIndex::Rename(CLayerPart* part)
{
    Remove(part);
    Add(part);
}

void CPartNameIndex::Clear()
{
    for (auto& [key, parts] : m_Buckets)
        for (CLayerPart* part : parts) part->GetSortListEntry().nameSlot = SSortListEntry::kNotIndexed;
    m_Buckets.clear();
}
