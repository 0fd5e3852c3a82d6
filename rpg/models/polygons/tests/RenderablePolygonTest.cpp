/*
 * Checks the polygon from its defaults through flags, sorting and list filing to the pixels it
 * leaves in a frame. Most tests set points and properties, call Draw with local render lists, and
 * then inspect the filed render object or draw it into a white 16-bit frame. Private settings are
 * reached by reading a line of text into the named property, the way stored values arrive. The
 * animated tests add a fixture that writes small sequence files into a data folder and points the
 * shared texture list at them, then steps time by hand.
 */
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/models/polygons/RenderablePolygon.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace LayerPartFlags;

namespace {

void SetPoints(CRenderablePolygon& polygon, std::initializer_list<Poly2DPoint> points)
{
    polygon.GetPolygon().SetPoints(points.begin(), static_cast<std::uint32_t>(points.size()));
}

void SetOnGround(CRenderablePolygon& polygon, bool on)
{
    // The flag has no setter on the class, so it is changed through its property, with the value
    // given as text.
    ReadLineInto(*CRenderablePolygon::GetStaticClassInfo()->FindProperty("On Ground"), &polygon,
                 on ? "x=1\n" : "x=0\n");
}

// A 16-bit frame of the size, every pixel white.
void MakeWhite(CFrame& frame, std::uint32_t width, std::uint32_t height)
{
    frame.Create(width, height, 16);
    // The pitch counts pixels of two bytes, and bytes of 0xFF make each pixel 0xFFFF.
    std::memset(frame.GetPixels(), 0xFF, std::size_t(frame.GetPitch()) * height * 2);
}

std::uint16_t Pixel16(const CFrame& frame, std::uint32_t x, std::uint32_t y)
{
    std::uint16_t value;
    std::memcpy(&value, frame.GetPixels() + (std::size_t(y) * frame.GetPitch() + x) * 2, 2);
    return value;
}

}  // namespace

TEST(RenderablePolygon, NewPolygonIsABlackTriangleOnTheGround)
{
    CRenderablePolygon polygon;
    EXPECT_EQ(polygon.GetPolygon().GetCount(), 3u);
    EXPECT_EQ(polygon.GetRenderType(), RenderType::kBlack);
    // Equality, not a bit test: it also shows that the up-to-date bit is clear, so the first Draw
    // computes the sort key and position.
    EXPECT_EQ(polygon.GetRenderFlags(), CRenderablePolygon::kOnGround);
    EXPECT_STREQ(polygon.GetClassInfo()->GetParent()->GetName(), "CFreeRangePoly");
}

TEST(RenderablePolygon, RenderTypeDecidesStationary)
{
    struct Case {
        std::uint32_t type;
        bool          stationaryBefore;
        bool          stationaryAfter;
    };
    // The known types start from the opposite flag, so a call that did nothing would fail. Type 42
    // runs from both states, to show that neither is changed.
    const Case cases[] = {
        {RenderType::kWarped, true, false},   {RenderType::kTextured, false, true},
        {RenderType::kAnimated, true, false}, {RenderType::kShadow, false, true},
        {42, true, true},                     {42, false, false},  // outside the table: left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CRenderablePolygon polygon;
        c.stationaryBefore ? polygon.AddFlags(kStationary) : polygon.RemoveFlags(kStationary);
        polygon.SetRenderType(c.type);
        EXPECT_EQ(polygon.HasFlags(kStationary), c.stationaryAfter);
    }
}

