#pragma once
// datTagFile: tagged chunk files ("TSV1"), used by binary city data.
//
// Layout: the 4 bytes "TSV1", then chunks of a 16-bit tag and a 32-bit payload length (both
// little-endian) followed by the payload; a tag of 0 ends the file. Reading hands out one chunk
// header at a time; the caller reads the payload. A reader that consumed more than a chunk's
// length is reported and the file ends (closed when close-on-error is set, the default).
// The tag file owns its stream. Main thread only.

#include <cstdint>

class Stream;

class datTagFile {
public:
    datTagFile() = default;
    ~datTagFile();
    datTagFile(const datTagFile&) = delete;
    datTagFile& operator=(const datTagFile&) = delete;

    bool Attach(Stream* stream);
    bool Open(const char* name);
    bool Open(const char* folder, const char* name, const char* extension);
    // Starts a new file for writing: the magic now, a zero tag at Finish.
    bool Create(Stream* stream);

    bool NextChunk(std::uint16_t* tag, std::uint32_t* length);
    bool WriteChunk(std::uint16_t tag, const void* payload, std::uint32_t length);
    void Finish();

    Stream* GetStream() const { return m_stream; }
    void    SetCloseOnError(bool on) { m_closeOnError = on; }

private:
    void Fail();

    Stream*       m_stream = nullptr;  // borrowed
    bool          m_writing = false;
    std::uint32_t m_nextChunk = 4;
    bool          m_closeOnError = true;
};
