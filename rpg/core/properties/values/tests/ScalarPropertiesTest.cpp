/*
 * Checks the scalar property kinds on a plain struct, and their setters and dynamic values on a
 * small reflected class. A property gets the struct's address as holder and finds its member by
 * offset, so most tests need no object at all. Values pass through text, the binary form or a
 * network message and are compared on the other side. Targets are often preset to an unlikely
 * number, so that a value really stored can be told from one left alone. Several expectations
 * depend on equal bounds meaning that no range applies.
 */
#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/ScalarProperties.h"

#include "rpg/core/tests/PropertyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Members of every scalar kind, addressed by plain offsets.
struct SScalars {
    // The member order matters: tests fill this struct by position, as in {0, 0, 5.0f, 0, 0, 0},
    // where the third value is the speed and the fourth the mass.
    std::int32_t  m_nCount = 0;
    std::uint32_t m_nTeam  = 0;
    float         m_fSpeed = 0;
    double        m_dMass  = 0;
    std::uint8_t  m_bOn    = 0;
    std::uint32_t m_nBits  = 0;
};

// Offsets from the start of the struct, valid for a holder that points at an SScalars. offsetof
// relies on the struct staying a plain standard-layout type.
constexpr std::uint32_t kCount = offsetof(SScalars, m_nCount);
constexpr std::uint32_t kTeam  = offsetof(SScalars, m_nTeam);
constexpr std::uint32_t kSpeed = offsetof(SScalars, m_fSpeed);
constexpr std::uint32_t kMass  = offsetof(SScalars, m_dMass);
constexpr std::uint32_t kOn    = offsetof(SScalars, m_bOn);
constexpr std::uint32_t kBits  = offsetof(SScalars, m_nBits);

// The whole line as a file would hold it, with name, equals sign, value and line break.
std::string LineOf(const CProperty& property, const SScalars& sample) { return WriteLineOf(property, &sample); }

TEST(IntProperty, TextIsClampedOnlyWithARange)
{
    // The part before the slash becomes the category and the rest the name, as checked further
    // down. Bounds 0 and 100 switch clamping on.
    const CIntProperty ranged("Stats/Count", kCount, 4, 0, 7, nullptr, 0, 100);
    // Equal bounds switch clamping off; the 5 is not a limit, so "250" is kept as 250.
    const CIntProperty open("Count", kCount, 4, 0, 7, nullptr, 5, 5);
    struct Case {
        const char*  text;
        std::int32_t ranged, open;
    } const cases[] = {
        {"250", 100, 250}, {"-5", 0, -5}, {"abc", 0, 0}, {"  42x", 42, 42}, {"+3", 3, 3},
        {"99999999999", 100, 2147483647}, {"-99999999999", 0, -2147483647 - 1}, {"", 0, 0},
        {"2147483648", 100, 2147483647}, {"-2147483648", 0, -2147483647 - 1}, {"\t\v\f\r\n 8", 8, 8},
        {"- 5", 0, 0}, {"+-5", 0, 0}, {"-0", 0, 0}, {"007", 7, 7},
    };
    // Digits are read up to the first other character, so "  42x" gives 42. A sign must touch its
    // digits, which makes "- 5" and "+-5" zero. Numbers too big for 32 bits stop at the nearest
    // end: 99999999999 becomes 2147483647 without a range and 100 with one.
    for (const Case& c : cases) {
        SScalars sample;
        ranged.ReadValueText(&sample, c.text, nullptr);
        EXPECT_EQ(sample.m_nCount, c.ranged) << c.text;
        open.ReadValueText(&sample, c.text, nullptr);
        EXPECT_EQ(sample.m_nCount, c.open) << c.text;
    }
    SScalars sample;
    sample.m_nCount = -12;
    EXPECT_STREQ(ranged.GetName().GetCString(), "Count");
    EXPECT_STREQ(ranged.GetCategory().GetCString(), "Stats");
    // Writing does not clamp: -12 lies outside 0..100 and still appears as it is.
    EXPECT_EQ(LineOf(ranged, sample), "Count=-12\r\n");
    open.SetFromDisplayText(&sample, "500");  // no clamp
    EXPECT_EQ(sample.m_nCount, 500);
}

