/*
 * Does its text work with plain loops and keeps no state between calls. The 16-bit comparisons and
 * searches are thin fronts for two templates, CompareUnits and FindUnits, whose flag chooses
 * folding and whose right-hand text may be 8-bit or 16-bit. The path routines build on
 * GetFileNamePart: GetExtensionPointer searches from the name it finds, and ReplaceFileExtension
 * writes where that points. StrCompareLoose and HashLoose must agree on folding and whitespace, so
 * a change to one needs the matching change in the other.
 */
#include "rpg/core/text/TextRoutines.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

int HexDigitValue(int c)
{
    // The tests run from the highest range down, as ASCII puts digits below capitals and capitals
    // below small letters: 'a' is 97 and gives 10, 'F' is 70 and gives 15.
    if (c >= 'a') return c - 87;
    if (c >= 'A') return c - 55;
    return c - 48;
}

// Wide compare over at most n units (n = SIZE_MAX for unbounded), optionally folded.
// Narrow is a 16-bit or 8-bit right-hand side read as codes.
template <typename Right>
int CompareUnits(const char16_t* a, const Right* b, size_t n, bool fold)
{
    for (size_t i = 0; i < n; ++i) {
        char16_t ca = a[i];
        // Going through the unsigned type keeps byte 0xE9 as 0x00E9; a signed char would widen to
        // 0xFFE9 and miss that character.
        char16_t cb = static_cast<char16_t>(static_cast<std::make_unsigned_t<Right>>(b[i]));
        if (fold) {
            ca = FoldWideUpper(ca);
            cb = FoldWideUpper(cb);
        }
        if (ca != cb) return int(ca) - int(cb);
        // Both units are equal here, so testing one finds the common end. Where one text is
        // shorter, its 0 has already differed above and sorted it first.
        if (ca == 0) return 0;
    }
    return 0;
}

template <typename Right>
const char16_t* FindUnits(const char16_t* text, const Right* pattern, bool fold)
{
    // An empty pattern matches at the start, even in an empty text, for which the loop below would
    // not run.
    if (pattern[0] == 0) return text;
    for (const char16_t* start = text; *start; ++start) {
        size_t i = 0;
        for (;; ++i) {
            char16_t cp = static_cast<char16_t>(static_cast<std::make_unsigned_t<Right>>(pattern[i]));
            // The pattern's end is tested before the text's, so a match that reaches the very end
            // of the text still counts.
            if (cp == 0) return start;
            char16_t ct = start[i];
            if (ct == 0) return nullptr; // the rest of the text is shorter than the pattern
            if (fold) {
                ct = FoldWideUpper(ct);
                cp = FoldWideUpper(cp);
            }
            if (ct != cp) break;
        }
    }
    return nullptr;
}

void AppendPathWith(char* buffer, const char* name, char separator)
{
    size_t length = std::strlen(buffer);
    // An empty buffer gets no separator, so the name stays relative; "a" and "a/" both lead to
    // "a/x". The separator overwrites the terminator and the copy below writes a new one, so name
    // must not point into buffer.
    if (length > 0 && !IsPathSeparator(buffer[length - 1])) buffer[length++] = separator;
    std::strcpy(buffer + length, name);
}

} // namespace

// ---- 8-bit texts ----------------------------------------------------------------------------

bool StrRemovePrefixNoCase(char* text, const char* prefix)
{
    size_t prefixLength = std::strlen(prefix);
    if (StrCompareNoCaseN(text, prefix, prefixLength) != 0) return false;
    // The ranges may overlap, hence memmove; the extra 1 carries the terminator along. An empty
    // prefix counts as found and leaves the text alone.
    if (prefixLength > 0) std::memmove(text, text + prefixLength, std::strlen(text + prefixLength) + 1);
    return true;
}

bool StrRemoveSuffixNoCase(char* text, const char* suffix)
{
    size_t suffixLength = std::strlen(suffix);
    size_t length = std::strlen(text);
    // An empty suffix is refused, unlike an empty prefix above. The length test keeps tail from
    // pointing before the text.
    if (suffixLength == 0 || length < suffixLength) return false;
    char* tail = text + length - suffixLength;
    if (StrCompareNoCaseN(tail, suffix, suffixLength) != 0) return false;
    *tail = 0;
    return true;
}

// Counting 0 as whitespace lets SkipToWhitespace stop at the end without a second test.
bool IsWhitespaceChar(int c) { return c == 0 || IsWhitespaceOnly(c); }

const char* SkipToWhitespace(const char* text)
{
    while (!IsWhitespaceChar(static_cast<unsigned char>(*text))) ++text;
    return text;
}

