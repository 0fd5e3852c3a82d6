#include "rpg/graphics2d/fonts/FontList.h"

CFontList* GetFontList()
{
    static CFontList* list = new CFontList("FONT.TXT", "property");  // lives until the process ends
    return list;
}
