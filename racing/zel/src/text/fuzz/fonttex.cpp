// Fuzzes the ".fonttex" reader and the layout of a string with the font it read.
// Inputs up to 256 KiB: a font of many glyphs and pages.

#include <cstdint>
#include <cstdio>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/text/FontTex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    coreSetOutputMask(0);
    std::FILE* f = std::fopen("fuzzfont.fonttex", "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    txtMissingCharMode = 2;
    if (txtFontTex* font = txtGetFontTex("fuzzfont", false)) {
        static const std::uint16_t text[] = {'A', ' ', 'w', 'i', 'd', 'e', '\n', 0x401, 8, '?', 160, 'Z', 'z', ' ', 'q', 0};
        txtDrawParams params;
        params.flags = txtDrawParams::kWordWrap | txtDrawParams::kCentre;
        params.clipRight = 40;
        font->Draw(3, 4, text, 1.5f, 1, &params, false, nullptr);
        params.flags = txtDrawParams::kMonospace | txtDrawParams::kRight;
        font->Draw(3, 4, text, 1, 2, &params, false, nullptr);
        font->Draw(0, 0, text, 1, 1, nullptr, false, nullptr);
    }
    txtFreeAllFontTex();
    gfxRecordingReset();
    return 0;
}
