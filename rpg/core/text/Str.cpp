/*
 * Implements a copy-on-write string whose pointer leads to zero-terminated text, 8-bit or 16-bit,
 * with a header holding reference count, capacity and width just in front of it. Copies share a
 * buffer, and an edit first obtains an unshared one, mostly through MakeUnique, or builds a new
 * string and takes it over. The length is not stored but measured up to the terminator, so each
 * edit must leave a terminator behind. Public overloads wrap their arguments in a View, and one
 * routine per operation then handles both widths. Codes above 255 need 16-bit storage, so a string
 * is widened before such a code is stored.
 */
#include "rpg/core/text/Str.h"

#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/text/TextRoutines.h"

#include <climits>
#include <cstddef>
#include <cstring>

// A text to search for, compare with or append: 8-bit or 16-bit units with their length.
// Texts taken from C strings and from CStr buffers are zero-terminated at m_nLength.
struct CStr::View {
    // Borrowed: a View holds no reference, so the buffer behind it must outlive its use.
    const void* m_pText;
    // Counted in units, not bytes; -1 when it was not measured.
    int         m_nLength;
    bool        m_bWide;

    // Goes through unsigned char so that a byte above 127 keeps its code: 0xE9 gives 233 and not
    // the sign-extended 0xFFE9. Both widths can then be compared unit by unit.
    char16_t At(int i) const
    {
        return m_bWide ? static_cast<const char16_t*>(m_pText)[i]
                       : static_cast<char16_t>(static_cast<unsigned char>(static_cast<const char*>(m_pText)[i]));
    }
    // Meaningful only while m_bWide is false.
    const char* Narrow() const { return static_cast<const char*>(m_pText); }

    // Looks at the first unit rather than the length, so it also works for an unmeasured view,
    // provided the text is zero-terminated.
    bool IsEmpty() const { return At(0) == 0; }

    static View Of(const char* text)
    {
        return text ? View{text, static_cast<int>(std::strlen(text)), false} : View{"", 0, false};
    }
    // For comparisons, which stop at the terminator and never need the length.
    static View Unmeasured(const char* text) { return View{text ? text : "", -1, false}; }
};

namespace {

// The program-wide empty buffer: its own reference keeps the count above 0, so it is never freed.
struct EmptyBuffer {
    // The fields mirror the header of an allocated buffer, and the padding puts m_text where the
    // text of such a buffer starts. Code that steps back from the text to its header therefore
    // works here too.
    uint32_t m_nRefs;
    uint32_t m_nCapacity;
    uint8_t  m_bWide;
    uint8_t  m_pad[3];
    char16_t m_text[2];
};
// Constant initialisation makes the buffer ready before any constructor of a static object runs,
// so static strings can share it whatever the order of modules.
alignas(8) constinit EmptyBuffer g_emptyBuffer = {1, 0, 0, {}, {}};

constexpr const char* kTrimSet = "\t \r\n";

// The range test comes before the cast, which would otherwise turn a code such as 0x0120 into
// 0x20, a space. Zero is excluded because strchr also finds the terminator of the set; TrimLeft
// relies on this to stop at the end of the text.
bool IsTrimChar(char16_t c) { return c < 256 && c != 0 && std::strchr(kTrimSet, static_cast<char>(c)); }

// strcmp and its relatives promise only the sign of their result; this brings it to -1, 0 or 1.
int Sign(int value) { return (value > 0) - (value < 0); }

} // namespace

// ---- buffers --------------------------------------------------------------------------------

char* CStr::SharedEmpty()
{
    static_assert(offsetof(EmptyBuffer, m_text) == sizeof(Header), "the empty buffer must look like any other");
    // The returned pointer carries a reference of its own, which its new holder gives back through
    // Release.
    ++g_emptyBuffer.m_nRefs;
    return reinterpret_cast<char*>(g_emptyBuffer.m_text);
}

// Returns a buffer with one reference, owned by the caller. Only the terminator at `length` is
// written; the units before it are uninitialised until the caller fills them.
char* CStr::AllocBuffer(int length, bool wide)
{
    // Capacity counts bytes without the last one, which the allocation adds. Three 16-bit units
    // give 2 * 3 + 1 = 7, plus 1 makes 8 bytes: three units and a two-byte terminator. Three 8-bit
    // units give 3 plus 1.
    const uint32_t capacity = wide ? 2u * length + 1 : static_cast<uint32_t>(length);
    Header* header = static_cast<Header*>(PooledAlloc(sizeof(Header) + capacity + 1));
    header->m_nRefs = 1;
    header->m_nCapacity = capacity;
    header->m_bWide = wide ? 1 : 0;
    char* data = reinterpret_cast<char*>(header + 1);
    if (wide)
        reinterpret_cast<char16_t*>(data)[length] = 0;
    else
        data[length] = 0;
    return data;
}

