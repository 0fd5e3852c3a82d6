/*
 * Delivers the sound of a WAVE file as PCM bytes. Attach reads the chunks and picks one of two
 * paths, and a set m_hConverter is what tells Read, Tell and Seek which one applies. Without it
 * the stream's own position is the state. With it, Convert is the one place that advances
 * m_nProduced and m_nConsumed, Seek sets them anew, and m_block holds decoded bytes that a read
 * did not take.
 */
#include "rpg/core/sound/streams/WaveSource.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/sound/streams/WaveChunks.h"

#include <algorithm>
#include <cstring>

namespace {

// The PCM the sound device takes: 8 or 16 bits, at least one channel, whole frames.
bool IsPlayablePcm(const WAVEFORMATEX& format)
{
    return (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nChannels > 0
        && format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8;
}

} // namespace

// The base destructor can no longer reach this override, so the converter has to be closed here.
CWaveSource::~CWaveSource() { CWaveSource::Release(); }

void CWaveSource::Release()
{
    if (m_hConverter) {
        acmStreamClose(m_hConverter, 0);
        m_hConverter = nullptr;
    }
    m_nProduced = 0;
    m_nConsumed = 0;
    m_block.clear();
    m_nBlockAt = m_nBlockEnd = 0;
    CSoundSource::Release();
}

// Starts with Release, so the converter, counters and decoded block of an earlier file cannot leak
// into this one.
bool CWaveSource::Attach(CFileStream* stream)
{
    Release();
    m_pStream = stream;
    WaveChunks chunks;
    if (!m_pStream || !ReadWaveChunks(*m_pStream, chunks)) return false;
    m_nDataSize = chunks.dataSize;
    m_nDataStart = chunks.dataStart;
    m_nDataEnd = chunks.dataStart + chunks.dataSize;
    if (chunks.format.wFormatTag == WAVE_FORMAT_PCM) {
        if (!IsPlayablePcm(chunks.format)) return false;
        *NewFormat() = chunks.format;
        m_nOutputSize = m_nDataSize;
        return true;
    }
    if (!OpenConverter(chunks.format, chunks.factSamples, chunks.hasFact)) {
        Release();
        return false;
    }
    return true;
}

bool CWaveSource::OpenConverter(const WAVEFORMATEX& fileFormat, DWORD factSamples, bool hasFact)
{
    WAVEFORMATEX& pcm = *NewFormat();
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    // Only the format tag is prescribed; the compression manager fills in the rest of pcm, which
    // the stream is then opened with.
    if (acmFormatSuggest(nullptr, &fileFormat, &pcm, sizeof pcm, ACM_FORMATSUGGESTF_WFORMATTAG) != MMSYSERR_NOERROR
        || acmStreamOpen(&m_hConverter, nullptr, &fileFormat, &pcm, nullptr, 0, 0, 0) != MMSYSERR_NOERROR)
        return false;
    // A "fact" count beyond what the data holds would announce output that never comes.
    DWORD decodable = 0;
    if (acmStreamSize(m_hConverter, m_nDataSize, &decodable, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR) decodable = 0;
    // For 40 mono blocks of 505 samples, decoded to 16 bits, decodable is 40400 bytes; a count of
    // 30000 samples announces 60000 and is cut to that. The product is 64-bit so that a huge count
    // cannot wrap.
    const std::uint64_t announced = std::uint64_t{pcm.wBitsPerSample} / 8 * pcm.nChannels * factSamples;
    m_nOutputSize = hasFact ? static_cast<DWORD>(std::min<std::uint64_t>(announced, decodable)) : decodable;
    // Room for what one block decodes to, made here so that reads never allocate.
    DWORD blockOutput = 0;
    // On failure the block stays empty: Read then always converts directly, and DecodeBlock
    // answers false.
    if (acmStreamSize(m_hConverter, fileFormat.nBlockAlign, &blockOutput, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR)
        blockOutput = 0;
    m_block.assign(blockOutput, 0);
    return true;
}

int CWaveSource::Read(void* buffer, int count)
{
    if (!m_hConverter) {
        const int dataLeft = std::max(static_cast<int>(m_nDataEnd) - m_pStream->GetPosition(), 0);
        return CSoundSource::Read(buffer, std::min(count, dataLeft));
    }
    if (count <= 0 || !buffer) return 0;
    BYTE* out = static_cast<BYTE*>(buffer);
    // Tell counts delivered bytes, so this never asks for more than the output still holds.
    const DWORD wanted = std::min<DWORD>(static_cast<DWORD>(count), m_nOutputSize - static_cast<DWORD>(Tell()));
    DWORD written = TakeDecoded(out, wanted);
    // Whole blocks straight into the buffer; what is left, less than a block, from a block
    // decoded aside.
    if (const DWORD left = wanted - written; left >= m_block.size() || m_nProduced + left == m_nOutputSize)
        written += Convert(out + written, left);
    if (written < wanted && DecodeBlock()) written += TakeDecoded(out + written, wanted - written);
    return static_cast<int>(written);
}

int CWaveSource::Tell()
{
    if (!m_pStream) return -1;
    // Bytes decoded but not delivered are taken off: after that read of 2500, 3030 - (1010 - 480)
    // = 2500.
    if (m_hConverter) return static_cast<int>(m_nProduced - (m_nBlockEnd - m_nBlockAt));
    return m_pStream->GetPosition() - static_cast<int>(m_nDataStart);
}

bool CWaveSource::Seek(int position)
{
    // The end itself is a valid position; reads from there deliver nothing.
    if (!m_pStream || position < 0 || static_cast<DWORD>(position) > m_nOutputSize) return false;
    if (!m_hConverter) return m_pStream->Seek(static_cast<int>(m_nDataStart) + position);
    // The input of the whole blocks before the position (none when it lies in the first block).
    DWORD input = 0, output = 0;
    // The first call turns the position into input bytes, the second turns those back into the
    // output they yield. For position 3330 with 256-byte blocks giving 1010 bytes each, input is
    // 768 and output 3030, so delivery starts 300 bytes into the fourth block.
    if (acmStreamSize(m_hConverter, static_cast<DWORD>(position), &input, ACM_STREAMSIZEF_DESTINATION) != MMSYSERR_NOERROR
        || acmStreamSize(m_hConverter, input, &output, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR)
        input = output = 0;
    if (!m_pStream->Seek(static_cast<int>(m_nDataStart + input))) return false;
    m_nConsumed = input;
    m_nProduced = output;
    m_nBlockAt = m_nBlockEnd = 0;
    // The block that holds the position is decoded now and delivered from the position on.
    if (static_cast<DWORD>(position) > output && DecodeBlock())
        m_nBlockAt = std::min(m_nBlockEnd, static_cast<DWORD>(position) - output);
    return true;
}

// Overwrites the block, so it is called only when the previous one is used up or, in Seek,
// discarded.
bool CWaveSource::DecodeBlock()
{
    // Cutting the size at the end of the output makes Convert recognise the last request and take
    // all remaining input.
    const DWORD size = std::min<DWORD>(static_cast<DWORD>(m_block.size()), m_nOutputSize - m_nProduced);
    m_nBlockAt = 0;
    m_nBlockEnd = Convert(m_block.data(), size);
    return m_nBlockEnd > 0;
}

DWORD CWaveSource::TakeDecoded(BYTE* buffer, DWORD count)
{
    const DWORD taken = std::min(count, m_nBlockEnd - m_nBlockAt);
    if (taken == 0) return 0;
    std::memcpy(buffer, m_block.data() + m_nBlockAt, taken);
    m_nBlockAt += taken;
    return taken;
}

DWORD CWaveSource::Convert(BYTE* buffer, DWORD count)
{
    if (count == 0) return 0;
    DWORD flags = ACM_STREAMCONVERTF_BLOCKALIGN | (m_nProduced == 0 ? ACM_STREAMCONVERTF_START : 0);
    const DWORD dataLeft = m_nDataSize - m_nConsumed;
    DWORD inputSize = 0;
    // The request that completes the output takes all the data left, since a size query for less
    // than a block could yield no input at all.
    if (m_nProduced + count == m_nOutputSize) {
        inputSize = dataLeft;
    } else if (acmStreamSize(m_hConverter, count, &inputSize, ACM_STREAMSIZEF_DESTINATION) != MMSYSERR_NOERROR) {
        inputSize = count;
    }
    inputSize = std::min(inputSize, dataLeft);
    // The last input may be a partial block, so the whole-block flag is dropped and the converter
    // is told to flush.
    if (inputSize == dataLeft) flags = (flags & ~ACM_STREAMCONVERTF_BLOCKALIGN) | ACM_STREAMCONVERTF_END;
    if (inputSize == 0) return 0;

    if (m_input.size() < inputSize) m_input.resize(inputSize);
    const int got = m_pStream->Read(m_input.data(), static_cast<int>(inputSize));
    if (got <= 0) return 0;

    ACMSTREAMHEADER header;
    header.cbStruct = sizeof header;
    header.pbSrc = m_input.data();
    header.cbSrcLength = static_cast<DWORD>(got);
    header.pbDst = buffer;
    header.cbDstLength = count;
    if (acmStreamPrepareHeader(m_hConverter, &header, 0) != MMSYSERR_NOERROR) return 0;
    const MMRESULT converted = acmStreamConvert(m_hConverter, &header, flags);
    // The header is unprepared even when the conversion failed, which is why its result is kept
    // and tested afterwards.
    if (acmStreamUnprepareHeader(m_hConverter, &header, 0) != MMSYSERR_NOERROR || converted != MMSYSERR_NOERROR) return 0;

    // Unused input is handed back, so the stream stays at the data start plus m_nConsumed: with
    // 600 bytes read and 512 used, it steps back 88.
    if (header.cbSrcLengthUsed < static_cast<DWORD>(got)) m_pStream->Skip(-static_cast<int>(got - header.cbSrcLengthUsed));
    m_nConsumed += header.cbSrcLengthUsed;
    m_nProduced += header.cbDstLengthUsed;
    DWORD written = header.cbDstLengthUsed;
    if (m_nConsumed >= m_nDataSize && m_nProduced < m_nOutputSize) {
        // The data ended before the announced output: the rest of this read is silence.
        const DWORD silence = std::min(count - written, m_nOutputSize - m_nProduced);
        std::memset(buffer + written, 0, silence);
        written += silence;
        m_nProduced += silence;
    }
    return written;
}
