/*
 * Decodes an Ogg Vorbis file to 16-bit PCM through vorbisfile, which reaches the file by four
 * callbacks over the source's own stream. Attach opens the decoder and works out the format and
 * sizes; Read, Tell and Seek depend on that and give a failure result before it. The decoder state
 * is borrowed from a shared pool for the source's whole life, while Release ends only the open
 * file, so one source can be attached again.
 */
#include "rpg/core/sound/streams/OggVorbisSource.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/sound/devices/SoundPool.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr int kInitialDecoderStates = 3;
constexpr int kBytesPerSample = 2;

CSoundPool<OggVorbis_File>& GetDecoderStatePool()
{
    // Allocated once and never destroyed, so a source that goes away during program exit can still
    // return its decoder.
    static CSoundPool<OggVorbis_File>& pool = *new CSoundPool<OggVorbis_File>(kInitialDecoderStates);
    return pool;
}

// vorbisfile's file access, over the source's stream (passed as `source`).
CFileStream* StreamOf(void* source) { return static_cast<CFileStream*>(source); }

std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* source)
{
    if (size == 0) return 0;
    // The request is cut to the largest multiple of `size` that fits an int, for size 4 that is
    // 2147483644, so the cast cannot overflow and whole items are asked for.
    const std::size_t bytes = std::min<std::size_t>(size * count, std::numeric_limits<int>::max() / size * size);
    const int got = StreamOf(source)->Read(buffer, static_cast<int>(bytes));
    return got > 0 ? static_cast<std::size_t>(got) / size : 0;
}

// vorbisfile takes 0 as success and -1 as failure, as fseek gives them.
int SeekCallback(void* source, ogg_int64_t offset, int origin)
{
    CFileStream* stream = StreamOf(source);
    std::int64_t target = offset;
    // The sum is made in 64 bits, so the range check below sees the true target and not a wrapped
    // one.
    if (origin == SEEK_CUR) target = std::int64_t{stream->GetPosition()} + offset;
    else if (origin == SEEK_END) target = stream->GetSize();
    if (target < 0 || target > std::numeric_limits<int>::max()) return -1;
    return stream->Seek(static_cast<int>(target)) ? 0 : -1;
}

int CloseCallback(void* source)
{
    // Closes the stream but does not delete it; the base Release does that.
    StreamOf(source)->Close();
    return 1;
}

long TellCallback(void* source) { return StreamOf(source)->GetPosition(); }

constexpr ov_callbacks kStreamCallbacks = {&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};

} // namespace

COggVorbisSource::COggVorbisSource() : m_pDecoder(GetDecoderStatePool().Take()) {}

COggVorbisSource::~COggVorbisSource()
{
    // The decoder must be cleared before it goes back to the pool, where another source may take
    // it.
    COggVorbisSource::Release();
    GetDecoderStatePool().Return(m_pDecoder);
}

void COggVorbisSource::Release()
{
    if (m_bOpened) {
        // ov_clear calls CloseCallback, so it has to run while the stream still exists, before the
        // base Release deletes it.
        ov_clear(m_pDecoder);
        m_bOpened = false;
    }
    CSoundSource::Release();
}

bool COggVorbisSource::Attach(CFileStream* stream)
{
    Release();
    // Stored before anything can fail, so a failed Attach still leaves the stream to be deleted by
    // Release.
    m_pStream = stream;
    if (!m_pStream || ov_open_callbacks(m_pStream, m_pDecoder, nullptr, 0, kStreamCallbacks) != 0) return false;
    // Set ahead of the checks below, so that Release clears the decoder even when they refuse the
    // file.
    m_bOpened = true;
    const vorbis_info* info = ov_info(m_pDecoder, -1);
    const ogg_int64_t frames = ov_pcm_total(m_pDecoder, -1);
    if (!info || info->channels <= 0 || info->rate <= 0 || frames < 0) return false;
    // Two seconds of 44100 Hz stereo are 88200 frames * 2 channels * 2 bytes = 352800.
    const std::int64_t outputSize = frames * info->channels * kBytesPerSample;
    m_nOutputSize = static_cast<DWORD>(std::min<std::int64_t>(outputSize, std::numeric_limits<int>::max()));
    m_nDataSize = static_cast<DWORD>(std::max(m_pStream->GetSize(), 0));
    WAVEFORMATEX& format = *NewFormat();
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(info->channels);
    format.nSamplesPerSec = static_cast<DWORD>(info->rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(kBytesPerSample * info->channels);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    return true;
}

int COggVorbisSource::Read(void* buffer, int count)
{
    // The exchange stands last, so a call refused for its arguments does not leave the flag set.
    if (!m_bOpened || !buffer || count <= 0 || m_bReading.exchange(true)) return 0;
    char* out = static_cast<char*>(buffer);
    int delivered = 0;
    // ov_read may deliver less than asked although more data follows, so it is called until the
    // buffer is full.
    while (delivered < count) {
        int section = 0;
        const long got = ov_read(m_pDecoder, out + delivered, count - delivered, 0, kBytesPerSample, 1, &section);
        // A gap in the data delivers no bytes but does not end the sound.
        if (got == OV_HOLE || got == OV_EBADLINK) continue;
        if (got <= 0) break;
        delivered += static_cast<int>(got);
    }
    m_bReading = false;
    return delivered;
}

int COggVorbisSource::Tell()
{
    if (!m_bOpened || !m_pFormat) return -1;
    // Time becomes bytes by the byte rate: 0.5 s at 176400 bytes a second is 88200. Seek divides
    // by the same rate.
    return static_cast<int>(std::lround(ov_time_tell(m_pDecoder) * m_pFormat->nAvgBytesPerSec));
}

bool COggVorbisSource::Seek(int position)
{
    if (!m_bOpened || !m_pFormat || m_pFormat->nAvgBytesPerSec == 0) return false;
    return ov_time_seek(m_pDecoder, static_cast<double>(position) / m_pFormat->nAvgBytesPerSec) == 0;
}
