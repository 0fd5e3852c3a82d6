/*
 * Chains converters into one list as they are constructed.
 */
#include "rpg/core/objects/classes/LegacyConverter.h"

#include "rpg/core/text/Str.h"

namespace {

CLegacyPropertyConverter*& Head()
{
    static CLegacyPropertyConverter* head = nullptr;
    return head;
}

} // namespace

// The old head is read before this replaces it: A, then B, gives B, A, null.
CLegacyPropertyConverter::CLegacyPropertyConverter() : m_pNext(Head()) { Head() = this; }

CLegacyPropertyConverter* GetLegacyConverters() { return Head(); }

CStr& GetLegacyConverterScratch()
{
    static CStr scratch;
    return scratch;
}
