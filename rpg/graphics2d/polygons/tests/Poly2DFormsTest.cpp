/*
 * Checks the text and binary forms of a polygon and the property that uses both. Each form is
 * written from a known polygon and read back, and malformed input is built by hand to test what
 * the readers drop or reject. Readers are given a polygon that already has points, so leftovers
 * from before the read would be noticed.
 */
#include "rpg/graphics2d/polygons/Poly2DForms.h"

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/polygons/Poly2DProperty.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Close repeats the first point at the end, so the square has five points and four edges.
CPoly2D UnitSquare()
{
    CPoly2D square;
    for (const Poly2DPoint& p : {Poly2DPoint{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        square.AddPoint(p.x, p.y);
    square.Close();
    return square;
}

// A stream to write to and read from within a test. The default constructor leaves it empty, and
// whoever writes to it must seek back to 0 before reading; the other constructor has already done
// so after storing the bytes.
struct MemoryStream {
    CFileStream stream;
    MemoryStream() { stream.Attach(new CFileBuf, kOpenRead | kOpenWrite | kOpenCreate); }
    explicit MemoryStream(const std::vector<std::uint8_t>& bytes) : MemoryStream()
    {
        stream.Write(bytes.data(), static_cast<int>(bytes.size()));
        stream.Seek(0);
    }
};

// Builds an 8-byte tag ending in the version, a 32-bit count and then 8 bytes per point, where
// point i is (i, 2i). Count and pointsStored are separate so that the header can promise more than
// follows: (7, 3, 2) announces 24 bytes of points but holds 16.
std::vector<std::uint8_t> BinaryImage(std::uint8_t version, std::uint32_t count, std::uint32_t pointsStored)
{
    std::vector<std::uint8_t> bytes = {'P', 'O', 'L', 'Y', '2', 'D', 0, version};
    // Stores the count with its low byte first: 40 becomes 28 00 00 00 in hexadecimal.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
    for (std::uint32_t i = 0; i < pointsStored; ++i) {
        const float xy[2] = {static_cast<float>(i), 2.0f * static_cast<float>(i)};
        std::uint8_t raw[8];
        std::memcpy(raw, xy, 8);
        bytes.insert(bytes.end(), raw, raw + 8);
    }
    return bytes;
}

}  // namespace

TEST(Poly2DForms, TextWritesPairsAndReadsThemBack)
{
    CStr text;
    FormatPolygonText(UnitSquare(), text);
    EXPECT_STREQ(text.GetCString(), "0, 0, 1, 0, 1, 1, 0, 1, 0, 0");
    FormatPolygonText(CPoly2D(), text);
    EXPECT_STREQ(text.GetCString(), "");

    const struct {
        const char*   text;
        std::uint32_t count;
    } cases[] = {
        {"0, 0, 1, 0, 1, 1, 0, 1, 0, 0", 5},
        {"5, 7", 1},
        {"1e2, 7", 0},          // a lone point with an exponent is dropped
        {"1e2, 7, 3, 4", 2},
        {"2.5, 3, 2.5, 3, 4, 4", 2},  // repeats collapse
        {"1, 2, 3", 1},         // an odd number is left over
        {"", 0},
        {"nonsense", 0},
    };
    for (const auto& c : cases) {
        // Starts with five points, so an expected count of 0 or 1 also shows that parsing replaces
        // the old contents.
        CPoly2D polygon = UnitSquare();
        ParsePolygonText(c.text, &polygon);
        EXPECT_EQ(polygon.GetCount(), c.count) << c.text;
    }

    CStr many;
    // All x values differ, so no pair collapses as a repeat and only the point limit can shorten
    // the result.
    for (int i = 0; i < 30; ++i) {
        char pair[32];
        std::snprintf(pair, sizeof pair, "%s%d, 0", i ? ", " : "", i);
        many.Append(pair);
    }
    CPoly2D polygon;
    ParsePolygonText(many.GetCString(), &polygon);
    EXPECT_EQ(polygon.GetCount(), CPoly2D::kMaxAddedPoints);
}

TEST(Poly2DForms, BinaryRoundTripAndRejections)
{
    MemoryStream out;
    WritePolygonBinary(UnitSquare(), out.stream);
    // Writing leaves the position behind the last byte; without this the read would find no data.
    out.stream.Seek(0);
    CPoly2D read;
    ASSERT_TRUE(ReadPolygonBinary(out.stream, &read));
    EXPECT_EQ(read.GetPoints(), UnitSquare().GetPoints());
    // The BinaryImage layout has no room for edges or bounds, so reading has to derive them from
    // the points.
    EXPECT_EQ(read.GetEdges().size(), 4u);
    EXPECT_EQ(read.GetBounds().right, 1);

    // The count is not limited to the 25 points of AddPoint.
    MemoryStream large(BinaryImage(7, 40, 40));
    ASSERT_TRUE(ReadPolygonBinary(large.stream, &read));
    EXPECT_EQ(read.GetCount(), 40u);

    // Each entry breaks one thing. The wrong tag, for example, comes with the accepted version 7
    // and a count of 0. At 8 bytes a point, the size for a count of 0xFFFFFFFF does not fit in 32
    // bits.
    const struct {
        const char*               what;
        std::vector<std::uint8_t> bytes;
    } rejected[] = {
        {"version 6", BinaryImage(6, 1, 1)},
        {"count beyond the data", BinaryImage(7, 0xFFFFFFFFu, 1)},
        {"short points", BinaryImage(7, 3, 2)},
        {"short header", {'P', 'O', 'L', 'Y'}},
        {"wrong tag", {'P', 'O', 'L', 'Y', '3', 'D', 0, 7, 0, 0, 0, 0}},
    };
    for (const auto& c : rejected) {
        CPoly2D polygon = UnitSquare();
        MemoryStream in(c.bytes);
        EXPECT_FALSE(ReadPolygonBinary(in.stream, &polygon)) << c.what;
        // A rejected read leaves a consistent, empty polygon.
        EXPECT_TRUE(polygon.IsEmpty()) << c.what;
        EXPECT_TRUE(polygon.GetEdges().empty()) << c.what;
        EXPECT_EQ(polygon.GetBounds().right, 0) << c.what;
    }
}

TEST(Poly2DForms, PropertyCopiesResetsAndUsesTheForms)
{
    // The polygon sits at offset 0, matching the offset given to the property; the calls below
    // pass the address of the holder, not of the polygon.
    struct Holder {
        CPoly2D polygon;
    };
    const CPoly2D   fallback = UnitSquare();
    CPoly2DProperty property("Polygon", 0, sizeof(CPoly2D), 1, &fallback);
    Holder          a, b;
    // The last pair repeats the first, so this triangle is already closed and its text must come
    // back unchanged.
    property.ReadValueText(&a, "0, 0, 4, 0, 4, 4, 0, 0", nullptr);
    EXPECT_EQ(a.polygon.GetCount(), 4u);
    property.CopyValue(&b, &a, property);
    EXPECT_EQ(b.polygon.GetPoints(), a.polygon.GetPoints());
    CStr text;
    property.GetValueText(&b, text);
    EXPECT_STREQ(text.GetCString(), "0, 0, 4, 0, 4, 4, 0, 0");
    // Also sets b apart from a again, so the later binary read has something to change.
    property.SetToDefault(&b);
    EXPECT_EQ(b.polygon.GetPoints(), fallback.GetPoints());

    MemoryStream stream;
    property.WriteBinary(&a, stream.stream);
    stream.stream.Seek(0);
    EXPECT_TRUE(property.ReadBinary(&b, stream.stream));
    EXPECT_EQ(b.polygon.GetPoints(), a.polygon.GetPoints());

    auto* values = static_cast<CPoly2D*>(property.NewValueArray(3));
    EXPECT_TRUE(values[2].IsEmpty());
    // The array came from the property as an untyped pointer and goes back to it for release.
    property.DeleteValueArray(values);
}
