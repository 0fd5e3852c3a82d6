#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/graphics2d/Tga.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TabControl.h"
#include "rpg/windows/controls/ToggleButton.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// A dialog of every control kind, placed by placement modes, on the screen window.
class ToolkitScreen : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        auto* dialog = new CJWindow(m_screen, "Dialog");
        dialog->SetRect({0, 0, 10, 10});
        m_screen->AddChildAtTop(dialog, 0, nullptr, 0, 0, kPlaceNoGrow);
        auto* label = new CJStaticText(dialog, "Choose a &mode");
        dialog->AddChildAtBack(label, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
        auto* ok = new CJButton(dialog, "&OK");
        dialog->AddChildAtBack(ok, 8, nullptr, kDefaultDistance, kDefaultDistance, 0);
        auto* cancel = new CJButton(dialog, "Cancel");
        dialog->AddChildAtBack(cancel, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
        auto* toggle = new CJToggleButton(dialog, "Sound");
        toggle->SetChecked(1);
        dialog->AddChildAtBack(toggle, 7, ok, kDefaultDistance, kDefaultDistance, 0);
        auto* tabs = new CJTabControl(dialog);
        dialog->AddChildAtBack(tabs, 8, nullptr, kDefaultDistance, kDefaultDistance, 0);
        for (const char* name : {"Video", "Audio"}) {
            auto* page = new CJWindow(tabs, name);
            page->SetSize(120, 40);
            tabs->AddPage(page);
        }
        dialog->MoveTo(100, 80);
        GetToolkitState().keyboardNavigation = true;  // outline the focused button
    }
};

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ToolkitScreen, TheDrawnTreeMatchesTheKeptScreenshot)
{
    m_screen->DrawToScreen();
    // The 16-bit screen as a 24-bit image, which TGA files hold.
    CFrame image;
    image.Create(800, 600, 24);
    for (std::int32_t y = 0; y < 600; ++y)
        for (std::int32_t x = 0; x < 800; ++x) {
            CColor colour;
            m_screenFrame->GetPixelColor(x, y, &colour);
            image.SetPixel(x, y, &colour);
        }
    ASSERT_TRUE(TgaWriteImage(&image, "Screenshot.tga", 0));  // into the data folder
    const std::string shot = ReadFile("Data/Screenshot.tga");
    ASSERT_FALSE(shot.empty());
    const std::string reference = std::string(WINDOWS_TEST_DATA) + "/ToolkitScreenshot.tga";
    if (std::getenv("UPDATE_TOOLKIT_SCREENSHOT")) {
        std::ofstream(reference, std::ios::binary) << shot;
        GTEST_SKIP() << "reference written";
    }
    const std::string kept = ReadFile(reference.c_str());
    ASSERT_FALSE(kept.empty()) << "no reference screenshot";
    EXPECT_TRUE(shot == kept) << "the screenshot differs from " << reference;
    EXPECT_GT(InkOf(*m_screenFrame).right, 0);
}

TEST_F(ToolkitScreen, ASteadyFrameAllocatesNothing)
{
    for (int i = 0; i < 3; ++i) {  // glyphs and caches settle in the first frames
        Frame(33);
        m_screen->DrawToScreen();
    }
    const CPooledAllocator& allocator = *CPooledAllocator::GetInstance();
    const std::uint64_t taken = allocator.GetAllocationCount(), freed = allocator.GetFreeCount();
    Frame(33);
    m_screen->DrawToScreen();
    EXPECT_EQ(allocator.GetAllocationCount(), taken);
    EXPECT_EQ(allocator.GetFreeCount(), freed);
}

} // namespace