TEST(IntProperty, NetworkBitsFollowTheRange)
{
    struct Case {
        std::int32_t  minimum, maximum, value;
        // The cost depends on the value, not just on the range. In 0..9 the values 0 and 8 share
        // their low three bits, as do 1 and 9, so those four need a fourth bit, while 2 to 7 are
        // settled by three.
        std::uint32_t bits;
        // What the other side ends up with. Values outside a real range arrive clamped, as 250
        // does as 100 in 0..100; with equal bounds -77 arrives whole, in 32 bits.
        std::int32_t  received;
    } const cases[] = {
        {0, 15, 0, 4, 0},       {0, 15, 15, 4, 15},   {0, 9, 2, 3, 2},        {0, 9, 7, 3, 7},
        {0, 9, 0, 4, 0},        {0, 9, 1, 4, 1},      {0, 9, 8, 4, 8},        {0, 9, 9, 4, 9},
        {0, 100, 250, 7, 100},  {-10, 10, -50, 5, -10}, {-10, 10, 3, 4, 3},   {1, 2, 2, 1, 2},
        {5, 5, -77, 32, -77},   {INT32_MIN, INT32_MAX, -1, 32, -1},
    };
    for (const Case& c : cases) {
        const CIntProperty property("Count", kCount, 4, 0, 0, nullptr, c.minimum, c.maximum);
        SScalars from, to;
        from.m_nCount = c.value;
        // For a range that starts below zero it is the distance from the minimum that counts: 3 in
        // -10..10 is 13 of 20 and takes 4 bits, while -50 clamps to distance 0 and takes 5.
        EXPECT_EQ(NetworkBitsOf(property, &from), c.bits) << c.minimum << ".." << c.maximum << " " << c.value;
        SendThrough(property, &from, &to);
        EXPECT_EQ(to.m_nCount, c.received) << c.minimum << ".." << c.maximum << " " << c.value;
    }
}

TEST(EnumProperty, NamesNumbersAndUnsignedClamping)
{
    CEnumProperty team("Team", kTeam, 4, 0, 0, nullptr, 0, 15);
    // The name stands for a value outside the range 0..15, so reading it must not be clamped.
    team.AddValueName(static_cast<std::uint32_t>(-1), "Nutral");
    struct Case {
        const char*   text;
        std::uint32_t value;
    } const cases[] = {
        {"Nutral", 0xFFFFFFFFu}, {"nutral", 0xFFFFFFFFu}, {"-1", 0xFFFFFFFFu}, {"20", 15}, {"Red", 0}, {"7", 7},
    };
    // Names match in either case. "20" is clamped to 15, yet "-1" keeps all its bits just as the
    // name does, and the unknown name "Red" ends as 0.
    for (const Case& c : cases) {
        SScalars sample;
        team.ReadValueText(&sample, c.text, nullptr);
        EXPECT_EQ(sample.m_nTeam, c.value) << c.text;
    }
    SScalars sample;
    sample.m_nTeam = 0xFFFFFFFFu;
    // A value that has a name is written by it; 7 has none and is written as a number.
    EXPECT_EQ(LineOf(team, sample), "Team=Nutral\r\n");
    sample.m_nTeam = 7;
    EXPECT_EQ(LineOf(team, sample), "Team=7\r\n");

    // On the network -1 is clamped to the range before sending: 4 bits for 0..15.
    SScalars received;
    // Preset to 9, so the 0 expected below must have come through the message.
    received.m_nTeam = 9;
    sample.m_nTeam = 0xFFFFFFFFu;
    EXPECT_EQ(NetworkBitsOf(team, &sample), 4u);
    SendThrough(team, &sample, &received);
    EXPECT_EQ(received.m_nTeam, 0u);

    // A clone has its own names.
    std::unique_ptr<CProperty> clone(team.Clone());
    // Added after cloning: a count of 1 in the clone shows that the two do not share one list of
    // names.
    team.AddValueName(3, "Blue");
    EXPECT_EQ(static_cast<CEnumProperty&>(*clone).GetValueNames()->GetCount(), 1u);
}

