// The order of the render lists, and the line and sprite pieces.

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/world/render/EntityRenderObject.h"
#include "rpg/world/render/LineRenderObject.h"
#include "rpg/world/render/RenderList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

struct SKeys {
    std::int32_t key, x;
};

TEST(RenderList, SortsByKeyThenXWhateverTheirSize)
{
    // Keys of both signs and of very different sizes are mixed. In the second row, 2147483647
    // minus -2147483648 does not fit in 32 bits, so an order decided by the sign of a subtraction
    // would come out wrong.
    const std::vector<std::vector<SKeys>> cases = {
        {{5, 0}, {3, 9}, {3, 1}, {-2, 4}},
        {{INT_MAX, 0}, {INT_MIN, 0}, {0, INT_MAX}, {0, INT_MIN}, {-1, 0}, {1, 0}},  // differences overflow
        {{INT_MIN + 1, 5}, {INT_MAX - 1, -5}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}},
        {{1, 1}, {2, 2}, {3, 3}},  // already in order
        {{-70000, 5}, {-70000, -3}, {1 << 20, 2}, {-69999, 900}, {5, 5}, {5, 4}},  // several digits
    };
    for (const auto& keys : cases) {
        // The vector gets its full size up front because the list holds pointers into it, and
        // growing it later would leave them dangling.
        std::vector<CLineRenderObject> objects(keys.size());
        CRenderList list;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            objects[i].m_nSortKey = keys[i].key;
            objects[i].m_nX = keys[i].x;
            list.Add(&objects[i]);
        }
        SortRenderList(list);
        ASSERT_EQ(list.GetCount(), keys.size());
        for (std::uint32_t i = 1; i < list.GetCount(); ++i) {
            const CRenderObjectBase& a = *list.GetAt(i - 1);
            const CRenderObjectBase& b = *list.GetAt(i);
            // Comparing neighbours is enough to prove the whole order. Equal pairs pass, so
            // nothing is demanded about which of two identical pieces comes first.
            EXPECT_TRUE(a.m_nSortKey < b.m_nSortKey || (a.m_nSortKey == b.m_nSortKey && a.m_nX <= b.m_nX))
                << a.m_nSortKey << "/" << a.m_nX << " before " << b.m_nSortKey << "/" << b.m_nX;
        }
    }
    // A frame's worth of pieces: the same order as a comparison sort gives.
    std::vector<CLineRenderObject> frame(3000);
    CRenderList list;
    // A fixed seed gives the same pieces on every run, and the unsigned arithmetic wraps by
    // definition.
    std::uint32_t seed = 5;
    for (CLineRenderObject& piece : frame) {
        seed = seed * 1664525u + 1013904223u;
        // The top 12 bits give 0 to 4095, so keys run from -1000 to 3095; x runs from -50 to 849.
        piece.m_nSortKey = static_cast<std::int32_t>(seed >> 20) - 1000;
        piece.m_nX = static_cast<std::int32_t>((seed >> 4) % 900) - 50;
        list.Add(&piece);
    }
    // The pointers are copied before the list is sorted, so both sorts start from the same input
    // order.
    std::vector<CRenderObjectBase*> expected(list.GetData(), list.GetData() + list.GetCount());
    std::stable_sort(expected.begin(), expected.end(), [](const CRenderObjectBase* a, const CRenderObjectBase* b) {
        return a->m_nSortKey < b->m_nSortKey || (a->m_nSortKey == b->m_nSortKey && a->m_nX < b->m_nX);
    });
    SortRenderList(list);
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
        // Values are compared rather than pointers, because pieces with equal key and x may change
        // places.
        ASSERT_EQ(list.GetAt(i)->m_nSortKey, expected[i]->m_nSortKey) << i;
        ASSERT_EQ(list.GetAt(i)->m_nX, expected[i]->m_nX) << i;
    }

    CRenderList single;
    CLineRenderObject one;
    single.Add(&one);
    SortRenderList(single);
    EXPECT_EQ(single.GetAt(0), &one);
}

