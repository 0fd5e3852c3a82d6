#include "rpg/graphics2d/fonts/FontBitmap.h"

#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"

#include <fstream>

namespace {

using FontBitmap = FontTest;

TEST(FontBitmapRange, TheRangeTestTakesTheDifferenceUnsigned)
{
    struct Case {
        std::uint32_t code;
        std::int32_t  first, last;
        std::uint32_t frames;
        bool          found;
        std::uint32_t frame;
    } cases[] = {
        {31, 32, 125, 200, false, 0},   // below the first code: a huge difference
        {32, 32, 125, 200, true, 0},
        {150, 32, 125, 200, true, 118}, // Last bounds the difference, not the code
        {157, 32, 125, 200, true, 125},
        {158, 32, 125, 200, false, 0},
        {125, 32, 125, 94, true, 93},   // 94 frames serve 32 to 125
        {126, 32, 125, 94, false, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t frame = 0;
        EXPECT_EQ(FindBitmapFrame(c.code, c.first, c.last, c.frames, &frame), c.found) << c.code;
        if (c.found) { EXPECT_EQ(frame, c.frame) << c.code; }
    }
}

TEST(FontBitmapRange, TheSequenceIsNamedAfterTheFontFile)
{
    CStr folder, name;
    GetBitmapSequenceLocation(CStr("Resources/Fonts/Big.FONT.TXT"), &folder, &name);
    EXPECT_STREQ(folder.GetCString(), "Resources/Fonts");
    EXPECT_STREQ(name.GetCString(), "Big");
}

TEST_F(FontBitmap, FramesOfTheRangeComeFromTheSequenceAndOthersFromTheFace)
{
    std::filesystem::create_directories("Data/Resources/Fonts");
    std::ofstream("Data/Resources/Fonts/Big.FONT.TXT")
        << "CFontBitmap\r\n{\r\n\tPoint Size=10\r\n\tFirst ASCII=65\r\n\tLast ASCII=1\r\n}\r\n";
    GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
    auto* font = static_cast<CFontBitmap*>(GetFontList()->GetAt(0));
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->IsKindOf(CFontBitmap::GetStaticClassInfo()));

    // No sequence could be read: every code falls back to the TrueType glyphs.
    CFrame* fallback = font->GetGlyphFrame('A');
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetWidth(), 10u);
    ASSERT_NE(font->GetBitmapData(), nullptr);
    EXPECT_EQ(font->GetBitmapData()->GetFrameCount(), 0u);
    EXPECT_EQ(font->GetBaseHeight(), 8);

    // With frames for 'A' and 'B' (Last 1 admits two), those codes are served from them.
    for (std::uint32_t width : {3u, 5u}) {
        auto frame = std::make_unique<CFrame>();
        frame->Create(width, 4, 16);
        font->GetBitmapData()->AppendFrame(frame.release());
    }
    EXPECT_EQ(font->GetCharWidth('A'), 3);
    EXPECT_EQ(font->GetCharWidth('B'), 5);
    EXPECT_EQ(font->GetCharWidth('C'), 10);

    // Changing the size clears nothing of a bitmap font.
    CFrame* c = font->GetGlyphFrame('C');
    font->SetPointSize(20.0f);
    EXPECT_EQ(font->GetGlyphFrame('C'), c);
    EXPECT_EQ(font->GetCharWidth('A'), 3);
    GetFontList()->UnloadAll();
}

}  // namespace
