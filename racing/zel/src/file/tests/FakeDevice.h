#pragma once
// A file device over one in-memory file that records every call, for the stream tests.

#include "racing/zel/src/file/FileDevice.h"

#include <string>
#include <vector>

struct FakeFile {
    std::string              bytes;
    int                      position = 0;
    std::vector<std::string> calls;   // "read 4096", "write 100", "seek 7", ...
};

FakeFile&         TheFakeFile();
const FileDevice& FakeDevice();
