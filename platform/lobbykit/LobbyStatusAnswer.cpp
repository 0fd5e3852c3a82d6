/*
 * Splits a reply at its backslashes into a flat list of fields, then pairs them up into the answer
 * that Find searches in order. The answer is filled only once every field has passed, so a refusal
 * leaves it empty.
 */
#include "platform/lobbykit/LobbyStatusAnswer.h"

#include <strings.h>

const std::string* LobbyStatusAnswer::Find(const char* key) const
{
    for (const auto& pair : pairs)
        if (strcasecmp(pair.first.c_str(), key) == 0) return &pair.second;
    return nullptr;
}

bool ReadLobbyStatusAnswer(const char* data, std::size_t length, LobbyStatusAnswer& answer)
{
    answer.pairs.clear();
    if (length == 0 || data[0] != '\\') return false;
    // The fields between backslashes: key, value, key, value, ...
    std::vector<std::string> fields;
    // The leading backslash is skipped, so the first field begins at 1.
    std::size_t start = 1;
    // Running to at == length closes the last field, which has no backslash after it.
    for (std::size_t at = 1; at <= length; ++at) {
        if (at < length && data[at] == '\0') return false;
        if (at < length && data[at] != '\\') continue;
        const std::size_t size = at - start;
        const bool isKey = fields.size() % 2 == 0;
        if (size > (isKey ? LobbyStatusAnswer::kMaxKeyLength : LobbyStatusAnswer::kMaxValueLength)) return false;
        fields.emplace_back(data + start, size);
        start = at + 1;
        // Only a key ends the reply: in "\a\final" the word is the value of "a".
        if (isKey && strcasecmp(fields.back().c_str(), "final") == 0) {
            fields.pop_back();
            break;
        }
        if (isKey && fields.back().empty()) {
            // A reply may end in a backslash after its last value; an empty key elsewhere is malformed.
            if (at != length) return false;
            fields.pop_back();
            break;
        }
        if (fields.size() > 2 * LobbyStatusAnswer::kMaxPairs) return false;
    }
    // An odd count means the last key came without a value.
    if (fields.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < fields.size(); i += 2) {
        bool seen = false;
        for (const auto& pair : answer.pairs) seen = seen || strcasecmp(pair.first.c_str(), fields[i].c_str()) == 0;
        if (!seen) answer.pairs.emplace_back(std::move(fields[i]), std::move(fields[i + 1]));
    }
    return true;
}
