#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/core/text/StringList.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontFace.h"
#include "rpg/graphics2d/fonts/tests/TestFontFile.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/UnderConstructionLayerPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// With the test font at 10 points every glyph advances 10 pixels ('W' 12, 'i' 4) and a line is 7
// high.
constexpr std::int32_t kLine = 7;
const CColor kOrange(240, 140, 20, 255);
const CColor kBlue(20, 60, 200, 255);

class Placeholders : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        WriteTestFont("Data/Resources/!default.ttf");
        GetFontFileList()->UnloadAll();
        GetFontFileList()->AddItem("!default.ttf");
        m_savedDepth = GetScreenBitsPerPixel();
        SetScreenBitsPerPixel(16);
        // The border texture: a small two-colour frame in the global frame list (its converted
        // frame file for the 16-bit screen).
        CFrame border;
        border.Create(12, 12, 16);
        border.Fill(&kOrange);
        border.FillRectXY(3, 3, 9, 9, &kBlue);
        CMemoryStream record;
        border.WriteFrameRecord(&record);
        Put("Data/Cache/Resources/Under Construction.frm16", record.GetText());
        GetFrameList().Refresh();
        m_font = std::make_unique<CFont>();
        m_font->SetPointSize(10.0f);
        CLayerHolder::SetDefaultFont(m_font.get());
        ASSERT_TRUE(m_map.SetSize(256, 128));
    }
    void TearDown() override
    {
        CLayerHolder::SetDefaultFont(nullptr);
        m_font.reset();
        SetScreenBitsPerPixel(m_savedDepth);
        GetFontFileList()->UnloadAll();
        DataFolderTest::TearDown();
        GetFrameList().Refresh();
    }

    CUnderConstructionLayerPart* Place(const char* text, std::uint32_t maxWidth, float x, float y)
    {
        auto* part = new CUnderConstructionLayerPart;
        part->ResetToDefaults();
        part->SetText(CStr(text));
        part->SetMaxWidth(maxWidth);
        part->SetPosition(x, y);
        m_map.AddLayerPart(part);
        return part;
    }

    std::uint32_t             m_savedDepth = 16;
    std::unique_ptr<CFont>    m_font;
    CLayer                    m_map;
};

RECT RectOf(const CLayerPart& part)
{
    RECT r;
    part.GetScreenRect(r, 0, nullptr);
    return r;
}

TEST_F(Placeholders, TextIsWrappedAndTheBoxCentredBelowThePosition)
{
    CUnderConstructionLayerPart* empty = Place("", 400, 100, 50);
    EXPECT_STREQ(empty->GetWrappedText().GetCString(), "Under Construction");
    EXPECT_STREQ(empty->GetTypeName(), "Under Construction");
    EXPECT_EQ(empty->GetTextWidth(), 174);  // 16 letters, one 'i', one blank
    EXPECT_EQ(empty->GetTextHeight(), kLine);
    const RECT box = RectOf(*empty);
    EXPECT_EQ(box.left, 100 - 87 - 8);
    EXPECT_EQ(box.top, 50 - 8);
    EXPECT_EQ(box.right, 100 + 87 + 8);
    EXPECT_EQ(box.bottom, 50 + kLine + 8);

    // Each extra line adds a line and 2 pixels.
    CUnderConstructionLayerPart* wrapped = Place("Alpha beta gamma", 55, 40, 20);
    const CStr lines = m_font->WrapText(CStr("Alpha beta gamma"), 55);
    EXPECT_STREQ(wrapped->GetWrappedText().GetCString(), lines.GetCString());
    const std::int32_t count = 1 + static_cast<std::int32_t>(std::count(lines.GetCString(), lines.GetCString() + lines.GetLength(), '\n'));
    EXPECT_GE(count, 3);
    EXPECT_EQ(wrapped->GetTextWidth(), 50);  // "Alpha" and "gamma"
    EXPECT_EQ(wrapped->GetTextHeight(), count * kLine + (count - 1) * 2);
    wrapped->SetText(CStr("Wide iii"));
    EXPECT_EQ(wrapped->GetTextWidth(), 36);  // "Wide": 'W' is 12 wide, 'i' 4; "iii" goes below
    EXPECT_EQ(wrapped->GetTextHeight(), 2 * kLine + 2);
    EXPECT_EQ(RectOf(*wrapped).left, 40 - 18 - 8);
    EXPECT_EQ(RectOf(*wrapped).right, 40 + 18 + 8);
    wrapped->SetMaxWidth(100);
    EXPECT_EQ(wrapped->GetTextWidth(), 58);
    EXPECT_TRUE(wrapped->HitTest(40, 20, 0));
    EXPECT_FALSE(wrapped->HitTest(40, 20 + kLine + 8, 0));

    // The placeholder never goes to clients.
    CMessageBlock block;
    EXPECT_EQ(wrapped->WriteToBlock(block, false), 0u);
    EXPECT_EQ(block.GetSize(), 0u);
}

