#pragma once
// CBlitTypeList: the blit types that data may name, each a single program-wide object listed
// under its name. Resource files name blit types only ("Blit Type" properties of fonts, sequences
// and frames); owners keep the name's index and fetch the object from the list when they draw.
//
// The list is built once, on the first GetBlitTypeList call (made at start-up, before anything is
// drawn), with every named type in a fixed order, and never changes afterwards, so indices stay
// valid for the whole run. Names are looked up without regard to case (CVirtualArray). A record's
// value is the handle of its object in the list's own table, which equals the record's index;
// the objects are static and not owned by the list. Main thread only.

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/memory/PooledArray.h"

class CBlitType;

class CBlitTypeList : public CNamedValueArray {
public:
    // Lists the object under the name; the new index.
    std::uint32_t Register(const char* name, CBlitType* type);
    // The object of a record; null for an index the list did not give out.
    CBlitType*    GetBlitType(std::uint32_t index) const;
    // The index of the first record of the object; kNoIndex when it has no name.
    std::uint32_t FindIndexOfBlitType(const CBlitType* type) const;

private:
    CPooledArray<CBlitType*> m_types;
};

// The list, with its named types; built on the first call.
CBlitTypeList* GetBlitTypeList();
