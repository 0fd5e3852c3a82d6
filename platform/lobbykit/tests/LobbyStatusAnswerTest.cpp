// What a browser takes from a game's status answer: whole answers of key and value pairs, or
// nothing.
#include "platform/lobbykit/LobbyStatusAnswer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins the pairs in their stored order, so one comparison checks their number, order and text:
// hostname a and maxplayers 99 give "[hostname=a][maxplayers=99]".
std::string Pairs(const LobbyStatusAnswer& answer)
{
    std::string text;
    for (const auto& pair : answer.pairs) text += "[" + pair.first + "=" + pair.second + "]";
    return text;
}

TEST(LobbyStatusAnswer, PairsAreReadUpToFinalAndMalformedAnswersAreRefusedWhole)
{
    // Key and value are each one character over their limit, and the loop's `<=` makes one pair
    // too many, so each refusal is tested right at its edge.
    const std::string longKey(LobbyStatusAnswer::kMaxKeyLength + 1, 'k');
    const std::string longValue(LobbyStatusAnswer::kMaxValueLength + 1, 'v');
    std::string manyPairs;
    for (std::size_t i = 0; i <= LobbyStatusAnswer::kMaxPairs; ++i) manyPairs += "\\k" + std::to_string(i) + "\\1";
    // An empty value is kept, but an empty key refuses the whole answer, even after a good pair.
    // Of a repeated key the first stays: maxplayers 99, not 4. The case with an explicit length
    // keeps its embedded null byte, which a plain C string would end at.
    const struct {
        std::string answer;
        bool        read;
        const char* pairs;
    } cases[] = {
        {"\\hostname\\Demo Game\\numplayers\\2", true, "[hostname=Demo Game][numplayers=2]"},
        {"\\hostname\\Demo Game\\final\\\\ignored\\1", true, "[hostname=Demo Game]"},
        {"\\mapname\\\\password\\0\\", true, "[mapname=][password=0]"},
        // A value that tried to carry a backslash ends there: the rest is a key of its own.
        {"\\hostname\\a\\maxplayers\\99\\maxplayers\\4", true, "[hostname=a][maxplayers=99]"},
        {"hostname\\x", false, ""},
        {"\\hostname", false, ""},
        {"\\\\x\\1", false, ""},
        {"\\a\\1\\\\b\\2", false, ""},
        {std::string("\\a\\1\0\\b\\2", 10), false, ""},
        {"\\" + longKey + "\\1", false, ""},
        {"\\k\\" + longValue, false, ""},
        {manyPairs, false, ""},
    };
    for (const auto& c : cases) {
        LobbyStatusAnswer answer;
        // A pair planted beforehand shows that the reader empties the answer first, also when it
        // refuses: the expected text is then "".
        answer.pairs.emplace_back("stale", "1");
        EXPECT_EQ(ReadLobbyStatusAnswer(c.answer.data(), c.answer.size(), answer), c.read) << c.answer;
        EXPECT_EQ(Pairs(answer), c.pairs) << c.answer;
    }
}

TEST(LobbyStatusAnswer, KeysAreFoundWithoutRegardToCase)
{
    const std::string text = "\\HostName\\Demo";
    LobbyStatusAnswer answer;
    ASSERT_TRUE(ReadLobbyStatusAnswer(text.data(), text.size(), answer));
    ASSERT_NE(answer.Find("hostname"), nullptr);
    // `Find` gives a pointer to the value, so an absent key (null) differs from a key with an
    // empty value.
    EXPECT_EQ(*answer.Find("hostname"), "Demo");
    EXPECT_EQ(answer.Find("numplayers"), nullptr);
}

}  // namespace
