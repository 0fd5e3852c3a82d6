// The listing filter on its own: what each form matches, and the filters it refuses.
#include "platform/lobbykit/server/LobbyFilter.h"

#include <gtest/gtest.h>

namespace {

const std::vector<LobbyKeyValue> kGame = {{"hostname", "Ann_1"}, {"cars", "4"}, {"maxplayers", "8"}, {"tod", "-1"}};

TEST(LobbyFilterForms, EachFormMatchesWhatItSays)
{
    struct Case {
        const char* filter;
        bool        matches;
    };
    const Case cases[] = {
        {"", true},
        {"()", false},
        {"(())", false},
        {"cars=4", true},
        {"cars = 04", true},          // numbers compare as numbers
        {"tod<0 and tod>=-1", true},
        {"maxplayers>10", false},
        {"hostname='Ann_1'", true},
        {"hostname='ann_1'", false},  // "=" on text is exact
        {"hostname like 'ANN%'", true},
        {"hostname like 'Ann_'", false},   // "_" is an ordinary character
        {"hostname like '%%%'", true},
        {"city=999", false},           // a key the game did not report
        {"city!=999", false},
        {"cars=1 or cars=4 and maxplayers=9", false},   // "and" binds tighter
        {"(cars=1 or cars=4) and (maxplayers=8)", true},
    };
    for (const Case& test : cases) {
        std::string error;
        const auto  filter = LobbyFilter::Parse(test.filter, error);
        ASSERT_NE(filter, nullptr) << test.filter << ": " << error;
        EXPECT_EQ(filter->Matches(kGame), test.matches) << test.filter;
    }
}

TEST(LobbyFilterForms, MalformedAndOversizedFiltersAreRefused)
{
    const std::string refused[] = {
        "cars", "cars=", "=4", "cars=4 and", "(cars=4", "cars=4)", "hostname='open", "cars==4", "cars=4 xor cars=5",
        std::string(40, '(') + "cars=4" + std::string(40, ')'),
        std::string(1025, ' '),
    };
    for (const std::string& text : refused) {
        std::string error;
        EXPECT_EQ(LobbyFilter::Parse(text, error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string many = "cars=1";
    for (int i = 0; i < 64; ++i)
        many += " or cars=1";
    std::string error;
    EXPECT_EQ(LobbyFilter::Parse(many, error), nullptr);
}

}  // namespace
