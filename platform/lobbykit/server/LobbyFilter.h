#pragma once
// The filters a listing asks for, in the server's small query language:
//
//   filter  := "" | or
//   or      := and { "or" and }
//   and     := primary { "and" primary }
//   primary := "(" ")" | "(" or ")" | key op value
//   op      := "=" | "!=" | "<>" | "<" | ">" | "<=" | ">=" | "like"
//   value   := integer | 'text'    (in text, a backslash takes the next character as it is)
//
// Words are matched without regard to case. A comparison is numeric when both the game's value
// and the filter's are integers, otherwise it compares text; "like" compares text without regard
// to case, where an unescaped "%" stands for any run of characters. A key the game did not
// report matches nothing. An empty filter matches every game; "()" matches none. Filters are
// bounded: at most 1024 characters, 32 levels of parentheses and 64 comparisons.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The key values a game reported.
struct LobbyKeyValue {
    std::string key;
    std::string value;
};

class LobbyFilter {
public:
    static constexpr std::size_t kMaxLength = 1024;
    static constexpr int         kMaxDepth = 32;
    static constexpr int         kMaxComparisons = 64;

    // The parsed filter, or null with `error` set.
    static std::unique_ptr<LobbyFilter> Parse(std::string_view text, std::string& error);

    bool Matches(const std::vector<LobbyKeyValue>& values) const;

    struct Node;
    ~LobbyFilter();

private:
    LobbyFilter() = default;
    std::unique_ptr<Node> m_Root;
};
