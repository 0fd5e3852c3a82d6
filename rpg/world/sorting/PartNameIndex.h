#pragma once
// CPartNameIndex
//
// The named parts of one sort list, by name, so that a name query looks only at the parts that
// may bear the name instead of every part of the map. A part is kept under the hash of its name
// as the loose comparison sees it (HashLoose): parts whose names compare equal share a key, and
// the caller compares the candidates' names to weed out parts whose different names share it.
// Adding, removing and renaming a part take constant time.
//
// Contract: the index does not own its parts; each part records its own place in it
// (SSortListEntry), so a part is in at most one index, and Remove is harmless for a part that is
// in none. A part renamed while indexed must be re-indexed (Rename) before the next look-up, or
// it is found under its old name only. Main thread only.

#include "rpg/core/text/TextRoutines.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CPartNameIndex {
public:
    // Indexes the part under its current name; a part without a name is not indexed.
    void Add(CLayerPart* part);
    void Remove(CLayerPart* part);
    // Indexes the part again under its current name (first or again).
    void Rename(CLayerPart* part);
    // Forgets every part (each is told it is no longer indexed).
    void Clear();

    // Calls visit(part) for each part indexed under the key of the name (length as
    // StrCompareLoose reads it), in no particular order.
    template <typename Visit>
    void ForEachCandidate(const char* name, std::int32_t length, Visit visit) const;

private:
    std::unordered_map<std::uint32_t, std::vector<CLayerPart*>> m_Buckets;
};

template <typename Visit>
void CPartNameIndex::ForEachCandidate(const char* name, std::int32_t length, Visit visit) const
{
    const auto bucket = m_Buckets.find(HashLoose(name, length));
    if (bucket == m_Buckets.end()) return;
    for (CLayerPart* part : bucket->second) visit(part);
}
