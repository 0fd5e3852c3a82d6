/*
 * Checks the two key-name lookups against one table of key numbers. For a number without a name
 * GetKeyNameText gives null, while GetKeyName gives the text "No Key Mapping" instead.
 */
#include "rpg/core/shell/input/KeyNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KeyNames, NamesComeFromTheKeyTable)
{
    struct Case {
        std::uint32_t key;
        const char*   name;    // null: no name
    };
    // The last row is 513: a lookup that kept only the low nine bits would see 1 and answer "Esc".
    const Case cases[] = {
        {0x01, "Esc"},
        {0x1E, "A"},
        {0x1C, "Enter"},
        {0x11C, "Num Enter"},       // extended keys are numbered from 256
        {0x11D, "Right Ctrl"},
        {0, nullptr},
        {0x1FF, nullptr},
        {512 + 0x01, nullptr},      // beyond the key numbers: not another key's name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const char* name = GetKeyNameText(c.key);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr);
            EXPECT_STREQ(GetKeyName(c.key), "No Key Mapping");
        } else {
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name, c.name);
            EXPECT_STREQ(GetKeyName(c.key), c.name);
        }
    }
}

} // namespace