char* SkipToWhitespace(char* text) { return const_cast<char*>(SkipToWhitespace(static_cast<const char*>(text))); }

void StrKeepOnly(char* text, const char* set)
{
    // The write position never overtakes the read position, so the text can be filtered in its own
    // buffer: "a-1-b" with the set "ab" becomes "ab".
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (std::strchr(set, *in)) *out++ = *in;
    *out = 0;
}

void StrToLower(char* text)
{
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text + ('a' - 'A'));
}

char* StrDup(const char* text)
{
    if (!text) return nullptr;
    // The size includes the terminator. The caller releases the copy with delete[].
    size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

const char* StrFindNoCase(const char* text, const char* pattern)
{
    if (*text == 0) return nullptr;
    // An empty pattern matches at once in a non-empty text, since comparing 0 bytes gives
    // equality. Near the end of the text the compare stops at the terminator, so it reads nothing
    // beyond.
    size_t patternLength = std::strlen(pattern);
    for (; *text; ++text)
        if (StrCompareNoCaseN(text, pattern, patternLength) == 0) return text;
    return nullptr;
}

const char* StrFindCharN(const char* text, size_t n, char c)
{
    // The terminator ends the search before it is compared, so looking for the character 0 gives
    // null.
    for (size_t i = 0; i < n && text[i]; ++i)
        if (text[i] == c) return text + i;
    return nullptr;
}

void StrReplaceChar(char* text, char from, char to)
{
    for (; *text; ++text)
        if (*text == from) *text = to;
}

int StrCompareLoose(const char* a, const char* b) { return StrCompareLoose(a, -1, b, -1); }

int StrCompareLoose(const char* a, int lengthA, const char* b, int lengthB)
{
    const int la = lengthA < 0 ? static_cast<int>(std::strlen(a)) : lengthA;
    const int lb = lengthB < 0 ? static_cast<int>(std::strlen(b)) : lengthB;
    auto upper = [](char c) { return ToUpperAscii(static_cast<unsigned char>(c)); };
    auto white = [](char c) { return IsWhitespaceOnly(static_cast<unsigned char>(c)); };
    // A zero byte ends a text even before its stated length, as it does in HashLoose.
    auto more = [](const char* s, int i, int l) { return i < l && s[i] != 0; };
    auto skip = [&](const char* s, int& i, int l) {
        while (more(s, i, l) && white(s[i])) ++i;
    };

    int i = 0, j = 0;
    skip(a, i, la);
    skip(b, j, lb);
    while (more(a, i, la) && more(b, j, lb)) {
        // Two whitespace runs are skipped whole, so "New \t Game" equals "new game". Whitespace
        // against another character is compared as one blank, so "a b" sorts before "ab".
        const bool wa = white(a[i]), wb = white(b[j]);
        if (!wa && !wb) {
            int r = upper(a[i]) - upper(b[j]);
            if (r != 0) return r;
            ++i;
            ++j;
        } else if (!wa) {
            return upper(a[i]) - ' ';
        } else if (!wb) {
            return ' ' - upper(b[j]);
        } else {
            skip(a, i, la);
            skip(b, j, lb);
        }
    }
    // Trailing whitespace goes here, so "End  " and "end" are both used up and equal.
    skip(a, i, la);
    skip(b, j, lb);
    if (more(a, i, la)) return -1;
    if (more(b, j, lb)) return 1;
    return 0;
}

std::uint32_t HashLoose(const char* text, int length)
{
    const int size = length < 0 ? static_cast<int>(std::strlen(text)) : length;
    // FNV-1a over the words upper-cased, each word after the first preceded by one blank.
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](int c) { hash = (hash ^ static_cast<std::uint32_t>(c)) * 16777619u; };
    bool gap = false, any = false;
    for (int i = 0; i < size && text[i] != 0; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsWhitespaceOnly(c)) {
            // Whitespace is just noted here and mixed in when another word follows, so leading and
            // trailing runs leave no trace: "  New \t game " hashes as "NEW GAME".
            gap = any;
            continue;
        }
        if (gap) mix(' ');
        gap = false;
        any = true;
        mix(ToUpperAscii(c));
    }
    return hash;
}

void BytesToHex(char* out, const void* bytes, size_t count)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // Unsigned bytes keep the shifted index within 0 to 15: 0xF0 gives 'F' and then '0'.
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        *out++ = kDigits[in[i] >> 4];
        *out++ = kDigits[in[i] & 15];
    }
    *out = 0;
}

