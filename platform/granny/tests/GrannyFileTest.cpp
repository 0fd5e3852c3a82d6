#include "platform/granny/GlbWriter.h"
#include "platform/granny/Granny.h"
#include "platform/granny/MemoryFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t>                g_bytes;
std::vector<std::pair<int, std::string>> g_log;

class GrannyFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = GrannyGetDefaultFileReaderOpenCallback();
        GrannySetDefaultFileReaderOpenCallback(&OpenGrannyMemoryFileReader);
        const granny_log_callback log{[](granny_log_message_type type, granny_int32, const char* text, void*) {
                                          g_log.emplace_back(type, text);
                                      },
                                      nullptr};
        GrannySetLogCallback(&log);
        g_log.clear();
    }
    void TearDown() override
    {
        GrannySetDefaultFileReaderOpenCallback(m_previous);
        GrannySetLogCallback(nullptr);
    }
    granny_open_file_reader_callback m_previous = nullptr;
};

GlbWriter WalkingSkeleton()
{
    GlbWriter writer;
    const float origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    const std::uint32_t root = writer.AddNode("Bip01", origin);
    const std::uint32_t spine = writer.AddNode("Bip01 Spine", up, static_cast<std::int32_t>(root));
    writer.AddSkin({root, spine});
    writer.AddTranslationAnimation("Walk01", root, {0.0f, 1.0f}, {0, 0, 0, 0, -10, 0});
    writer.SetArtName("Hero art");
    return writer;
}

TEST_F(GrannyFileTest, ReadsModelsAnimationsAndTheArtName)
{
    g_bytes = WalkingSkeleton().Write();
    SetGrannyMemoryFile(g_bytes.data(), g_bytes.size());
    granny_file* file = GrannyReadEntireFile("Walk01.ANIMATION.GR2");
    ASSERT_NE(file, nullptr) << (g_log.empty() ? "" : g_log[0].second);
    const granny_file_info* info = GrannyGetFileInfo(file);
    EXPECT_EQ(info->ModelCount, 1);
    EXPECT_EQ(info->AnimationCount, 1);
    EXPECT_STREQ(info->ArtToolName, "Hero art");
    GrannyFreeFileSection(file, 1);
    GrannyFreeFileSection(file, 5);
    GrannyFreeFile(file);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(GrannyFileTest, BadFilesAreRefusedWithAnErrorMessage)
{
    std::vector<std::uint8_t> good = WalkingSkeleton().Write();
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 8);
    struct Case {
        const char*               name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"empty", {}}, {"text", {'h', 'e', 'l', 'l', 'o'}}, {"cut", cut}};
    for (const Case& test : cases) {
        g_log.clear();
        g_bytes = test.bytes;
        SetGrannyMemoryFile(g_bytes.data() ? g_bytes.data() : reinterpret_cast<const std::uint8_t*>(""), g_bytes.size());
        EXPECT_EQ(GrannyReadEntireFile(test.name), nullptr) << test.name;
        ASSERT_EQ(g_log.size(), 1u) << test.name;
        EXPECT_EQ(g_log[0].first, GrannyErrorLogMessage);
        EXPECT_NE(g_log[0].second.find(test.name), std::string::npos);
    }
    g_log.clear();
    SetGrannyMemoryFile(nullptr, 0);
    EXPECT_EQ(GrannyReadEntireFile("missing"), nullptr);
    EXPECT_TRUE(g_log.empty());  // no reader: the caller reports it
}

}  // namespace
