/*
 * Reads skin borders from object text and draws them into small frames, then checks chosen pixels
 * or the bounds of all ink. The frames that the texts name are registered in SetUp, before a
 * border is read. Further tests cover which textures a border accepts, the defaults of skin data,
 * and that colours survive writing and reading back.
 */
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"
#include "rpg/windows/themes/AlphaSkinData.h"
#include "rpg/windows/themes/SkinBorder.h"
#include "rpg/windows/themes/SkinBorderDrawing.h"
#include "rpg/windows/themes/tests/SkinTestSupport.h"

#include <gtest/gtest.h>

namespace {

const CColor kStone(96, 96, 96, 255);
const CColor kRed(255, 0, 0, 255);

class SkinBorders : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        m_window = new CJWindow(m_screen, "Skinned");
        m_window->SetRect({0, 0, 100, 40});
        m_screen->AddChildAtTop(m_window, 0, nullptr, 0, 0, kPlaceNoGrow);
        PutSkinFrame("Stone", 8, 8, 16, [](std::int32_t, std::int32_t) { return kStone; });
        // A corner mask: opaque but for its outer corner pixel.
        PutSkinFrame("Corner", 4, 4, 32, [](std::int32_t x, std::int32_t y) {
            return CColor(0, 0, 0, x == 0 && y == 0 ? 0 : 255);
        });
        // Only the width of 100 is unfit for a texture; 64 is a power of two.
        PutSkinFrame("Wide", 100, 64, 16, [](std::int32_t, std::int32_t) { return kStone; });
        PutSkinFrame("Edge", 2, 2, 16, [](std::int32_t, std::int32_t) { return kRed; });
    }
    std::uint32_t Pixel(const CFrame& frame, std::int32_t x, std::int32_t y) const { return frame.GetPixel(x, y); }
    // Passes the colour through a 16-bit pixel, so that the expected value has lost the same low
    // bits as a drawn one.
    static std::uint32_t StonePixel()
    {
        CFrame one;
        one.Create(1, 1, 16);
        one.SetPixel(0, 0, &kStone);
        return one.GetPixel(0, 0);
    }

    CJWindow* m_window = nullptr;
};

TEST_F(SkinBorders, AClassicBorderInsetsItsFillByTheMarginInsideATwoPixelBevel)
{
    auto border = ReadSkinObject<CClassicSkinBorder>(
        "CClassicSkinBorder\n{\nBackground Color=0,0,255,255\nTop Outer Color=255,255,255,255\n"
        "Top Inner Color=200,200,200,255\nBottom Inner Color=60,60,60,255\nBottom Outer Color=10,10,10,255\n"
        "Texture Margin=3\n}\n");
    ASSERT_TRUE(border);
    auto frame = MakeTarget(100, 20);
    // With a margin of 3 in a 100 by 20 rectangle, the fill covers x 3 to 96 and y 3 to 16. The
    // bevel takes the outer two pixels on each side, which leaves a ring one pixel wide, at x 2
    // and 97, that nothing draws.
    DrawSkinBorder(*m_window, *frame, RECT{0, 0, 100, 20}, *border, true, false);
    CColor c;
    frame->GetPixelColor(3, 3, &c);
    EXPECT_GT(c.GetBlue(), 200);  // the fill starts at the margin ...
    frame->GetPixelColor(96, 16, &c);
    EXPECT_GT(c.GetBlue(), 200);  // ... and ends there
    EXPECT_EQ(Pixel(*frame, 2, 10), 0u);  // between the bevel and the fill
    EXPECT_EQ(Pixel(*frame, 97, 10), 0u);
    frame->GetPixelColor(0, 0, &c);
    EXPECT_EQ(c.GetRed(), 255);
    frame->GetPixelColor(1, 10, &c);
    // Column 1 is the inner bevel line, given as 200; the bound leaves room for rounding to the
    // pixel format.
    EXPECT_GT(c.GetRed(), 190);
    frame->GetPixelColor(99, 19, &c);
    EXPECT_LT(c.GetRed(), 20);
}

