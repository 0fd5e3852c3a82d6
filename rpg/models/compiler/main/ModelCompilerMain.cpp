// qurn_model_compiler <data folder> model|sequence <list folder> <entry> [depth ...]
// Compiles one model ("Models" "Monsters/Goblin") or sequence ("Resources" "Pointer") of the data
// folder into its compiled files below the data folder's "Cache", one per depth (default: 8, 16,
// 24 and 32). Exit code 0 when every depth compiled.

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/models/compiler/ModelCompiler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 5 || (std::strcmp(argv[2], "model") != 0 && std::strcmp(argv[2], "sequence") != 0)) {
        std::fprintf(stderr, "usage: %s <data folder> model|sequence <list folder> <entry> [depth ...]\n", argv[0]);
        return 2;
    }
    std::vector<std::uint32_t> depths;
    for (int i = 5; i < argc; ++i)
        depths.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
    if (depths.empty())
        depths = {8, 16, 24, 32};
    MountArchives(argv[1], true, false);
    const bool model = std::strcmp(argv[2], "model") == 0;
    int        failed = 0;
    for (const std::uint32_t bits : depths) {
        const bool done = model ? CompileModel(argv[3], argv[4], bits) : CompileSequence(argv[3], argv[4], bits);
        if (!done) {
            std::fprintf(stderr, "%s: %s/%s does not compile at %u bits\n", argv[0], argv[3], argv[4], bits);
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
