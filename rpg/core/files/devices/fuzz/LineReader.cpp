// Feeds arbitrary bytes to the line readers of a stream: the disk device (over a file in a
// folder of the process's own, removed at exit, through its read-ahead block) must give exactly
// the lines that the same algorithm gives over memory through the plain byte operations, and the
// memory device's own reader must end.
// Inputs up to 64 KiB: lines longer than the read-ahead block, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/text/Str.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A memory buffer that reads lines through the byte operations, as the disk device does.
class CChunkedBuf : public CFileBuf {
public:
    using CFileBuf::CFileBuf;
    bool ReadLine(CStr& line) override { return CFileDevice::ReadLine(line); }
};

std::vector<std::string> ReadAll(CFileStream& stream, std::size_t size)
{
    std::vector<std::string> lines;
    CStr line;
    while (stream.ReadLine(line)) {
        lines.emplace_back(line.GetCString());
        if (lines.size() > size + 1) std::abort(); // every line but the last consumes a byte
    }
    return lines;
}

const std::string& ScratchPath()
{
    static const PrivateScratchFolder folder("rpg-lines-fuzz");
    static const std::string path = (folder.Path() / "Lines.txt").string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    std::uint8_t* bytes = const_cast<std::uint8_t*>(data);

    CFileStream chunked;
    chunked.Attach(new CChunkedBuf(bytes, static_cast<int>(size), false), kOpenRead);
    const std::vector<std::string> expected = ReadAll(chunked, size);

    std::FILE* file = std::fopen(ScratchPath().c_str(), "w+b");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::rewind(file);
    CFileStream disk;
    disk.Attach(WrapFileHandle(file), kOpenRead);
    if (ReadAll(disk, size) != expected) std::abort();
    disk.Close();
    std::fclose(file);

    CFileStream memory;
    memory.Attach(new CFileBuf(bytes, static_cast<int>(size), false), kOpenRead);
    ReadAll(memory, size);
    return 0;
}