void CStr::Release(char* data)
{
    Header* header = HeaderOf(data);
    // The size handed back is computed exactly as AllocBuffer computed it, so m_nCapacity must not
    // change during the life of a buffer.
    if (--header->m_nRefs == 0) PooledFree(header, sizeof(Header) + header->m_nCapacity + 1);
}

// Takes over the caller's reference to `data` without adding one, and gives up the reference to
// the old buffer.
void CStr::Adopt(char* data)
{
    char* old = m_pchData;
    m_pchData = data;
    Release(old);
}

// No range check: the index may go up to the length, where it reads the terminator as 0. Loops
// here use that to find the end.
char16_t CStr::CodeAt(int index) const
{
    return IsWide() ? WideData()[index] : static_cast<char16_t>(static_cast<unsigned char>(m_pchData[index]));
}

// Writes straight into the buffer, so the caller must have made it unshared and large enough. In
// an 8-bit string only the low byte of the code is kept.
void CStr::StoreAt(int index, char16_t code)
{
    if (IsWide())
        WideData()[index] = code;
    else
        m_pchData[index] = static_cast<char>(code);
}

// Passing false spares the walk to the terminator and suits the comparisons, which stop there by
// themselves.
CStr::View CStr::AsView(bool measured) const { return View{m_pchData, measured ? GetLength() : -1, IsWide()}; }

bool CStr::Overlaps(const void* text) const
{
    const char* p = static_cast<const char*>(text);
    // The upper bound is inclusive because capacity leaves out the last byte of the buffer, which
    // belongs to it as well.
    return p >= m_pchData && p <= m_pchData + GetHeader()->m_nCapacity;
}

// ---- construction, destruction, assignment --------------------------------------------------

CStr::CStr() : m_pchData(SharedEmpty()) {}

// Shares the buffer, so a copy costs the same for any length; the text is duplicated only when one
// of the holders changes it.
CStr::CStr(const CStr& other) : m_pchData(other.m_pchData) { ++GetHeader()->m_nRefs; }

// The source is left with the shared empty buffer, never a null pointer, and so remains a usable
// string.
CStr::CStr(CStr&& other) noexcept : m_pchData(other.m_pchData) { other.m_pchData = SharedEmpty(); }

// Null shares the empty buffer, while "" gets a buffer of its own with capacity 0. Emptiness must
// therefore be tested by content, not by pointer.
CStr::CStr(const char* text)
{
    if (!text) {
        m_pchData = SharedEmpty();
        return;
    }
    const int length = static_cast<int>(std::strlen(text));
    m_pchData = AllocBuffer(length, false);
    std::memcpy(m_pchData, text, length);
}

CStr::CStr(const char* text, int length)
{
    if (length <= 0) {
        m_pchData = SharedEmpty();
        return;
    }
    m_pchData = AllocBuffer(length, false);
    std::memcpy(m_pchData, text, length);
}

// The result has 16-bit storage even when every code would fit in 8 bits.
CStr::CStr(const char16_t* text, int length)
{
    if (length <= 0) {
        m_pchData = SharedEmpty();
        return;
    }
    m_pchData = AllocBuffer(length, true);
    WideCopyN(WideData(), text, length);
}

// Joins both parts with a single allocation. The lengths are used as given, so neither may be
// negative.
CStr::CStr(const char* first, int firstLength, const char* second, int secondLength)
{
    m_pchData = AllocBuffer(firstLength + secondLength, false);
    std::memcpy(m_pchData, first, firstLength);
    std::memcpy(m_pchData + firstLength, second, secondLength);
}

CStr::CStr(char16_t character, int count) : m_pchData(SharedEmpty()) { AppendRepeated(character, count); }

CStr::~CStr()
{
    Release(m_pchData);
    m_pchData = nullptr;
}

CStr& CStr::operator=(const CStr& other)
{
    Set(other);
    return *this;
}

CStr& CStr::operator=(CStr&& other) noexcept
{
    // Without this test a string moved onto itself would release its buffer and then go on using
    // it.
    if (this != &other) {
        Release(m_pchData);
        m_pchData = other.m_pchData;
        other.m_pchData = SharedEmpty();
    }
    return *this;
}

void CStr::Set(const char* text) { AssignChars(text, text ? static_cast<int>(std::strlen(text)) : 0); }

