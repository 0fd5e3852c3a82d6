/*
 * Opens a sound file as the matching kind of source and supplies what the kinds share: plain
 * stream access, ownership of format and stream, and reads split over two memory parts. ReadSplit
 * and MixSplit fetch through the virtual Read into one scratch buffer and then deal the bytes out,
 * so a derived kind only has to deliver a single run of bytes. Open hands the caller a source that
 * owns its stream.
 */
#include "rpg/core/sound/streams/SoundSource.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/sound/streams/OggVorbisSource.h"
#include "rpg/core/sound/streams/WaveChunks.h"
#include "rpg/core/sound/streams/WaveSource.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kSampleMax = 32767;

} // namespace

CSoundSource* CSoundSource::Open(const char* path, UINT streamFlags)
{
    auto* stream = new CFileStream;
    if (!stream->Open(path, streamFlags | kOpenRead)) {
        delete stream;
        return nullptr;
    }
    std::uint32_t riff = 0, size = 0, wave = 0;
    // A file shorter than these three values fails a read and is therefore tried as Ogg Vorbis.
    const bool isWave = stream->ReadDword(riff) && stream->ReadDword(size) && stream->ReadDword(wave)
                     && riff == RiffTag("RIFF") && wave == RiffTag("WAVE");
    // The probe has moved the position; the decoder must start at the first byte.
    stream->Seek(0);
    CSoundSource* source = isWave ? static_cast<CSoundSource*>(new CWaveSource) : new COggVorbisSource;
    if (!source->Attach(stream)) {
        // The stream is not deleted here because Attach has taken it over; deleting it as well
        // would free it twice.
        delete source;
        return nullptr;
    }
    return source;
}

CSoundSource::~CSoundSource() { CSoundSource::Release(); }

int CSoundSource::Read(void* buffer, int count)
{
    return m_pStream ? m_pStream->Read(buffer, count) : 0;
}

int CSoundSource::Tell() { return m_pStream ? m_pStream->GetPosition() : -1; }

bool CSoundSource::Seek(int position) { return m_pStream && m_pStream->Seek(position); }

// Each pointer is nulled after it is given up, so Release can run again, as it does when a derived
// destructor has already called it.
void CSoundSource::Release()
{
    if (m_pScratch) {
        GetScratchPool().Return(m_pScratch);
        m_pScratch = nullptr;
    }
    FreeFormat();
    delete m_pStream;
    m_pStream = nullptr;
}

WAVEFORMATEX* CSoundSource::NewFormat()
{
    FreeFormat();
    m_pFormat = new (PooledAlloc(sizeof(WAVEFORMATEX))) WAVEFORMATEX{};
    return m_pFormat;
}

void CSoundSource::FreeFormat()
{
    if (!m_pFormat) return;
    PooledFree(m_pFormat, sizeof(WAVEFORMATEX));
    m_pFormat = nullptr;
}

void CSoundSource::GetFormat(WAVEFORMATEX& format) const
{
    // Without a format only the tag and cbSize are written; the caller's other fields stay as they
    // were.
    if (m_pFormat) format = *m_pFormat;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.cbSize = 0;
}

float CSoundSource::GetDuration() const
{
    if (!m_pFormat || m_pFormat->nAvgBytesPerSec == 0) return 0.0f;
    // For example 352800 bytes at 176400 bytes a second give 2.0 seconds.
    return static_cast<float>(m_nOutputSize) / static_cast<float>(m_pFormat->nAvgBytesPerSec);
}

int CSoundSource::ReadIntoScratch(long long count)
{
    if (!m_pScratch) m_pScratch = GetScratchPool().Take();
    // The clamp works on the wide type, so two large part sizes cannot overflow before they are
    // cut to the buffer's size.
    return Read(m_pScratch->data(), static_cast<int>(std::clamp<long long>(count, 0, kScratchBytes)));
}

int CSoundSource::ReadSplit(void* first, int firstCount, void* second, int secondCount)
{
    // With a single part there is nothing to divide, so the bytes go straight to it without the
    // scratch buffer and its limit.
    if (!second || secondCount <= 0) return Read(first, firstCount);
    firstCount = std::max(firstCount, 0);
    const int got = ReadIntoScratch(static_cast<long long>(firstCount) + secondCount);
    // The first part is filled before the second: of 40000 bytes read for parts of 30000 and
    // 20000, the second gets 10000.
    const int toFirst = std::min(got, firstCount);
    std::memcpy(first, m_pScratch->data(), toFirst);
    std::memcpy(second, m_pScratch->data() + toFirst, got - toFirst);
    return got;
}

namespace {

// Blends the whole 16-bit samples of `count` bytes of `incoming` into `part`.
void MixSamples(std::uint8_t* part, const std::uint8_t* incoming, int count, float factor)
{
    // An odd last byte is left as it is.
    for (int offset = 0; offset + 2 <= count; offset += 2) {
        std::int16_t current, next;
        std::memcpy(&current, part + offset, 2);
        std::memcpy(&next, incoming + offset, 2);
        // With 1000 present, 3000 incoming and factor 0.25, the result is 1000 + 2000 * 0.75 =
        // 2500.
        const auto mixed = static_cast<int>(current + (next - current) * (1.0f - factor));
        const auto sample = static_cast<std::int16_t>(std::clamp(mixed, -kSampleMax, kSampleMax));
        std::memcpy(part + offset, &sample, 2);
    }
}

} // namespace

int CSoundSource::MixSplit(void* first, int firstCount, void* second, int secondCount, float factor)
{
    // Without a second part its bytes are not read either, so the source does not advance past
    // sound that has nowhere to go.
    if (!second) secondCount = 0;
    firstCount = std::max(firstCount, 0);
    const int got = ReadIntoScratch(static_cast<long long>(firstCount) + std::max(secondCount, 0));
    const int toFirst = std::min(got, firstCount);
    MixSamples(static_cast<std::uint8_t*>(first), m_pScratch->data(), toFirst, factor);
    if (got > toFirst) MixSamples(static_cast<std::uint8_t*>(second), m_pScratch->data() + toFirst, got - toFirst, factor);
    return got;
}