TEST_F(SkinBorders, AlphaBordersDrawEdgeArtOnlyWithATopLeftCornerImage)
{
    // The first case has a top centre and a bottom left image but no top left one, and then even
    // the images it names are not drawn. The second adds the top left image and its edge art
    // appears.
    struct Case {
        const char* extra;
        bool        edges;
    };
    const Case cases[] = {
        {"Top Center Highlight=Skin/Edge\nBottom Left Highlight=Skin/Edge\n", false},
        {"Top Left Highlight=Skin/Edge\nTop Center Highlight=Skin/Edge\n", true},
    };
    for (const Case& c : cases) {
        auto border = ReadSkinObject<CAlphaSkinBorder>(std::string("CAlphaSkinBorder\n{\nBackground Texture=Skin/Stone\n"
                                                                   "Top Left Alpha=Skin/Corner\n") +
                                                       c.extra + "}\n");
        ASSERT_TRUE(border);
        auto frame = MakeTarget(100, 40);
        DrawSkinBorder(*m_window, *frame, RECT{0, 0, 100, 40}, *border, true, false);
        // Looked at only without edge art, since the 2 by 2 corner image may cover these very
        // pixels.
        if (!c.edges) {
            EXPECT_EQ(Pixel(*frame, 0, 0), 0u);            // cut by the mask
            EXPECT_EQ(Pixel(*frame, 1, 1), StonePixel());  // the texture through the mask
        }
        EXPECT_EQ(Pixel(*frame, 50, 20), StonePixel());
        CColor top;
        frame->GetPixelColor(50, 0, &top);
        // Edge is pure red and the stone has a red of 96, so a full red at the middle of the top
        // row means that the top centre image was drawn. Comparing with c.edges tests its presence
        // and its absence in one line.
        EXPECT_EQ(top.GetRed() == 255, c.edges) << c.extra;
    }
}

TEST_F(SkinBorders, TextureWithoutMasksTilesThePlainRectangleAndLargeMasksAreClipped)
{
    auto plain = ReadSkinObject<CAlphaSkinBorder>("CAlphaSkinBorder\n{\nBackground Texture=Skin/Stone\n}\n");
    ASSERT_TRUE(plain);
    auto frame = MakeTarget(100, 40);
    DrawSkinBorder(*m_window, *frame, RECT{0, 0, 100, 40}, *plain, true, false);
    // 100 is not a multiple of 8: twelve whole tiles leave 4 pixels, and the last tile is cut
    // there instead of leaving a gap or running over.
    EXPECT_EQ(InkOf(*frame), (Ink{0, 0, 100, 40}));

    // Masks larger than the rectangle draw only inside it.
    PutSkinFrame("Huge", 64, 64, 32, [](std::int32_t, std::int32_t) { return CColor(0, 0, 0, 255); });
    auto huge = ReadSkinObject<CAlphaSkinBorder>(
        "CAlphaSkinBorder\n{\nBackground Texture=Skin/Stone\nTop Left Alpha=Skin/Huge\nBottom Right Alpha=Skin/Huge\n}\n");
    ASSERT_TRUE(huge);
    // Without this the ink of the first drawing would still fill the frame and hide the smaller
    // bounds expected below.
    frame->Clear();
    COffsetClippedProxyFrame proxy(frame.get());  // the window's drawing frame, clipped to its parent
    m_window->SetFrameToContent(proxy);
    // The rectangle is 20 by 10 and each mask 64 by 64, so both reach far past it on their open
    // sides.
    DrawSkinBorder(*m_window, proxy, RECT{10, 10, 30, 20}, *huge, true, false);
    EXPECT_EQ(InkOf(*frame), (Ink{10, 10, 30, 20}));
}