CStr& CStr::Assign(const char* text)
{
    Set(text);
    return *this;
}

namespace {

// AssignChars into a new buffer, kept out of line: the line readers assign every line into a
// buffer that already has room, and that path then saves no registers.
[[gnu::noinline]] void AssignCharsToNewBuffer(CStr& string, const char* text, int length)
{
    // The new string is complete before the assignment releases the old buffer, so `text` may
    // point into that buffer.
    string = text ? CStr(text, length) : CStr();
}

}  // namespace

void CStr::AssignChars(const char* text, int length)
{
    // Reuse needs an 8-bit buffer, held by this string alone, with enough room. Everything else,
    // an empty text included, goes through a new string, so a 16-bit string becomes 8-bit here.
    if (text && length > 0 && !IsWide() && !IsShared() && GetCapacity() >= length) {
        std::memmove(m_pchData, text, length); // the text may lie in this very buffer
        m_pchData[length] = 0;
        return;
    }
    AssignCharsToNewBuffer(*this, text, length);
}

void CStr::Set(const CStr& other)
{
    // Covers self-assignment and strings that already share a buffer.
    if (m_pchData == other.m_pchData) return;
    ++other.GetHeader()->m_nRefs;
    Adopt(other.m_pchData);
}

// Mid builds its result before the assignment, so `source` may be this string.
void CStr::AssignLeft(const CStr& source, int count) { *this = source.Mid(0, count); }

void CStr::Empty() { Adopt(SharedEmpty()); }

void CStr::ResetToEmpty()
{
    // Compares pointers, not content: an empty text in a buffer of its own is still exchanged for
    // the shared one.
    if (m_pchData != reinterpret_cast<char*>(g_emptyBuffer.m_text)) Empty();
}

// Unlike Empty, this keeps an unshared buffer and its capacity for the next text. A shared one is
// only let go, since a terminator written into it would empty the other holders too.
void CStr::Clear()
{
    if (IsShared())
        Empty();
    else
        StoreAt(0, 0);
}

// ---- access and buffer control --------------------------------------------------------------

int CStr::GetLength() const
{
    // Walks the whole text on each call, which is why the routines below keep the result in a
    // local variable.
    return IsWide() ? static_cast<int>(WideLength(WideData())) : static_cast<int>(std::strlen(m_pchData));
}

bool CStr::IsEmpty() const { return IsWide() ? WideData()[0] == 0 : m_pchData[0] == 0; }

// Only the empty string is caught here; otherwise the index must lie within the text. GetAtChecked
// tests the range as well.
char16_t CStr::GetAt(int index) const { return IsEmpty() ? 0 : CodeAt(index); }

char16_t CStr::GetAtChecked(int index) const
{
    return (index < 0 || index >= GetLength()) ? 0 : CodeAt(index);
}

// An 8-bit unit is sign-extended here, unlike in GetAt: the byte 0xE9 gives 0xFFE9 from this
// operator and 0x00E9 from GetAt.
char16_t CStr::operator[](int index) const
{
    if (IsWide()) return WideData()[index];
    return static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(m_pchData[index])));
}

void CStr::SetAt(int index, char16_t character)
{
    if (character > 255 && !IsWide()) Widen();
    // Asking for the present capacity copies only a shared buffer and keeps all the text, as the
    // text never exceeds it. Editing routines below use the same call before they write in place.
    MakeUnique(GetCapacity());
    StoreAt(index, character);
}

void CStr::Reserve(int characters)
{
    // A buffer that is large enough is left alone even when shared; the write that follows still
    // has to separate it.
    if (GetCapacity() < characters) MakeUnique(characters);
}

void CStr::MakeUnique(int characters)
{
    if (!IsShared() && GetCapacity() >= characters) return;
    const bool wide = IsWide();
    int length = GetLength();
    // When a copy is made for fewer characters than the text has, the text is cut to that number.
    // A buffer that is unshared and large enough returned above, uncut.
    if (length > characters) length = characters;
    char* data = AllocBuffer(characters, wide);
    std::memcpy(data, m_pchData, wide ? 2 * length : length);
    if (wide)
        reinterpret_cast<char16_t*>(data)[length] = 0;
    else
        data[length] = 0;
    Adopt(data);
}

// Grows by half so that repeated appends do not reallocate each time. With capacity 100, a need of
// 101 gives 150, a need of 200 gives 200, and a need of 80 gives 80. The sum is made in 64 bits
// because one and a half times a large capacity can exceed an int.
int CStr::GrownCapacity(int characters) const
{
    const int capacity = GetCapacity();
    if (characters <= capacity) return characters;
    const long long grown = capacity + capacity / 2LL;
    return grown > characters ? static_cast<int>(grown < INT_MAX ? grown : INT_MAX) : characters;
}

