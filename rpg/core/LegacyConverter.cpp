/*
 * Each converter puts itself at the head of one list when constructed, so the newest comes first;
 * the function-local head works for static converters in any file.
 */
#include "rpg/core/LegacyConverter.h"

#include "rpg/core/Str.h"

namespace {

CLegacyPropertyConverter*& Head()
{
    static CLegacyPropertyConverter* head = nullptr;
    return head;
}

} // namespace

CLegacyPropertyConverter::CLegacyPropertyConverter() : m_pNext(Head()) { Head() = this; }

CLegacyPropertyConverter* GetLegacyConverters() { return Head(); }

CStr& GetLegacyConverterScratch()
{
    static CStr scratch;
    return scratch;
}
