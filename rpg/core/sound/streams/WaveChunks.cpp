/*
 * Walks the chunks of a RIFF/WAVE stream until both a usable format and the data have been found,
 * then leaves the stream at the first data byte. ReadWaveChunks checks the header and steps from
 * chunk to chunk, while ReadFormat decodes the format fields. A "fact" chunk is noted only if it
 * comes before the walk ends.
 */
#include "rpg/core/sound/streams/WaveChunks.h"

#include "rpg/core/files/devices/FileStream.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr DWORD kFormatBytesRead = 18;
constexpr DWORD kSmallestFormat = 16;

// Little-endian, built byte by byte: 44 AC gives 0xAC44, which is 44100.
WORD Word(const BYTE* bytes) { return static_cast<WORD>(bytes[0] | bytes[1] << 8); }
DWORD Dword(const BYTE* bytes) { return Word(bytes) | static_cast<DWORD>(Word(bytes + 2)) << 16; }

bool ReadFormat(CFileStream& stream, WaveChunks& chunks)
{
    BYTE bytes[kFormatBytesRead] = {};
    if (stream.Read(bytes, kFormatBytesRead) < static_cast<int>(kSmallestFormat)) return false;
    chunks.format.wFormatTag = Word(bytes);
    chunks.format.nChannels = Word(bytes + 2);
    chunks.format.nSamplesPerSec = Dword(bytes + 4);
    chunks.format.nAvgBytesPerSec = Dword(bytes + 8);
    chunks.format.nBlockAlign = Word(bytes + 12);
    chunks.format.wBitsPerSample = Word(bytes + 14);
    chunks.format.cbSize = 0;
    return true;
}

} // namespace

bool ReadWaveChunks(CFileStream& stream, WaveChunks& chunks)
{
    chunks = WaveChunks{};
    std::uint32_t riff = 0, riffSize = 0, wave = 0;
    if (!stream.ReadDword(riff) || !stream.ReadDword(riffSize) || !stream.ReadDword(wave)) return false;
    if (riff != RiffTag("RIFF") || wave != RiffTag("WAVE")) return false;
    const std::int64_t fileSize = stream.GetSize();

    while ((!chunks.hasData || !chunks.hasFormat) && stream.GetPosition() >= 0 && stream.GetPosition() < std::int64_t{riffSize}) {
        std::uint32_t id = 0, size = 0;
        if (!stream.ReadDword(id) || !stream.ReadDword(size)) break;
        const std::int64_t start = stream.GetPosition();
        if (id == RiffTag("fmt ")) {
            chunks.hasFormat = size >= kSmallestFormat && ReadFormat(stream, chunks);
        } else if (id == RiffTag("data")) {
            chunks.hasData = true;
            chunks.dataStart = static_cast<DWORD>(start);
            // With 1000 bytes in the file, data starting at 44 and a claimed size of 5000, the
            // result is 956.
            chunks.dataSize = static_cast<DWORD>(std::clamp<std::int64_t>(fileSize - start, 0, size));
        } else if (id == RiffTag("fact")) {
            std::uint32_t samples = 0;
            if (size >= 4 && stream.ReadDword(samples)) {
                chunks.hasFact = true;
                chunks.factSamples = samples;
            }
        }
        // Counted from the chunk's start, because ReadFormat may read 18 bytes of a 16-byte chunk:
        // start 20 gives end 36 though the stream stands at 38. The 64-bit sum cannot wrap on a
        // huge size.
        const std::int64_t end = start + size + (size & 1);
        if (end < std::int64_t{riffSize}) stream.Seek(static_cast<int>(end));
    }
    // The format may follow the data, so the stream has to be brought back.
    return chunks.hasData && chunks.hasFormat && stream.Seek(static_cast<int>(chunks.dataStart));
}
