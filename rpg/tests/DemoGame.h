#pragma once
// The demo adventure for the end-to-end tests: written once per test process by the tree's
// generator (QURN_DEMO_GENERATOR) into a private temporary folder, with the DejaVu fonts copied in
// by the same script the run command uses (QURN_DEMO_FONTS), then copied into each test's game
// folder. The temporary folder goes when the process ends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace demo_game {

// Removes the generated folder at process exit.
struct SGeneratedFolder {
    std::filesystem::path path;
    ~SGeneratedFolder()
    {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// The generated game folder (holding "Data"); empty when the generation failed.
inline const std::filesystem::path& Generated()
{
    static SGeneratedFolder folder = [] {
        SGeneratedFolder made;
        made.path = std::filesystem::temp_directory_path() / ("qurn-demo-" + std::to_string(::getpid()));
        std::filesystem::remove_all(made.path);
        std::filesystem::create_directories(made.path);
        const std::string quoted = "'" + made.path.string() + "'";
        const std::string generate = std::string("'") + QURN_DEMO_GENERATOR + "' " + quoted;
        const std::string fonts = std::string("'") + QURN_DEMO_FONTS + "' " + quoted + "/Data";
        if (std::system(generate.c_str()) != 0 || std::system(fonts.c_str()) != 0) made.path.clear();
        return made;
    }();
    return folder.path;
}

}  // namespace demo_game

// Copies the generated demo (its "Data" folder) into the game folder, made as needed.
inline void CopyDemoGame(const std::filesystem::path& game)
{
    const std::filesystem::path& generated = demo_game::Generated();
    ASSERT_FALSE(generated.empty()) << "the demo generator failed";
    std::filesystem::create_directories(game);
    std::filesystem::copy(generated / "Data", game / "Data", std::filesystem::copy_options::recursive);
}
