/*
 * Supplies the class information that makes the palette holder a reflected object.
 */
#include "rpg/graphics2d/palettes/PaletteHolder.h"

IMPLEMENT_CLASS_INFO(CPaletteHolder, CObject, 1.0f)
void CPaletteHolder::RegisterProperties(CClassInfo&) {}
