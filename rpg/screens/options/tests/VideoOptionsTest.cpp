// The start-up screen settings on the test screen frame: defaults written back, the command
// line over the file, and the stored brightness.
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/screens/options/VideoOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VideoOptionsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        SetConfigFileName(".\\Config.INI");
    }
    void TearDown() override
    {
        // The command line is set for the whole process, so it is emptied to keep one test's
        // switches out of the next.
        SetCommandLineText("");
        ScreenTest::TearDown();
    }
};

// The file asks for 16 bits and the command line for 32. The screen gets 32, but the file still
// says 16, so the switch holds for this run only. The missing width and height are filled in as
// 800 and 600.
TEST_F(VideoOptionsTest, TheCommandLineDepthWinsAndTheSizeIsWrittenBack)
{
    Put("Config.INI", "[Options]\r\nScreen Bit Depth=16\r\nScreen Brightness=1.25\r\n");
    SetCommandLineText("QURN /ScreenBitDepth 32");
    ApplyScreenSettings();
    EXPECT_EQ(GetScreenBitsPerPixel(), 32u);
    const std::string file = Get("Config.INI");
    EXPECT_NE(file.find("Screen Width=800\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Screen Height=600\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Screen Bit Depth=16\r\n"), std::string::npos) << "the file keeps its own depth";
    EXPECT_FLOAT_EQ(Screen().GetBrightness(), 1.25f);
}

// Values are held between 0 and 1.5, so 0.5 passes unchanged although the window's slider starts
// at 1. "nan" needs a case of its own: it compares false with every limit, and is expected to give
// 1.
TEST_F(VideoOptionsTest, TheStoredBrightnessIsHeldToWhatTheWindowOffers)
{
    const struct {
        const char* stored;
        float       brightness;
    } cases[] = {{"1.25", 1.25f}, {"0.5", 0.5f}, {"-3", 0.0f}, {"3", 1.5f}, {"1e30", 1.5f}, {"nan", 1.0f}};
    for (const auto& c : cases) {
        Put("Config.INI", std::string("[Options]\r\nScreen Brightness=") + c.stored + "\r\n");
        ApplyScreenSettings();
        EXPECT_FLOAT_EQ(Screen().GetBrightness(), c.brightness) << c.stored;
    }
}

}  // namespace