// Keeps the text and never shrinks the capacity; the buffer returned belongs to this string alone
// and may be written up to that capacity.
char* CStr::GetBufferMoved(int characters)
{
    const int capacity = GetCapacity();
    MakeUnique(characters > capacity ? characters : capacity);
    return m_pchData;
}

// For callers that overwrite everything: when a new buffer is needed the old text is not copied,
// and the new units are uninitialised. The width stays as it was.
char* CStr::GetBufferFresh(int characters)
{
    const int capacity = GetCapacity();
    const int wanted = characters > capacity ? characters : capacity;
    if (wanted == 0) return m_pchData; // nothing may be written here
    if (!IsShared() && capacity >= wanted) return m_pchData;
    Adopt(AllocBuffer(wanted, IsWide()));
    return m_pchData;
}

// Ends direct writing into the buffer. A negative length means the writer left a terminator, which
// is then searched for; otherwise the text is cut at `length`, which must not exceed the capacity.
void CStr::ReleaseBuffer(int length)
{
    MakeUnique(GetCapacity());
    if (length < 0) length = GetLength();
    StoreAt(length, 0);
}

void CStr::Widen()
{
    if (IsWide()) return;
    // The new buffer fits the text exactly, so spare capacity is lost. Callers therefore widen
    // first and grow afterwards.
    const int length = GetLength();
    char* data = AllocBuffer(length, true);
    char16_t* wide = reinterpret_cast<char16_t*>(data);
    for (int i = 0; i < length; ++i) wide[i] = static_cast<unsigned char>(m_pchData[i]);
    Adopt(data);
}

void CStr::Narrow()
{
    if (!IsWide()) return;
    const int length = GetLength();
    char* data = AllocBuffer(length, false);
    for (int i = 0; i < length; ++i) {
        const char16_t c = WideData()[i];
        // Lossy: a code without an 8-bit form becomes an asterisk, and widening again does not
        // bring it back.
        data[i] = c < 256 ? static_cast<char>(c) : '*';
    }
    Adopt(data);
}

// ---- appending ------------------------------------------------------------------------------

// Appends the units of text behind the current text, growing exactly. The caller has widened
// this string when the text needs 16-bit storage; otherwise codes are stored as low bytes.
void CStr::AppendView(const View& text)
{
    if (text.m_nLength <= 0) return;
    const int length = GetLength();
    // Growing must not free the text being appended when it lies in this string's buffer.
    char* keepAlive = nullptr;
    // Appending a string to itself is the typical case: MakeUnique would drop the last reference
    // to the old buffer while `text` still points there. The extra reference holds it until the
    // copy is done.
    if ((IsShared() || GetCapacity() < length + text.m_nLength) && Overlaps(text.m_pText)) {
        keepAlive = m_pchData;
        ++GetHeader()->m_nRefs;
    }
    MakeUnique(GrownCapacity(length + text.m_nLength));
    if (!IsWide() && !text.m_bWide) {
        std::memmove(m_pchData + length, text.m_pText, text.m_nLength);
        m_pchData[length + text.m_nLength] = 0;
    } else {
        // Mixed or 16-bit widths go unit by unit, as At and StoreAt convert between the two
        // storages.
        for (int i = 0; i < text.m_nLength; ++i) StoreAt(length + i, text.At(i));
        StoreAt(length + text.m_nLength, 0);
    }
    if (keepAlive) Release(keepAlive);
}

void CStr::AppendChars(const char* text, int length)
{
    if (length <= 0) return;
    // An empty string takes the text by assignment, which reuses a buffer with room or allocates
    // one of exact size, and yields 8-bit storage even if the string was 16-bit before.
    if (IsEmpty()) {
        if (!text) return;
        AssignChars(text, length);
        return;
    }
    AppendView(View{text, length, false});
}

void CStr::Concat(const char* text) { AppendChars(text, static_cast<int>(std::strlen(text))); }

CStr& CStr::Append(const char* text)
{
    if (text) Concat(text);
    return *this;
}

void CStr::AppendWideChars(const char16_t* text, int length)
{
    if (length <= 0) return;
    bool needsWide = false;
    // Looks for a code above 255 first, so 16-bit input that fits in bytes does not widen an 8-bit
    // string.
    for (int i = 0; i < length && !needsWide; ++i) needsWide = text[i] > 255;
    if (needsWide) Widen();
    AppendView(View{text, length, true});
}

