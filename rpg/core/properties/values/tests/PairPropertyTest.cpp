/*
 * Checks the fixed-size property kinds, the label and the frame reference through one reflected
 * object. Values go in as property text or by direct member writes, come out through WriteText or
 * WriteBinary, and are read into a second object whose members are compared with the first.
 * Refused input is recognised by members that keep their earlier value. RegisterProperties fixes
 * the defaults and frame size that the expected values rest on, so a change there has to be
 * followed in the tests.
 */
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/LabelProperty.h"
#include "rpg/core/properties/references/FrameReferenceProperty.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/properties/values/VectorProperty.h"

#include "rpg/core/tests/ObjectStreamHelpers.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

// A frame of the tests: sizes and bytes, with the traits the frame reference property needs.
struct STestFrame {
    std::uint32_t             width = 0, height = 0, bits = 0;
    std::vector<std::uint8_t> pixels;
    // Counts OnLoaded calls, so a test can see that the property passed the notification on.
    int                       loaded = 0;
};

// The property reaches the frame through these functions, which lets it run on a plain byte vector
// instead of a real image.
template <>
struct SFrameReferenceTraits<STestFrame> {
    static void Create(STestFrame& f, std::uint32_t w, std::uint32_t h, std::uint32_t bits)
    {
        f.width = w;
        f.height = h;
        f.bits = bits;
        // Bits become whole bytes per pixel, so 2 x 1 at 16 bits gives 4 zero bytes. Widening w
        // first makes the product a size_t one instead of a 32-bit one that could wrap.
        f.pixels.assign(static_cast<size_t>(w) * h * (bits / 8), 0);
    }
    static void          Release(STestFrame& f) { f.pixels.clear(); }
    // Creating the frame again at its own size zeroes the pixels, because assign replaces the old
    // contents.
    static void          FillBlack(STestFrame& f) { Create(f, f.width, f.height, f.bits); }
    static void          Copy(STestFrame& to, const STestFrame& from) { to = from; }
    static std::uint32_t GetWidth(const STestFrame& f) { return f.width; }
    static std::uint32_t GetHeight(const STestFrame& f) { return f.height; }
    static std::uint32_t GetBitsPerPixel(const STestFrame& f) { return f.bits; }
    // The frame comes in const but the pointer goes out writable, so the cast is needed to hand
    // out the vector's storage.
    static std::uint8_t* GetPixels(const STestFrame& f) { return const_cast<std::uint8_t*>(f.pixels.data()); }
    static void          WriteBinary(const STestFrame& f, CFileStream& stream)
    {
        // Sizes go first and no byte count is written: the reader works the count out from them.
        stream.WriteDword(f.width).WriteDword(f.height).WriteDword(f.bits);
        stream.Write(f.pixels.data(), static_cast<int>(f.pixels.size()));
    }
    static bool ReadBinary(STestFrame& f, CFileStream& stream)
    {
        std::uint32_t w, h, bits;
        if (!stream.ReadDword(w) || !stream.ReadDword(h) || !stream.ReadDword(bits)) return false;
        // The buffer must have its full size before the read. If the stream then runs short, the
        // answer is false and the frame keeps its new size with the missing bytes zero.
        Create(f, w, h, bits);
        return stream.Read(f.pixels.data(), static_cast<int>(f.pixels.size())) == static_cast<int>(f.pixels.size());
    }
    static void OnLoaded(STestFrame& f, bool) { ++f.loaded; }
};

class CKindsTestObject : public CObject {
    DECLARE_CLASS_INFO(CKindsTestObject)
public:
    ~CKindsTestObject() override { DestroyOwnFields(); }
    SIntPair   m_Size;
    SFloatPair m_Scale;
    SFloatPair m_Point;
    SVector3   m_Direction;
    float      m_fWeight = 0.0f;
    STestFrame m_Portrait;
    // Raised by the "Size" setter alone, which tells a store through the setter from one straight
    // into the member.
    int        m_nSizeSetterCalls = 0;
};