TEST(EnumProperty, NamesReadAsTheirValuesWhenZeroIsNamedToo)
{
    // Zero has a name here too, so "Do Nothing" taken for a number would silently become "Repeat
    // Series". It has to give 1.
    CEnumProperty mode("Mode", kTeam, 4, 0, 1, nullptr, 0, 1);
    mode.AddValueName(0, "Repeat Series");
    mode.AddValueName(1, "Do Nothing");
    struct Case {
        const char*   text;
        std::uint32_t value;
    } const cases[] = {{"Do Nothing", 1}, {"repeat series", 0}, {"1", 1}, {"0", 0}};
    for (const Case& c : cases) {
        SScalars sample;
        // Starts at 9, which none of the cases expects, so reading 0 counts as a real store.
        sample.m_nTeam = 9;
        mode.ReadValueText(&sample, c.text, nullptr);
        EXPECT_EQ(sample.m_nTeam, c.value) << c.text;
    }
}

TEST(EnumProperty, EqualBoundsMeanTheWholeRange)
{
    const CEnumProperty plain("Mode", kTeam, 4, 0, 0, nullptr, 3, 3);
    // The overload with a unit also treats equal bounds as no range, but its top is one lower:
    // "-1" ends as 0xFFFFFFFE instead of 0xFFFFFFFF.
    const CEnumProperty withUnits("Mode", "Seconds", kTeam, 4, 0, 0, nullptr, 3, 3);
    SScalars sample;
    plain.ReadValueText(&sample, "-1", nullptr);
    EXPECT_EQ(sample.m_nTeam, 0xFFFFFFFFu);
    withUnits.ReadValueText(&sample, "-1", nullptr);
    EXPECT_EQ(sample.m_nTeam, 0xFFFFFFFEu);
    EXPECT_EQ(NetworkBitsOf(plain, &sample), 32u);
    // An upper bound of 0x7FFFFFFF costs the full 32 bits here, the same as no range.
    const CEnumProperty big("Mode", kTeam, 4, 0, 0, nullptr, 0, 0x7FFFFFFF);
    EXPECT_EQ(NetworkBitsOf(big, &sample), 32u);
}

TEST(FloatProperty, TextClampsAndNetworkSendsRawBits)
{
    const CFloatProperty speed("Speed", "Units/Sec", kSpeed, 4, 0, 1.5f, nullptr, -2.0f, 10.0f);
    // Equal bounds again mean no limits, so 1e300 is kept below.
    const CDoubleProperty mass("Mass", kMass, 8, 0, 0.0, nullptr, 0.0, 0.0);
    SScalars sample;
    struct Case {
        const char* text;
        float       value;
    } const cases[] = {{"0.25", 0.25f}, {"11", 10.0f}, {"-7e3", -2.0f}, {"abc", 0.0f}, {" 3.5kg", 3.5f}};
    // A number may be followed by other text, so " 3.5kg" gives 3.5. Text without a number gives
    // 0, which lies within -2..10 and needs no clamping.
    for (const Case& c : cases) {
        speed.ReadValueText(&sample, c.text, nullptr);
        EXPECT_EQ(sample.m_fSpeed, c.value) << c.text;
    }
    mass.ReadValueText(&sample, "1e300", nullptr);
    EXPECT_EQ(sample.m_dMass, 1e300);
    sample.m_fSpeed = 0.1f;
    EXPECT_EQ(LineOf(speed, sample), "Speed=0.1\r\n");
    EXPECT_EQ(LineOf(mass, sample), "Mass=1e+300\r\n");

    SScalars received;
    // A third and a seventh have no exact binary form, so exact equality on arrival shows that the
    // bits travelled unrounded: 32 for the float, 64 for the double.
    sample.m_fSpeed = 1.0f / 3.0f;
    sample.m_dMass = 1.0 / 7.0;
    SendThrough(speed, &sample, &received);
    SendThrough(mass, &sample, &received);
    EXPECT_EQ(received.m_fSpeed, sample.m_fSpeed);
    EXPECT_EQ(received.m_dMass, sample.m_dMass);
    EXPECT_EQ(NetworkBitsOf(speed, &sample), 32u);
    EXPECT_EQ(NetworkBitsOf(mass, &sample), 64u);
    speed.SetToDefault(&received);
    EXPECT_TRUE(speed.IsDefault(&received));
}

