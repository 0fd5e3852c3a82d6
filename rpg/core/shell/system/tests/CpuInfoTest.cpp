/*
 * Checks processor names and classes against fixed tables, and the features detected on the
 * machine running the test against rules that hold whatever processor it has. The last test
 * overrides the process-wide MMX answer and puts the real one back.
 */
#include "rpg/core/shell/system/CpuInfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CpuInfo, NamesFromTheTable)
{
    struct Case { const char* vendor; std::uint32_t family, model; const char* name; };
    const Case cases[] = {
        {"GenuineIntel", 6, 8, "INTEL Pentium-III model 8"},
        {"GenuineIntel", 6, 10, "INTEL Pentium-III Xeon model A"},
        {"GenuineIntel", 4, 1, "INTEL 486DX"},
        {"GenuineIntel", 4, 6, "Unknown"},
        {"GenuineIntel", 5, 4, "INTEL Pentium-MMX"},
        {"GenuineIntel", 15, 3, "INTEL Pentium 4"},
        {"GenuineIntel", 6, 9, "Unknown"},
        {"AuthenticAMD", 4, 9, "AMD Am486"},
        {"AuthenticAMD", 5, 2, "AMD K5"},
        {"AuthenticAMD", 5, 8, "AMD K6-2"},
        {"AuthenticAMD", 5, 12, "AMD K6-3"},
        {"AuthenticAMD", 6, 2, "AMD ATHLON"},
        {"CyrixInstead", 5, 2, "Unknown"},
        {"CentaurHauls", 6, 7, "Unknown"},
        // The AMD cases without a name leave the buffer as it was.
        {"AuthenticAMD", 5, 4, "untouched"},
        {"AuthenticAMD", 15, 1, "untouched"},
    };
    for (const Case& c : cases) {
        // Filled afresh for each case, so a call that writes nothing shows up as "untouched" and
        // not as the previous case's name.
        char name[kCpuNameSize] = "untouched";
        GetCpuName(c.family, c.model, c.vendor, name);
        EXPECT_STREQ(name, c.name) << c.vendor << " " << c.family << "/" << c.model;
    }
}

TEST(CpuInfo, ClassFromFamilyAndModel)
{
    // Within family 15 the model decides between 7 and 8; families 0 and 7, which have no class of
    // their own here, are expected to give 6.
    struct Case { std::uint32_t family, model; int cpuClass; };
    const Case cases[] = {
        {3, 0, 1}, {5, 4, 1}, {6, 1, 2}, {6, 3, 3}, {6, 5, 4}, {6, 7, 5}, {6, 8, 6},
        {15, 0, 8}, {15, 2, 8}, {15, 3, 7}, {0, 0, 6}, {7, 1, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCpuClass(c.family, c.model), c.cpuClass) << c.family << "/" << c.model;
}

TEST(CpuInfo, FeaturesOfThisProcessor)
{
    const CCpuFeatures& f = GetCpuFeatures();
    EXPECT_EQ(f.m_bBuilt, 1);
    EXPECT_TRUE(TryInstructionSet(16));  // not an instruction set: succeeds at once
    if (!IsCpuidSupported())
        GTEST_SKIP() << "no CPUID on this processor";
    EXPECT_EQ(f.m_nIdentified, 15u);
    // CPUID returns the vendor as three registers of four characters each, hence 12.
    EXPECT_EQ(std::strlen(f.m_szVendor), 12u);
    // A set may be reported and still not be usable, but never the other way round.
    EXPECT_EQ(f.m_nUsable & ~f.m_nReported, 0u);
    EXPECT_EQ(f.m_bMMXUsable != 0, (f.m_nUsable & kInstructionSetMMX) != 0);
    EXPECT_EQ(f.m_bSSEUsable != 0, (f.m_nUsable & kInstructionSetSSE) != 0);
    EXPECT_EQ(GetCpuClass(), GetCpuClass(f.m_nFamily, f.m_nModel));
    // The sets are single bits, so doubling walks from MMX to 3DNow.
    for (std::uint32_t kind = kInstructionSetMMX; kind <= kInstructionSet3DNow; kind <<= 1) {
        // A set the processor lacks is refused, not fatal.
        EXPECT_EQ(TryInstructionSet(kind), (f.m_nReported & kind) != 0) << kind;
    }
}

TEST(CpuInfo, TestsChooseTheMMXAnswer)
{
    const bool real = CCpuFeatures::HasMMX();
    CCpuFeatures::SetMMXUsable(false);
    EXPECT_FALSE(CCpuFeatures::HasMMX());
    CCpuFeatures::SetMMXUsable(true);
    EXPECT_TRUE(CCpuFeatures::HasMMX());
    CCpuFeatures::SetMMXUsable(real);
}

}  // namespace
