// The traffic graphs of a host with two players and the combined graph, drawn into a screen-sized
// frame and compared with the picture kept in tests/data (UPDATE_SESSION_SCREENSHOT writes it).
#include "rpg/graphics2d/files/Tga.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"
#include "rpg/session/multiplayer/NetTrafficGraph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class NetTrafficGraphTest : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        std::filesystem::create_directories("Data/Resources/Fonts");
        std::ofstream("Data/Resources/Fonts/Small Blue.FONT.TXT")
            << "CFont\r\n{\r\n\tPoint Size=9\r\n\tGenerated Color=120,160,255,255\r\n\tBlit Type=Normal\r\n}\r\n";
        GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
    }
    void TearDown() override
    {
        GetFontList()->UnloadAll();
        FontTest::TearDown();
    }
};

TEST_F(NetTrafficGraphTest, ThreeGraphsDrawPlayerLabelsAndTheCombinedTrafficAsKept)
{
    ASSERT_LT(GetFontList()->FindIndexByName("Small Blue", 0), GetFontList()->GetCount());
    auto frame = MakeTarget(800, 600);
    CNetTrafficGraph players[2];
    CNetTrafficGraph combined;
    ASSERT_EQ(CNetTrafficGraph::GetGraphCount(), 3u);
    // Forty frames of rising traffic, then a burst to player 0 that rescales every graph (the
    // first graph drawn takes the largest sample, so every graph of the last frame is drawn to
    // the same scale however often the test runs).
    RECT whole{0, 0, 800, 600};
    for (std::uint32_t i = 0; i < 41; ++i) {
        frame->ClearRect(&whole);
        players[0].AddSampleAndDraw(*frame, 10 * i + (i == 40 ? 4600 : 0), 5 * i, 0);
        players[1].AddSampleAndDraw(*frame, 300 - 5 * i, 20, 1);
        combined.AddSampleAndDraw(*frame, 300 + 5 * i + (i == 40 ? 3000 : 0), 20 + 5 * i, 2);
    }
    EXPECT_EQ(CNetTrafficGraph::GetLargestSample(), 5000u);
    EXPECT_EQ(combined.GetPeakTotal(), 3500u + 220u);

    CFrame image;
    image.Create(800, 600, 24);
    for (std::int32_t y = 0; y < 600; ++y)
        for (std::int32_t x = 0; x < 800; ++x) {
            CColor colour;
            frame->GetPixelColor(x, y, &colour);
            image.SetPixel(x, y, &colour);
        }
    ASSERT_TRUE(TgaWriteImage(&image, "TrafficGraphs.tga", 0));
    const std::string shot = ReadWhole("Data/TrafficGraphs.tga");
    const std::string reference = std::string(SUBSYSTEM_SOURCE_DIR) + "/tests/data/TrafficGraphs.tga";
    if (std::getenv("UPDATE_SESSION_SCREENSHOT")) {
        std::ofstream(reference, std::ios::binary) << shot;
        GTEST_SKIP() << "reference written";
    }
    EXPECT_TRUE(shot == ReadWhole(reference)) << "the graphs differ from " << reference;
}

}  // namespace
