/*
 * Checks wvsprintfA by running format strings through Format and comparing the text with what is
 * expected. Format is the variadic front that builds the va_list, and it also checks the answered
 * count, so each case tests both text and length. One test walks the conversions, the other the
 * cut at the end of the buffer.
 */
#include "platform/win32/system/output/WindowsFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string Format(const char* format, ...) {
    char         output[1024];
    std::va_list args;
    va_start(args, format);
    const int count = wvsprintfA(output, format, args);
    va_end(args);
    // The count must equal the length up to the terminating zero, which also shows that the zero
    // was written.
    EXPECT_EQ(static_cast<std::size_t>(count), std::string(output).size());
    return output;
}

} // namespace

TEST(WindowsFormat, FormatsItsSubset) {
    const struct {
        std::string got;
        const char* expected;
    } cases[] = {
        {Format("channel %d of %u", -3, 7u), "channel -3 of 7"},
        {Format("%i|%5d|%-5d|%05d|%.3d", 42, 42, 42, -42, 7), "42|   42|42   |-0042|007"},
        {Format("%x %X %#x %#X %#x", 255u, 255u, 255u, 255u, 0u), "ff FF 0xff 0XFF 0"},
        {Format("%hd %hu %ld %lu", 70000, 70000u, -5, 5u), "4464 4464 -5 5"},
        {Format("%I64d %I64u %I64x", std::int64_t{-1} << 40, ~std::uint64_t{0}, std::uint64_t{1} << 36),
         "-1099511627776 18446744073709551615 1000000000"},
        {Format("[%s] [%6s] [%-6s] [%.2s] [%s]", "ab", "ab", "ab", "abc", static_cast<const char*>(nullptr)),
         "[ab] [    ab] [ab    ] [ab] [(null)]"},
        {Format("%c%3c%%", 'a', 'b'), "a  b%"},
        {Format("%p", reinterpret_cast<void*>(0xBEEF)), sizeof(void*) == 8 ? "000000000000BEEF" : "0000BEEF"},
        // Floating point is not a type of this formatter: the letter is copied and the next
        // conversion takes the argument.
        {Format("%f %d", 9), "f 9"},
        {Format("trailing %"), "trailing "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(WindowsFormat, StopsAt1023Characters) {
    const std::string long_text(3000, 'z');
    // 3000 characters go in and exactly the first 1023 come out; the two widths below overrun
    // through padding instead, the last with 14 digits, more than a 32-bit int holds.
    EXPECT_EQ(Format("%s", long_text.c_str()), long_text.substr(0, 1023));
    EXPECT_EQ(Format("%5000d", 1).size(), 1023u);
    EXPECT_EQ(Format("%99999999999999s|", "a").size(), 1023u);
}
