/*
 * Adds one pair to the end of the text with each call. Text values go through AppendValue, which
 * keeps the separator out of them; numbers cannot contain it and are formatted directly.
 */
#include "rpg/session/net/hosting/QueryAnswers.h"

namespace {

void AppendValue(CStr& text, const char* value)
{
    text.AppendChar('\\');
    // A null value is written as an empty one.
    for (const char* at = value ? value : ""; *at; ++at)
        text.AppendChar(*at == '\\' ? '/' : *at);
}

}  // namespace

void AppendQueryKey(CStr& text, const char* key, const char* value)
{
    text.AppendFormat("\\%s", key);
    AppendValue(text, value);
}

void AppendQueryKey(CStr& text, const char* key, std::int32_t value) { text.AppendFormat("\\%s\\%d", key, value); }

void AppendQueryKey(CStr& text, const char* key, std::uint32_t number, const char* value)
{
    text.AppendFormat("\\%s%u", key, number);
    AppendValue(text, value);
}

void AppendQueryKey(CStr& text, const char* key, std::uint32_t number, std::int32_t value)
{
    text.AppendFormat("\\%s%u\\%d", key, number, value);
}