IMPLEMENT_CLASS_INFO(CKindsTestObject, CObject, 1.0f)
void CKindsTestObject::RegisterProperties(CClassInfo& info)
{
    // Takes 8 bytes, two 32-bit numbers, with default 5,7. The lambda captures nothing, so it
    // converts to the plain function pointer that a setter is; its cast holds because the property
    // is registered for this class.
    info.AddProperty(new CIntPairProperty("Size", MemberOffset(&CKindsTestObject::m_Size), 8, 0, 5, 7,
                                          [](CObject& object, const SIntPair* value) {
                                              auto& self = static_cast<CKindsTestObject&>(object);
                                              self.m_Size = *value;
                                              ++self.m_nSizeSetterCalls;
                                          }));
    info.AddProperty(new CFloatPairProperty("Scale", MemberOffset(&CKindsTestObject::m_Scale), 8, 0, 1.0f, 1.0f, nullptr));
    info.AddProperty(new CFloatPointProperty("Point", MemberOffset(&CKindsTestObject::m_Point), 8, 0, nullptr, nullptr));
    info.AddProperty(new CVector3Property("Direction", MemberOffset(&CKindsTestObject::m_Direction), 12, 0, 0, 0, 1, nullptr));
    info.AddProperty(new CPlainFloatProperty("Weight", MemberOffset(&CKindsTestObject::m_fWeight), 4, 0, 0.5f, nullptr));
    auto* label = new CLabelProperty("Operator", "undefined");
    // The text "+" does not turn up in written files: the line expected below is an empty
    // "Operator=".
    label->SetText("+");
    info.AddProperty(label);
    // The default frame is 2 wide, 1 high and 16 bits deep, hence the 4 pixel bytes expected after
    // a reset.
    info.AddProperty(new CFrameReferencePropertyOf<STestFrame>("Portrait", MemberOffset(&CKindsTestObject::m_Portrait),
                                                               sizeof(STestFrame), 0, 2, 1, 16));
}

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Dereferences the lookup directly, so the name must be one that RegisterProperties adds.
const CProperty& PropertyOf(const char* name) { return *CKindsTestObject::GetStaticClassInfo()->FindProperty(name); }

TEST(FixedKinds, ValuesReadAndWriteAsTheirText)
{
    CKindsTestObject object;
    object.ResetToDefaults();
    EXPECT_EQ(object.m_Size, (SIntPair{5, 7}));
    EXPECT_EQ(object.m_Direction, (SVector3{0, 0, 1}));
    EXPECT_FLOAT_EQ(object.m_fWeight, 0.5f);
    EXPECT_EQ(object.m_Portrait.pixels.size(), 4u);

    object.SetPropertyFromText("Size", "3,4", nullptr);
    object.SetPropertyFromText("Scale", "1.5,2", nullptr);
    // The exponent form is accepted on reading but not kept: 1e3 is stored as 1000 and written as
    // "1000".
    object.SetPropertyFromText("Direction", "0.25,-1,1e3", nullptr);
    object.SetPropertyFromText("Weight", "nonsense", nullptr);  // kept
    object.SetPropertyFromText("Point", "7", nullptr);         // not both numbers: kept
    object.SetPropertyFromText("Operator", "anything", nullptr);
    EXPECT_EQ(object.m_Size, (SIntPair{3, 4}));
    EXPECT_EQ(object.m_nSizeSetterCalls, 0);  // readers store into the member
    EXPECT_EQ(object.m_Direction, (SVector3{0.25f, -1.0f, 1000.0f}));
    EXPECT_FLOAT_EQ(object.m_fWeight, 0.5f);
    EXPECT_EQ(object.m_Point, (SFloatPair{}));

    // Float pairs are written with six decimals and the vector with %g, so 1.5 becomes "1.500000"
    // in Scale while 0.25 stays "0.25" in Direction.
    const std::string text = WriteText(object);
    for (const char* line : {"Size=3,4\r\n", "Scale=1.500000,2.000000\r\n", "Point=0.000000,0.000000\r\n",
                             "Direction=0.25,-1,1000\r\n", "Weight=0.5\r\n", "Operator=\r\n"})
        EXPECT_TRUE(Contains(text, line)) << line << " in\n" << text;
    EXPECT_TRUE(PropertyOf("Operator").IsLabel());
    EXPECT_FALSE(PropertyOf("Size").IsLabel());

    // Not reset to its defaults first, so the values compared below must come from the text.
    CKindsTestObject loaded;
    ASSERT_TRUE(LoadText(loaded, text)) << text;
    EXPECT_EQ(loaded.m_Size, object.m_Size);
    EXPECT_EQ(loaded.m_Scale, object.m_Scale);
    EXPECT_EQ(loaded.m_Direction, object.m_Direction);
}