void CStr::AppendString(const CStr& other, int length)
{
    if (length <= 0) return;
    const int otherLength = other.GetLength();
    if (length > otherLength) length = otherLength;
    if (IsEmpty()) {
        *this = other.Mid(0, length);
        return;
    }
    if (other.IsWide()) Widen();
    AppendView(View{other.m_pchData, length, other.IsWide()});
}

void CStr::Concat(const CStr& other) { AppendString(other, other.GetLength()); }

CStr& CStr::Append(const CStr& other)
{
    Concat(other);
    return *this;
}

// A single character has no terminator behind it, so it must travel with an explicit length of 1.
void CStr::AppendChar(char character) { AppendChars(&character, 1); }

void CStr::AppendWideChar(char16_t character) { AppendWideChars(&character, 1); }

void CStr::AppendRepeated(char16_t character, int count)
{
    if (count <= 0) return;
    // Must precede the capacity calculation, since widening replaces the buffer by one of exact
    // size.
    if (character > 255) Widen();
    const int length = GetLength();
    MakeUnique(GrownCapacity(length + count));
    for (int i = 0; i < count; ++i) StoreAt(length + i, character);
    StoreAt(length + count, 0);
}

void CStr::AppendWithSeparator(const char* separator, const char* text)
{
    const int textLength = static_cast<int>(std::strlen(text));
    // The separator goes only between two non-empty parts: "a" and "b" with ", " give "a, b",
    // while an empty side adds no separator. Reserving the total first lets both appends share one
    // allocation.
    if (IsNotEmpty() && textLength > 0) {
        const int separatorLength = static_cast<int>(std::strlen(separator));
        Reserve(GetLength() + separatorLength + textLength);
        AppendChars(separator, separatorLength);
    }
    AppendChars(text, textLength);
}

void CStr::AppendWithSeparator(const char* separator, const CStr& text)
{
    if (IsNotEmpty() && text.IsNotEmpty()) {
        const int separatorLength = static_cast<int>(std::strlen(separator));
        Reserve(GetLength() + separatorLength + text.GetLength());
        AppendChars(separator, separatorLength);
    }
    Concat(text);
}

void CStr::AppendWithSeparator(const CStr& separator, const CStr& text)
{
    if (IsNotEmpty() && text.IsNotEmpty()) {
        Reserve(GetLength() + separator.GetLength() + text.GetLength());
        Concat(separator);
    }
    Concat(text);
}

// ---- search ---------------------------------------------------------------------------------

int CStr::FindChar(char16_t character, int start, bool forward) const
{
    const int length = GetLength();
    // A start outside the text finds nothing, in either direction; a backward search over the
    // whole text starts at length - 1.
    if (start < 0 || start >= length) return -1;
    if (forward) {
        for (int i = start; i < length; ++i)
            if (CodeAt(i) == character) return i;
    } else {
        for (int i = start; i >= 0; --i)
            if (CodeAt(i) == character) return i;
    }
    return -1;
}

int CStr::FindView(const View& pattern, int start, bool noCase) const
{
    const int length = GetLength();
    // Tested before the empty pattern, so an empty pattern is found at `start` in a non-empty text
    // but not in an empty one. A negative start, unlike in FindChar, counts as 0.
    if (start >= length) return -1;
    if (start < 0) start = 0;
    if (pattern.m_nLength == 0) return start;
    if (!IsWide() && !pattern.m_bWide) {
        const char* from = m_pchData + start;
        // Both searches run to a terminator, so an 8-bit pattern must be zero-terminated at its
        // length.
        const char* hit = noCase ? StrFindNoCase(from, pattern.Narrow()) : std::strstr(from, pattern.Narrow());
        return hit ? static_cast<int>(hit - m_pchData) : -1;
    }
    for (int i = start; i + pattern.m_nLength <= length; ++i) {
        int k = 0;
        for (; k < pattern.m_nLength; ++k) {
            char16_t a = CodeAt(i + k), b = pattern.At(k);
            if (noCase) {
                a = FoldWideUpper(a);
                b = FoldWideUpper(b);
            }
            if (a != b) break;
        }
        if (k == pattern.m_nLength) return i;
    }
    return -1;
}

int CStr::Find(const CStr& text, int start) const { return FindView(text.AsView(), start, false); }
int CStr::Find(const char* text, int start) const { return FindView(View::Of(text), start, false); }
int CStr::FindNoCase(const CStr& text, int start) const { return FindView(text.AsView(), start, true); }
int CStr::FindNoCase(const char* text, int start) const { return FindView(View::Of(text), start, true); }

