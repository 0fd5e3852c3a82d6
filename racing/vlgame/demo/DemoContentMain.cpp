// vl_demo_content <folder> [--same-as <game folder>]: makes the demo (vlMakeDemoFiles): the
// game's files, the archive "assets_d.dat" among them, under "<folder>/game", and the archive's
// members loose under "<folder>/members" (the seeds of the readers' fuzz targets come from
// there). With --same-as it answers 1 unless each game file made equals the one of that name in
// the game folder, byte for byte.

#include "racing/vlgame/demo/DemoContent.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

bool WriteAll(const fs::path& folder, const vlDemoFiles& files)
{
    for (const auto& [name, bytes] : files) {
        const fs::path  path = folder / name;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "demo: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--same-as") == 0)) {
        std::fprintf(stderr, "usage: %s <folder> [--same-as <game folder>]\n", argv[0]);
        return 2;
    }
    const fs::path  folder = argv[1];
    std::error_code error;
    fs::remove_all(folder, error);
    vlDemoFiles members, game;
    if (!vlMakeDemoFiles(members, game, (folder / "scratch").string(), kDemoFontFile))
        return 1;
    fs::remove_all(folder / "scratch", error);
    if (!WriteAll(folder / "members", members) || !WriteAll(folder / "game", game))
        return 1;
    std::size_t total = 0;
    for (const auto& [name, bytes] : game)
        total += bytes.size();
    std::printf("demo: %zu files, %zu bytes, in %s\n", game.size(), total, (folder / "game").c_str());
    if (argc == 2)
        return 0;
    int differing = 0;
    for (const auto& [name, bytes] : game)
        if (ReadFile(fs::path(argv[3]) / name) != bytes) {
            std::fprintf(stderr, "demo: %s differs from the one made\n", (fs::path(argv[3]) / name).c_str());
            ++differing;
        }
    if (differing)
        std::fprintf(stderr, "demo: make the demo again (vl_demo_content <folder>) and copy <folder>/game into %s\n",
                     argv[3]);
    return differing ? 1 : 0;
}
