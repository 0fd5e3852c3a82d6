// The 2D graphics tests' self-made TrueType font, built into this test program as well, so that
// placeholders are laid out and drawn with known glyph metrics and no system font.
#include "rpg/graphics2d/fonts/tests/TestFontFile.cpp"
