/*
 * Wraps zlib's one-call functions and frames their output as blocks on a stream. Writing
 * compresses first, then puts out the head and the data; reading checks the sizes in the head
 * before it allocates anything. The compressed copy is freed on both paths, so only the
 * uncompressed bytes are ever handed to the caller of the stream form.
 */
#include "rpg/core/files/devices/CompressionHelper.h"

#include "rpg/core/files/devices/FileStream.h"

#include <new>

#include <zlib.h>

namespace {

constexpr std::uint8_t kBlockKind = 1;

// zlib never expands more than about 1032 to 1; an original size beyond that is a lie.
constexpr std::uint64_t kMaxExpansion = 1032;

// zlib reports errors as negative numbers, so they fall outside this range.
bool IsZlibSuccess(int result) { return result >= Z_OK && result <= Z_NEED_DICT; }

} // namespace

std::uint32_t CompressBuffer(std::uint8_t*& out, const void* source, std::uint32_t size, int level)
{
    // Multiplied in 64 bits, as size * 101 would wrap in 32 bits. A size of 1000 gives 1010 + 12 =
    // 1022.
    const std::uint32_t capacity = static_cast<std::uint32_t>(static_cast<std::uint64_t>(size) * 101 / 100 + 12);
    out = static_cast<std::uint8_t*>(::operator new(capacity));
    uLongf compressedSize = capacity;
    const int result = compress2(out, &compressedSize, static_cast<const Bytef*>(source), size, level);
    return IsZlibSuccess(result) ? static_cast<std::uint32_t>(compressedSize) : 0;
}

bool UncompressBuffer(std::uint8_t*& out, std::uint32_t originalSize, const void* source, std::uint32_t sourceSize)
{
    out = static_cast<std::uint8_t*>(::operator new(originalSize));
    // Goes in as the room available and comes back as the bytes produced; a shorter result counts
    // as failure.
    uLongf produced = originalSize;
    const int result = uncompress(out, &produced, static_cast<const Bytef*>(source), sourceSize);
    return IsZlibSuccess(result) && produced == originalSize;
}

bool WriteCompressedBlock(CFileStream& stream, const void* source, std::uint32_t size, int level)
{
    std::uint8_t* compressed = nullptr;
    const std::uint32_t compressedSize = CompressBuffer(compressed, source, size, level);
    // The head takes 1 + 4 + 4 bytes. The distance the position moved stands in for checking each
    // write.
    const std::int64_t expected = 9 + static_cast<std::int64_t>(compressedSize);
    const std::int64_t before = stream.GetPosition();
    stream.WriteByte(kBlockKind).WriteDword(compressedSize).WriteDword(size);
    stream.Write(compressed, static_cast<int>(compressedSize));
    ::operator delete(compressed);
    return compressedSize != 0 && stream.GetPosition() - before == expected;
}

std::uint8_t* ReadCompressedBlock(CFileStream& stream, std::uint32_t* originalSize)
{
    std::uint8_t kind = 0;
    if (!stream.ReadByte(kind) || kind != kBlockKind) return nullptr;
    std::uint32_t compressedSize = 0, size = 0;
    if (!stream.ReadDword(compressedSize) || !stream.ReadDword(size)) return nullptr;
    // Set before the checks, so the caller may see a size even when null is returned.
    if (originalSize) *originalSize = size;
    const std::int64_t remaining = static_cast<std::int64_t>(stream.GetSize()) - stream.GetPosition();
    // Ten compressed bytes allow at most 10 * 1032 + 64 = 10384 original ones.
    if (compressedSize > remaining || size > compressedSize * kMaxExpansion + 64) return nullptr;

    std::uint8_t* compressed = static_cast<std::uint8_t*>(::operator new(compressedSize));
    const bool complete = stream.Read(compressed, static_cast<int>(compressedSize)) == static_cast<int>(compressedSize);
    std::uint8_t* data = nullptr;
    const bool ok = complete && UncompressBuffer(data, size, compressed, compressedSize);
    ::operator delete(compressed);
    if (!ok) {
        ::operator delete(data);
        return nullptr;
    }
    return data;
}
