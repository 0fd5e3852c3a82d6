#pragma once
// CStr
//
// The one string type of the game: a single pointer to a reference-counted, copy-on-write text
// buffer in the pooled allocator. Copying shares the buffer; the first write to a shared buffer
// makes a private copy. A string holds 8-bit characters, or 16-bit characters once a code above
// 255 is stored into it (it never narrows by itself). Every empty result shares one static empty
// buffer, which is never freed.
//
// Contract:
// - Appending grows a buffer that is too small by half its capacity at least, so that a text
//   built piece by piece costs linear time; everything else sizes buffers to exactly the length
//   asked for (no spare room), and Reserve sets the room a loop of appends needs in one step.
// - The length is measured to the first terminator each time; indexes and counts are characters.
// - Main thread only: reference counts are plain integers.
// - Caller duties (not checked): MidFrom start <= length; SetAt index within the capacity;
//   Concat(const char*) and the C-string text of AppendWithSeparator not null; a non-empty find
//   text for ReplaceAll.
// - GetCString of a 16-bit string is the same pointer; read it as 16-bit units (GetWideCString)
//   after asking IsWide.

#include <cstdarg>
#include <cstdint>

class CStr {
public:
    // ---- construction, destruction, assignment ----
    CStr();
    CStr(const CStr& other);
    CStr(CStr&& other) noexcept;
    CStr(const char* text);                                  // null: empty; "" owns a 0-capacity buffer
    CStr(const char* text, int length);
    CStr(const char16_t* text, int length);                  // stops at a zero unit, zero-fills the rest
    CStr(const char* first, int firstLength, const char* second, int secondLength);
    CStr(char16_t character, int count);
    ~CStr();

    CStr& operator=(const CStr& other);
    CStr& operator=(CStr&& other) noexcept;
    CStr& operator=(const char* text) { return Assign(text); }

    void  Set(const char* text);
    CStr& Assign(const char* text);
    void  AssignChars(const char* text, int length);
    void  Set(const CStr& other);
    void  AssignLeft(const CStr& source, int count);
    void  Empty();
    void  ResetToEmpty();
    void  Clear();                                           // unshared: keeps capacity and width

    // ---- access and buffer control ----
    const char*     GetCString() const     { return m_pchData; }
    const char16_t* GetWideCString() const { return reinterpret_cast<const char16_t*>(m_pchData); }
    int      GetLength() const;
    bool     IsEmpty() const;
    bool     IsNotEmpty() const            { return !IsEmpty(); }
    bool     IsWide() const                { return GetHeader()->m_bWide != 0; }
    int      GetCapacity() const           { return static_cast<int>(GetHeader()->m_nCapacity >> GetHeader()->m_bWide); }
    int      GetFreeCapacity() const       { return GetCapacity() - GetLength(); }
    char16_t GetAt(int index) const;                         // 8-bit codes zero-extended
    char16_t GetAtChecked(int index) const;                  // 0 at or past the length
    char16_t operator[](int index) const;                    // 8-bit codes sign-extended, unchecked
    uint8_t  GetByteAt(int index) const                      { return static_cast<uint8_t>(m_pchData[index]); }
    void     SetAt(int index, char16_t character);
    void     Reserve(int characters);
    void     MakeUnique(int characters);
    // Both return an unshared buffer with room as it is, without a call: line readers ask on every line.
    char*    GetBuffer(int characters)        { return HasOwnRoomFor(characters) ? m_pchData : GetBufferMoved(characters); }
    char*    GetBufferDiscard(int characters) { return HasOwnRoomFor(characters) ? m_pchData : GetBufferFresh(characters); }
    void     ReleaseBuffer(int length = -1);
    void     Widen();
    void     Narrow();                                       // codes above 255 become '*'

    // ---- appending ----
    void  AppendChars(const char* text, int length);
    void  Concat(const char* text);
    CStr& Append(const char* text);                          // null ignored
    void  AppendWideChars(const char16_t* text, int length);
    void  AppendString(const CStr& other, int length);
    void  Concat(const CStr& other);
    CStr& Append(const CStr& other);
    void  AppendChar(char character);
    void  AppendWideChar(char16_t character);
    void  AppendRepeated(char16_t character, int count);
    void  AppendWithSeparator(const char* separator, const char* text);
    void  AppendWithSeparator(const char* separator, const CStr& text);
    void  AppendWithSeparator(const CStr& separator, const CStr& text);