TEST_F(SkinBorders, TexturesMustHavePowerOfTwoSidesAndTitlePlateIsTheTopDecal)
{
    auto border = ReadSkinObject<CAlphaSkinBorder>(
        "CAlphaSkinBorder\n{\nBackground Texture=Skin/Wide\nTitle Plate=Skin/Edge\n}\n");
    ASSERT_TRUE(border);
    // The reference was reset to none while reading, since 100 & 99 is 96 and not 0; the getter
    // then finds no frame.
    EXPECT_EQ(border->GetBackgroundTexture(), nullptr);  // 100 is not a power of two
    EXPECT_NE(border->GetDecal(CAlphaSkinBorder::kDecalTop), nullptr);

    // The counterpart: an 8 by 8 frame is kept, so the null above comes from the size and not from
    // the way the name is looked up.
    auto accepted = ReadSkinObject<CAlphaSkinBorder>("CAlphaSkinBorder\n{\nBackground Texture=Skin/Stone\n}\n");
    ASSERT_TRUE(accepted);
    EXPECT_NE(accepted->GetBackgroundTexture(), nullptr);
}

TEST_F(SkinBorders, SkinDataDefaultsToAnAlphaWindowBorderAndFallsBackToTheDefaultFont)
{
    // Made directly, without reading a file, so these are the values the constructor gives.
    CAlphaSkinData data;
    EXPECT_NE(dynamic_cast<CAlphaSkinBorder*>(data.m_pWindowBorder), nullptr);
    EXPECT_NE(dynamic_cast<CClassicSkinBorder*>(data.m_pListBoxBorder), nullptr);
    EXPECT_NE(dynamic_cast<CClassicSkinBorder*>(data.m_pButtonBorder), nullptr);
    EXPECT_EQ(data.m_pPressedButtonBorder, nullptr);
    EXPECT_EQ(data.m_nSpacing, 8);
    // No font was set, so each getter falls back to the default font.
    EXPECT_EQ(data.GetGeneralFont(), m_font.get());
    EXPECT_EQ(data.GetHeadingFont(), m_font.get());
    EXPECT_EQ(data.GetStaticTextFont(), m_font.get());
}

TEST_F(SkinBorders, AClassicBorderWrittenBackReadsWithTheColoursItWasReadWith)
{
    const struct {
        const char* body;  // the border's lines as read
        // A pointer to member, so that one loop can test a different colour in each case.
        CColor CClassicSkinBorder::*colour;
        CColor      expected;
    } cases[] = {
        {"", &CClassicSkinBorder::m_topOuter, CColor(255, 255, 255, 24)},  // the light and dark tints by default
        {"", &CClassicSkinBorder::m_bottomOuter, CColor(0, 0, 0, 128)},
        {"Top Inner Color=0,0,0,0\n", &CClassicSkinBorder::m_topInner, CColor(0, 0, 0, 0)},
        {"Bottom Inner Color=10,20,30,64\n", &CClassicSkinBorder::m_bottomInner, CColor(10, 20, 30, 64)},
        {"Background Color=30,26,34\n", &CClassicSkinBorder::m_backgroundColour, CColor(30, 26, 34, 255)},
    };
    for (const auto& c : cases) {
        auto read = ReadSkinObject<CClassicSkinBorder>(std::string("CClassicSkinBorder\n{\n") + c.body + "}\n");
        ASSERT_TRUE(read) << c.body;
        const std::string written = WriteText(*read);
        // Starts with the default colours, so a colour lost in writing would show up as its
        // default tint.
        CClassicSkinBorder again;
        ASSERT_TRUE(LoadText(again, written)) << written;
        // The first reading and the one from the written text have to match the same expected
        // colour, so an error in either is found.
        for (const CClassicSkinBorder* border : {read.get(), &again}) {
            const CColor& colour = border->*c.colour;
            EXPECT_EQ(colour.GetRed(), c.expected.GetRed()) << c.body << written;
            EXPECT_EQ(colour.GetGreen(), c.expected.GetGreen()) << c.body << written;
            EXPECT_EQ(colour.GetBlue(), c.expected.GetBlue()) << c.body << written;
            EXPECT_EQ(colour.GetAlpha(), c.expected.GetAlpha()) << c.body << written;
        }
    }
}

} // namespace
