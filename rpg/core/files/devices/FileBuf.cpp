#include "rpg/core/files/devices/FileBuf.h"

#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// The line ends among sixteen bytes: bit i set where byte i is a CR or an LF.
int LineEndBits(__m128i bytes)
{
    return _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
}
#endif

// Where the line that starts at `at` ends: the first CR or LF before `end`, else `end`. Lines
// are scanned sixteen bytes at a time while that many remain, the rest byte by byte.
const char* FindLineEnd(const char* at, const char* end)
{
#if defined(__SSE2__)
    for (; end - at >= 16; at += 16) {
        const int hits = LineEndBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
        if (hits) return at + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    while (at < end && *at != '\r' && *at != '\n') ++at;
    return at;
}

// Copies `length` bytes of a line from `in` to `out`, sixteen at a time while the source has a
// whole block before `stop` and the destination `room` bytes for it, the rest by memcpy. Blocks
// may write past the length: the caller ends the text after the copy.
void CopyLineText(char* out, int room, const char* in, const char* stop, int length)
{
    int copied = 0;
#if defined(__SSE2__)
    for (; copied < length && room - copied >= 16 && stop - (in + copied) >= 16; copied += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + copied),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + copied)));
    if (copied >= length) return;
#endif
    std::memcpy(out + copied, in + copied, static_cast<std::size_t>(length - copied));
}

// The line that starts at `at` copied to `out` (which has `room` bytes) in the same pass that
// finds its end, sixteen bytes at a time while the source and the destination both have a whole
// block: the length of the line when its end came within those blocks, else -1 with nothing
// promised about `out`. Blocks may write past the length: the caller ends the text.
int CopyLineWhileFinding(char* out, int room, const char* at, const char* end)
{
#if defined(__SSE2__)
    for (int copied = 0; end - at >= 16 && room - copied >= 16; at += 16, copied += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + copied), bytes);
        const int hits = LineEndBits(bytes);
        if (hits) return copied + __builtin_ctz(static_cast<unsigned>(hits));
    }
#else
    (void)out, (void)room, (void)at, (void)end;
#endif
    return -1;
}

}  // namespace

CFileBuf::CFileBuf(void* data, int size, bool owned)
    : m_nSize(size), m_nCapacity(size), m_pData(static_cast<std::uint8_t*>(data)), m_bOwnsData(owned)
{
}

CFileBuf::~CFileBuf() { CFileBuf::Close(); }

bool CFileBuf::Reserve(int capacity)
{
    if (m_nCapacity >= capacity) return true;
    if (!m_bOwnsData && m_nCapacity > 0) return false;
    int grown = m_nCapacity + m_nCapacity / 2;
    if (grown < m_nCapacity + 4) grown = m_nCapacity + 4;
    if (grown < capacity) grown = capacity;
    std::uint8_t* data = static_cast<std::uint8_t*>(::operator new(static_cast<size_t>(grown)));
    if (m_nSize > 0) std::memcpy(data, m_pData, static_cast<size_t>(m_nSize));
    if (m_bOwnsData) ::operator delete(m_pData);
    m_pData = data;
    m_nCapacity = grown;
    m_bOwnsData = true;
    return true;
}

int CFileBuf::Write(const void* buffer, int count)
{
    if (count <= 0 || m_nPosition < 0) return 0;
    const std::int64_t end = static_cast<std::int64_t>(m_nPosition) + count;
    if (end > INT32_MAX) return 0;
    if (end > m_nSize && !Reserve(static_cast<int>(end))) {
        // A caller's block that is not ours stays as it is: write what fits.
        count = m_nCapacity - m_nPosition;
        if (count <= 0) return 0;
    }
    const int newEnd = m_nPosition + count;
    if (m_nPosition > m_nSize) std::memset(m_pData + m_nSize, 0, static_cast<size_t>(m_nPosition - m_nSize));
    std::memcpy(m_pData + m_nPosition, buffer, static_cast<size_t>(count));
    m_nPosition = newEnd;
    if (newEnd > m_nSize) m_nSize = newEnd;
    return count;
}

int CFileBuf::Read(void* buffer, int count)
{
    const int available = m_nSize - m_nPosition;
    if (count > available) count = available;
    if (count <= 0 || m_nPosition < 0) return 0;
    std::memcpy(buffer, m_pData + m_nPosition, static_cast<size_t>(count));
    m_nPosition += count;
    return count;
}

bool CFileBuf::Skip(int delta)
{
    m_nPosition += delta;
    return true;
}

bool CFileBuf::Seek(int position)
{
    m_nPosition = position;
    return true;
}

bool CFileBuf::Close()
{
    if (m_bOwnsData) ::operator delete(m_pData);
    m_pData = nullptr;
    m_nPosition = m_nSize = m_nCapacity = 0;
    m_bOwnsData = false;
    return true;
}

const std::uint8_t* CFileBuf::MapBytes(int count)
{
    if (count < 0 || m_nPosition < 0 || count > m_nSize - m_nPosition) return nullptr;
    const std::uint8_t* bytes = m_pData + m_nPosition;
    m_nPosition += count;
    return bytes;
}

void* CFileBuf::DetachData()
{
    void* data = m_pData;
    m_bOwnsData = false;
    Close();
    return data;
}

bool CFileBuf::ReadLine(CStr& line)
{
    if (m_nPosition < 0 || m_nPosition >= m_nSize) return false;
    const char* text = reinterpret_cast<const char*>(m_pData);
    const char* start = text + m_nPosition;
    const char* stop = text + m_nSize;
    // An 8-bit line buffer with room is filled while the line end is looked for; an empty or
    // 16-bit line is assigned anew, and a line that did not fit that way is found, then copied.
    int length = -1;
    char* out = line.IsWide() ? nullptr : line.GetBufferDiscard(line.GetCapacity());
    if (out) {
        length = CopyLineWhileFinding(out, line.GetCapacity() + 1, start, stop);
        if (length > 0) out[length] = 0;
    }
    if (length < 0) {
        length = static_cast<int>(FindLineEnd(start, stop) - start);
        out = length > 0 && !line.IsWide() ? line.GetBufferDiscard(length) : nullptr;
        if (out) {
            CopyLineText(out, line.GetCapacity() + 1, start, stop, length);
            out[length] = 0;
        }
    }
    if (length == 0 || !out) line.AssignChars(start, length);
    const char* next = start + length;
    if (next < stop && *next == '\r') ++next;
    if (next < stop && *next == '\n') ++next;
    m_nPosition = static_cast<int>(next - text);
    return true;
}

void CFileBuf::Reset(int capacity)
{
    Close();
    Reserve(capacity);
}

int CFileBuf::Truncate()
{
    m_nPosition = m_nSize = 0;
    return 0;
}

int CFileBuf::CopyFrom(CFileBuf& other)
{
    m_nPosition = m_nSize = 0;
    Seek(0);
    return Write(other.GetData(), other.GetSize());
}

bool CFileBuf::ContentEquals(const CFileBuf& other) const
{
    if (m_nSize != other.m_nSize || !m_pData || !other.m_pData) return false;
    return m_nSize == 0 || std::memcmp(m_pData, other.m_pData, static_cast<size_t>(m_nSize)) == 0;
}
