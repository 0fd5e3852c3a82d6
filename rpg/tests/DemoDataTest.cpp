// The demo adventure in data/ is what the generator writes: a fresh generation equals the
// committed files byte for byte (so the generator is deterministic and data/ holds nothing else),
// and the whole demo stays small. A run of the program on it (a new game, F9, F11) writes back
// none of its files: what a run leaves is only what it makes (saves, the last character).

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/DemoProgramTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// What the run command and the game put into a data folder beside the demo (ignored by git): the
// copied fonts, way-point caches, screenshots.
bool IsRunArtefact(const std::string& path)
{
    const auto ends = [&](const char* suffix) {
        const std::string tail(suffix);
        return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    return (path.rfind("Resources/", 0) == 0 && ends(".ttf")) || path.rfind("Cache/Levels/", 0) == 0 ||
           path.rfind("Screen Shot ", 0) == 0 || path.rfind("SaveGames/", 0) == 0 || path.rfind("Characters/", 0) == 0;
}

// Every file below the folder but the run's artefacts, by its path below the folder.
std::map<std::string, std::string> ReadFolder(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = fs::relative(entry.path(), folder).generic_string();
        if (IsRunArtefact(path)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[path] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(DemoData, AFreshGenerationEqualsTheCommittedDemo)
{
    const fs::path& generated = demo_game::Generated();
    ASSERT_FALSE(generated.empty()) << "the demo generator failed";
    const std::map<std::string, std::string> fresh = ReadFolder(generated / "Data");
    const std::map<std::string, std::string> committed = ReadFolder(fs::path(QURN_SAMPLE_DATA) / "Data");
    for (const auto& [path, bytes] : fresh) {
        const auto kept = committed.find(path);
        if (kept == committed.end())
            ADD_FAILURE() << path << " is generated but not in data/Data";
        else
            EXPECT_TRUE(kept->second == bytes) << path << " differs from the generated file";
    }
    for (const auto& [path, bytes] : committed)
        EXPECT_TRUE(fresh.count(path)) << path << " is in data/Data but not generated";
}

TEST(DemoData, TheWholeDemoStaysUnderTwoMegabytes)
{
    const fs::path& generated = demo_game::Generated();
    ASSERT_FALSE(generated.empty()) << "the demo generator failed";
    std::uintmax_t total = 0;
    for (const auto& [path, bytes] : ReadFolder(generated / "Data")) total += bytes.size();
    EXPECT_LT(total, 2u * 1024 * 1024);
}

using DemoDataRun = DemoProgramTest;

TEST_F(DemoDataRun, ARunOfTheGameWritesBackNoneOfTheDemosFiles)
{
    constexpr int kCorinRowX = 37, kCorinRowY = 148, kBeginX = 437, kBeginY = 565;  // the creator's
    constexpr int kFirstReplyX = 472, kFirstReplyY = 523;  // the first reply to the smith's question
    SessionScript script(150);
    script.Key("S").Wait(20).Click(kCorinRowX, kCorinRowY).Click(kBeginX, kBeginY).Wait(20);
    script.Click(kFirstReplyX, kFirstReplyY).Wait(20).Key("F9").Wait(10).Key("F11").Wait(20);
    ASSERT_NO_FATAL_FAILURE(Run(script.Close()));
    ASSERT_TRUE(fs::exists(m_root / "Data" / "SaveGames" / "QuickSave.sav")) << "the game was not played";

    const std::map<std::string, std::string> generated = ReadFolder(demo_game::Generated() / "Data");
    for (const auto& [path, bytes] : ReadFolder(m_root / "Data")) {
        const auto was = generated.find(path);
        if (was == generated.end())
            ADD_FAILURE() << path << " was made by the run";
        else
            EXPECT_TRUE(was->second == bytes) << path << " was written back";
    }
}

}  // namespace
