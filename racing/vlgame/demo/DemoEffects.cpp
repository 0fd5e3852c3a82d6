// The effects' own content, written by their content writer and read back as members.

#include "racing/vlgame/demo/DemoContent.h"

#include "racing/vleffects/EffectsContent.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

bool vlAddEffectsContent(vlDemoFiles& files, const std::string& scratch)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove_all(scratch, error);
    if (!vlWriteEffectsContent(scratch)) {
        std::fprintf(stderr, "demo: the effects content cannot be written into %s\n", scratch.c_str());
        return false;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), scratch).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return true;
}
