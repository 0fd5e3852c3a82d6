#pragma once
// Text and path routines
//
// Small routines over zero-terminated texts: case-insensitive prefix, suffix and substring
// work, whitespace tests and trims, a whitespace-tolerant comparison, hexadecimal conversion,
// the 16-bit text routines behind wide strings, and path routines over 8-bit buffers.
//
// Contract: everything works in place or on caller buffers and allocates nothing (except
// StrDup). Caller buffers must have room for the result; null texts are accepted only where
// a routine says so. Whitespace is the set "\t \r\n"; case folding is ASCII only, so the
// results never depend on the C locale. "/" and "\" both separate folders in paths.

#include <cstddef>
#include <cstdint>

// ---- 8-bit texts ----------------------------------------------------------------------------

// Folding used by the 8-bit routines: 'A'..'Z' to 'a'..'z' (and the reverse for ToUpperAscii).
inline int ToLowerAscii(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
inline int ToUpperAscii(int c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

// Case-insensitive compare of at most n bytes, as the C library's bounded compare: the
// difference of the first differing folded bytes (unsigned), 0 when equal up to n or a common end.
// Inline, with the byte-equal case first: it is the compare of every property and class name
// that the object readers look up, and names mostly match their own spelling.
inline int StrCompareNoCaseN(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca == cb) {
            if (ca == 0) return 0;
            continue;
        }
        const int la = ToLowerAscii(ca);
        const int lb = ToLowerAscii(cb);
        if (la != lb) return la - lb;
    }
    return 0;
}

// Whitespace; the terminator does not count.
inline bool IsWhitespaceOnly(int c) { return c == '\t' || c == ' ' || c == '\r' || c == '\n'; }

// First non-whitespace, or the end. Inline: the text readers call it on every line.
inline const char* SkipWhitespace(const char* text)
{
    while (IsWhitespaceOnly(static_cast<unsigned char>(*text))) ++text;
    return text;
}
inline char* SkipWhitespace(char* text) { return const_cast<char*>(SkipWhitespace(static_cast<const char*>(text))); }
inline bool  StrIsBlank(const char* text) { return *SkipWhitespace(text) == 0; } // empty or whitespace only

bool        StrRemovePrefixNoCase(char* text, const char* prefix); // true: the rest moved to the start
bool        StrRemoveSuffixNoCase(char* text, const char* suffix); // true: text cut before the suffix
bool        IsWhitespaceChar(int c);                               // the terminator 0 counts too
const char* SkipToWhitespace(const char* text);                    // first whitespace, or the end
char*       SkipToWhitespace(char* text);
void        StrKeepOnly(char* text, const char* set);              // drops every character not in set
void        StrToLower(char* text);
char*       StrDup(const char* text);                              // new[]-ed copy; null for null
const char* StrFindNoCase(const char* text, const char* pattern);  // null for an empty text
const char* StrFindCharN(const char* text, size_t n, char c);      // within the first n characters
void        StrReplaceChar(char* text, char from, char to);

// Case-insensitive comparison in which whitespace runs count as one blank and leading and
// trailing whitespace is ignored. A length below 0 means "measure to the terminator".
int StrCompareLoose(const char* a, const char* b);
int StrCompareLoose(const char* a, int lengthA, const char* b, int lengthB);
// A hash of the text as StrCompareLoose sees it: texts that compare equal hash alike. The length
// is read as there.
std::uint32_t HashLoose(const char* text, int length);

void BytesToHex(char* out, const void* bytes, size_t count);       // out holds 2 * count + 1
void HexToBytes(void* out, const char* hex, size_t limit);         // no digit validation

// ---- 16-bit texts ---------------------------------------------------------------------------
// Arrays of 16-bit units ending with a zero unit. The case-insensitive forms fold 'a'..'z' to
// 'A'..'Z' only. In the mixed forms the 8-bit side's bytes are character codes 0 to 255.

inline char16_t FoldWideUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

size_t WideLength(const char16_t* text);
void   WideCopy(char16_t* destination, const char16_t* source);
void   WideCopyN(char16_t* destination, const char16_t* source, size_t n);     // zero-fills to n
void   WideToNarrowN(char* destination, const char16_t* source, size_t n);     // no terminator

int WideCompare(const char16_t* a, const char16_t* b);
int WideNarrowCompare(const char16_t* a, const char* b);
int WideCompareN(const char16_t* a, const char16_t* b, size_t n);
int WideNarrowCompareN(const char16_t* a, const char* b, size_t n);
int WideCompareNoCase(const char16_t* a, const char16_t* b);
int WideNarrowCompareNoCase(const char16_t* a, const char* b);

const char16_t* WideFind(const char16_t* text, const char16_t* pattern);
const char16_t* WideFindNarrow(const char16_t* text, const char* pattern);
const char16_t* WideFindNoCase(const char16_t* text, const char16_t* pattern);
const char16_t* WideFindNarrowNoCase(const char16_t* text, const char* pattern);

// ---- Paths over 8-bit buffers ---------------------------------------------------------------

inline bool IsPathSeparator(int c) { return c == '/' || c == '\\'; }

void        JoinPath(char* out, const char* folder, const char* name);
void        AppendPathText(char* buffer, const char* name);          // adds "/" when needed
void        AppendPathTextBackslash(char* buffer, const char* name); // adds "\" when needed
const char* GetFileNamePart(const char* path);                       // after the last separator
char*       GetFileNamePart(char* path);
void        StripFileName(char* path);                               // keeps the last separator
const char* GetExtensionPointer(const char* path);                   // last "." of the name, or its end
char*       GetExtensionPointer(char* path);
void        ReplaceFileExtension(char* path, const char* extension); // extension carries its "."
