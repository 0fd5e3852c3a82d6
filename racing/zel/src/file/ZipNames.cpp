/*
 * Packs names in two passes and unpacks them one at a time. Build first replaces the prefix shared
 * with the previous name by two marker bytes, then turns each byte into a 6-bit code, starting
 * each name on a byte boundary. DecodeNext reads the codes through CodeAt, which holds the bounds
 * check, and relies on the previous name still being in the caller's buffer, so names must be
 * decoded in the order they were built.
 */
#include "racing/zel/src/file/ZipNames.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/New.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kRestartInterval = 32;
constexpr int kPrefixCode = 56;   // first codes of a prefix-coded name start here
constexpr int kFirstEndCode = 48; // this code and those above end a name

// The code of a character, or -1 when it has none.
int CodeOf(unsigned char c)
{
    switch (c) {
    case ' ':  return 1;
    case '#':  return 2;
    case '$':  return 3;
    case '(':  return 4;
    case ')':  return 5;
    case '-':  return 6;
    case '.':  return 7;
    case '/':
    case '\\': return 8;
    case '_':  return 20;
    case '~':  return 47;
    default:   break;
    }
    if (c >= '0' && c <= '9')
        return 10 + (c - '0');
    if (c >= 'a' && c <= 'z')
        return 21 + (c - 'a');
    if (c >= 'A' && c <= 'Z')
        return 21 + (c - 'A');
    // The two prefix bytes from Build carry their code plus 128: 187 gives code 59.
    if (c >= 128 && c <= 191)
        return c - 128;
    return -1;
}

char CharOf(int code)
{
    // Indexed by code, so its order must match CodeOf. The literal is split before the digits
    // because a digit straight after "\0" would be read as part of the octal escape. Code 9 has no
    // character and ends a name just as 0 does.
    static const char kText[] = "\0 #$()-./\0" "0123456789" "_abcdefghijklmnopqrstuvwxyz~";
    return code > 0 && code < kFirstEndCode ? kText[code] : '\0';
}

// Appends 6-bit codes, little-endian from bit 0.
struct BitWriter {
    std::vector<std::uint8_t> bytes;
    int                       bits = 0;
    void Put(int code)
    {
        for (int b = 0; b < 6; ++b, ++bits) {
            if (bits % 8 == 0)
                bytes.push_back(0);
            if (code & (1 << b))
                bytes.back() |= static_cast<std::uint8_t>(1 << (bits % 8));
        }
    }
};

} // namespace

zipNameHeap::~zipNameHeap() { delete[] m_bytes; }

void zipNameHeap::Normalize(const char* name, char* out, int size)
{
    int i = 0;
    // A longer name is cut to size - 1 characters; size must be at least 1 to hold the terminator.
    for (; name[i] && i < size - 1; ++i) {
        const char c = name[i];
        out[i] = c == '\\' ? '/' : c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    out[i] = '\0';
}

void zipNameHeap::Adopt(std::uint8_t* bytes, std::uint32_t size)
{
    delete[] m_bytes;
    m_bytes = bytes;
    m_size = size;
}

void zipNameHeap::Build(const char* const* names, int count, std::uint32_t* offsets)
{
    // Prefix coding.
    std::vector<std::vector<std::uint8_t>> coded(count);
    std::size_t codedBytes = 0;
    char previous[kMaxName + 1] = {};
    int lastFull = 0;
    for (int i = 0; i < count; ++i) {
        char name[kMaxName + 1];
        Normalize(names[i], name, sizeof name);
        int shared = 0;
        // 255 is the most the two prefix codes can hold: 7 + 8 * 31.
        while (shared < 255 && name[shared] && name[shared] == previous[shared])
            ++shared;
        std::vector<std::uint8_t>& out = coded[i];
        if (i == 0 || i - lastFull >= kRestartInterval || shared == 0) {
            lastFull = i;
            shared = 0;
        } else {
            // 19 shared characters give bytes 187 and 162, codes 59 and 34; DecodeNext gets back 3
            // + 8 * 2 = 19.
            out.push_back(static_cast<std::uint8_t>(shared % 8 + 184));
            out.push_back(static_cast<std::uint8_t>(shared / 8 + 160));
        }
        for (const char* p = name + shared; *p; ++p)
            out.push_back(static_cast<std::uint8_t>(*p));
        codedBytes += out.size() + 1;
        std::memcpy(previous, name, sizeof previous);
    }
    coreDisplayf("Prefix compression reduces name heap to %d bytes", static_cast<int>(codedBytes));

    // 6-bit packing, laid out from the end backwards.
    std::vector<std::vector<std::uint8_t>> packed(count);
    std::uint32_t total = 0;
    for (int i = 0; i < count; ++i) {
        BitWriter writer;
        for (std::uint8_t c : coded[i]) {
            int code = CodeOf(c);
            if (code < 0) {
                coreWarningf("Character %c (%d) in zipfile name", c, c);
                // An end code, so "a+b" decodes as "a".
                code = kFirstEndCode;
            }
            writer.Put(code);
        }
        writer.Put(0);
        packed[i] = std::move(writer.bytes);
        total += static_cast<std::uint32_t>(packed[i].size());
    }
    delete[] m_bytes;
    m_size = total;
    m_bytes = new ("zipfile.cpp", __LINE__) std::uint8_t[total ? total : 1];
    // Two names packed into 3 and 2 bytes get offsets 2 and 0.
    std::uint32_t end = total;
    for (int i = 0; i < count; ++i) {
        end -= static_cast<std::uint32_t>(packed[i].size());
        std::memcpy(m_bytes + end, packed[i].data(), packed[i].size());
        offsets[i] = end;
    }
    coreDisplayf("Compressing name heap down to %d", static_cast<int>(total));
}

int zipNameHeap::CodeAt(std::uint32_t offset, int index) const
{
    // 64 bits wide, since a 32-bit offset times 8 can overflow.
    const std::uint64_t bit = std::uint64_t(offset) * 8 + std::uint64_t(index) * 6;
    const std::uint64_t byte = bit / 8;
    if (byte >= m_size)
        return -1;
    unsigned value = m_bytes[byte];
    // A code starting above bit 2 of its byte takes its upper bits from the next one: code 1
    // starts at bit 6, with two bits here and four there.
    if (byte + 1 < m_size)
        value |= unsigned(m_bytes[byte + 1]) << 8;
    else if (bit % 8 > 2)
        return -1;   // the code runs past the heap
    return static_cast<int>((value >> (bit % 8)) & 63);
}

bool zipNameHeap::DecodeFrom(std::uint32_t offset, int firstCode, char* out, int at) const
{
    for (int i = firstCode;; ++i) {
        const int code = CodeAt(offset, i);
        if (code < 0)
            return false;
        const char c = CharOf(code);
        if (!c)
            break;
        // Keeps the last of the kMaxName + 1 bytes for the terminator.
        if (at >= kMaxName)
            return false;
        out[at++] = c;
    }
    out[at] = '\0';
    return true;
}

bool zipNameHeap::DecodeNext(std::uint32_t offset, char* name) const
{
    const int first = CodeAt(offset, 0);
    if (first < 0)
        return false;
    if (first < kPrefixCode)
        return DecodeFrom(offset, 0, name, 0);
    const int second = CodeAt(offset, 1);
    if (second < 0)
        return false;
    const int shared = (first - kPrefixCode) + 8 * (second & 31);
    // A prefix longer than the previous name would take in leftover bytes of the buffer.
    if (shared > static_cast<int>(std::strlen(name)))
        return false;
    return DecodeFrom(offset, 2, name, shared);
}
