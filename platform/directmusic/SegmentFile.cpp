/*
 * Packs songs into a small container and turns them back into PCM. SegmentFile::Read checks the
 * 16-byte header and copies the bytes behind it into `vorbis`. Decode runs vorbisfile over that
 * copy through the memory callbacks, with a reader of its own for each call, so one object can be
 * decoded repeatedly. WriteSegmentFile builds the layout that Read takes apart.
 */
#include "platform/directmusic/SegmentFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr char kTag[4] = {'V', 'S', 'G', 'T'};
constexpr std::uint32_t kVersion = 1;

// Built from shifts, so neither the host's byte order nor the alignment of `p` matters.
std::uint32_t LoadU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void StoreU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// vorbisfile reads the stream from memory.
struct MemoryReader {
    // Borrowed: the vector must stay unchanged while vorbisfile has the stream open.
    const std::vector<std::uint8_t>* bytes;
    // Stays within 0 .. bytes->size(), so the subtraction in ReadMemory cannot wrap.
    std::size_t                      position = 0;
};

size_t ReadMemory(void* buffer, size_t size, size_t count, void* source)
{
    auto* reader = static_cast<MemoryReader*>(source);
    const std::size_t left = reader->bytes->size() - reader->position;
    // Only whole items are copied, as with fread: 10 bytes left, size 4 and count 3 give 8 bytes
    // and a result of 2.
    const std::size_t bytes = size == 0 ? 0 : std::min(left, size * count) / size * size;
    if (bytes == 0)   // an empty stream has no data pointer to copy from
        return 0;
    std::memcpy(buffer, reader->bytes->data() + reader->position, bytes);
    reader->position += bytes;
    return size == 0 ? 0 : bytes / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* reader = static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader->bytes->size());
    const ogg_int64_t base = whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader->position) : whence == SEEK_END ? size : 0;
    // Bounding `offset` by the size first keeps `base + offset` from overflowing. Seeking to the
    // very end is allowed; a refused seek leaves the position alone.
    if (offset > size || offset < -size || base + offset < 0 || base + offset > size)
        return -1;
    reader->position = static_cast<std::size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->position); }

}  // namespace

// Members are assigned after the last check, so a refused file leaves the object as it was. The
// stream bytes are copied unexamined.
bool SegmentFile::Read(const std::uint8_t* bytes, std::size_t size, std::string& error)
{
    if (!bytes || size < kHeaderSize || std::memcmp(bytes, kTag, 4) != 0) {
        error = "not a song file";
        return false;
    }
    if (LoadU32(bytes + 4) != kVersion) {
        error = "unknown song file version";
        return false;
    }
    const float readTempo = std::bit_cast<float>(LoadU32(bytes + 12));
    // NaN compares false with both bounds, hence the separate finite test.
    if (!std::isfinite(readTempo) || readTempo < 1.0f || readTempo > 1000.0f) {
        error = "tempo out of range";
        return false;
    }
    loops = (LoadU32(bytes + 8) & 1) != 0;
    tempo = readTempo;
    vorbis.assign(bytes + kHeaderSize, bytes + size);
    return true;
}

bool SegmentFile::Decode(std::vector<std::uint8_t>& pcm, AudioPcmFormat& format, std::string& error) const
{
    MemoryReader reader{&vorbis};
    OggVorbis_File file;
    // There is no close callback, because the bytes belong to this object.
    const ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
        error = "no Ogg Vorbis stream";
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    format = {info ? static_cast<int>(info->rate) : 0, info ? info->channels : 0, 16};
    if (!format.IsValid()) {
        ov_clear(&file);
        error = "unsupported channels or rate";
        return false;
    }
    // At 22050 Hz with 2-byte frames this is 1200 * 22050 * 2 = 52,920,000 bytes.
    const std::size_t limit = static_cast<std::size_t>(kMaxSeconds) * format.rate * format.FrameBytes();
    pcm.clear();
    if (const ogg_int64_t frames = ov_pcm_total(&file, -1); frames > 0)
        pcm.reserve(std::min(static_cast<std::size_t>(frames) * format.FrameBytes(), limit));
    char buffer[8192];
    int section = 0;
    bool ok = true;
    for (;;) {
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0)
            break;
        if (got == OV_HOLE)   // a gap in the data: vorbisfile goes on after it
            continue;
        // Tested before the append, so `pcm` never grows past the limit. On failure it keeps what
        // was decoded so far.
        if (got < 0 || pcm.size() + static_cast<std::size_t>(got) > limit) {
            ok = false;
            error = got < 0 ? "damaged Ogg Vorbis stream" : "song too long";
            break;
        }
        // A chained stream may change its format; every section plays as the first.
        pcm.insert(pcm.end(), buffer, buffer + got);
    }
    ov_clear(&file);
    // A later section with fewer channels can end inside a frame of the first format; the
    // incomplete frame is cut off.
    pcm.resize(pcm.size() - pcm.size() % static_cast<std::size_t>(format.FrameBytes()));
    if (ok && pcm.empty()) {
        error = "song holds no audio";
        ok = false;
    }
    return ok;
}

// The tempo is written unchecked, which lets tests build files that Read refuses.
std::vector<std::uint8_t> WriteSegmentFile(bool loops, float tempo, const std::vector<std::uint8_t>& vorbis)
{
    std::vector<std::uint8_t> bytes(SegmentFile::kHeaderSize + vorbis.size());
    std::memcpy(bytes.data(), kTag, 4);
    StoreU32(bytes.data() + 4, kVersion);
    StoreU32(bytes.data() + 8, loops ? 1 : 0);
    StoreU32(bytes.data() + 12, std::bit_cast<std::uint32_t>(tempo));
    std::copy(vorbis.begin(), vorbis.end(), bytes.begin() + SegmentFile::kHeaderSize);
    return bytes;
}
