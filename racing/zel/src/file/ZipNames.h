#pragma once
// zipNameHeap: the member names of an archive, prefix-coded and packed into 6-bit codes.
//
// Names are kept in directory order. A name shares its prefix with the one before it (the
// length in two codes), except every 32nd name and names that share nothing, which are stored
// in full. Codes cover the characters of file names (lower-case letters, digits, " #$()-./_~");
// upper-case letters read back lower-case, a backslash as "/", and anything else gives a warning
// and ends the name when decoded. Packed names lie from the end of the heap backwards. Names are
// decoded in directory order, each over the one before it; decoding checks every offset against
// the heap, so a damaged heap gives a failed decode, never a read outside it. The heap owns its
// bytes.

#include <cstdint>

class zipNameHeap {
public:
    static constexpr int kMaxName = 255;

    zipNameHeap() = default;
    ~zipNameHeap();
    zipNameHeap(const zipNameHeap&) = delete;
    zipNameHeap& operator=(const zipNameHeap&) = delete;

    // Builds the heap from names in directory order; offsets[i] receives name i's offset.
    void Build(const char* const* names, int count, std::uint32_t* offsets);
    // Takes over an already packed heap (allocated with new[]).
    void Adopt(std::uint8_t* bytes, std::uint32_t size);

    // Decodes the name at `offset` over `name` (kMaxName + 1 bytes), which holds the name before
    // it in directory order (ignored by a name stored in full). False when the heap is damaged or
    // the name shares more than the one before it holds.
    bool DecodeNext(std::uint32_t offset, char* name) const;
    std::uint32_t Size() const { return m_size; }

    // The name in the form the heap compares and stores: lower case, "/" separators.
    static void Normalize(const char* name, char* out, int size);

private:
    int  CodeAt(std::uint32_t offset, int index) const;   // -1 past the heap's end
    bool DecodeFrom(std::uint32_t offset, int firstCode, char* out, int at) const;

    std::uint8_t* m_bytes = nullptr;  // owned
    std::uint32_t m_size = 0;
};
