/*
 * Renders single glyphs of a small test font through CFontFace and checks the size, offsets and
 * pixels of their frames, the count of open faces and the fatal exits for unusable fonts. The
 * fixture writes the font file before each test, and Render draws a glyph into a fresh frame in
 * one fixed colour, so pixel bytes can be compared with literals. The open-face count belongs to
 * the whole process, so a face left open in one test would upset the counts expected in another.
 */
#include "rpg/graphics2d/fonts/FontFace.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"
#include "rpg/core/text/StringList.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/fonts/tests/TestFontFile.h"

namespace {

class FontFaceTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base one has to be called by hand,
        // before the font is written below Data.
        DataFolderTest::SetUp();
        WriteTestFont("Data/Resources/Test.ttf");
    }

    // Built on the heap and handed over by pointer, so the frame is neither copied nor moved after
    // rendering.
    struct Rendered {
        bool   ok;
        CFrame frame;
    };
    static std::unique_ptr<Rendered> Render(CFontFace& face, std::uint32_t code)
    {
        auto r = std::make_unique<Rendered>();
        // The three colour values differ, so a swapped channel shows: a fully covered pixel reads
        // 50, 100, 200, 255, which is blue, green, red, alpha in memory.
        r->ok  = face.RenderGlyph(&r->frame, code, CColor(200, 100, 50, 255));
        return r;
    }
};

TEST_F(FontFaceTest, GlyphFramesPlaceTheBaselineAtTheAscentAndShareTheYOffset)
{
    auto face = CFontFace::Open("Resources/Test.ttf", 10.0f);
    // The base height stays 0 until the face has rendered a glyph; after 'A' it is 8.
    EXPECT_EQ(face->GetBaseHeight(), 0);
    auto a = Render(*face, 'A');
    ASSERT_TRUE(a->ok);
    EXPECT_EQ(face->GetBaseHeight(), 8);
    EXPECT_EQ(a->frame.GetBitsPerPixel(), 32u);
    EXPECT_EQ(a->frame.GetWidth(), 10u);
    EXPECT_EQ(a->frame.GetHeight(), 10u);  // ascent 8 + descent 2
    EXPECT_EQ(a->frame.GetYOffset(), -1);  // 1 - descent
    EXPECT_EQ(a->frame.GetXOffset(), 0);
    // The box covers columns 1..8 and the 7 rows above the baseline (row 8).
    EXPECT_EQ(PixelBytes(a->frame, 1, 1), (std::vector<std::uint8_t>{50, 100, 200, 255}));
    EXPECT_EQ(PixelBytes(a->frame, 8, 7), (std::vector<std::uint8_t>{50, 100, 200, 255}));
    // Columns 0 and 9 and rows 0 and 8 lie just outside the box; index 3 is the alpha byte, so 0
    // means no ink.
    EXPECT_EQ(PixelBytes(a->frame, 0, 1)[3], 0);
    EXPECT_EQ(PixelBytes(a->frame, 9, 1)[3], 0);
    EXPECT_EQ(PixelBytes(a->frame, 1, 0)[3], 0);
    EXPECT_EQ(PixelBytes(a->frame, 1, 8)[3], 0);
}

TEST_F(FontFaceTest, FrameSizesFollowAdvanceAndBitmap)
{
    struct Case {
        std::uint32_t code;
        std::uint32_t width, height;
        bool          inked;
    } cases[] = {
        {' ', 10, 10, false},      // empty bitmap: advance wide, all zero
        {0x0300, 1, 10, false},    // advance 0 and no ink: one pixel wide
        {'f', 10, 10, true},       // bitmap wider than the advance of 5
        {'i', 4, 10, true},
        {'g', 10, 10, true},       // reaches below the baseline, inside the descent
        {0x10041, 10, 10, true},   // only the low 16 bits count: 'A'
    };
    auto face = CFontFace::Open("Resources/Test.ttf", 10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto r = Render(*face, c.code);
        ASSERT_TRUE(r->ok);
        EXPECT_EQ(r->frame.GetWidth(), c.width);
        // The height is 10 for every case, even the blank ones, because it comes from the ascent
        // and descent of the face and not from the ink of the glyph.
        EXPECT_EQ(r->frame.GetHeight(), c.height);
        EXPECT_EQ(r->frame.HasContent(), c.inked);
    }
    auto g = Render(*face, 'g');
    // Row 9 is the last row of the 10-pixel frame, so ink here shows that a descender is not cut
    // off.
    EXPECT_EQ(PixelBytes(g->frame, 1, 9)[3], 255);  // second row below the baseline
}

TEST_F(FontFaceTest, TheLibraryLivesWhileAFaceIsOpen)
{
    EXPECT_EQ(CFontFace::GetOpenFaceCount(), 0u);
    auto first  = CFontFace::Open("Resources/Test.ttf", 10.0f);
    auto second = CFontFace::Open("Resources/Test.ttf", 20.0f);
    EXPECT_EQ(CFontFace::GetOpenFaceCount(), 2u);
    first.reset();
    second.reset();
    EXPECT_EQ(CFontFace::GetOpenFaceCount(), 0u);
    // Closing the last face shut the library down; a new face starts it again.
    auto again = CFontFace::Open("Resources/Test.ttf", 20.0f);
    EXPECT_TRUE(Render(*again, 'A')->ok);
    // Twice the 8 of the 10-point face. The glyph has to be rendered first, or this would still be
    // 0.
    EXPECT_EQ(again->GetBaseHeight(), 16);
}

TEST_F(FontFaceTest, AFileThatIsMissingOrNotAFontEndsTheProgram)
{
    std::ofstream("Data/Resources/Text.ttf") << "not a font";
    for (const char* path : {"Resources/Missing.ttf", "Resources/Text.ttf"}) {
        // Cleared for each path, so that the second pass cannot be satisfied by the message box of
        // the first.
        ResetMessageBoxRecord();
        const auto code = CatchProcessExit([&] { CFontFace::Open(path, 10.0f); });
        EXPECT_EQ(code, std::optional<UINT>(1u));
        EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - FATAL ERROR");
        EXPECT_EQ(LastMessageBox().text,
                  std::string(path) + " is not a font file or could not be opened\n  error = 0x0000\n");
    }
    EXPECT_EQ(CFontFace::GetOpenFaceCount(), 0u);
}

TEST_F(FontFaceTest, AFaceWithoutAUnicodeMapEndsTheProgramAtItsFirstGlyph)
{
    const auto bytes = BuildTestFont(MakeTestFontGlyphs(), false);
    std::ofstream("Data/Resources/Roman.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ResetMessageBoxRecord();
    const auto code = CatchProcessExit([&] {
        auto face = CFontFace::Open("Resources/Roman.ttf", 10.0f);
        Render(*face, 'A');
    });
    EXPECT_EQ(code, std::optional<UINT>(1u));
    // rfind with position 0 matches at the start of the text only; the error number after the
    // prefix is left open.
    EXPECT_EQ(LastMessageBox().text.rfind("Invalid charmap.\n\n  error = 0x", 0), 0u) << LastMessageBox().text;
    // The face is owned inside the lambda, so a count of 0 shows that it was closed on the way out
    // through the exit.
    EXPECT_EQ(CFontFace::GetOpenFaceCount(), 0u);
}

TEST_F(FontFaceTest, FontFilesAreFoundBelowResources)
{
    RegisterFontFiles();
    ASSERT_EQ(GetFontFileList()->GetCount(), 1u);
    // The list holds the file name without the Resources folder.
    EXPECT_STREQ(GetFontFileList()->GetText(0), "Test.ttf");
}

}  // namespace