int CStr::CountLines(int start) const
{
    // Counts line feeds plus one: an empty text has 1 line, and "a\nb\n" has 3.
    int lines = 1;
    const int length = GetLength();
    for (int i = start < 0 ? 0 : start; i < length; ++i)
        if (CodeAt(i) == '\n') ++lines;
    return lines;
}

// ---- substrings and editing -----------------------------------------------------------------

CStr CStr::Mid(int start, int count) const
{
    const int length = GetLength();
    if (start < 0) start = 0;
    if (start > length) return CStr();
    // Written as a subtraction so that a count of INT_MAX, which MidFrom passes, cannot overflow.
    // Mid(2, INT_MAX) of "hello" is reduced to 5 - 2 = 3 and gives "llo".
    if (count > length - start) count = length - start;
    if (count <= 0) return CStr();
    CStr result;
    const bool wide = IsWide();
    result.Adopt(AllocBuffer(count, wide));
    std::memcpy(result.m_pchData, m_pchData + (wide ? 2 * start : start), wide ? 2 * count : count);
    return result;
}

CStr CStr::MidFrom(int start) const { return Mid(start, INT_MAX); }

// Splits at the first occurrence and drops the character itself: "a=b=c" at '=' gives "a" and
// "b=c". Without an occurrence the whole text goes left and the right part is empty.
void CStr::SplitAtChar(CStr& leftOut, CStr& rightOut, char16_t character) const
{
    const int at = FindChar(character, 0, true);
    if (at < 0) {
        CStr whole(*this); // leftOut or rightOut may be this string
        rightOut.Empty();
        leftOut = whole;
        return;
    }
    // Both halves are made before either output is written, since an output may be this string.
    CStr left = Mid(0, at);
    CStr right = MidFrom(at + 1);
    leftOut = left;
    rightOut = right;
}

void CStr::ReplaceAt(int at, int findLength, const View& replacement)
{
    if (!IsWide() && !replacement.m_bWide && replacement.m_nLength >= 0 && !Overlaps(replacement.m_pText)) {
        // 8-bit text: the tail moves within a buffer of this string's own, or the three parts go
        // straight into one new buffer.
        const int   length = GetLength();
        // Replacing "two" in "one two three" by "2": the tail is 13 - 4 - 3 = 6 units, and the new
        // length is 4 + 1 + 6 = 11.
        const int   tail = length - at - findLength;
        const int   newLength = at + replacement.m_nLength + tail;
        const char* source = m_pchData + at + findLength;
        if (HasOwnRoomFor(newLength)) {
            // The tail moves before the replacement is written, because a longer replacement would
            // overwrite its start. The extra unit is the terminator.
            std::memmove(m_pchData + at + replacement.m_nLength, source, static_cast<std::size_t>(tail) + 1);
        } else {
            char* data = AllocBuffer(newLength, false);
            std::memcpy(data, m_pchData, static_cast<std::size_t>(at));
            std::memcpy(data + at + replacement.m_nLength, source, static_cast<std::size_t>(tail));
            Adopt(data);
        }
        std::memcpy(m_pchData + at, replacement.m_pText, static_cast<std::size_t>(replacement.m_nLength));
        return;
    }
    // Taken for 16-bit text or a replacement inside this buffer. The result grows in a separate
    // string, so all the sources stay intact until the final move.
    CStr result = Mid(0, at);
    result.Reserve(GetLength() - findLength + replacement.m_nLength);
    if (replacement.m_bWide) result.Widen();
    result.AppendView(replacement);
    CStr rest = MidFrom(at + findLength);
    if (rest.IsWide()) result.Widen();
    result.AppendView(rest.AsView());
    *this = static_cast<CStr&&>(result);
}

bool CStr::ReplaceFirstView(const View& find, const View& replacement, int start, bool noCase)
{
    const int at = FindView(find, start, noCase);
    if (at < 0) return false;
    ReplaceAt(at, find.m_nLength, replacement);
    return true;
}

int CStr::ReplaceAllView(const View& find, const View& replacement, int start, bool noCase)
{
    int count = 0;
    // Each round searches the text as already changed. "a" to "aa" in "aba" gives "aaba", goes on
    // at 2, gives "aabaa", goes on at 5 and ends with a count of 2.
    for (int at; (at = FindView(find, start, noCase)) >= 0; ++count) {
        ReplaceAt(at, find.m_nLength, replacement);
        start = at + replacement.m_nLength; // inserted text is never searched again
    }
    return count;
}