TEST(RenderablePolygon, DrawFilesTheRenderObjectByPlaceAndClip)
{
    const RECT view{0, 0, 640, 480};
    const RECT elsewhere{1000, 1000, 1100, 1100};
    struct Case {
        const char*                  name;
        std::vector<Poly2DPoint>     points;
        bool                         onGround;
        const RECT*                  clip;
        bool                         giveSorted;
        int                          inGround, inSorted;
    };
    // The two-point polygon is still filed, because Draw does not count points; the render object
    // refuses to fill it later.
    const Case cases[] = {
        {"on the ground", {{10, 10}, {50, 10}, {30, 40}}, true, &view, true, 1, 0},
        {"sorted", {{10, 10}, {50, 10}, {30, 40}}, false, &view, true, 0, 1},
        {"outside the clip", {{10, 10}, {50, 10}, {30, 40}}, true, &elsewhere, true, 0, 0},
        {"sorted without a sorted list", {{10, 10}, {50, 10}, {30, 40}}, false, &view, false, 0, 0},
        {"two points", {{10, 10}, {50, 40}}, true, &view, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRenderablePolygon polygon;
        polygon.GetPolygon().SetPoints(c.points.data(), static_cast<std::uint32_t>(c.points.size()));
        SetOnGround(polygon, c.onGround);
        CRenderList ground, sorted;
        // The polygon's Draw leaves its offset argument unread, so null serves here.
        polygon.Draw(&ground, c.giveSorted ? &sorted : nullptr, c.clip, 0, nullptr);
        EXPECT_EQ(ground.GetCount(), std::uint32_t(c.inGround));
        EXPECT_EQ(sorted.GetCount(), std::uint32_t(c.inSorted));
        if (c.inGround + c.inSorted == 1) {
            const auto* object = (c.inGround ? ground.GetAt(0) : sorted.GetAt(0));
            // The list holds the polygon's own render object, not a copy, and the object names the
            // polygon as its owner.
            EXPECT_EQ(object, &polygon.GetRenderObject());
            EXPECT_EQ(object->m_pOwner, &polygon);
        }
    }
}

TEST(RenderablePolygon, SortKeyLiesYSortBelowTheRectangle)
{
    CRenderablePolygon polygon;
    SetPoints(polygon, {{10, 20}, {50, 20}, {30, 60}});
    // A negative YSort moves the sort line up into the rectangle, here from 60 to 45.
    ReadLineInto(*CRenderablePolygon::GetStaticClassInfo()->FindProperty("YSort"), &polygon, "x=-15\n");
    polygon.OnPositionChanged();
    const CPolygonRenderObject& object = polygon.GetRenderObject();
    EXPECT_EQ(object.m_nSortKey, (60 - 15) * 8);
    EXPECT_EQ(object.m_nX, 10);
    EXPECT_EQ(object.m_nY, 20);
    EXPECT_TRUE(polygon.GetRenderFlags() & CRenderablePolygon::kRenderObjectUpToDate);

    // Points far out and a huge offset (as a damaged map may hold) give a key at the limit.
    SetPoints(polygon, {{1e30f, 1e30f}, {2e30f, 1e30f}, {std::numeric_limits<float>::quiet_NaN(), 3e30f}});
    // 2,000,000,000 x 8 is 16,000,000,000, far above the 32-bit maximum of 2,147,483,647, so the
    // key has to stop at the limit instead of wrapping.
    ReadLineInto(*CRenderablePolygon::GetStaticClassInfo()->FindProperty("YSort"), &polygon, "x=2000000000\n");
    polygon.OnPositionChanged();
    EXPECT_EQ(object.m_nSortKey, std::numeric_limits<std::int32_t>::max());
    CRenderList ground;
    const RECT view{0, 0, 640, 480};
    polygon.Draw(&ground, nullptr, &view, 0, nullptr);
    // The rectangle lies outside the view, so the clip test drops the polygon before it is filed.
    EXPECT_EQ(ground.GetCount(), 0u);
}

TEST(RenderablePolygon, HighlightAndRedrawFollowTheFlags)
{
    CRenderablePolygon polygon;
    // Warped is a changing type, so this clears the Stationary flag and the object must be redrawn
    // every frame.
    polygon.SetRenderType(RenderType::kWarped);
    polygon.AddFlags(kMarker);
    CRenderList ground;
    const RECT view{0, 0, 640, 480};
    polygon.Draw(&ground, nullptr, &view, 1, nullptr);
    EXPECT_TRUE(polygon.GetRenderObject().IsHighlighted());
    EXPECT_TRUE(polygon.GetRenderObject().RedrawsEveryFrame());
    polygon.SetRenderType(RenderType::kBlack);
    // The marker flag is still set, so the highlight ends through the argument alone, while the
    // black type has made the polygon stationary again.
    polygon.Draw(&ground, nullptr, &view, 0, nullptr);
    EXPECT_FALSE(polygon.GetRenderObject().IsHighlighted());
    EXPECT_FALSE(polygon.GetRenderObject().RedrawsEveryFrame());
}

TEST(RenderablePolygon, RenderObjectFillsByTypeAndMarksTheTargetDirty)
{
    struct Case {
        std::uint32_t type;
        std::uint16_t inside;
    };
    // White is 31, 63, 31 in its 5, 6 and 5 bit fields; halved and rounded down that is 15, 31,
    // 15, which packs to 0x7BEF.
    const Case cases[] = {
        {RenderType::kBlack, 0x0000},
        {RenderType::kShadow, 0x7BEF},  // each field of white halved
        {RenderType::kTextured, 0xFFFF},  // no ground texture listed: nothing to fill with
        {42, 0xFFFF},                     // a type from a damaged file: nothing drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CRenderablePolygon polygon;
        // The first point is repeated at the end to close the outline. Pixel (30, 30) lies inside
        // the square and (1, 1) outside.
        SetPoints(polygon, {{4, 4}, {60, 4}, {60, 60}, {4, 60}, {4, 4}});
        polygon.SetRenderType(c.type);
        CRenderList ground;
        const RECT view{0, 0, 64, 64};
        polygon.Draw(&ground, nullptr, &view, 0, nullptr);
        // All four types are filed, even those that paint nothing; the difference shows when the
        // object is drawn.
        ASSERT_EQ(ground.GetCount(), 1u);
        CFrame target;
        MakeWhite(target, 64, 64);
        ground.GetAt(0)->Draw(&target);
        EXPECT_EQ(Pixel16(target, 30, 30), c.inside);
        EXPECT_EQ(Pixel16(target, 1, 1), 0xFFFF);
    }

    CRenderablePolygon polygon;
    SetPoints(polygon, {{40, 40}, {60, 40}, {60, 60}, {40, 60}, {40, 40}});
    CRenderList ground;
    const RECT view{0, 0, 640, 480};
    polygon.Draw(&ground, nullptr, &view, 0, nullptr);
    CDirtyRectFrame back;
    back.Create(64, 64, 16);
    back.SetBufferCount(1);
    back.AdvanceBuffer();
    back.ResetEraseGrid();
    // The cell must start clean, or the check after the draw would prove nothing.
    ASSERT_FALSE(back.GetEraseGrid().IsCellDirty(1, 1));
    ground.GetAt(0)->Draw(&back);
    EXPECT_TRUE(back.GetEraseGrid().IsCellDirty(1, 1));
    // The bounds begin at 40, so a dirty first cell would mean that more than the polygon's own
    // area had been marked.
    EXPECT_FALSE(back.GetEraseGrid().IsCellDirty(0, 0));
}

TEST(RenderablePolygon, DebugLineRunsYSortBelowTheRectangle)
{
    CRenderablePolygon polygon;
    // The bottom is 20 and YSort is 0, so the line runs along row 20 from x = 4 to x = 40.
    SetPoints(polygon, {{4, 4}, {40, 4}, {40, 20}, {4, 4}});
    CFrame target;
    MakeWhite(target, 64, 64);
    polygon.DrawDebug(&target);
    EXPECT_EQ(Pixel16(target, 20, 20), 0xFFFF);  // not marked: no line
    polygon.AddFlags(kMarker);
    polygon.DrawDebug(&target);
    EXPECT_NE(Pixel16(target, 20, 20), 0xFFFF);
    // The next row is still white, so the line is one pixel high and not drawn too low.
    EXPECT_EQ(Pixel16(target, 20, 21), 0xFFFF);
}

class AnimatedPolygon : public DataFolderTest {
protected:
    // "Cache/Animated Textures/<name>.seq16": `frames` frames at `rate` frames per second.
    static void PutTexture(const char* name, std::uint32_t frames, const char* rate)
    {
        CSequence sequence;
        sequence.ResetToDefaults();
        for (std::uint32_t i = 0; i < frames; ++i) {
            auto* frame = new CFrame;
            frame->Create(2, 2, 16);
            sequence.AppendFrame(frame);
        }
        // The rate is passed as text because it is read through the property, like a stored value.
        ReadLineInto(*CSequence::GetStaticClassInfo()->FindProperty("Frames Per Second"), &sequence,
                     std::string("x=") + rate + "\n");
        // Writing to memory first gives the bytes that Put then stores as a file under the name
        // the tests select.
        CMemoryStream stream;
        sequence.WriteBinary(stream);
        Put(std::string("Data/Cache/Animated Textures/") + name + ".seq16", stream.GetText());
    }
    static void SelectTexture(CRenderablePolygon& polygon, const char* name)
    {
        ReadLineInto(*CRenderablePolygon::GetStaticClassInfo()->FindProperty("Animated Texture"), &polygon,
                     std::string("x=") + name + "\n");
    }
    void SetUp() override
    {
        DataFolderTest::SetUp();
        PutTexture("Empty", 0, "15");
        PutTexture("Water", 10, "15");
        // The files are written before the list is pointed at their folder, so both names are
        // there to be found.
        GetAnimatedTextureList().SetFolder("Animated Textures", "Animated Textures", 0);
    }
    void TearDown() override
    {
        // The list is shared by the whole program, so it is turned away from this test's textures
        // before the base class finishes.
        GetAnimatedTextureList().SetFolder("Animated Textures", "Nothing Here", 0);
        DataFolderTest::TearDown();
    }
    ScopedScreenDepth m_depth{16};
};

TEST_F(AnimatedPolygon, PlaysAndWrapsAtTheTextureRate)
{
    CRenderablePolygon polygon;
    SelectTexture(polygon, "Water");
    // Starts the animation at position 0, so the steps below can be added up from there.
    polygon.SetRenderType(RenderType::kAnimated);
    // 15 frames per second x 0.5 s = 7.5, and the index drops the fraction.
    polygon.UpdateAIs(0.5f);
    EXPECT_FLOAT_EQ(polygon.GetFramePosition(), 7.5f);
    EXPECT_EQ(polygon.GetFrameIndex(), 7);
    // 7.5 + 15 x 0.3 = 12, past the 10 frames, so it wraps to 2. The position is compared with a
    // tolerance because 0.3 has no exact float.
    polygon.UpdateAIs(0.3f);
    EXPECT_NEAR(polygon.GetFramePosition(), 2.0f, 1e-4f);
    EXPECT_EQ(polygon.GetFrameIndex(), 2);

    CRenderList ground;
    const RECT view{0, 0, 640, 480};
    polygon.Draw(&ground, nullptr, &view, 0, nullptr);
    CSequence* water = GetAnimatedTextureList().GetAt(GetAnimatedTextureList().FindIndexByName("Water", 0));
    ASSERT_NE(water, nullptr);
    // Pointer equality shows that the polygon borrows the sequence's own frame; the next check
    // shows that it reaches the render object.
    EXPECT_EQ(polygon.GetTextureFrame(), water->GetFrame(2));
    EXPECT_EQ(polygon.GetRenderObject().m_pTexture, water->GetFrame(2));
}

TEST_F(AnimatedPolygon, TextureWithoutFramesStaysAtTheStart)
{
    CRenderablePolygon polygon;
    SelectTexture(polygon, "Empty");
    polygon.SetRenderType(RenderType::kAnimatedTransparent);
    // With a frame count of 0 the position is set to 0 without using the step, so even an infinite
    // one does no harm.
    for (float seconds : {0.5f, 1e30f, std::numeric_limits<float>::infinity()}) {
        polygon.UpdateAIs(seconds);
        EXPECT_EQ(polygon.GetFramePosition(), 0.0f);
        EXPECT_EQ(polygon.GetFrameIndex(), 0);
    }
    CRenderList ground;
    const RECT view{0, 0, 640, 480};
    polygon.Draw(&ground, nullptr, &view, 0, nullptr);
    // Index 0 names no frame in a texture without frames, so there is nothing to fill with.
    EXPECT_EQ(polygon.GetTextureFrame(), nullptr);

    // A huge step on a texture with frames wraps into it, and an infinite one starts over.
    SelectTexture(polygon, "Water");
    // 1,000,000 s x 15 is 15,000,000 frames, which must come back below the count of 10.
    polygon.UpdateAIs(1e6f);
    EXPECT_GE(polygon.GetFramePosition(), 0.0f);
    EXPECT_LT(polygon.GetFramePosition(), 10.0f);
    // Here the texture has frames, so the infinite step does reach the position. The remainder of
    // infinity by 10 is NaN, which is replaced by 0.
    polygon.UpdateAIs(std::numeric_limits<float>::infinity());
    EXPECT_EQ(polygon.GetFramePosition(), 0.0f);
}
