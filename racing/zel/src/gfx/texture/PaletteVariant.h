#pragma once
// Palette variants: "car-0002" (a "-" and four digits not ending in 1) or "sign-b" (a "-" and
// one character) name the texture before the "-" drawn with the palette of that name (a
// "PAL0" resource or a RIFF "PAL " file in the texture folder; the resource holds the file's
// bytes, checked as they are read like the file). Main thread only.

class gfxTexture;

// Null when the name is no variant (no palette of that name, a palette that cannot be read, a
// name without a variant suffix) or its base texture is missing. The name is normalised.
gfxTexture* gfxGetPaletteVariant(const char* name, bool wantMipmaps);