TEST_F(Placeholders, ScreenshotMatchesTheReferenceDrawing)
{
    CUnderConstructionLayerPart* empty = Place("", 400, 100, 16);
    CUnderConstructionLayerPart* wrapped = Place("Alpha beta gamma", 55, 40, 60);

    // What the map draws: each part hands its render object to the render list.
    CRenderList renderList;
    const std::int32_t offset[3] = {0, 0, 0};
    empty->Draw(nullptr, &renderList, nullptr, 0, offset);
    wrapped->Draw(nullptr, &renderList, nullptr, 0, offset);
    ASSERT_EQ(renderList.GetCount(), 2u);
    EXPECT_EQ(renderList.GetAt(0)->m_nSortKey, 16 * 8 + 1600);
    CFrame screenshot;
    screenshot.Create(256, 128, 16);
    const CColor black(0, 0, 0, 255);
    screenshot.Fill(&black);
    for (std::uint32_t i = 0; i < renderList.GetCount(); ++i)
        renderList.GetAt(i)->Draw(&screenshot);

    // The reference: the box inside the 8-pixel border, filled, the text lines centred from the
    // position down, laid out by hand from the font's metrics.
    CFrame reference;
    reference.Create(256, 128, 16);
    reference.Fill(&black);
    // The border texture repeats over the whole box from its top left corner.
    for (const RECT& box : {RectOf(*empty), RectOf(*wrapped)})
        for (LONG y = box.top; y < box.bottom; y += 12)
            for (LONG x = box.left; x < box.right; x += 12) {
                reference.FillRectXY(x, y, std::min(x + 12, box.right), std::min(y + 12, box.bottom), &kOrange);
                reference.FillRectXY(x + 3, y + 3, std::min(x + 9, box.right), std::min(y + 9, box.bottom), &kBlue);
            }
    reference.FillRectXY(100 - 87, 16, 100 + 87, 16 + kLine, &GetPlaceholderFillColor());
    m_font->DrawTextChars(&reference, 100, 16, "Under Construction", 1, 0);
    // The lines are the font's own wrapping of the text, drawn one line height apart.
    const CStr lines = m_font->WrapText(CStr("Alpha beta gamma"), 55);
    const std::int32_t count =
        1 + static_cast<std::int32_t>(std::count(lines.GetCString(), lines.GetCString() + lines.GetLength(), '\n'));
    reference.FillRectXY(40 - 25, 60, 40 + 25, 60 + count * kLine + (count - 1) * 2, &GetPlaceholderFillColor());
    for (std::int32_t i = 0, line = 0, start = 0; i <= lines.GetLength(); ++i) {
        if (i < lines.GetLength() && lines.GetAt(i) != '\n') continue;
        m_font->DrawText(&reference, 40, 60 + line++ * kLine, lines.Mid(start, i - start), 1, 0);
        start = i + 1;
    }

    int differing = 0;
    for (std::uint32_t y = 0; y < 128; ++y)
        for (std::uint32_t x = 0; x < 256; ++x) differing += screenshot.GetPixel(x, y) != reference.GetPixel(x, y);
    EXPECT_EQ(differing, 0);
}

}  // namespace
