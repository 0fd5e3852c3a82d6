/*
 * Checks that a name becomes a matching pair of XML tags, with one underscore for each character
 * replaced.
 */
#include "rpg/screens/common/XmlTagText.h"

#include "rpg/core/text/Str.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlTagText, NamesLoseTheirBlanksQuestionMarksAmpersandsAndApostrophesInBothTags)
{
    const struct {
        const char* name;
        const char* open;
        const char* close;
    } cases[] = {
        {"Is Open?", "<Is_Open_>", "</Is_Open_>"},
        {"Tom's & Jerry's", "<Tom_s___Jerry_s>", "</Tom_s___Jerry_s>"},
        {"CLayerPart", "<CLayerPart>", "</CLayerPart>"},
        {"", "<>", "</>"},
    };
    for (const auto& c : cases) {
        CStr tag, open, close;
        // Both tags are built from the same cleaned name. In "Tom's & Jerry's" the blank,
        // ampersand and blank in a row become three underscores.
        MakeXmlTagName(tag, c.name);
        MakeXmlOpenTag(open, tag.GetCString());
        MakeXmlCloseTag(close, tag.GetCString());
        EXPECT_STREQ(open.GetCString(), c.open) << c.name;
        EXPECT_STREQ(close.GetCString(), c.close) << c.name;
    }
}

}  // namespace
