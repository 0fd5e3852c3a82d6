/*
 * Builds tag texts in the caller's string, whose former content each call replaces.
 */
#include "rpg/screens/common/XmlTagText.h"

#include "rpg/core/text/Str.h"

// Swaps one character for one, so the length stays: "Who's there?" becomes "Who_s_there_". A null
// name is taken as an empty one.
void MakeXmlTagName(CStr& result, const char* name)
{
    result = name ? name : "";
    char* text = result.GetBuffer(result.GetLength());
    for (std::int32_t i = 0; i < result.GetLength(); ++i)
        if (text[i] == ' ' || text[i] == '?' || text[i] == '&' || text[i] == '\'') text[i] = '_';
    result.ReleaseBuffer(result.GetLength());
}

namespace {

void Bracket(CStr& result, const char* opening, const char* tagName)
{
    result = opening;
    result.Append(tagName);
    result.Append(">");
}

} // namespace

void MakeXmlOpenTag(CStr& result, const char* tagName) { Bracket(result, "<", tagName); }

void MakeXmlCloseTag(CStr& result, const char* tagName) { Bracket(result, "</", tagName); }
