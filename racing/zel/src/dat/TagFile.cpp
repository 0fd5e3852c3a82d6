/*
 * Reads and writes a stream of tagged chunks behind a four-byte magic. Attach or Create must
 * succeed first and fixes the direction, so NextChunk refuses a file being written and WriteChunk
 * one being read. When reading, m_nextChunk holds the position where the next header must start,
 * whatever the caller did with the payload.
 */
#include "racing/zel/src/dat/TagFile.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"

#include <cstring>

namespace {

constexpr char kMagic[4] = {'T', 'S', 'V', '1'};

} // namespace

datTagFile::~datTagFile() { Finish(); }

bool datTagFile::Attach(Stream* stream)
{
    if (!stream)
        return false;
    char magic[4];
    if (stream->Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0) {
        // A stream with the wrong magic is closed here, so the caller must not use it after a
        // failed Attach; a failed Create leaves its stream open.
        stream->Close();
        return false;
    }
    m_stream = stream;
    m_writing = false;
    m_nextChunk = 4;
    return true;
}

bool datTagFile::Open(const char* name) { return Attach(Stream::Open(name, true)); }

bool datTagFile::Open(const char* folder, const char* name, const char* extension)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    return assets && Attach(assets->Open(folder, name, extension, false, true));
}

bool datTagFile::Create(Stream* stream)
{
    if (!stream || stream->Write(kMagic, 4) != 4)
        return false;
    m_stream = stream;
    m_writing = true;
    return true;
}

void datTagFile::Fail()
{
    if (m_closeOnError && m_stream) {
        m_stream->Close();
        m_stream = nullptr;
    }
}

bool datTagFile::NextChunk(std::uint16_t* tag, std::uint32_t* length)
{
    if (!m_stream || m_writing)
        return false;
    const std::int64_t here = m_stream->Tell();
    if (here < m_nextChunk) {
        // The caller may leave a payload partly or wholly unread; the rest is skipped.
        m_stream->Seek(static_cast<int>(m_nextChunk));
    } else if (here > m_nextChunk) {
        coreErrorf("Last tag overran by %d bytes!  Aborting file.", static_cast<int>(here - m_nextChunk));
        Fail();
        return false;
    }
    std::uint8_t bytes[6];
    // The tag is read by itself because the closing zero tag has no length after it. That normal
    // end also goes through Fail, so by default the stream is closed by then.
    if (m_stream->Read(bytes, 2) != 2 || (bytes[0] | bytes[1]) == 0 || m_stream->Read(bytes + 2, 4) != 4) {
        Fail();
        return false;
    }
    *tag = coreLoadU16(bytes);
    *length = coreLoadU32(bytes + 2);
    // A length that runs past what a stream can address cannot be a real chunk.
    if (*length > 0x7FFFFFFFu - m_nextChunk - 6) {
        coreErrorf("datTagFile - chunk length %u is too large.  Aborting file.", *length);
        Fail();
        return false;
    }
    // A first chunk of 10 bytes has its header at 4 and payload at 10, so the next header is due
    // at 4 + 10 + 6 = 20.
    m_nextChunk += *length + 6;
    return true;
}

bool datTagFile::WriteChunk(std::uint16_t tag, const void* payload, std::uint32_t length)
{
    if (!m_stream || !m_writing)
        return false;
    std::uint8_t header[6];
    coreStoreU16(header, tag);
    coreStoreU32(header + 2, length);
    return m_stream->Write(header, 6) == 6 &&
           m_stream->Write(payload, static_cast<int>(length)) == static_cast<int>(length);
}

void datTagFile::Finish()
{
    // Makes a repeated Finish harmless, including the destructor's after an explicit one.
    if (!m_stream)
        return;
    if (m_writing) {
        const std::uint8_t end[2] = {0, 0};
        m_stream->Write(end, 2);
    }
    m_stream->Close();
    m_stream = nullptr;
}