TEST(LineRenderObject, RectangleIsTheSegmentsBoundsAndALevelLineHasNoHeight)
{
    CLineRenderObject line;
    line.m_fStartX = 0.0f, line.m_fStartY = 10.0f, line.m_fEndX = 10.0f, line.m_fEndY = 10.0f;
    RECT rect;
    line.GetScreenRect(rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 10);
    EXPECT_EQ(rect.bottom, 10);
    // The end now lies left of the start, so the bounds must be sorted as well as rounded
    // outwards: 1.5 goes down to 1 and 7.5 up to 8, 2.2 down to 2 and 5.9 up to 6.
    line.m_fStartX = 7.5f, line.m_fStartY = 2.2f, line.m_fEndX = 1.5f, line.m_fEndY = 5.9f;
    line.GetScreenRect(rect);
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 8);
    EXPECT_EQ(rect.bottom, 6);
    EXPECT_TRUE(line.RedrawsEveryFrame());
    // The point lies inside the rectangle just checked, so being within the bounds does not make a
    // hit.
    EXPECT_FALSE(line.HitTest(3, 4));
}

TEST(LineRenderObject, DrawsAMiddleStrokeBetweenTwoOutlines)
{
    ScopedScreenDepth depth(16);
    CFrame frame;
    frame.Create(20, 20, 16);
    frame.Clear();
    CLineRenderObject line;
    line.m_fStartX = 2.0f, line.m_fStartY = 10.0f, line.m_fEndX = 17.0f, line.m_fEndY = 10.0f;
    // An offset of one row down puts the outlines on rows 9 and 11, either side of the stroke on
    // row 10.
    line.m_fOffsetX = 0.0f, line.m_fOffsetY = 1.0f;
    line.m_MiddleColor = CColor(255, 0, 0, 255);
    line.m_OutsideColor = CColor(0, 0, 255, 255);
    line.Draw(&frame);
    const std::uint32_t middle = frame.GetPixel(8, 10);
    EXPECT_NE(middle, 0u);
    EXPECT_NE(frame.GetPixel(8, 9), 0u);
    EXPECT_NE(frame.GetPixel(8, 9), middle);
    EXPECT_EQ(frame.GetPixel(8, 11), frame.GetPixel(8, 9));
    EXPECT_EQ(frame.GetPixel(8, 13), 0u);

    // A line wholly outside the frame draws nothing.
    line.m_fStartY = line.m_fEndY = 40.0f;
    // Clearing again means that a pixel found set below can only come from the second draw.
    frame.Clear();
    line.Draw(&frame);
    for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(frame.GetPixel(x, y), 0u);
}

TEST(EntityRenderObject, DrawsItsSliceAtItsPlaceAndTestsItsPixels)
{
    ScopedScreenDepth depth(16);
    CFrame sprite;
    sprite.Create(6, 4, 16);
    auto* pixels = reinterpret_cast<std::uint16_t*>(sprite.GetPixels());
    for (int i = 0; i < 24; ++i)
        pixels[i] = (i % 6 == 0) ? 0 : 0xF800;  // column 0 left transparent
    // The offset places the frame's top left 3 left of and 4 above the piece's position. The slice
    // below uses the same coordinates, so it covers columns 0 to 2.
    sprite.SetOffset(-3, -4);
    CEntityRenderObject piece;
    piece.SetSlice(&sprite, RECT{-3, -4, 0, 0});  // the left half
    piece.m_nX = 10;
    piece.m_nY = 10;

    RECT rect;
    piece.GetScreenRect(rect);
    EXPECT_EQ(rect.left, 7);
    EXPECT_EQ(rect.top, 6);
    EXPECT_EQ(rect.right, 10);
    EXPECT_EQ(rect.bottom, 10);
    EXPECT_FALSE(piece.HitTest(7, 8)) << "a transparent pixel";
    EXPECT_TRUE(piece.HitTest(8, 8));
    // Here x = 11 is frame column 4, which is painted, so only the slice's bound can make this a
    // miss.
    EXPECT_FALSE(piece.HitTest(11, 8)) << "the other half of the frame";

    CFrame target;
    target.Create(20, 20, 16);
    target.Clear();
    piece.Draw(&target);
    EXPECT_EQ(target.GetPixel(8, 8), 0xF800u);
    EXPECT_EQ(target.GetPixel(7, 8), 0u);
    // Frame column 3 would land here and is painted, so a draw that ignored the slice would show
    // up.
    EXPECT_EQ(target.GetPixel(10, 8), 0u) << "the slice ends at x = 10";
    EXPECT_EQ(target.GetPixel(8, 10), 0u);
}

}  // namespace