// A real's text reads back to the very value written, in the fewest digits that do so.
TEST(FloatProperty, TextReadsBackExactlyInTheFewestDigits)
{
    const CFloatProperty speed("Speed", kSpeed, 4, 0, 0, nullptr, 0, 0);
    const CDoubleProperty mass("Mass", kMass, 8, 0, 0.0, nullptr, 0.0, 0.0);
    struct Case {
        float       speed;
        double      mass;
        const char* line;  // the speed's
    } const cases[] = {
        {0.71276593f, 0.71276593, "Speed=0.71276593\r\n"},
        {1.0f / 3.0f, 1.0 / 3.0, "Speed=0.33333334\r\n"},
        {16777215.0f, 16777215.0, "Speed=16777215\r\n"},
        {1e-7f, 1e-300, "Speed=1e-07\r\n"},
        {123456.79f, 0.1, "Speed=123456.79\r\n"},
        {0.5f, 2.5, "Speed=0.5\r\n"},
    };
    // A third as a float needs eight digits, 0.33333334, while 0.5 stays "0.5". Always writing the
    // digits that suffice for the worst case would fail the second kind.
    for (const Case& c : cases) {
        SScalars sample;
        sample.m_fSpeed = c.speed;
        sample.m_dMass = c.mass;
        const std::string speedLine = LineOf(speed, sample);
        const std::string massLine = LineOf(mass, sample);
        EXPECT_EQ(speedLine, c.line);
        SScalars read;
        // Cuts off "Speed=", six characters, and "Mass=", five, to leave the value text. The line
        // break that remains ends the number.
        speed.ReadValueText(&read, speedLine.substr(6).c_str(), nullptr);
        mass.ReadValueText(&read, massLine.substr(5).c_str(), nullptr);
        EXPECT_EQ(read.m_fSpeed, c.speed) << speedLine;
        EXPECT_EQ(read.m_dMass, c.mass) << massLine;
    }
}

TEST(BoolProperty, NumbersOnlyAndWrittenWhenNotDefault)
{
    CBoolProperty on("On", kOn, 1, 0, false, nullptr);
    SScalars sample;
    struct Case {
        const char*  text;
        std::uint8_t value;
    } const cases[] = {{"2", 1}, {"1", 1}, {"0", 0}, {"true", 0}, {"yes", 0}, {"-1", 1}};
    // A number other than 0 counts as true, -1 included. Words are not understood, so "true" reads
    // as 0.
    for (const Case& c : cases) {
        on.ReadValueText(&sample, c.text, nullptr);
        EXPECT_EQ(sample.m_bOn, c.value) << c.text;
    }
    sample.m_bOn = 1;
    EXPECT_EQ(LineOf(on, sample), "On=1\r\n");
    EXPECT_EQ(NetworkBitsOf(on, &sample), 1u);
    sample.m_bOn = 0;
    EXPECT_TRUE(on.ShouldWrite(&sample));  // always-write is on by default
    // With always-write off, the value is left out while it equals the default false and is
    // written again once it is 1.
    on.SetAlwaysWrite(false);
    EXPECT_FALSE(on.ShouldWrite(&sample));
    sample.m_bOn = 1;
    EXPECT_TRUE(on.ShouldWrite(&sample));
    // Without an object the answer is the default, here false.
    EXPECT_FALSE(on.GetValue(nullptr));

    SScalars damaged, read;
    damaged.m_bOn = 127;  // a damaged saved game: the byte is not 0 or 1
    ASSERT_TRUE(BinaryThrough(on, &damaged, &read));
    // The byte 127 arrives as 1, so a stored bool is brought back to 0 or 1 on its way through the
    // binary form.
    EXPECT_EQ(read.m_bOn, 1);
}

