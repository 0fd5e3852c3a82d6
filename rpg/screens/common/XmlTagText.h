#pragma once
// The texts of the objects' XML form: a name made into a tag name (every blank, '?', '&' and
// apostrophe becomes an underscore; everything else stays), and the opening and closing tags of
// a tag name ("<name>", "</name>"; an empty name gives the bare brackets).

class CStr;

void MakeXmlTagName(CStr& result, const char* name);
void MakeXmlOpenTag(CStr& result, const char* tagName);
void MakeXmlCloseTag(CStr& result, const char* tagName);
