/*
 * Creates the font list on the first request and finds fonts in it by name; an index at or past
 * the count means not found.
 */
#include "rpg/graphics2d/fonts/FontList.h"

CFontList* GetFontList()
{
    static CFontList* list = new CFontList("FONT.TXT", "property");  // lives until the process ends
    return list;
}

CFont* FindListedFont(const char* name)
{
    CFontList* fonts = GetFontList();
    const std::uint32_t index = fonts ? fonts->FindIndexByName(name, 0) : 0;
    return fonts && index < fonts->GetCount() ? static_cast<CFont*>(fonts->GetAt(index)) : nullptr;
}
