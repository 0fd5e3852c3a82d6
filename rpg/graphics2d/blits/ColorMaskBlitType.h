#pragma once
// CColorMaskBlitType: draws the shape of a 16-bit run-length sprite in one solid colour, for
// coloured text. Pixels of the sprite's main stream become the colour; pixels of its translucent
// stream move towards the colour by their alpha. Below opacity 1.0 the main stream is cross-faded
// towards the colour by the opacity and the alphas are scaled by it. The source's own colours are
// never read. Only 16-bit run-length sources into 16-bit frames are drawn; every other pair draws
// nothing.
//
// The colour is white until SetColor; it is shared by everyone who draws with the type, so a
// caller sets it before drawing. One instance exists for the whole run, built at start-up; it has
// no name in the blit type list. Main thread only.

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/blits/BlitType.h"

class CColorMaskBlitType : public CBlitType {
public:
    CColorMaskBlitType();

    // Used from the next drawing on.
    void          SetColor(const CColor& color) { m_color = color; }
    const CColor& GetColor() const { return m_color; }

private:
    CColor m_color{255, 255, 255, 255};
};

// The start-up colour-mask object.
CColorMaskBlitType* GetColorMaskBlitType();