TEST(BitFlagProperty, AnyMaskedBitIsTrueAndReadsSetOrClearThemAll)
{
    const CBitFlagProperty flag("Hidden", kBits, 4, 0, 0x30, false, nullptr);
    SScalars sample;
    // 0x101 has neither bit of the mask 0x30, so it reads as off. 0x110 has one of the two, and
    // that is enough for on.
    sample.m_nBits = 0x101;
    EXPECT_EQ(LineOf(flag, sample), "Hidden=0\r\n");
    sample.m_nBits = 0x110;
    EXPECT_EQ(LineOf(flag, sample), "Hidden=1\r\n");
    flag.ReadValueText(&sample, "1", nullptr);
    // Reading 1 sets both masked bits, 0x110 to 0x130, and reading 0 clears both. Bit 0x100 lies
    // outside the mask and survives each time.
    EXPECT_EQ(sample.m_nBits, 0x130u);
    flag.ReadValueText(&sample, "0", nullptr);
    EXPECT_EQ(sample.m_nBits, 0x100u);
    EXPECT_EQ(flag.GetBitMask(), 0x30u);

    SScalars other;
    other.m_nBits = 0x20;
    // Copies the truth, not the bits: the source holds just 0x20, but the target gets the full
    // mask and keeps its own 0x100.
    flag.CopyValue(&sample, &other, flag);
    EXPECT_EQ(sample.m_nBits, 0x130u);
    // Equality looks at the masked bits themselves, so two values that both read as on can still
    // differ.
    EXPECT_TRUE(flag.IsEqual(&sample, &other, flag) == false);  // 0x30 against 0x20
    SScalars received;
    received.m_nBits = 0x8;
    SendThrough(flag, &sample, &received);
    // The bit 0x8 belongs to the receiver and stays, with the full mask added: 0x8 | 0x30 = 0x38.
    EXPECT_EQ(received.m_nBits, 0x38u);
    EXPECT_TRUE(BinaryThrough(flag, &other, &received));
    EXPECT_EQ(received.m_nBits, 0x38u);
}