bool CStr::ReplaceFirst(const char* find, const char* replacement, int start)
{
    return ReplaceFirstView(View::Of(find), View::Of(replacement), start, false);
}
bool CStr::ReplaceFirst(const char* find, const CStr& replacement, int start)
{
    CStr keep(replacement); // the replacement may be this string
    return ReplaceFirstView(View::Of(find), keep.AsView(), start, false);
}
bool CStr::ReplaceFirst(const CStr& find, const char* replacement, int start)
{
    // The copy only adds a reference, which keeps the searched text alive if `find` is this string
    // and the replacement gives it another buffer.
    CStr keep(find);
    return ReplaceFirstView(keep.AsView(), View::Of(replacement), start, false);
}
bool CStr::ReplaceFirst(const CStr& find, const CStr& replacement, int start)
{
    CStr keepFind(find), keepReplacement(replacement);
    return ReplaceFirstView(keepFind.AsView(), keepReplacement.AsView(), start, false);
}
int CStr::ReplaceAll(const char* find, const CStr& replacement, int start)
{
    CStr keep(replacement);
    return ReplaceAllView(View::Of(find), keep.AsView(), start, false);
}
int CStr::ReplaceAll(const CStr& find, const CStr& replacement, int start)
{
    CStr keepFind(find), keepReplacement(replacement);
    return ReplaceAllView(keepFind.AsView(), keepReplacement.AsView(), start, false);
}
int CStr::ReplaceAllNoCase(const char* find, const CStr& replacement, int start)
{
    CStr keep(replacement);
    return ReplaceAllView(View::Of(find), keep.AsView(), start, true);
}

// Insert and Delete both end here. The result is built apart from this string, so `replacement`
// may be the string itself; a start beyond the end appends.
void CStr::ReplaceRange(int start, int count, const CStr& replacement)
{
    CStr result = Mid(0, start);
    result.Concat(replacement);
    result.Concat(Mid(start + count, INT_MAX));
    *this = static_cast<CStr&&>(result);
}

void CStr::Delete(int index, int count)
{
    if (count == 0) return;
    ReplaceRange(index, count, CStr());
}

void CStr::Insert(int index, const CStr& text) { ReplaceRange(index, 0, text); }

void CStr::TrimRight()
{
    const int length = GetLength();
    int end = length;
    while (end > 0 && IsTrimChar(CodeAt(end - 1))) --end;
    // Leaving before MakeUnique spares a shared buffer the copy when there is nothing to trim.
    if (end == length) return;
    MakeUnique(GetCapacity());
    StoreAt(end, 0);
}

void CStr::TrimLeft()
{
    int start = 0;
    while (IsTrimChar(CodeAt(start))) ++start;
    if (start > 0) *this = MidFrom(start);
}

void CStr::KeepOnlyChars(const char* set)
{
    MakeUnique(GetCapacity());
    if (!IsWide()) {
        StrKeepOnly(m_pchData, set);
        return;
    }
    int out = 0;
    for (int in = 0; WideData()[in]; ++in) {
        const char16_t c = WideData()[in];
        // Compacts in place, which works because `out` never passes `in`. Codes above 255 cannot
        // be in the 8-bit set and are dropped.
        if (c < 256 && std::strchr(set, static_cast<char>(c))) WideData()[out++] = c;
    }
    WideData()[out] = 0;
}

void CStr::MakeLower()
{
    MakeUnique(GetCapacity());
    if (!IsWide()) {
        StrToLower(m_pchData);
        return;
    }
    for (char16_t* c = WideData(); *c; ++c) *c = static_cast<char16_t>(ToLowerAscii(*c));
}

void CStr::ReplaceChar(char from, char to)
{
    MakeUnique(GetCapacity());
    if (!IsWide()) {
        StrReplaceChar(m_pchData, from, to);
        return;
    }
    // Zero-extended through unsigned char, like the codes that Widen stores, so bytes above 127
    // match as well.
    const char16_t wideFrom = static_cast<unsigned char>(from), wideTo = static_cast<unsigned char>(to);
    for (char16_t* c = WideData(); *c; ++c)
        if (*c == wideFrom) *c = wideTo;
}

bool CStr::RemovePrefixView(const View& prefix)
{
    const int length = GetLength();
    if (prefix.m_nLength > length) return false;
    for (int i = 0; i < prefix.m_nLength; ++i)
        if (ToLowerAscii(CodeAt(i)) != ToLowerAscii(prefix.At(i))) return false;
    // An empty prefix counts as removed, whereas RemoveSuffixView answers false for an empty
    // suffix.
    if (prefix.m_nLength == 0) return true;
    MakeUnique(GetCapacity());
    // The bound includes the terminator: "The Sword" less "The " runs i from 0 to 5, moving five
    // letters and the closing 0.
    for (int i = 0; i <= length - prefix.m_nLength; ++i) StoreAt(i, CodeAt(i + prefix.m_nLength));
    return true;
}

