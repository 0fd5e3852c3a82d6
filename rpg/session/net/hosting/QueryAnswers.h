#pragma once
// The key and value text of the answers to the lobby's status queries: each pair is a backslash,
// the key, a backslash and the value; a numbered key is its stem (such as "name_") and the number. Values come from
// players and host settings, so a backslash inside a value is written as '/': it would otherwise
// end the value and start a key of the peer's choosing.

#include "rpg/core/text/Str.h"

#include <cstdint>

void AppendQueryKey(CStr& text, const char* key, const char* value);
void AppendQueryKey(CStr& text, const char* key, std::int32_t value);
void AppendQueryKey(CStr& text, const char* key, std::uint32_t number, const char* value);
void AppendQueryKey(CStr& text, const char* key, std::uint32_t number, std::int32_t value);