TEST(FlagsProperty, NamedBitsInTextBinaryAndNetwork)
{
    // The numbers are bit positions, not masks: A is 1, B is 2 and C is 4, so 5 is written as
    // "A,C".
    CNamedValueArray names;
    names.Add("A", 0);
    names.Add("B", 1);
    names.Add("C", 2);
    // As a default, "$all" sets every named bit. Read as ordinary text it is an unknown name and
    // sets none, as a case below shows.
    const CFlagsProperty flags("Flags", kBits, 4, 0, &names, "$all", nullptr);
    const CFlagsProperty plain("Flags", kBits, 4, 0, &names, "B", nullptr);
    const CFlagsProperty none("Flags", kBits, 4, 0, &names, nullptr, nullptr);
    SScalars sample;
    sample.m_nBits = 5;
    EXPECT_EQ(LineOf(flags, sample), "Flags=A,C\r\n");
    sample.m_nBits = 0;
    EXPECT_EQ(LineOf(flags, sample), "Flags=\r\n");

    struct Case {
        const char*   text;
        std::uint32_t bits;
    } const cases[] = {{"C,A", 5}, {"A,Z", 1}, {"$all", 0}, {"", 0}, {"b", 2}};
    for (const Case& c : cases) {
        // High bits are set beforehand to show that reading replaces the named bits and leaves the
        // rest. Unknown names are skipped, so "A,Z" gives 1, and the order of names does not
        // matter.
        sample.m_nBits = 0xABC00000;
        flags.ReadValueText(&sample, c.text, nullptr);
        EXPECT_EQ(sample.m_nBits, 0xABC00000 | c.bits) << c.text;
    }

    flags.SetToDefault(&sample);
    EXPECT_EQ(sample.m_nBits, 0xABC00007u);
    // The high bits do not count in the comparison either: 0xABC00007 is still the default 7.
    EXPECT_TRUE(flags.IsDefault(&sample));
    plain.SetToDefault(&sample);
    EXPECT_EQ(sample.m_nBits, 0xABC00002u);
    none.SetToDefault(&sample);  // no default text: unchanged
    EXPECT_EQ(sample.m_nBits, 0xABC00002u);
    // Without a default text there is nothing to match, so the value does not count as default.
    EXPECT_FALSE(none.IsDefault(&sample));

    SScalars received;
    received.m_nBits = 0x00050000;
    sample.m_nBits = 0xFFFF0003;
    EXPECT_EQ(NetworkBitsOf(flags, &sample), 16u);
    SendThrough(flags, &sample, &received);
    // Just the low 16 bits travel. The sender's 3 arrives, its 0xFFFF above does not, and the
    // receiver's own 0x0005 stays. The binary form behaves the same below.
    EXPECT_EQ(received.m_nBits, 0x00050003u);
    received.m_nBits = 0x00060000;
    EXPECT_TRUE(BinaryThrough(flags, &sample, &received));
    EXPECT_EQ(received.m_nBits, 0x00060003u);
}

TEST(FloatProperty, NoReaderLetsNaNOrAnInfinityThrough)
{
    const CFloatProperty ranged("Speed", "Units/Sec", kSpeed, 4, 0, 1.5f, nullptr, -2.0f, 10.0f);
    const CFloatProperty free("Speed", kSpeed, 4, 0, 0, nullptr, 0, 0);
    const CDoubleProperty mass("Mass", kMass, 8, 0, 0.0, nullptr, 0.0, 0.0);
    struct Case {
        const CFloatProperty* property;
        const char*           text;
        float                 value;
    } const cases[] = {{&ranged, "nan", 0.0f},  {&ranged, "inf", 10.0f}, {&ranged, "-inf", -2.0f},
                       {&ranged, "1e39", 10.0f}, {&free, "nan", 0.0f},    {&free, "-inf", 0.0f},
                       {&free, "1e39", 0.0f}};
    // With a range, infinities and 1e39, too big for a float, end at the nearer bound. Without one
    // there is no bound to fall back on and they become 0. NaN becomes 0 either way, unlike the
    // vector kinds, which keep their old value.
    for (const Case& c : cases) {
        SScalars sample{0, 0, 5.0f, 0, 0, 0};
        c.property->ReadValueText(&sample, c.text, nullptr);
        EXPECT_EQ(sample.m_fSpeed, c.value) << c.text;
        sample.m_fSpeed = 5.0f;
        c.property->SetFromDisplayText(&sample, c.text);
        // For display text the test asks for a finite result and leaves open which one.
        EXPECT_TRUE(std::isfinite(sample.m_fSpeed)) << c.text;
    }
    SScalars sample;
    // 1e400 is beyond the largest double, about 1.8e308, so it overflows and ends as 0.
    mass.ReadValueText(&sample, "1e400", nullptr);
    EXPECT_EQ(sample.m_dMass, 0.0);

    // Files and peers: the raw bits of NaN or an infinity read as 0.
    SScalars bad{0, 0, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<double>::infinity(), 0, 0};
    // Preset to 5, so a 0 afterwards was stored by the reader and not merely left there.
    SScalars read{0, 0, 5.0f, 5.0, 0, 0};
    CMemoryStream stream;
    free.WriteBinary(&bad, stream);
    mass.WriteBinary(&bad, stream);
    // Back to the start, because reading goes on from where writing stopped.
    stream.Seek(0);
    EXPECT_TRUE(free.ReadBinary(&read, stream));
    EXPECT_TRUE(mass.ReadBinary(&read, stream));
    EXPECT_EQ(read.m_fSpeed, 0.0f);
    EXPECT_EQ(read.m_dMass, 0.0);
    SScalars received{0, 0, 5.0f, 5.0, 0, 0};
    SendThrough(free, &bad, &received);
    SendThrough(mass, &bad, &received);
    EXPECT_EQ(received.m_fSpeed, 0.0f);
    EXPECT_EQ(received.m_dMass, 0.0);
}