bool CStr::RemoveSuffixView(const View& suffix)
{
    const int length = GetLength();
    if (suffix.m_nLength == 0 || suffix.m_nLength > length) return false;
    const int tail = length - suffix.m_nLength;
    for (int i = 0; i < suffix.m_nLength; ++i)
        if (ToLowerAscii(CodeAt(tail + i)) != ToLowerAscii(suffix.At(i))) return false;
    MakeUnique(GetCapacity());
    StoreAt(tail, 0);
    return true;
}

bool CStr::RemovePrefixNoCase(const char* prefix) { return RemovePrefixView(View::Of(prefix)); }
bool CStr::RemovePrefixNoCase(const CStr& prefix)
{
    CStr keep(prefix);
    return RemovePrefixView(keep.AsView());
}
bool CStr::RemoveSuffixNoCase(const char* suffix) { return RemoveSuffixView(View::Of(suffix)); }
bool CStr::RemoveSuffixNoCase(const CStr& suffix)
{
    CStr keep(suffix);
    return RemoveSuffixView(keep.AsView());
}

// ---- comparison -----------------------------------------------------------------------------

int CStr::CompareView(const View& other, bool noCase) const
{
    // An empty text sorts before any other and equals another empty one, whatever the widths.
    if (IsEmpty()) return other.IsEmpty() ? 0 : -1;
    if (other.IsEmpty()) return 1;
    if (!IsWide() && !other.m_bWide) {
        if (!noCase) return Sign(std::strcmp(m_pchData, other.Narrow()));
        return Sign(StrCompareNoCaseN(m_pchData, other.Narrow(), SIZE_MAX));
    }
    for (int i = 0;; ++i) {
        char16_t a = CodeAt(i), b = other.At(i);
        if (noCase) {
            a = FoldWideUpper(a);
            b = FoldWideUpper(b);
        }
        // This path returns the difference of the codes, the 8-bit one just -1, 0 or 1, so callers
        // may rely on the sign alone.
        if (a != b) return int(a) - int(b);
        // Both texts end together here. If one ends sooner, its 0 differs from the other's code
        // and makes it the smaller, so no length is needed.
        if (a == 0) return 0;
    }
}

int CStr::CompareViewN(const View& other, int n) const
{
    // Emptiness is decided before `n`: with n = 0 an empty text still compares below a non-empty
    // one, while CompareViewNoCaseN gives 0.
    if (IsEmpty()) return other.IsEmpty() ? 0 : -1;
    if (other.IsEmpty()) return 1;
    if (n <= 0) return 0;
    if (!IsWide() && !other.m_bWide) return Sign(std::strncmp(m_pchData, other.Narrow(), n));
    for (int i = 0; i < n; ++i) {
        const char16_t a = CodeAt(i), b = other.At(i);
        if (a != b) return int(a) - int(b);
        if (a == 0) return 0;
    }
    return 0;
}

int CStr::CompareViewNoCaseN(const View& other, int n) const
{
    if (n <= 0) return 0;
    if (IsEmpty()) return other.IsEmpty() ? 0 : -1;
    if (other.IsEmpty()) return 1;
    for (int i = 0; i < n; ++i) {
        // There is no separate 8-bit branch; CodeAt and At bring both widths to 16-bit codes
        // before folding.
        const char16_t a = FoldWideUpper(CodeAt(i)), b = FoldWideUpper(other.At(i));
        if (a != b) return int(a) - int(b);
        if (a == 0) return 0;
    }
    return 0;
}

int CStr::Compare(const CStr& other) const { return CompareView(other.AsView(false), false); }
int CStr::Compare(const char* other) const { return CompareView(View::Unmeasured(other), false); }
int CStr::CompareNoCase(const CStr& other) const { return CompareView(other.AsView(false), true); }
int CStr::CompareNoCase(const char* other) const { return CompareView(View::Unmeasured(other), true); }
int CStr::CompareN(const CStr& other, int n) const { return CompareViewN(other.AsView(false), n); }
int CStr::CompareN(const char* other, int n) const { return CompareViewN(View::Unmeasured(other), n); }
int CStr::CompareNoCaseN(const CStr& other, int n) const { return CompareViewNoCaseN(other.AsView(false), n); }
int CStr::CompareNoCaseN(const char* other, int n) const { return CompareViewNoCaseN(View::Unmeasured(other), n); }