// Every float kind's text reads back to the very value written: six digits, or the pairs' six
// decimals, would lose each of these.
TEST(FixedKinds, FloatsReadBackExactlyAsWritten)
{
    // Covers both ends of the float range, the largest finite value and the smallest subnormal,
    // besides numbers that need more than six digits, such as 16777215.
    const float values[] = {0.71276593f, 1.0f / 3.0f, 1e-7f, -2.5e-6f, 123456.79f, 16777215.0f,
                            3.4028235e38f, 1.4e-45f, 0.1f, 100.0f};
    for (const float value : values) {
        CKindsTestObject object;
        object.ResetToDefaults();
        // The negated copy puts the sign through the same round trip.
        object.m_Scale = SFloatPair{value, -value};
        object.m_Point = SFloatPair{1.0f, value};
        object.m_Direction = SVector3{value, 2.0f, -value};
        object.m_fWeight = value;
        const std::string text = WriteText(object);
        CKindsTestObject loaded;
        ASSERT_TRUE(LoadText(loaded, text)) << text;
        // Plain equality instead of a tolerance: a last digit lost in the text has to fail here.
        EXPECT_EQ(loaded.m_Scale, object.m_Scale) << text;
        EXPECT_EQ(loaded.m_Point, object.m_Point) << text;
        EXPECT_EQ(loaded.m_Direction, object.m_Direction) << text;
        EXPECT_EQ(loaded.m_fWeight, object.m_fWeight) << text;
    }
}

TEST(FixedKinds, NumbersThatAreNoneOrInfiniteLeaveTheFloatKindsAsTheyWere)
{
    CKindsTestObject object;
    object.ResetToDefaults();
    // sscanf takes "nan" and "inf" as numbers, so syntax alone does not refuse them; a separate
    // finite check has to.
    object.SetPropertyFromText("Scale", "nan,2", nullptr);
    object.SetPropertyFromText("Point", "1,inf", nullptr);
    // 1e39 is beyond the largest float, about 3.4e38, and turns into infinity. The whole vector is
    // refused for it, so z stays 1 although its text was a good 0.
    object.SetPropertyFromText("Direction", "0,1e39,0", nullptr);
    object.SetPropertyFromText("Weight", "-nan", nullptr);
    EXPECT_EQ(object.m_Point, (SFloatPair{}));
    EXPECT_EQ(object.m_Direction, (SVector3{0, 0, 1}));
    EXPECT_FLOAT_EQ(object.m_fWeight, 0.5f);

    CKindsTestObject source;
    source.ResetToDefaults();
    // Written straight into the members, because the text readers above would not let such values
    // in.
    source.m_Direction = {1, std::numeric_limits<float>::quiet_NaN(), 2};
    source.m_fWeight = -std::numeric_limits<float>::infinity();
    const std::string bytes = WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { source.WriteBinary(stream); });
    CKindsTestObject read;
    read.ResetToDefaults();
    // Reading still succeeds when values are refused. The weight comes from the same stream as the
    // vector, so a refused value must not end the read.
    ASSERT_TRUE(ReadFromMemory(bytes, StreamMode::File, [&](CObjectFileStream& stream) { return read.ReadBinary(stream); }));
    // One bad component rejects all three: the good 1 and 2 around the NaN are dropped as well,
    // and the default set before the read remains.
    EXPECT_EQ(read.m_Direction, (SVector3{0, 0, 1}));
    EXPECT_FLOAT_EQ(read.m_fWeight, 0.5f);
}

// Size and Weight equal their defaults after the reset and are left out. The point, the vector and
// the frame are expected even though nothing has changed them.
TEST(FixedKinds, SavedGamesLeaveOutDefaultsExceptTheAlwaysWrittenKinds)
{
    CKindsTestObject object;
    object.ResetToDefaults();
    const std::string text = WriteText(object, StreamMode::SavedGame);
    EXPECT_FALSE(Contains(text, "Size=")) << text;
    EXPECT_FALSE(Contains(text, "Weight=")) << text;
    EXPECT_TRUE(Contains(text, "Point=")) << text;
    EXPECT_TRUE(Contains(text, "Direction=")) << text;
    EXPECT_TRUE(Contains(text, "Portrait=")) << text;
}