// Float text reads as atof reads it, to the bit: the decimal forms the fast way takes, and the
// forms it leaves to atof (hexadecimal, infinities, NaNs, "+", values out of range).
TEST(ScalarProperties, FloatTextReadsAsAtofDoes)
{
    // Besides ordinary forms it holds broken ones, such as "1e+" and "+-4", and hard roundings:
    // 9007199254740993 is 2^53 + 1, exactly between two doubles, and 4.9e-324 is the smallest
    // subnormal.
    const char* const texts[] = {
        "0", "-0", "1", "0.25", "-3.5", ".5", "-.5", "5.", "1e3", "1E-3", "2.5e+2", "1e", "1e+", "7x",
        "  \t12.5", "\n-8", "+4.5", "+-4", "-+4", "--1", "-", ".", "-.", "", "abc", "0x1p3", "-0X10",
        "0x", "inf", "-Infinity", "nan", "1e400", "-1e400", "1e-400", "4.9e-324", "2.2250738585072011e-308",
        "0.1000000000000000055511151231257827", "9007199254740993", "123456789012345678901234567890",
        "3.4028235e38", "1.17549435e-38", "0.30000000000000004",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const double expected = std::atof(text);
        const double read = ParseFloatText(text);
        // Compares bytes, because == would take -0 for 0 and would call a NaN unequal to itself.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << read << " against " << expected;
    }
    // Null is tested apart from the table, since atof may not be given a null pointer.
    EXPECT_EQ(ParseFloatText(nullptr), 0.0);
}

TEST(ScalarProperties, BinaryFormsRoundTripAndShortFilesLeaveValues)
{
    const CIntProperty count("Count", kCount, 4, 0, 0, nullptr, 0, 0);
    const CEnumProperty team("Team", kTeam, 4, 0, 0, nullptr, 0, 0);
    const CFloatProperty speed("Speed", kSpeed, 4, 0, 0, nullptr, 0, 0);
    const CDoubleProperty mass("Mass", kMass, 8, 0, 0, nullptr, 0, 0);
    const CBoolProperty on("On", kOn, 1, 0, false, nullptr);
    // This order is the layout of the stream. No names or sizes stand between the values, so
    // writer and reader must go through the same list.
    const CProperty* all[] = {&count, &team, &speed, &mass, &on};

    SScalars from{-3, 0xDEADBEEF, 2.5f, -1e-9, 1, 0};
    SScalars to;
    CMemoryStream stream;
    for (const CProperty* property : all)
        property->WriteBinary(&from, stream);
    // 21 bytes in all: the enum takes 4 like the int and the float, the double 8 and the bool 1.
    EXPECT_EQ(stream.GetText().size(), 4u + 4u + 4u + 8u + 1u);
    stream.Seek(0);
    for (const CProperty* property : all)
        EXPECT_TRUE(property->ReadBinary(&to, stream));
    for (const CProperty* property : all)
        EXPECT_TRUE(property->IsEqual(&from, &to, *property)) << property->GetName().GetCString();

    SScalars kept{9, 9, 9, 9, 1, 0};
    CMemoryStream empty;
    // An empty stream is not an error for these kinds: the read answers true and the 9s remain, so
    // a shorter file leaves later values as they were.
    for (const CProperty* property : all)
        EXPECT_TRUE(property->ReadBinary(&kept, empty));
    EXPECT_EQ(kept.m_nCount, 9);
    EXPECT_EQ(kept.m_dMass, 9.0);
}

