/*
 * Writes small font files, loads them with txtGetFontTex and checks the glyph quads that drawing
 * leaves in the gfx recording, along with measuring, font sharing and the refusal of bad files.
 * Quad coordinates are in sixteenths of a pixel and relative to the draw's origin, so a 10 by 12
 * glyph appears as 160 by 192. Most tests share one fixture font. The last one runs on a real
 * renderer instead, to check that loading puts the texture folder back.
 */
#include "racing/zel/src/text/FontTex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/gfx/texture/TextureFile.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/text/DrawBuffer.h"
#include "racing/zel/src/text/tests/TextTestSupport.h"

namespace {

// 'A' 10 wide, 'B' 8 wide with +1 advance, '?' 6 wide; spacing 1, space 6, line height 20.
const std::vector<TestGlyph> kGlyphs = {{'?', 0, 0, 6, 12, 0, 0}, {'A', 10, 0, 10, 12, 0, 0}, {'B', 20, 0, 8, 12, 2, 1}};

// Each test starts with an empty recording and a freshly loaded font with a reference count of 1.
// The same glyphs are also saved as arial12, the default that a failed load falls back to.
class FontTexTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfxRecordingReset();
        folder = scratch.folder;
        FontFile(1.02f, 20, 1, 6, kGlyphs, {3}).Save(folder + "/test.fonttex");
        FontFile(1.02f, 20, 1, 6, kGlyphs, {3}).Save(scratch.Font("arial12"));
        font = txtGetFontTex((folder + "/test").c_str(), false);
        ASSERT_NE(font, nullptr);
        // The mode is a global that some tests change, so it is set again here for each test.
        txtMissingCharMode = 0;
    }
    void TearDown() override {
        txtFreeAllFontTex();
        gfxRecordingReset();
    }
    // The recorded quads of every draw, flattened: x, y, width, height per quad.
    std::vector<int> Quads() const {
        std::vector<int> out;
        for (const gfxRecordedQuads& d : gfxRecorded().draws)
            out.insert(out.end(), d.quads.begin(), d.quads.end());
        return out;
    }
    TextScratch scratch;
    std::string folder;
    txtFontTex* font = nullptr;
};

TEST_F(FontTexTest, LoadsHeaderGlyphsAndPages) {
    EXPECT_EQ(font->GetGlyphCount(), 3);
    EXPECT_EQ(font->GetFixedAdvance(), 10);
    EXPECT_EQ(font->GetDirectLast(), 2);
    EXPECT_EQ(font->GetPageCount(), 1);
    ASSERT_NE(font->GetPage(0), nullptr);
    // The page texture's name is the font's name with a two-digit page number added.
    EXPECT_EQ(gfxRecorded().requested.back(), "fonts/" + folder + "/test_00");
    EXPECT_EQ(gfxRecorded().folder, "textures");  // the previous folder is restored
    font->SetBilinear(true);
    EXPECT_TRUE(font->GetPage(0)->flags & gfxTextureBilinear);
    font->SetBilinear(false);
    EXPECT_FALSE(font->GetPage(0)->flags & gfxTextureBilinear);
}

TEST_F(FontTexTest, FontsLoadedAfterAShutdownAreFreedAtTheNextOne) {
    // A pipeline's shutdown calls what was registered with it and forgets it.
    const std::vector<void (*)()> calls = std::exchange(gfxRecorded().atShutdown, {});
    for (void (*call)() : calls)
        call();
    ASSERT_NE(txtGetFontTex((folder + "/test").c_str(), false), nullptr);
    const std::vector<void (*)()>& registered = gfxRecorded().atShutdown;
    EXPECT_NE(std::find(registered.begin(), registered.end(), &txtFreeAllFontTex), registered.end());
}

TEST_F(FontTexTest, DrawsProportionalQuadsAtTheOrigin) {
    const auto text = Wide("AB");
    font->Draw(100, 50, text.data(), 1, 1, nullptr, false, nullptr);
    ASSERT_EQ(gfxRecorded().draws.size(), 1u);
    const gfxRecordedQuads& d = gfxRecorded().draws[0];
    EXPECT_EQ(d.origin[0], 100.0f);
    EXPECT_EQ(d.colour, 0xFFFFFFFFu);
    EXPECT_EQ(d.texture, font->GetPage(0));
    // Pen starts at 0.499; B follows A's width plus spacing and sits 2 lower.
    EXPECT_EQ(Quads(), (std::vector<int>{7, 7, 160, 192, 183, 39, 128, 192}));
    EXPECT_EQ(d.texels, (std::vector<std::uint8_t>{10, 0, 10, 12, 20, 0, 8, 12}));
    // Point sampling while drawing, then linear magnification again.
    EXPECT_EQ(gfxRecorded().mag, gfxFilterLinear);
    EXPECT_EQ(gfxRecorded().min, gfxFilterPoint);
}

