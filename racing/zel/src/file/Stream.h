#pragma once
// Stream: a buffered stream over a file device, taken from a fixed pool of 48.
//
// Every file access of the racing game goes through a Stream. A stream owns a 4096-byte
// buffer of the pool (or, for a memory stream, the caller's block); its handle belongs to its
// device. Two default devices decide where Open looks (one for read-only opens, one for
// read-write opens); an optional open filter sees every open. Nothing closes streams for you:
// a stream is free again after Close. Device errors give -1 and leave the stream usable.
// Main thread only; streams must not be shared between threads.

#include "racing/zel/src/file/FileDevice.h"

#include <cstdint>
#include <memory>
#include <cstring>

class Stream {
public:
    static constexpr int kPoolSize   = 48;
    static constexpr int kBufferSize = 4096;

    using OpenFilter = bool (*)(const char* name, bool readOnly);

    static Stream* Open(const char* name, bool readOnly);
    static Stream* OpenOn(const char* name, const FileDevice* device, bool readOnly);
    static Stream* Create(const char* name);
    static Stream* CreateOn(const char* name, const FileDevice* device);
    // A stream over a block of memory; closing it frees the block when owned.
    static Stream* OpenMemory(void* block, int size, bool owned);
    // Reads the whole stream into a new block, closes it, and answers an owning memory stream.
    // Memory follows the bytes that arrive, not the size the device claims.
    static Stream* PreLoad(Stream* stream);
    static void    DumpHandles();

    static void       SetOpenFilter(OpenFilter filter);
    static OpenFilter GetOpenFilter();
    static const FileDevice* GetReadOnlyDevice();
    static const FileDevice* GetReadWriteDevice();
    static void              SetReadOnlyDevice(const FileDevice* device);
    static void              SetReadWriteDevice(const FileDevice* device);
    static const FileDevice& MemoryDevice();
    // The highest pool index ever used (-1 before the first open).
    static int HighestIndexUsed();

    int Read(void* buffer, int count)
    {
        // The common small read that the buffer holds whole, without a call.
        if (count > 0 && count <= m_fill - m_cursor) {
            std::memcpy(buffer, m_buffer + m_cursor, static_cast<std::size_t>(count));
            m_cursor += count;
            return count;
        }
        return ReadMore(buffer, count);
    }
    // The next `count` bytes where they lie in the buffer, passed over, for a reader that decodes
    // them in place; null (and nothing passed) when the buffer does not hold them all, where a
    // Read serves.
    const std::uint8_t* Take(int count)
    {
        const std::uint8_t* at = Peek(count);
        if (at)
            m_cursor += count;
        return at;
    }
    // The same bytes without passing over them, for a reader that decides from them whether
    // they are its own.
    const std::uint8_t* Peek(int count) const
    {
        return count > 0 && count <= m_fill - m_cursor ? m_buffer + m_cursor : nullptr;
    }
    int Write(const void* buffer, int count);
    int Getc();
    int Putc(int byte);
    int Gets(char* buffer, int size);
    int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int Seek(int position);
    int Tell() const { return m_position + m_cursor; }
    int Size();
    int Flush();
    int Close();

    const FileDevice* GetDevice() const { return m_device; }
    int               GetHandle() const { return m_handle; }

private:
    int            ReadMore(void* buffer, int count);
    static Stream* Attach(const FileDevice* device, int handle);
    static void    CloseMemory(int handle);
    static int     MemorySize(int handle);
    friend struct StreamMemoryDevice;

    const FileDevice* m_device = nullptr;  // borrowed: devices live for the run
    int               m_handle = -1;
    std::uint8_t*     m_buffer = nullptr;  // owned
    int               m_position = 0;
    int               m_cursor = 0;
    int               m_fill = 0;
    int               m_bufferSize = 0;
};

// Closes the stream it holds when it goes, on every way out of a scope (a caught fatal report
// included), so that a reader that stops half-way gives its pool entry back.
struct StreamCloser {
    void operator()(Stream* stream) const
    {
        if (stream)
            stream->Close();
    }
};
using StreamHolder = std::unique_ptr<Stream, StreamCloser>;

// Temporarily makes the local device the read-only default (for saved games, control maps
// and other real files that must not come from an archive).
class StreamLocalScope {
public:
    StreamLocalScope();
    ~StreamLocalScope();
    StreamLocalScope(const StreamLocalScope&) = delete;
    StreamLocalScope& operator=(const StreamLocalScope&) = delete;

private:
    const FileDevice* m_saved;  // borrowed: devices live for the run
};
