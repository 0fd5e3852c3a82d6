/*
 * Checks that numbers read as text end up within 0 to 255, that the default is written out, and
 * that Clone keeps the derived type.
 */
#include "rpg/graphics2d/properties/ByteRangeProperty.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

TEST(ByteRangeProperty, ClampsTextToAByte)
{
    CByteRangeProperty property("Target Elevation", 0, 4, true, 127, nullptr);
    EXPECT_EQ(property.GetMinimum(), 0u);
    EXPECT_EQ(property.GetMaximum(), 255u);
    const struct {
        const char*   text;
        std::uint32_t value;
    } cases[] = {{"300", 255}, {"255", 255}, {"0", 0}, {"42", 42}, {"-1", 255}};
    for (const auto& c : cases) {
        // Starts at 7, which none of the cases expects, so a read that writes nothing fails.
        std::uint32_t member = 7;
        property.ReadValueText(&member, c.text, nullptr);
        EXPECT_EQ(member, c.value) << c.text;
    }
    std::uint32_t member = 0;
    property.SetToDefault(&member);
    EXPECT_EQ(member, 127u);

    const std::unique_ptr<CProperty> clone(property.Clone());
    EXPECT_NE(dynamic_cast<CByteRangeProperty*>(clone.get()), nullptr);
}
