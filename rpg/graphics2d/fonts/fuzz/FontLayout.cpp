// Fuzzes text measuring, drawing and wrapping: the first 8 bytes give the layout (width, spacing,
// alignments and indents, one byte each, signed where data may make them negative) and the cell
// character; the rest is an 8-bit text. The font is a bitmap font whose frames serve every 8-bit
// code, 1 to 16 pixels wide, so no font file is read. The text is drawn into a small frame at
// positions that clip it.
// Inputs up to 4 KiB: a layout and a text of a few lines, as the size check below.

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/FontBitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

CFontBitmap* MakeFont()
{
    SetScreenBitsPerPixel(16);
    auto* font = new CFontBitmap;  // kept for the whole run
    font->SetPropertyFromText("First ASCII", "0", nullptr);
    font->SetPropertyFromText("Last ASCII", "255", nullptr);
    for (std::uint32_t code = 0; code < 256; ++code) {
        auto frame = std::make_unique<CFrame>();
        frame->Create(1 + code % 16, 12, 16);
        frame->SetOffset(0, -2);
        if (code % 3 != 0) frame->FillBytes(0x5A);
        font->GetBitmapData()->AppendFrame(frame.release());
    }
    return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8 || size > 4096) return 0;
    static CFontBitmap* font = MakeFont();

    SWrapLayout layout;
    layout.width      = data[0];
    layout.spacing    = static_cast<std::int8_t>(data[1]);
    layout.firstAlign = data[2] % 4;
    layout.laterAlign = data[2] / 4 % 4;
    layout.firstLeft  = static_cast<std::int8_t>(data[3]);
    layout.firstRight = static_cast<std::int8_t>(data[4]);
    layout.laterLeft  = data[5] % 64;
    layout.laterRight = data[6] % 64;
    const std::uint32_t cell = data[7];
    std::string bytes(reinterpret_cast<const char*>(data + 8), size - 8);
    const CStr  text(bytes.c_str());  // up to the first 0, as texts end

    CFrame frame;
    frame.Create(64, 48, 16);
    font->DrawText(&frame, layout.firstLeft, layout.spacing, text, layout.firstAlign, cell);
    font->DrawMultiLineText(&frame, -5, -3, text, layout.spacing, layout.laterAlign, nullptr);
    font->DrawWrappedText(&frame, layout.firstRight, 0, text, layout);

    CStr fitted;
    const std::uint32_t fit = font->FitText(text, static_cast<std::uint32_t>(layout.width), &fitted, cell & 1);
    if (fit > static_cast<std::uint32_t>(text.GetLength()) || fitted.GetLength() > static_cast<int>(fit)) std::abort();

    // A wrapped text has no line wider than the width.
    const CStr wrapped = font->WrapText(text, static_cast<std::uint32_t>(layout.width));
    int start = 0;
    for (;;) {
        const int feed = wrapped.FindChar('\n', start);
        const int end  = feed < 0 ? wrapped.GetLength() : feed;
        if (font->GetStringWidth(wrapped.Mid(start, end - start), -1) >= layout.width && end > start) std::abort();
        if (feed < 0) break;
        start = feed + 1;
    }

    std::uint32_t widest = 0, last = 0;
    font->MeasureWrappedParagraph(text, layout, &widest, &last);
    font->GetWrappedTextHeight(text, layout);
    font->GetWrappedTextWidth(text, layout);
    font->GetTextInkBottom(text);
    return 0;
}
