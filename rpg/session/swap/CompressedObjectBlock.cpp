/*
 * Packs object-stream bytes into a tagged zlib block and unpacks them again. Writing goes either
 * straight to a stream or into a byte vector, with the same three-value header of 12 bytes in
 * both. Reading looks at the tag first, then tests both sizes before it allocates or inflates
 * anything, and hands over bytes only after the whole block has inflated.
 */
#include "rpg/session/swap/CompressedObjectBlock.h"

#include "rpg/core/files/devices/CompressionHelper.h"
#include "rpg/core/files/devices/FileStream.h"

#include <cstring>
#include <memory>

namespace {

// The compression helpers' blocks are raw memory, released with the plain operator delete and not
// as a typed object.
struct SOperatorDelete {
    void operator()(std::uint8_t* block) const { ::operator delete(block); }
};
using CBlock = std::unique_ptr<std::uint8_t, SOperatorDelete>;

// zlib never expands more than about 1032 to 1: a larger m is a lie, refused before allocating.
constexpr std::uint64_t kMaxExpansion = 1032;

void PutDword(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Low byte first on any machine: 1001 is 0x3E9 and becomes E9 03 00 00.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

bool WriteCompressedObjectBlock(CFileStream& stream, const void* bytes, std::uint32_t size)
{
    std::uint8_t* raw = nullptr;
    const std::uint32_t packed = CompressBuffer(raw, bytes, size, kCompressedObjectBlockLevel);
    const CBlock compressed(raw);
    const int before = stream.GetPosition();
    stream.WriteDword(kCompressedObjectBlockTag).WriteDword(packed).WriteDword(size);
    stream.Write(compressed.get(), static_cast<int>(packed));
    // The stream has to have moved by the header and the data: 100 packed bytes make 112. A short
    // write shows up here.
    return packed != 0 && static_cast<std::int64_t>(stream.GetPosition()) - before == 12 + static_cast<std::int64_t>(packed);
}

EObjectBlock ReadCompressedObjectBlock(CFileStream& stream, std::vector<std::uint8_t>& bytes)
{
    const int start = stream.GetPosition();
    std::uint32_t tag = 0;
    if (!stream.ReadDword(tag) || tag != kCompressedObjectBlockTag) {
        // A stream too short for a tag also counts as having no block, and the caller reads on
        // from the old position.
        stream.Seek(start);
        return EObjectBlock::kAbsent;
    }
    std::uint32_t packed = 0, size = 0;
    if (!stream.ReadDword(packed) || !stream.ReadDword(size)) return EObjectBlock::kDamaged;
    const std::int64_t left = static_cast<std::int64_t>(stream.GetSize()) - stream.GetPosition();
    // The product is taken in 64 bits, so a large packed size cannot wrap: 10 packed bytes allow
    // at most 10320 unpacked. A packed size within what is left also fits the int casts below.
    if (packed == 0 || packed > left || size > packed * kMaxExpansion) return EObjectBlock::kDamaged;

    // An in-memory stream lends its bytes in place; any other is read into a buffer.
    std::vector<std::uint8_t> copy;
    const std::uint8_t* source = stream.MapBytes(static_cast<int>(packed));
    if (!source) {
        copy.resize(packed);
        if (stream.Read(copy.data(), static_cast<int>(packed)) != static_cast<int>(packed)) return EObjectBlock::kDamaged;
        source = copy.data();
    }
    std::uint8_t* raw = nullptr;
    const bool inflated = UncompressBuffer(raw, size, source, packed);
    const CBlock out(raw);
    if (!inflated) return EObjectBlock::kDamaged;
    // Filled only on success, so a damaged block leaves the caller's vector as it was.
    bytes.assign(out.get(), out.get() + size);
    return EObjectBlock::kRead;
}

std::vector<std::uint8_t> ToCompressedObjectBlock(const std::uint8_t* bytes, std::uint32_t size)
{
    std::uint32_t first = 0;
    if (size >= 4) std::memcpy(&first, bytes, 4);  // the little-endian value on our targets
    // Keeps a block from being compressed twice. Only the tag is compared, and input under 4 bytes
    // cannot hold one, so it is always compressed.
    if (size >= 4 && first == kCompressedObjectBlockTag) return {bytes, bytes + size};
    std::uint8_t* raw = nullptr;
    const std::uint32_t packed = CompressBuffer(raw, bytes, size, kCompressedObjectBlockLevel);
    const CBlock compressed(raw);
    std::vector<std::uint8_t> block;
    block.reserve(12 + packed);
    PutDword(block, kCompressedObjectBlockTag);
    PutDword(block, packed);
    PutDword(block, size);
    block.insert(block.end(), compressed.get(), compressed.get() + packed);
    return block;
}