TEST(FixedKinds, CopiesGoThroughTheSetterAndBinaryKeepsEveryBit)
{
    CKindsTestObject source, copy;
    source.ResetToDefaults();
    source.m_Size = {-2, 9};
    // The negative zero is there for the byte comparison below, since == does not tell it from 0.
    source.m_Direction = {1.0f / 3, -0.0f, 7};
    source.m_Portrait.pixels = {1, 2, 3, 4};
    copy.CopyPropertiesFrom(source);
    EXPECT_EQ(copy.m_Size, source.m_Size);
    // One copy, one setter call. Reading from text does not call this setter, as the first test
    // shows, so the two paths must stay apart.
    EXPECT_EQ(copy.m_nSizeSetterCalls, 1);
    EXPECT_EQ(copy.m_Portrait.pixels, source.m_Portrait.pixels);

    const std::string bytes = WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { source.WriteBinary(stream); });
    CKindsTestObject read;
    ASSERT_TRUE(ReadFromMemory(bytes, StreamMode::File, [&](CObjectFileStream& stream) { return read.ReadBinary(stream); }));
    EXPECT_EQ(read.m_Size, source.m_Size);
    // Compares bytes, which also catches a lost sign on -0. It works because three floats have no
    // padding between them.
    EXPECT_EQ(std::memcmp(&read.m_Direction, &source.m_Direction, sizeof(SVector3)), 0);
    EXPECT_EQ(read.m_Portrait.pixels, source.m_Portrait.pixels);

    // Never sent over the network: two values always count as equal.
    EXPECT_TRUE(PropertyOf("Size").IsEqual(&source, &copy, PropertyOf("Size")));
}

TEST(FixedKinds, FramesAreHexadecimalRows)
{
    CKindsTestObject object;
    object.ResetToDefaults();
    // Two pixels of two bytes make a single row, written as eight hexadecimal digits in memory
    // order.
    object.m_Portrait.pixels = {0x0A, 0xB1, 0xFF, 0x00};
    const std::string text = WriteText(object);
    EXPECT_TRUE(Contains(text, "Portrait=CFrame(2,1,16)\r\n\t{\r\n\t\t0AB1FF00\r\n\t}\r\n")) << text;

    CKindsTestObject loaded;
    ASSERT_TRUE(LoadText(loaded, text)) << text;
    EXPECT_EQ(loaded.m_Portrait.pixels, object.m_Portrait.pixels);
    PropertyOf("Portrait").NotifyLoaded(&loaded, true);  // handed on to the frame
    EXPECT_EQ(loaded.m_Portrait.loaded, 1);

    // Lower-case digits read the same; short rows leave zeros; a block may end early.
    const std::string rows = "CKindsTestObject\r\n{\r\n\tPortrait=CFrame(3,2,8)\r\n\t{\r\n\t\tab0c\r\n\t}\r\n\tWeight=2\r\n}\r\n";
    // The header resizes the frame from 4 bytes to 3 x 2 x 1 = 6. The only row fills two of them
    // with AB and 0C, the other four stay zero, and Weight after the closing brace must still be
    // read.
    ASSERT_TRUE(LoadText(loaded, rows)) << rows;
    EXPECT_EQ(loaded.m_Portrait.pixels, (std::vector<std::uint8_t>{0xAB, 0x0C, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(loaded.m_fWeight, 2.0f);

    // A header that names more pixels than the file could hold changes nothing.
    CKindsTestObject kept;
    kept.ResetToDefaults();
    kept.m_Portrait.pixels = {9, 9, 9, 9};
    // Refused in turn for a size of about 17 GB, a depth that is not whole bytes, a wrong leading
    // word, and a height that is not a number.
    for (const char* header : {"CFrame(65535,65535,32)", "CFrame(2,1,12)", "Frame(2,1,16)", "CFrame(2,x,16)"}) {
        std::uint32_t w, h, bits;
        EXPECT_FALSE(ParseFrameHeader(header, nullptr, w, h, bits)) << header;
        // The same header through the property itself, with no stream to take rows from: the four
        // 9s must survive, so nothing may be resized before the header is accepted.
        PropertyOf("Portrait").ReadValueText(&kept, header, nullptr);
        EXPECT_EQ(kept.m_Portrait.pixels, (std::vector<std::uint8_t>{9, 9, 9, 9})) << header;
    }
}

} // namespace
