#include "rpg/windows/clipboard/Clipboard.h"

#include "platform/win32/ui/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Clipboard, TextGoesOnTheClipboardUpToItsLength)
{
    CClipboardText& clipboard = CClipboardText::GetInstance();
    const char* text = "abcdefgh";
    clipboard.SetText(text + 2, 3);  // the middle three characters
    std::size_t size = 0;
    auto bytes = GetClipboardBytes("Text", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.get()), "cde");
    EXPECT_STREQ(clipboard.GetText(), "cde");
    // Any case of "Text" is the system's text.
    for (const char* name : {"TEXT", "text"}) EXPECT_NE(GetClipboardBytes(name, nullptr), nullptr) << name;
}

TEST(Clipboard, ReadingWithoutTextAnswersNull)
{
    CClipboardText& clipboard = CClipboardText::GetInstance();
    clipboard.SetText("held", 4);
    ASSERT_NE(clipboard.GetText(), nullptr);
    PutClipboardBytes("Private Format", "xy", 2);  // replaces the text
    EXPECT_EQ(clipboard.GetText(), nullptr);
    std::size_t size = 0;
    auto bytes = GetClipboardBytes("private format", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(GetClipboardBytes("Other Format", nullptr), nullptr);
}

TEST(Clipboard, TextWithoutItsZeroStillEndsInsideTheBuffer)
{
    // Another program may put a block without a terminating zero on the clipboard.
    OpenClipboard(nullptr);
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(block), "\x08\x03pq\x16", 5);  // control codes are text too
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    const char* text = CClipboardText::GetInstance().GetText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::strlen(text), 5u);
    EXPECT_EQ(std::memcmp(text, "\x08\x03pq\x16", 5), 0);
}

} // namespace
