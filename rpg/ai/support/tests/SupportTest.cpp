/*
 * Checks a colour property, a colour histogram and a callback list through their public calls. The
 * colour test repeats the same steps with and without alpha and passes the bytes through memory
 * streams. In the list test the callbacks write invocations and deletions into one shared log, so
 * a single sequence shows both orders.
 */
#include "rpg/ai/support/ColorHistogram.h"
#include "rpg/ai/support/CallbackList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/ai/support/ColorProperty.h"
#include "rpg/graphics2d/Frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ColorPropertyForms, TextAndBytesCarryAlphaOnlyWithAlpha)
{
    struct Case {
        bool        hasAlpha;
        const char* written;
        std::size_t bytes;
    } cases[] = {{false, "255,128,0", 3}, {true, "255,128,0,64", 4}};
    for (const Case& c : cases) {
        CColorProperty property("Color", 0, 0, CColor(0, 0, 0, 255));
        property.SetHasAlpha(c.hasAlpha);
        CColor color(255, 128, 0, 64);
        CStr   text;
        property.GetValueText(&color, text);
        EXPECT_STREQ(text.GetCString(), c.written);

        // Alpha was 64 before this read, so 255 shows that a text of three numbers resets alpha
        // instead of keeping the old one.
        property.ReadValueText(&color, "10,20,30", nullptr);
        EXPECT_EQ(color.GetRed(), 10);
        EXPECT_EQ(color.GetBlue(), 30);
        EXPECT_EQ(color.GetAlpha(), 255);
        property.ReadValueText(&color, "1,2,3,4", nullptr);
        EXPECT_EQ(color.GetAlpha(), c.hasAlpha ? 4 : 255);
        property.ReadValueText(&color, "9,9", nullptr);  // too short: unchanged
        EXPECT_EQ(color.GetRed(), 1);

        const CColor      original(7, 8, 9, 10);
        const std::string bytes =
            WriteToMemory(StreamMode::File, [&](CObjectFileStream& s) { property.WriteBinary(&original, s); });
        ASSERT_EQ(bytes.size(), c.bytes);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 9);  // blue first
        CColor read;
        ASSERT_TRUE(ReadFromMemory(bytes, StreamMode::File, [&](CObjectFileStream& s) { return property.ReadBinary(&read, s); }));
        EXPECT_EQ(read.GetRed(), 7);
        EXPECT_EQ(read.GetAlpha(), c.hasAlpha ? 10 : 255);
        // Two bytes cannot hold blue, green and red, so the read must fail in both cases.
        EXPECT_FALSE(ReadFromMemory(bytes.substr(0, 2), StreamMode::File,
                                    [&](CObjectFileStream& s) { return property.ReadBinary(&read, s); }));
    }
}

TEST(ColorHistogramCounts, LowBitsAreIgnoredAndOnlyTheRowsPixelsCount)
{
    CFrame frame;
    frame.Create(3, 2, 24);  // rows wider than three pixels in memory
    // The row offset counts pixels, so two rows of three-byte pixels take offset * 2 * 3 bytes.
    // Filling them with white first makes any counted padding show up in the last cell.
    std::fill_n(frame.GetPixels(), std::size_t{frame.GetRowOffsets()[1]} * 2 * 3, std::uint8_t{0xFF});
    // Without their low two bits both pixels become 0, 1, 63, which is cell 0 * 4096 + 1 * 64 + 63
    // = 127, so all six pixels land there.
    const std::uint8_t pixels[2][3] = {{3, 7, 255}, {0, 4, 252}};
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 3; ++x)
            std::copy_n(pixels[(x + y) % 2], 3, frame.GetPixels() + (std::size_t{frame.GetRowOffsets()[y]} + x) * 3);
    ColorHistogram histogram;
    histogram.AddFrame(frame);
    EXPECT_EQ(histogram.GetCounts()[127], 6u);
    EXPECT_EQ(histogram.GetCounts()[ColorHistogram::kCells - 1], 0u) << "row padding counted";
    histogram.Clear();
    EXPECT_EQ(histogram.GetCounts()[127], 0u);
}

namespace {

struct SCalls {
    std::vector<int> invoked;
    int              deleted = 0;
};

class CRecordingCallback : public CCallback {
public:
    CRecordingCallback(SCalls& calls, int id, bool enabled, bool decides)
        : m_calls(calls), m_id(id), m_bEnabled(enabled), m_bDecides(decides) {}
    // Logs the negated id, so ids must be above 0 for a deletion to differ from an invocation.
    ~CRecordingCallback() override { m_calls.invoked.push_back(-m_id), ++m_calls.deleted; }
    void Invoke() override { m_calls.invoked.push_back(m_id); }
    bool IsEnabled() const override { return m_bEnabled; }
    bool DecidesEnabled() const override { return m_bDecides; }

private:
    SCalls& m_calls;
    int     m_id;
    bool    m_bEnabled, m_bDecides;
};

}  // namespace

TEST(CallbackListCalls, MembersAreCalledInOrderAndDeletedLastFirst)
{
    // Stays outside the inner block because the callbacks hold a reference to it and still write
    // to it while the list is destroyed.
    SCalls calls;
    {
        CCallbackList empty;
        EXPECT_TRUE(empty.IsEnabled());
        EXPECT_FALSE(empty.DecidesEnabled());

        CCallbackList list(new CRecordingCallback(calls, 1, true, false));
        list.Append(nullptr);
        // Only callback 7 is disabled and only callback 12 decides, so one such member is enough
        // to settle each answer for the whole list. The null appended before adds nothing: the
        // count is 1 + 11 = 12.
        for (int id = 2; id <= 12; ++id) list.Append(new CRecordingCallback(calls, id, id != 7, id == 12));
        EXPECT_EQ(list.GetCount(), 12u);
        EXPECT_FALSE(list.IsEnabled());
        EXPECT_TRUE(list.DecidesEnabled());
        list.Invoke();
    }
    // Twelve invocations, then twelve deletions: the second half runs from -12 at i = 0 to -1 at i
    // = 11.
    ASSERT_EQ(calls.invoked.size(), 24u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(calls.invoked[i], i + 1);
        EXPECT_EQ(calls.invoked[12 + i], -(12 - i));
    }
    EXPECT_EQ(calls.deleted, 12);
}
