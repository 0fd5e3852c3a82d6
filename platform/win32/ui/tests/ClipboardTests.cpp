/*
 * Checks the clipboard's life cycle: data goes on and comes off only between opening and closing,
 * and emptying removes every format. The helper builds the global memory blocks that the test
 * hands over.
 */
#include "platform/win32/ui/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// `size` is passed rather than measured, so the caller decides whether the terminator is part of
// the block.
HGLOBAL BlockOf(const char* text, std::size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), text, size);
    GlobalUnlock(block);
    return block;
}

TEST(Clipboard, OpensOnceAndKeepsWhatIsPutOnIt)
{
    HGLOBAL refused = BlockOf("x", 2);
    EXPECT_EQ(SetClipboardData(CF_TEXT, refused), nullptr);  // closed: refused, still the caller's
    GlobalFree(refused);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    const UINT format = RegisterClipboardFormatA("Toolkit Rows");
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("toolkit rows"), format);
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
    // A block the clipboard accepts belongs to it from then on, so neither of these is freed here.
    // The second holds 3 bytes without a terminator.
    SetClipboardData(CF_TEXT, BlockOf("text", 5));
    SetClipboardData(format, BlockOf("\1\2\3", 3));
    HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "text");
    EXPECT_EQ(GlobalSize(GetClipboardData(format)), 3u);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // closed

    OpenClipboard(nullptr);
    EmptyClipboard();
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetClipboardData(format), nullptr);
    CloseClipboard();
}

} // namespace