// The renderer replaces the table; the named calls then reach its entries, not the recording.
TEST_F(FontTexTest, DrawingGoesThroughTheInstalledTable) {
    // These are static because a lambda that converts to a plain function pointer cannot capture
    // locals.
    static int drawn = 0;
    static gfxTexture* bound = nullptr;
    // Starts as a copy of the current table, so the entries that are not replaced keep working.
    gfxTextServices renderer = gfxText();
    renderer.SetTexture = [](gfxTexture* texture) { bound = texture; };
    renderer.DrawTextQuads = [](const float*, const std::int16_t*, const std::uint8_t*, int count, std::uint32_t,
                                bool) { drawn += count; };
    gfxSetTextServices(&renderer);
    const auto text = Wide("AB");
    font->Draw(100, 50, text.data(), 1, 1, nullptr, false, nullptr);
    // The recording table goes back in before the local `renderer` leaves scope; later tests
    // depend on it.
    gfxSetTextServices(nullptr);
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(bound, font->GetPage(0));
    EXPECT_TRUE(gfxRecorded().draws.empty());
}

TEST_F(FontTexTest, WrapsAtTheLastSpace) {
    const auto text = Wide("A A");
    txtDrawParams p;
    p.flags = txtDrawParams::kWordWrap;
    // The first A ends at 10 and fits. The second would start at 17 and end at 27, so it moves to
    // the next line, where y is (20 + 0.499) * 16, cut to 327.
    p.clipRight = 11;
    font->Draw(0, 0, text.data(), 1, 1, &p, false, nullptr);
    EXPECT_EQ(Quads(), (std::vector<int>{7, 7, 160, 192, 7, 327, 160, 192}));
    EXPECT_EQ(p.cursorY, 20);
}

