/*
 * Keeps one font pointer in a function-local static, reached by reference for both reading and
 * writing; it is null until set.
 */
#include "rpg/world/LayerHolderFonts.h"

namespace {

CFont*& DefaultTextFont()
{
    static CFont* font = nullptr;
    return font;
}

}  // namespace

CFont* GetDefaultTextFont() { return DefaultTextFont(); }
void   SetDefaultTextFont(CFont* font) { DefaultTextFont() = font; }