    // ---- search ----
    int FindChar(char16_t character, int start = 0, bool forward = true) const;
    int Find(const CStr& text, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int FindNoCase(const CStr& text, int start = 0) const;
    int FindNoCase(const char* text, int start = 0) const;
    int CountLines(int start = 0) const;

    // ---- substrings and editing ----
    CStr Mid(int start, int count) const;
    CStr MidFrom(int start) const;
    void SplitAtChar(CStr& leftOut, CStr& rightOut, char16_t character) const;
    bool ReplaceFirst(const char* find, const char* replacement, int start = 0);
    bool ReplaceFirst(const char* find, const CStr& replacement, int start = 0);
    bool ReplaceFirst(const CStr& find, const char* replacement, int start = 0);
    bool ReplaceFirst(const CStr& find, const CStr& replacement, int start = 0);
    int  ReplaceAll(const char* find, const CStr& replacement, int start = 0);
    int  ReplaceAll(const CStr& find, const CStr& replacement, int start = 0);
    int  ReplaceAllNoCase(const char* find, const CStr& replacement, int start = 0);
    void ReplaceRange(int start, int count, const CStr& replacement);
    void Delete(int index, int count);
    void Insert(int index, const CStr& text);
    void TrimRight();
    void TrimLeft();
    void KeepOnlyChars(const char* set);
    void MakeLower();
    void ReplaceChar(char from, char to);
    bool RemovePrefixNoCase(const char* prefix);
    bool RemovePrefixNoCase(const CStr& prefix);
    bool RemoveSuffixNoCase(const char* suffix);
    bool RemoveSuffixNoCase(const CStr& suffix);

    // ---- formatting and numbers (StrFormat.cpp); results are 8-bit text ----
    // printf-style, sized exactly; the arguments must not point into this string.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendNumber(int value, int zeroPad = 0, int width = 0);
    void AppendFloat(float value, int zeroPad = 0, int width = 0, int precision = 0);
    void SetInt(int value, int radix = 10);
    void SetHex(const void* bytes, int count);
    // Turns the first "%%" into "%", then fills the first "%d" (else "%u", else "%i") with the
    // value ("%0<width>d" when zeroPad is 1 or width is given); true when one was filled.
    bool ReplaceNumberPlaceholder(int value, int zeroPad = 0, int width = 0);
    bool ReplaceTokenWithNumber(const char* token, int value, int zeroPad = 0, int width = 0);
    bool ReplaceFloatPlaceholder(float value, int zeroPad = 0, int width = 0, int precision = 0);
    // A play time: "1d 1:01m" beyond a day, "1:01:01s" from an hour, else "1:05".
    void FormatDuration(float seconds);

    // ---- paths ("/" is the separator written) ----
    void AppendPathComponent(const char* text, int length);
    void AppendPathComponent(const char* text);                      // null: an empty component
    void AppendPathComponent(const CStr& text);
    void AssignConcat(const char* folder, const char* name);         // folder/name
    void AssignConcat3(const char* first, const char* second, const char* tail);
    void AssignFromThree(const char* folder, const char* name, const char* extension); // folder/namefolder/-name.ext
    void AssignFromFour(const char* folder, const char* name, const char* third, const char* tail);
    void SplitPath(CStr* folderOut, CStr* nameOut) const;            // either output may be null
    static void SplitPath(const char* path, CStr* folderOut, CStr* nameOut);

    // ---- the escape that carries 16-bit text through 8-bit files: "UNICODE-HEX<" hex ">" ----
    CStr ToEscapedNarrow() const;
    void DecodeUnicodeHex();

    // ---- comparison: -1, 0, 1 for two 8-bit texts, else the difference of the first codes ----
    int Compare(const CStr& other) const;
    int Compare(const char* other) const;
    int CompareNoCase(const CStr& other) const;
    int CompareNoCase(const char* other) const;
    int CompareN(const CStr& other, int n) const;
    int CompareN(const char* other, int n) const;
    int CompareNoCaseN(const CStr& other, int n) const;
    int CompareNoCaseN(const char* other, int n) const;

private:
    struct Header {
        uint32_t m_nRefs;
        uint32_t m_nCapacity; // character bytes: n for 8-bit text, 2n + 1 for 16-bit text
        uint8_t  m_bWide;
        uint8_t  m_pad[3];
        // the characters and their terminator follow
    };
    struct View; // a text to search, compare or append: 8-bit or 16-bit, with its length

    static char*  AllocBuffer(int length, bool wide);
    static char*  SharedEmpty();
    static void   Release(char* data);
    static Header* HeaderOf(char* data) { return reinterpret_cast<Header*>(data) - 1; }

    Header*         GetHeader() const { return reinterpret_cast<Header*>(m_pchData) - 1; }
    char16_t*       WideData()        { return reinterpret_cast<char16_t*>(m_pchData); }
    const char16_t* WideData() const  { return reinterpret_cast<const char16_t*>(m_pchData); }
    bool            IsShared() const  { return GetHeader()->m_nRefs > 1; }
    bool            HasOwnRoomFor(int characters) const { return !IsShared() && GetCapacity() >= characters; }
    int             GrownCapacity(int characters) const;  // what an append that needs this grows to
    char*           GetBufferMoved(int characters);  // GetBuffer that may have to copy into a new buffer
    char*           GetBufferFresh(int characters);  // GetBufferDiscard that may have to take a new buffer
    char16_t        CodeAt(int index) const;
    void            StoreAt(int index, char16_t code); // buffer must be unshared
    void            Adopt(char* data);                 // releases the old buffer, takes data
    View            AsView(bool measured = true) const;
    bool            Overlaps(const void* text) const;

    int  FindView(const View& pattern, int start, bool noCase) const;
    void AppendView(const View& text);
    void ReplaceAt(int at, int findLength, const View& replacement);
    bool ReplaceFirstView(const View& find, const View& replacement, int start, bool noCase);
    int  ReplaceAllView(const View& find, const View& replacement, int start, bool noCase);
    int  CompareView(const View& other, bool noCase) const;
    int  CompareViewN(const View& other, int n) const;
    int  CompareViewNoCaseN(const View& other, int n) const;
    bool RemovePrefixView(const View& prefix);
    void FormatV(const char* format, va_list arguments);
    void AppendFormatV(const char* format, va_list arguments);
    bool RemoveSuffixView(const View& suffix);

    char* m_pchData; // owned: shared by count; the first character of the buffer; never null while the string lives
};
