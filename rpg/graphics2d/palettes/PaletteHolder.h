#pragma once
// CPaletteHolder: the reflected object that carries one CPalette, so that a frame can keep its
// palette among its dynamic values (the frame's "Palette" value owns the holder). It has no
// properties of its own; the palette owns its table and is released with the holder.
// Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/graphics2d/palettes/Palette.h"

class CPaletteHolder : public CObject {
    DECLARE_CLASS_INFO(CPaletteHolder)
public:
    CPalette&       GetPalette() { return m_palette; }
    const CPalette& GetPalette() const { return m_palette; }

private:
    CPalette m_palette;
};
