/*
 * Buffers byte streams over file devices and hands out the Stream objects from a fixed pool, where
 * an entry with no m_device is free. The open and create calls claim an entry through Attach, and
 * Close gives it back. One buffer per stream serves both directions: m_fill above 0 means it holds
 * bytes read ahead, m_fill 0 with m_cursor above 0 means bytes not yet written. m_position is the
 * device offset of the buffer's start, and Flush settles the buffer with the device before the
 * direction changes or the position moves.
 */
#include "racing/zel/src/file/Stream.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/memory/New.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

Stream       g_pool[Stream::kPoolSize];
std::uint8_t g_buffers[Stream::kPoolSize][Stream::kBufferSize];
int          g_highestIndex = -1;

const FileDevice*  g_readOnlyDevice  = &fiLocalDevice();
const FileDevice*  g_readWriteDevice = &fiLocalDevice();
Stream::OpenFilter g_openFilter      = nullptr;

// A memory stream's handle is its pool index shifted left, with bit 0 set when it owns its block.
int MemoryHandle(int index, bool owned) { return (index << 1) | (owned ? 1 : 0); }

int MemoryRead(int, void*, int) { return 0; }   // everything already lies in the buffer

} // namespace

struct StreamMemoryDevice {
    static int Close(int handle)
    {
        Stream::CloseMemory(handle);
        return 0;
    }
    static int Size(int handle) { return Stream::MemorySize(handle); }
};

namespace {
// Null entries are operations a memory stream lacks. Flush, Write and Seek test for them, while
// Read and Close are called untested, so a device must supply both.
const FileDevice kMemoryDevice = {nullptr, nullptr, MemoryRead, nullptr, nullptr, StreamMemoryDevice::Close,
                                  nullptr, StreamMemoryDevice::Size, nullptr, nullptr};
}

// ---- pool and defaults ----------------------------------------------------------------------

Stream* Stream::Attach(const FileDevice* device, int handle)
{
    for (int i = 0; i < kPoolSize; ++i) {
        Stream& s = g_pool[i];
        if (s.m_device)
            continue;
        s.m_device = device;
        s.m_handle = handle;
        s.m_buffer = g_buffers[i];
        s.m_position = s.m_cursor = s.m_fill = 0;
        s.m_bufferSize = kBufferSize;
        g_highestIndex = std::max(g_highestIndex, i);
        return &s;
    }
    DumpHandles();
    coreErrorf("Out of file handles.");
    return nullptr;
}

Stream* Stream::Open(const char* name, bool readOnly)
{
    return OpenOn(name, readOnly ? g_readOnlyDevice : g_readWriteDevice, readOnly);
}

Stream* Stream::OpenOn(const char* name, const FileDevice* device, bool readOnly)
{
    if (!device || !device->Open)
        return nullptr;
    const int handle = device->Open(name, readOnly);
    if (handle < 0)
        return nullptr;
    // Asked only once the device has opened the file, so the filter does not see names that fail
    // to open; a refusal has to close the handle again.
    if (g_openFilter && !g_openFilter(name, readOnly)) {
        device->Close(handle);
        return nullptr;
    }
    Stream* stream = Attach(device, handle);
    if (!stream)
        device->Close(handle);   // no entry to hold it: do not leak the device's handle
    return stream;
}

Stream* Stream::Create(const char* name) { return CreateOn(name, g_readWriteDevice); }

Stream* Stream::CreateOn(const char* name, const FileDevice* device)
{
    if (!device || !device->Create)
        return nullptr;
    const int handle = device->Create(name);
    if (handle < 0)
        return nullptr;
    Stream* stream = Attach(device, handle);
    if (!stream)
        device->Close(handle);
    return stream;
}

// An owned block must come from an array new of std::uint8_t, as CloseMemory releases it with
// delete[]. If null is returned, the block still belongs to the caller.
Stream* Stream::OpenMemory(void* block, int size, bool owned)
{
    Stream* stream = Attach(&kMemoryDevice, 0);
    if (!stream)
        return nullptr;
    // The handle holds the pool index, known only after Attach. Entry 5 with an owned block gives
    // 11: 11 >> 1 is 5 again and bit 0 says owned.
    stream->m_handle = MemoryHandle(static_cast<int>(stream - g_pool), owned);
    stream->m_buffer = static_cast<std::uint8_t*>(block);
    stream->m_bufferSize = size;
    stream->m_fill = size;
    return stream;
}