void HexToBytes(void* out, const char* hex, size_t limit)
{
    // A last odd digit is ignored: "0AF" yields the single byte 0x0A. The limit counts bytes, not
    // digits, and output beyond the pairs found stays as it was.
    size_t pairs = std::strlen(hex) / 2;
    if (pairs > limit) pairs = limit;
    unsigned char* bytes = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < pairs; ++i) {
        int high = HexDigitValue(static_cast<unsigned char>(hex[2 * i]));
        int low = HexDigitValue(static_cast<unsigned char>(hex[2 * i + 1]));
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
}

// ---- 16-bit texts ---------------------------------------------------------------------------

size_t WideLength(const char16_t* text)
{
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

void WideCopy(char16_t* destination, const char16_t* source)
{
    while ((*destination++ = *source++) != 0) {
    }
}

void WideCopyN(char16_t* destination, const char16_t* source, size_t n)
{
    size_t i = 0;
    // A source of n or more units leaves the destination without a terminator; a source of 2 units
    // with n = 5 is followed by three zeros.
    for (; i < n && source[i]; ++i) destination[i] = source[i];
    for (; i < n; ++i) destination[i] = 0;
}

void WideToNarrowN(char* destination, const char16_t* source, size_t n)
{
    // Units above 0xFF lose their high byte, so 0x25BC becomes 0xBC. Bytes past the source's end
    // are left as they were.
    for (size_t i = 0; i < n && source[i]; ++i) destination[i] = static_cast<char>(source[i] & 0xFF);
}

int WideCompare(const char16_t* a, const char16_t* b) { return CompareUnits(a, b, SIZE_MAX, false); }
int WideNarrowCompare(const char16_t* a, const char* b) { return CompareUnits(a, b, SIZE_MAX, false); }
int WideCompareN(const char16_t* a, const char16_t* b, size_t n) { return CompareUnits(a, b, n, false); }
int WideNarrowCompareN(const char16_t* a, const char* b, size_t n) { return CompareUnits(a, b, n, false); }
int WideCompareNoCase(const char16_t* a, const char16_t* b) { return CompareUnits(a, b, SIZE_MAX, true); }
int WideNarrowCompareNoCase(const char16_t* a, const char* b) { return CompareUnits(a, b, SIZE_MAX, true); }

const char16_t* WideFind(const char16_t* text, const char16_t* pattern) { return FindUnits(text, pattern, false); }
const char16_t* WideFindNarrow(const char16_t* text, const char* pattern) { return FindUnits(text, pattern, false); }
const char16_t* WideFindNoCase(const char16_t* text, const char16_t* pattern) { return FindUnits(text, pattern, true); }
const char16_t* WideFindNarrowNoCase(const char16_t* text, const char* pattern) { return FindUnits(text, pattern, true); }

// ---- Paths ----------------------------------------------------------------------------------

void JoinPath(char* out, const char* folder, const char* name)
{
    // A folder that already stands in out is not copied onto itself, since strcpy forbids overlap;
    // a caller can thus extend a path in place.
    if (out != folder) std::strcpy(out, folder);
    if (*out == 0) {
        std::strcpy(out, name);
        return;
    }
    AppendPathWith(out, name, '/');
}

void AppendPathText(char* buffer, const char* name) { AppendPathWith(buffer, name, '/'); }

void AppendPathTextBackslash(char* buffer, const char* name) { AppendPathWith(buffer, name, '\\'); }

const char* GetFileNamePart(const char* path)
{
    if (!path) return "In Path Name Null!";
    const char* name = path;
    // Without a separator the whole path is the name; after a trailing one the name is empty and
    // points at the terminator.
    for (const char* p = path; *p; ++p)
        if (IsPathSeparator(*p)) name = p + 1;
    return name;
}

char* GetFileNamePart(char* path)
{
    // The null-path text is only ever read; a writable caller never passes null.
    return const_cast<char*>(GetFileNamePart(static_cast<const char*>(path)));
}

// The name pointer lies within path, so writing there cuts it: "a/b.txt" becomes "a/" and "b.txt"
// becomes empty.
void StripFileName(char* path) { *GetFileNamePart(path) = 0; }

const char* GetExtensionPointer(const char* path)
{
    const char* name = GetFileNamePart(path);
    // Searching from the name keeps a folder's dot out, so "a.b/c" has no extension. The last dot
    // counts: "x.tar.gz" gives ".gz".
    const char* dot = std::strrchr(name, '.');
    return dot ? dot : name + std::strlen(name);
}

char* GetExtensionPointer(char* path) { return const_cast<char*>(GetExtensionPointer(static_cast<const char*>(path))); }

// A name without an extension gets one appended, since the pointer is then at its end: "a/b" with
// ".tga" becomes "a/b.tga".
void ReplaceFileExtension(char* path, const char* extension) { std::strcpy(GetExtensionPointer(path), extension); }
