// The demo adventure in data/ is what the generator writes: a fresh generation equals the
// committed files byte for byte (so the generator is deterministic and data/ holds nothing else),
// and the whole demo stays small.

#include "rpg/tests/DemoGame.h"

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
           path.rfind("Screen Shot ", 0) == 0;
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

}  // namespace
