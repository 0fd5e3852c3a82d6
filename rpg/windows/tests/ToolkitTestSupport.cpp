/*
 * Plays input into a real window tree and checks what comes out. The helpers only change the
 * global pointer and keyboard state; the windows react when Frame() updates the screen window, so
 * a test sets input, runs a frame and then looks at the result. Sounds take another path: a global
 * message handler appends their names to a list that TakeSounds() empties.
 */
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ToolkitState.h"

#include "rpg/graphics2d/files/Tga.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

std::vector<std::string> g_sounds;

// The cast is unchecked: it relies on the handler being registered for "CPlaySoundMessage" alone.
// The name is copied, so it outlives the message.
bool RecordSound(CMessage& message)
{
    g_sounds.emplace_back(static_cast<CPlaySoundMessage&>(message).m_SoundName.GetCString());
    return true;
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, which the callers test for.
std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

void ToolkitTest::SetUp()
{
    FontTest::SetUp();
    LoadHeadlessScript("", nullptr);  // a virtual clock: the frames' waits take no real time
    if (!AreBlitScaleTablesBuilt()) BuildBlitScaleTables();  // translucent drawing, as at start-up
    m_font = MakeFont(10.0f);
    GetToolkitState().defaultFont  = m_font.get();
    GetToolkitState().smallSpacing = -1;
    GetToolkitState().keyboardNavigation = false;
    // The pointer is a singleton, so a position or button left by an earlier test would otherwise
    // carry over.
    CMousePointer& pointer = CMousePointer::GetInstance();
    pointer.m_nX = pointer.m_nY = 0;
    pointer.m_nButtons = pointer.m_nDoubleClicks = 0;
    pointer.m_Wheel = 0;
    m_screenFrame = MakeTarget(800, 600);
    m_screen = new CScreenWindow(m_screenFrame.get(), m_font.get());
    // Registers the recorder on the first call and drops sounds left by an earlier test.
    TakeSounds();
}

void ToolkitTest::TearDown()
{
    // The screen window was given raw pointers to the frame and font, so it goes while both still
    // exist.
    m_screen->Destroy();
    CKeyboardState::GetInstance().ClearAll(true);
    // The toolkit state holds a raw pointer to m_font, so it is cleared before the font is freed.
    GetToolkitState().defaultFont = nullptr;
    m_font.reset();
    FontTest::TearDown();
}

void ToolkitTest::MoveTo(std::int32_t x, std::int32_t y)
{
    CMousePointer::GetInstance().m_nX = x;
    CMousePointer::GetInstance().m_nY = y;
}

// One bit per button: button 0 sets 1, button 1 sets 2, and other held buttons stay down.
void ToolkitTest::Press(std::int32_t button) { CMousePointer::GetInstance().m_nButtons |= 1u << button; }

void ToolkitTest::Release(std::int32_t button) { CMousePointer::GetInstance().m_nButtons &= ~(1u << button); }

void ToolkitTest::DoubleClick(std::int32_t button)
{
    CMousePointer::GetInstance().m_nButtons |= 1u << button;
    CMousePointer::GetInstance().m_nDoubleClicks |= 1u << button;
}

// Replaces the value, so two calls before a frame do not add up.
void ToolkitTest::Wheel(std::int32_t steps) { CMousePointer::GetInstance().m_Wheel = static_cast<float>(steps); }

void ToolkitTest::Type(std::uint32_t code) { CKeyboardState::GetInstance().PushTypedChar(code); }

void ToolkitTest::HoldKey(std::uint32_t key, bool down)
{
    if (down)
        CKeyboardState::GetInstance().KeyDown(key);
    else
        CKeyboardState::GetInstance().KeyUp(key);
}

void ToolkitTest::Frame(std::uint32_t milliseconds)
{
    // Sleep moves the virtual clock, and Update gets the same time in seconds: 250 gives 0.25.
    // With 0 the update still runs.
    if (milliseconds) Sleep(milliseconds);
    m_screen->Update(static_cast<float>(milliseconds) / 1000.0f);
}

void ToolkitTest::ClickAt(std::int32_t x, std::int32_t y)
{
    MoveTo(x, y);
    Press();
    // Without a frame here the release would cancel the press before any window saw it.
    Frame();
    Release();
    Frame();
}

std::vector<std::string> ToolkitTest::TakeSounds()
{
    // Built once per process, on the first call, and kept for later tests.
    static CGlobalFunctionHandler recorder(&RecordSound, "CPlaySoundMessage");
    std::vector<std::string> sounds;
    sounds.swap(g_sounds);
    return sounds;
}

void ExpectScreenshot(CScreenWindow& screen, CFrame& screenFrame, const char* name)
{
    // A failed ASSERT leaves this function, not the calling test.
    screen.DrawToScreen();
    CFrame image;
    // The size must match the 800 x 600 frame made in SetUp().
    image.Create(800, 600, 24);
    for (std::int32_t y = 0; y < 600; ++y)
        for (std::int32_t x = 0; x < 800; ++x) {
            CColor colour;
            screenFrame.GetPixelColor(x, y, &colour);
            image.SetPixel(x, y, &colour);
        }
    ASSERT_TRUE(TgaWriteImage(&image, name, 0));  // into the data folder
    const std::string shot = ReadFile((std::string("Data/") + name).c_str());
    ASSERT_FALSE(shot.empty());
    const std::string reference = std::string(WINDOWS_TEST_DATA) + "/" + name;
    // Any value counts, as the test is only whether the variable exists.
    if (std::getenv("UPDATE_TOOLKIT_SCREENSHOT")) {
        std::ofstream(reference, std::ios::binary) << shot;
        GTEST_SKIP() << "reference written";
    }
    const std::string kept = ReadFile(reference.c_str());
    ASSERT_FALSE(kept.empty()) << "no reference screenshot";
    EXPECT_TRUE(shot == kept) << "the screenshot differs from " << reference;
}
