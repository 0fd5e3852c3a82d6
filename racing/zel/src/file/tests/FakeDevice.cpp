/*
 * A device holding one file in memory, for tests to inspect. Its functions ignore the name and
 * handle and share g_file, which TheFakeFile exposes; Read, Write and Seek also log their
 * arguments there in call order. Create empties the file and rewinds it, while Open leaves bytes
 * and position alone.
 */
#include "FakeDevice.h"

#include <algorithm>
#include <cstring>

namespace {

FakeFile g_file;

int Open(const char*, bool) { return 7; }
int Create(const char*)
{
    g_file.bytes.clear();
    g_file.position = 0;
    return 7;
}
int Read(int, void* buffer, int count)
{
    // Logs the count asked for, even when fewer bytes are left.
    g_file.calls.push_back("read " + std::to_string(count));
    const int n = std::max(0, std::min<int>(count, static_cast<int>(g_file.bytes.size()) - g_file.position));
    std::memcpy(buffer, g_file.bytes.data() + g_file.position, n);
    g_file.position += n;
    return n;
}
int Write(int, const void* buffer, int count)
{
    g_file.calls.push_back("write " + std::to_string(count));
    // Writing past the end fills the gap with zeros: 2 bytes at position 6 of a 4-byte file make
    // it 8 long.
    if (g_file.bytes.size() < static_cast<std::size_t>(g_file.position + count))
        g_file.bytes.resize(g_file.position + count);
    std::memcpy(g_file.bytes.data() + g_file.position, buffer, count);
    g_file.position += count;
    return count;
}
int Seek(int, int position, int origin)
{
    g_file.calls.push_back("seek " + std::to_string(position) + "," + std::to_string(origin));
    const int base = origin == 0 ? 0 : origin == 1 ? g_file.position : static_cast<int>(g_file.bytes.size());
    g_file.position = base + position;
    return g_file.position;
}
int Close(int) { return 0; }
int Find(const char*, fiFindCallback, void*) { return 0; }

const FileDevice kDevice = {Open, Create, Read, Write, Seek, Close, Find, nullptr, nullptr, nullptr};

} // namespace

FakeFile& TheFakeFile() { return g_file; }
const FileDevice& FakeDevice() { return kDevice; }
