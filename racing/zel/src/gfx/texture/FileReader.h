#pragma once
// Checked reading of texture and palette files: every read must deliver all the bytes asked
// for, and a block is only allocated for a file that holds it. The first failure is remembered
// so a loader can read a whole header and test once.

#include <cstdint>

class Stream;

class gfxFileReader {
public:
    explicit gfxFileReader(Stream* stream);

    bool          Bytes(void* buffer, int count);
    std::uint8_t  U8();
    std::uint16_t U16();
    std::uint32_t U32();
    bool          Skip(int count);
    bool          SeekTo(int position);
    // Whether count more bytes lie in the file after the current position.
    bool          Holds(std::int64_t count);

    bool Ok() const { return m_ok; }

private:
    Stream* m_stream;  // borrowed
    int     m_size;
    bool    m_ok = true;
};