void Stream::CloseMemory(int handle)
{
    Stream& s = g_pool[handle >> 1];
    if (handle & 1)
        delete[] s.m_buffer;
    s.m_buffer = nullptr;
}

int Stream::MemorySize(int handle) { return g_pool[handle >> 1].m_bufferSize; }

// Reads the whole stream into a block and returns a memory stream that owns it. The given stream
// is closed on every path, so the caller must not use it again, not even after null.
Stream* Stream::PreLoad(Stream* stream)
{
    if (!stream)
        return nullptr;
    const int size = stream->Size();
    if (size < 0) {
        stream->Close();
        return nullptr;
    }
    // The size is only the device's claim (a remote server's, say): the block starts small and
    // grows as bytes arrive, so a claim far beyond the file takes no memory the file never fills.
    constexpr int kFirstBlock = 64 * 1024;
    int capacity = std::min(size, kFirstBlock);
    auto* block = new ("stream.cpp", 701) std::uint8_t[capacity > 0 ? capacity : 1];
    int filled = 0;
    for (;;) {
        const int read = stream->Read(block + filled, capacity - filled);
        if (read < 0)
            filled = 0;   // a failed read gives nothing rather than part of the file
        if (read <= 0)
            break;
        filled += read;
        if (filled < capacity)
            continue;
        if (capacity == size)
            break;
        // Grows fourfold up to the claimed size: 300000 bytes take blocks of 65536, 262144 and
        // 300000. The product is formed in 64 bits because it can exceed an int.
        capacity = static_cast<int>(std::min<std::int64_t>(size, std::int64_t(capacity) * 4));
        auto* larger = new ("stream.cpp", 701) std::uint8_t[capacity];
        std::memcpy(larger, block, filled);
        delete[] block;
        block = larger;
    }
    stream->Close();
    Stream* memory = OpenMemory(block, filled, true);
    if (!memory)
        delete[] block;
    return memory;
}

void Stream::DumpHandles()
{
    for (int i = 0; i < kPoolSize; ++i)
        if (g_pool[i].m_device)
            coreDisplayf("%d. HANDLE=%x", i, static_cast<unsigned>(g_pool[i].m_handle));
}

void Stream::SetOpenFilter(OpenFilter filter) { g_openFilter = filter; }
Stream::OpenFilter Stream::GetOpenFilter() { return g_openFilter; }
const FileDevice* Stream::GetReadOnlyDevice() { return g_readOnlyDevice; }
const FileDevice* Stream::GetReadWriteDevice() { return g_readWriteDevice; }
void Stream::SetReadOnlyDevice(const FileDevice* device) { g_readOnlyDevice = device; }
void Stream::SetReadWriteDevice(const FileDevice* device) { g_readWriteDevice = device; }
const FileDevice& Stream::MemoryDevice() { return kMemoryDevice; }
int Stream::HighestIndexUsed() { return g_highestIndex; }

// ---- reading and writing --------------------------------------------------------------------

int Stream::Flush()
{
    int result = 0;
    if (m_fill == 0 && m_cursor > 0) {
        if (m_device->Write)
            result = m_device->Write(m_handle, m_buffer, m_cursor);
    } else if (m_fill > 0 && m_cursor != m_fill) {
        // The device has read past the caller. With m_position 0, 4096 bytes read and 100 used, it
        // stands at 4096 and is moved back to 100. Had all been used, it would already stand
        // right.
        if (m_device->Seek)
            result = m_device->Seek(m_handle, m_position + m_cursor, 0);
    }
    m_position += m_cursor;
    m_cursor = m_fill = 0;
    if (m_device->FlushHook)
        m_device->FlushHook(m_handle);
    return result;
}

int Stream::ReadMore(void* buffer, int count)
{
    if (count <= 0)
        return 0;
    if (m_fill == 0 && m_cursor > 0 && Flush() < 0)
        return -1;
    auto* out = static_cast<std::uint8_t*>(buffer);
    int copied = 0;
    const int left = m_fill - m_cursor;
    if (count > left) {
        if (left > 0)
            std::memcpy(out, m_buffer + m_cursor, left);
        copied = left;
        count -= left;
        m_cursor = m_fill;
        m_position += m_cursor;
        // Small requests refill the buffer and are served from it below; larger ones go straight
        // into the caller's memory and leave the buffer empty. With 10 bytes left in a 4096-byte
        // buffer, a request for 100 copies 10, refills and takes 90 more.
        if (count < m_bufferSize) {
            const int got = m_device->Read(m_handle, m_buffer, m_bufferSize);
            m_cursor = 0;
            if (got < 0) {
                m_fill = 0;
                return -1;
            }
            m_fill = got;
        } else {
            const int got = m_device->Read(m_handle, out + copied, count);
            m_fill = m_cursor = 0;
            if (got < 0)
                return -1;
            m_position += got;
            return copied + got;
        }
    }
    const int take = std::min(count, m_fill - m_cursor);
    if (take > 0)
        std::memcpy(out + copied, m_buffer + m_cursor, take);
    m_cursor += take;
    return copied + take;
}

