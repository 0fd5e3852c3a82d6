#pragma once
// Shared by the racing fuzz targets: the console captured for one run (readers report a lot,
// and fatal reports end in CatchProcessExit), and the input handed to a reader either as a
// memory stream or as the file every name opens on the read-only device.

#include "racing/zel/src/file/FileDevice.h"
#include "racing/zel/src/file/Stream.h"

#include "platform/win32/system/output/Console.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Keeps console output of the run in a buffer that is dropped at the next run.
class FuzzConsoleCapture {
public:
    FuzzConsoleCapture()
    {
        static std::string console;
        SetConsoleCapture(&console);
        console.clear();
    }
    ~FuzzConsoleCapture() { SetConsoleCapture(nullptr); }
    FuzzConsoleCapture(const FuzzConsoleCapture&) = delete;
    FuzzConsoleCapture& operator=(const FuzzConsoleCapture&) = delete;
};

// A memory stream over a copy of the bytes, closed at the end of the scope. The copy ends in a
// NUL past the stream's end, so even an empty input has a block behind the stream.
class FuzzMemoryStream {
public:
    FuzzMemoryStream(const void* bytes, std::size_t size)
        : m_bytes(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + size),
          m_size(static_cast<int>(size))
    {
        m_bytes.push_back(0);
        m_stream = Stream::OpenMemory(m_bytes.data(), m_size, false);
    }
    ~FuzzMemoryStream() { m_stream->Close(); }
    FuzzMemoryStream(const FuzzMemoryStream&) = delete;
    FuzzMemoryStream& operator=(const FuzzMemoryStream&) = delete;

    Stream* Get() const { return m_stream; }
    int     Size() const { return m_size; }

private:
    std::vector<std::uint8_t> m_bytes;
    int                       m_size;
    Stream*                   m_stream = nullptr;
};

namespace fuzz_file {

inline std::vector<std::uint8_t> g_file;
inline int                       g_position = 0;

inline int Open(const char*, bool) { return g_position = 0, 1; }
inline int Read(int, void* buffer, int count)
{
    const int n = std::max(0, std::min(count, static_cast<int>(g_file.size()) - g_position));
    if (n > 0)   // an empty file has no data pointer to copy from
        std::memcpy(buffer, g_file.data() + g_position, n);
    g_position += n;
    return n;
}
inline int Seek(int, int position, int origin)
{
    g_position = origin == 2 ? static_cast<int>(g_file.size()) + position : origin == 1 ? g_position + position : position;
    return g_position;
}
inline int Close(int) { return 0; }
inline int Size(int) { return static_cast<int>(g_file.size()); }

inline const FileDevice kDevice = {Open, nullptr, Read, nullptr, Seek, Close, nullptr, Size, nullptr, nullptr};

}   // namespace fuzz_file

// Makes every read-only open answer a copy of the bytes.
inline void FuzzServeFile(const std::uint8_t* bytes, std::size_t size)
{
    Stream::SetReadOnlyDevice(&fuzz_file::kDevice);
    fuzz_file::g_file.assign(bytes, bytes + size);
}
