#pragma once
// The fixture of the window toolkit tests: the font tests' data folder and 16-bit screen, the
// blit tables of translucent drawing, the test font as the toolkit's default font, an
// 800 x 600 screen frame with its screen window, and helpers that play input the way the
// message pump leaves it (pointer fields, typed codes and held keys) and run frames on the
// headless clock. Sounds offered to the global key handlers are recorded.

#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"
#include "rpg/windows/base/ScreenWindow.h"

#include <memory>
#include <string>
#include <vector>

class ToolkitTest : public FontTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pointer and buttons, as the pump writes them; Frame() lets the screen window read them.
    void MoveTo(std::int32_t x, std::int32_t y);
    void Press(std::int32_t button = 0);
    void Release(std::int32_t button = 0);
    void DoubleClick(std::int32_t button = 0);
    void Type(std::uint32_t code);
    // Wheel notches (positive away from the user) for the next frame.
    void Wheel(std::int32_t steps);
    void HoldKey(std::uint32_t key, bool down);
    // One update after `milliseconds` on the headless clock.
    void Frame(std::uint32_t milliseconds = 0);
    // Press and release at a point.
    void ClickAt(std::int32_t x, std::int32_t y);

    // Sounds played since the last call.
    std::vector<std::string> TakeSounds();

    std::unique_ptr<CFont>  m_font;
    std::unique_ptr<CFrame> m_screenFrame;
    CScreenWindow*          m_screen = nullptr;
};

// Draws the tree, writes the screen as a 24-bit image (which TGA files hold) and compares it
// with the kept reference of that name; UPDATE_TOOLKIT_SCREENSHOT writes the reference instead.
void ExpectScreenshot(CScreenWindow& screen, CFrame& screenFrame, const char* name);