int Stream::Write(const void* buffer, int count)
{
    if (count <= 0)
        return 0;
    // Drops the bytes read ahead and moves the device back, so the new bytes land where the caller
    // has read to.
    if (m_fill > 0 && Flush() < 0)
        return -1;
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    if (count < m_bufferSize) {
        const int space = m_bufferSize - m_cursor;
        if (count <= space) {
            std::memcpy(m_buffer + m_cursor, in, count);
            m_cursor += count;
        } else {
            // Tops up the buffer, writes it out and starts the next: with a 4096-byte buffer,
            // m_cursor 4000 and count 200, 96 bytes go in before Flush and 104 after.
            std::memcpy(m_buffer + m_cursor, in, space);
            m_cursor = m_bufferSize;
            if (Flush() < 0)
                return -1;
            std::memcpy(m_buffer, in + space, count - space);
            m_cursor = count - space;
        }
        return count;
    }
    // Buffered bytes have to go out first to keep the order of the writes.
    if (Flush() < 0 || !m_device->Write)
        return -1;
    const int written = m_device->Write(m_handle, in, count);
    if (written > 0)
        m_position += written;
    return written;
}

int Stream::Getc()
{
    if (m_cursor < m_fill)
        return m_buffer[m_cursor++];
    std::uint8_t byte;
    return Read(&byte, 1) == 1 ? byte : -1;
}

int Stream::Putc(int byte)
{
    const auto value = static_cast<std::uint8_t>(byte);
    return Write(&value, 1) == 1 ? value : -1;
}

// Keeps the line feed and, if size is at least 1, ends the text with a zero. A line "ab" read with
// size 10 gives both letters, the line feed and the result 3; 0 means the end, an error or a size
// below 2.
int Stream::Gets(char* buffer, int size)
{
    if (size < 2) {
        if (size == 1)
            buffer[0] = '\0';
        return 0;
    }
    int stored = 0;
    while (stored < size - 1) {
        int c;
        if (m_cursor < m_fill)
            c = m_buffer[m_cursor++];
        else if ((c = Getc()) < 0)
            break;
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[stored] = '\0';
    return stored;
}

int Stream::Printf(const char* format, ...)
{
    char text[2048];
    std::va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0)
        return length;
    // vsnprintf answers the full length even when the text was cut, so the limit keeps the write
    // to the 2047 characters that text can hold.
    return Write(text, std::min<int>(length, sizeof text - 1));
}

int Stream::Seek(int position)
{
    if (!m_device->Seek) {
        m_cursor = std::clamp(position, 0, m_bufferSize);
        return m_cursor;
    }
    if (Flush() < 0)
        return -1;
    m_position = position;
    return m_device->Seek(m_handle, position, 0);
}

int Stream::Size()
{
    if (m_device->Size)
        return m_device->Size(m_handle);
    if (Flush() < 0 || !m_device->Seek)
        return -1;
    // Origins 1 and 2 are the current position and the end. The device is put back to where it
    // was, as m_position still relies on it.
    const int here = m_device->Seek(m_handle, 0, 1);
    const int size = m_device->Seek(m_handle, 0, 2);
    m_device->Seek(m_handle, here, 0);
    return size;
}

int Stream::Close()
{
    if (!m_device)
        return 0;
    if (m_fill == 0 && m_cursor > 0)
        Flush();
    m_device->Close(m_handle);
    m_handle = -1;
    // Clearing m_device frees the entry, so it comes after the device's Close, where CloseMemory
    // still uses the entry's m_buffer.
    m_device = nullptr;
    return 0;
}

// Makes the local file system the read-only default for the scope's lifetime, which also affects
// datPager::FindFind called without a device. Scopes can nest, as each restores the device it
// found; the read-write default is left alone.
StreamLocalScope::StreamLocalScope() : m_saved(Stream::GetReadOnlyDevice())
{
    Stream::SetReadOnlyDevice(&fiLocalDevice());
}

StreamLocalScope::~StreamLocalScope() { Stream::SetReadOnlyDevice(m_saved); }
