#pragma once
// Reads a game's answer to a status query: pairs of a key and a value, each preceded by a
// backslash ("\hostname\Demo Game\numplayers\2"), up to the end or the key "final". A value never
// holds a backslash (the game writes one as '/'), so every backslash starts a key or a value and a
// value cannot reach into the keys that follow it.
//
// A reply is outside input, read whole or not at all: it is refused when it does not begin with
// a backslash, holds a 0 byte, an empty key, a key without its value, a key or a value longer
// than the limits or more pairs than kMaxPairs. A key that comes again keeps its first value.
// Nothing is kept from the reply's buffer.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct LobbyStatusAnswer {
    static constexpr std::size_t kMaxPairs       = 256;
    static constexpr std::size_t kMaxKeyLength   = 63;
    static constexpr std::size_t kMaxValueLength = 255;

    std::vector<std::pair<std::string, std::string>> pairs;  // in the reply's order

    // The value of the key (compared without regard to case), or null.
    const std::string* Find(const char* key) const;
};

// False when the reply is refused; then `answer` is empty.
bool ReadLobbyStatusAnswer(const char* data, std::size_t length, LobbyStatusAnswer& answer);