// ---- setters and dynamic values, which need a reflected class ----------------------------------------

class CScalarOwner : public CObject {
    DECLARE_CLASS_INFO(CScalarOwner)

public:
    ~CScalarOwner() override { DestroyOwnFields(); }
    // Stores ten times the argument, so the stored number itself tells whether the setter ran, and
    // counts the calls besides.
    void SetLevel(std::int32_t level) { m_nLevel = level * 10; ++m_nSetterCalls; }

    std::int32_t m_nLevel = 0;
    int          m_nSetterCalls = 0;
};

IMPLEMENT_CLASS_INFO(CScalarOwner, CObject, 1.0f)

void CScalarOwner::RegisterProperties(CClassInfo& info)
{
    // The setter pointer is made from the member function by SetterOf. The default is 2 and the
    // range 0..50, wide enough for the 40 that is sent below.
    info.AddProperty(new CIntProperty("Level", MemberOffset(&CScalarOwner::m_nLevel), 4, 0, 2,
                                      &SetterOf<&CScalarOwner::SetLevel>, 0, 50));
}

TEST(ScalarProperties, SettersTakeTextButNotCopiesOrNetworkValues)
{
    CScalarOwner owner, other;
    const CProperty& level = *CScalarOwner::GetStaticClassInfo()->FindProperty("Level");
    // Text goes through the setter, so "4" is stored as 40.
    level.ReadValueText(&owner, "4", nullptr);
    EXPECT_EQ(owner.m_nLevel, 40);
    EXPECT_EQ(owner.m_nSetterCalls, 1);
    // A copy through the setter would give 400 and a default through it 20. The expected 40 and 2
    // show that copy, message and default write the member directly. The pair kinds do the
    // reverse: there copies call the setter and text does not.
    level.CopyValue(&other, &owner, level);
    SendThrough(level, &owner, &other);
    level.SetToDefault(&owner);
    EXPECT_EQ(other.m_nLevel, 40);
    EXPECT_EQ(owner.m_nLevel, 2);
    EXPECT_EQ(owner.m_nSetterCalls + other.m_nSetterCalls, 1);
}

TEST(ScalarProperties, DynamicValuesAnswerTheDefaultUntilSet)
{
    // The offset 0 names no member of the class: these values are attached to the object as
    // dynamic ones.
    CIntProperty* bonus = new CIntProperty("Bonus", 0, 4, 0, 3, nullptr, 0, 0);
    CFloatProperty* weight = new CFloatProperty("Weight", 0, 4, 0, 0.5f, nullptr, 0, 0);
    bonus->AddAsDynamicProperty(CScalarOwner::GetStaticClassInfo(), 0);
    weight->AddAsDynamicProperty(CScalarOwner::GetStaticClassInfo(), 0);
    CScalarOwner owner;
    // Nothing has been set yet, so the answers are the defaults given to the constructors, 3 and
    // 0.5.
    EXPECT_EQ(bonus->GetValue(owner), 3);
    EXPECT_EQ(weight->GetValue(owner), 0.5f);
    bonus->SetValue(owner, -8);
    weight->SetValue(owner, 2.0f);
    EXPECT_EQ(bonus->GetValue(owner), -8);
    EXPECT_EQ(weight->GetValue(owner), 2.0f);
    // One stored value for each of the two properties set above.
    EXPECT_EQ(owner.GetDynamicValueCount(), 2u);
}

}  // namespace