TEST_F(FontTexTest, CutsALongWordWithOneWarningPerBreak) {
    ReportCapture capture;
    const auto text = Wide("AAAA");
    txtDrawParams p;
    p.flags = txtDrawParams::kWordWrap;
    // Two glyphs end at 21 and fit, while a third would end at 32. With no space to break at, the
    // word is cut into two lines of two, which is one break and so one warning.
    p.clipRight = 25;
    font->Draw(0, 0, text.data(), 1, 1, &p, false, nullptr);
    EXPECT_EQ(Quads(), (std::vector<int>{7, 7, 160, 192, 183, 7, 160, 192, 7, 327, 160, 192, 183, 327, 160, 192}));
    std::size_t warnings = 0;
    // Stepping `at` past each hit keeps find from returning the same one again.
    for (std::size_t at = 0; (at = capture.debug.find("not enough room for word wrapping", at)) != std::string::npos; ++at)
        ++warnings;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(FontTexTest, ClipsHiddenGlyphsButAdvancesPastThem) {
    const auto text = Wide("BAB");
    txtDrawParams p;
    p.flags = 0;
    p.clipLeft = 5;
    // B advances 8 + 1 + 1 = 10, so A starts at 10 and the last B covers 21 to 29, one past the
    // clip. A's x of 167 shows that the hidden first B still moved the pen.
    p.clipRight = 28;
    font->Draw(0, 0, text.data(), 1, 1, &p, false, nullptr);
    // The first B starts left of the clip, the last one ends past it: only A is drawn.
    EXPECT_EQ(Quads(), (std::vector<int>{167, 7, 160, 192}));
}

TEST_F(FontTexTest, AlignsToTheRightClip) {
    const auto text = Wide("A");
    txtDrawParams p;
    p.flags = txtDrawParams::kRight;
    p.clipRight = 100;
    font->Draw(0, 0, text.data(), 1, 1, &p, false, nullptr);
    // The glyph's right edge meets the clip: 100 - 10 = 90 pixels, with the spacing after the last
    // glyph left out.
    EXPECT_EQ(Quads()[0], 7 + 90 * 16);
    gfxRecorded().draws.clear();
    p.flags = txtDrawParams::kCentre;
    // The params carry the pen position between draws, so x is put back before they are used
    // again.
    p.cursorX = 0;
    font->Draw(0, 0, text.data(), 1, 1, &p, false, nullptr);
    // Centring halves the free 90 pixels, and 45 * 16 equals 90 * 8.
    EXPECT_EQ(Quads()[0], 7 + 90 * 8);
}

TEST_F(FontTexTest, MeasuresWithoutDrawing) {
    const auto text = Wide("AB\n");
    std::int32_t w = 0, h = 0;
    font->GetTextSize(&w, &h, text.data(), 1, 1, nullptr);
    // A advances 10 + 1 and B 8 + 1, plus B's own extra advance of 1. The spacing after the last
    // glyph counts here, unlike in right alignment.
    EXPECT_EQ(w, 11 + 9 + 1);
    EXPECT_EQ(h, 1);  // the empty last line does not count
    const auto two = Wide("A\nAB");
    font->GetTextSize(&w, &h, two.data(), 2, 1, nullptr);
    // The horizontal scale of 2 doubles widths and spacing, but B's extra advance stays 1. The
    // second line is the wider one and sets the result.
    EXPECT_EQ(w, 22 + 18 + 1);
    // The height is the last line's y plus 1, so 20 + 1.
    EXPECT_EQ(h, 21);
    EXPECT_TRUE(gfxRecorded().draws.empty());
}

TEST_F(FontTexTest, EmptyRangeLeavesTheParamsAlone) {
    const auto text = Wide("AB");
    txtDrawParams p;
    // The range starts at the text's end, so it holds no characters. The 77 is a marker that any
    // measuring would overwrite.
    p.first = 2;
    p.measuredWidth = 77;
    font->Draw(0, 0, text.data(), 1, 1, &p, false, nullptr);
    EXPECT_EQ(p.measuredWidth, 77);
    EXPECT_EQ(p.cursorX, 0);
    const auto empty = Wide("");
    font->Draw(0, 0, empty.data(), 1, 1, &p, false, nullptr);
    EXPECT_EQ(p.measuredWidth, 77);
    EXPECT_TRUE(gfxRecorded().draws.empty());
}

TEST_F(FontTexTest, BackspaceMovesBackAQuarterSpace) {
    // A quarter of 30 is 7.5, but the pen moves back by 7: the division drops the fraction, which
    // this width makes visible.
    FontFile(1.02f, 20, 1, 30, kGlyphs, {3}).Save(folder + "/wide.fonttex");
    txtFontTex* wide = txtGetFontTex((folder + "/wide").c_str(), false);
    const auto text = Wide("\bA");
    wide->Draw(0, 0, text.data(), 1, 1, nullptr, false, nullptr);
    EXPECT_EQ(Quads()[0], static_cast<int>((0.499f - 7.0f) * 16));
}

TEST_F(FontTexTest, MissingCharactersAdvanceOrBecomeQuestionMarks) {
    ReportCapture capture;
    const auto text = Wide("AzA");
    txtMissingCharMode = 1;
    font->Draw(0, 0, text.data(), 1, 1, nullptr, false, nullptr);
    EXPECT_NE(capture.debug.find("Missing 'z' char 0x007A (122) in"), std::string::npos);
    // In mode 1 the missing 'z' draws nothing and advances by the space width of 6, so the second
    // A starts at 11 + 6.
    EXPECT_EQ(Quads(), (std::vector<int>{7, 7, 160, 192, (11 + 6) * 16 + 7, 7, 160, 192}));
    gfxRecorded().draws.clear();
    txtMissingCharMode = 2;
    font->Draw(0, 0, text.data(), 1, 1, nullptr, false, nullptr);
    // Three quads of four numbers each: in mode 2 the '?' takes the place of 'z'.
    EXPECT_EQ(Quads().size(), 12u);
    EXPECT_EQ(gfxRecorded().draws[0].texels[4], 0);  // the '?' glyph
}

TEST_F(FontTexTest, DeferredDrawingGoesThroughTheBuffer) {
    txtDrawBuffer buffer;
    const auto text = Wide("AB");
    font->Draw(0, 0, text.data(), 1, 1, nullptr, false, &buffer);
    EXPECT_TRUE(gfxRecorded().draws.empty());
    EXPECT_EQ(buffer.NodeCount(), 1);
    // Position and colour come from Flush, not from the Draw that filled the buffer.
    buffer.Flush(10, 20, 0xFF00FF00);
    ASSERT_EQ(gfxRecorded().draws.size(), 1u);
    EXPECT_EQ(gfxRecorded().draws[0].colour, 0xFF00FF00u);
    EXPECT_EQ(gfxRecorded().draws[0].origin[1], 20.0f);
    buffer.Clear();
    EXPECT_EQ(buffer.NodeCount(), 0);
}

TEST_F(FontTexTest, SharingAndTheDefaultFallback) {
    ReportCapture capture;
    // Names are matched without regard to case, so this gives the loaded font again and adds a
    // reference.
    EXPECT_EQ(txtGetFontTex((folder + "/TEST").c_str(), false), font);
    EXPECT_EQ(font->GetRefCount(), 2);
    txtFreeFontTex(font);
    EXPECT_EQ(font->GetRefCount(), 1);

    txtFontTex* missing = txtGetFontTex("nosuchfont", false);
    ASSERT_NE(missing, nullptr);
    // The default font is loaded but keeps the requested name, so a second request for that name
    // shares it and does not go through the failure again.
    EXPECT_STREQ(missing->GetName(), "nosuchfont");
    EXPECT_NE(capture.debug.find("Failed to load font nosuchfont"), std::string::npos);
    EXPECT_EQ(txtGetFontTex("NoSuchFont", false), missing);
    EXPECT_EQ(missing->GetRefCount(), 2);

    // With the default's file gone, a new missing name has nothing to fall back to and yields
    // null, although the earlier fallback font is still loaded.
    std::remove(scratch.Font("arial12").c_str());
    EXPECT_EQ(txtGetFontTex("othermissing", false), nullptr);
    EXPECT_NE(capture.debug.find("Failed to load default font (arial12)"), std::string::npos);
}

TEST_F(FontTexTest, VersionAndDirectTable) {
    // Version 1.0: no fixed advance or 1.02 fields; the glyph count is at offset 16.
    FontFile(1.0f, 20, 1, 6, kGlyphs, {3}).Save(folder + "/old.fonttex");
    txtFontTex* old = txtGetFontTex((folder + "/old").c_str(), false);
    EXPECT_EQ(old->GetGlyphCount(), 3);
    EXPECT_EQ(old->GetFixedAdvance(), 10);

    // One glyph below 256 at index 0: the direct table is off and look-ups search.
    FontFile(1.02f, 20, 1, 6, {{'A', 0, 0, 5, 5, 0, 0}, {0x400, 0, 0, 5, 5, 0, 0}, {0x401, 0, 0, 5, 5, 0, 0}}, {3})
        .Save(folder + "/cyr.fonttex");
    txtFontTex* cyr = txtGetFontTex((folder + "/cyr").c_str(), false);
    // FindGlyph answers an index into the glyph list, or -1 when the character is absent. Both
    // kinds of look-up have to agree on that.
    EXPECT_EQ(cyr->GetDirectLast(), 0);
    EXPECT_EQ(cyr->FindGlyph('A'), 0);
    EXPECT_EQ(cyr->FindGlyph(0x401), 2);
    EXPECT_EQ(cyr->FindGlyph('B'), -1);
}

TEST_F(FontTexTest, RefusesBadCounts) {
    ReportCapture capture;
    ByteWriter pages = FontFile(1.02f, 20, 1, 6, kGlyphs, std::vector<std::uint32_t>(25, 3));
    pages.Save(folder + "/pages.fonttex");
    txtFontTex* f = txtGetFontTex((folder + "/pages").c_str(), false);
    ASSERT_NE(f, nullptr);  // the default font under the bad file's name
    EXPECT_NE(capture.debug.find("bad page count (25)"), std::string::npos);

    ByteWriter glyphs = FontFile(1.02f, 20, 1, 6, kGlyphs, {3});
    // In a 1.02 file the glyph count sits at offset 44. The value is 268435456 in decimal, as the
    // report prints it.
    glyphs.PatchU32(44, 0x10000000);
    glyphs.Save(folder + "/glyphs.fonttex");
    EXPECT_NE(txtGetFontTex((folder + "/glyphs").c_str(), false), nullptr);
    EXPECT_NE(capture.debug.find("bad glyph count (268435456)"), std::string::npos);

    // Metrics that would overflow the layout arithmetic.
    FontFile(1.0f, 20, 1, 0x40000000, kGlyphs, {3}).Save(folder + "/metric.fonttex");
    EXPECT_NE(txtGetFontTex((folder + "/metric").c_str(), false), nullptr);
    EXPECT_NE(capture.debug.find("bad metric (1073741824)"), std::string::npos);
}

// Runs on a started renderer, where the folder is the renderer's own state and not a field of the
// recording.
class FontTexRendererTest : public GfxTest {};

TEST_F(FontTexRendererTest, LoadingFontsThroughTheRendererPutsTheTextureFolderBackForGood)
{
    Start("memory");
    TextScratch scratch;
    FontFile(1.02f, 20, 1, 6, kGlyphs, {3}).Save(scratch.Font("first"));
    FontFile(1.02f, 20, 1, 6, kGlyphs, {3}).Save(scratch.Font("second"));
    gfxSetTextureFolder("texture_x");
    // The renderer keeps the folder it is given; the one put back must outlive the load.
    for (const char* name : {"first", "second"}) {
        txtFontTex* font = txtGetFontTex(name, false);
        ASSERT_NE(font, nullptr);
        EXPECT_STREQ(gfxTextureFolderName(), "texture_x");
        txtFreeFontTex(font);
    }
    txtFreeAllFontTex();
    gfxSetTextureFolder("texture");
}

} // namespace
