#pragma once
// datAsciiTokenizer: reads and writes the text form of the engine's data files over a Stream.
//
// Words are separated by blanks (and optional extra delimiter characters); double quotes make
// one token of a string; ';' starts a comment to the end of the line. Lines are counted for
// messages of the form "%s(%d): ...". A malformed value ends the process with such a message
// (a data file that ends early names its file and line); a float that reads as NaN or infinite
// ("-nan", "1e39") is malformed. Tokens longer than the caller's
// buffer are cut. The push-back stack holds at most 128 characters; a push-back that does not
// fit is reported and dropped. The tokenizer does not own its stream. Main thread only.
//
// datBinTokenizer (BinTokenizer.h) has the same operations in the same order.

#include <cstdint>

class Stream;
struct Vector2;
struct Vector3;
struct Vector4;

class datAsciiTokenizer {
public:
    static constexpr int kPushBackSize = 128;

    datAsciiTokenizer() = default;
    datAsciiTokenizer(const char* name, Stream* stream);
    virtual ~datAsciiTokenizer() = default;

    void Init(const char* name, Stream* stream);

    virtual bool          IsBinary() const { return false; }
    virtual int           GetToken(char* buffer, int size);
    virtual std::uint8_t  GetByte();
    virtual std::uint16_t GetShort();
    virtual int           GetInt();
    virtual float         GetFloat();
    virtual void          GetVec(float out[4]);
    virtual void          GetVecPoint(float out[4]);
    virtual void          GetVector4(Vector4& out);
    virtual void          GetVector3(Vector3& out);
    virtual void          GetVector2(Vector2& out);
    virtual void          MatchToken(const char* text);
    virtual int           MatchInt(const char* text);
    virtual float         MatchFloat(const char* text);
    virtual void          MatchVec(const char* text, float out[4]);
    virtual void          MatchVecPoint(const char* text, float out[4]);
    virtual void          MatchVector4(const char* text, Vector4& out);
    virtual void          MatchVector3(const char* text, Vector3& out);
    virtual void          MatchVector2(const char* text, Vector2& out);
    virtual int           MatchIInt(const char* text);
    virtual float         MatchIFloat(const char* text);
    virtual void          MatchIVec(const char* text, float out[4]);
    virtual void          MatchIVecPoint(const char* text, float out[4]);
    virtual void          MatchIVector4(const char* text, Vector4& out);
    virtual void          MatchIVector3(const char* text, Vector3& out);
    virtual void          MatchIVector2(const char* text, Vector2& out);
    virtual void          BeginBlock();
    virtual void          EndBlock();
    virtual void          Indent();
    virtual void          EndLine();
    virtual void          AddIndent(int n);
    virtual bool          PutVector4(const Vector4& v);
    virtual bool          PutVector3(const Vector3& v);
    virtual bool          PutVector2(const Vector2& v);
    virtual bool          PutFloat(float value);
    virtual bool          PutInt(int value);
    virtual bool          PutChar(int byte);
    virtual bool          PutString(const char* text, int tabs);
    virtual bool          PutKeyword(const char* text);
    virtual bool          PutByte(int value);
    virtual bool          PutShort(int value);

    // `count` numbers, as that many GetInt calls read them (datBinTokenizer reads them at once).
    void GetInts(int* out, int count)
    {
        for (int i = 0; i < count; ++i)
            out[i] = GetInt();
    }
    void MatchIToken(const char* text);
    bool CheckToken(const char* text, bool consume);
    bool CheckIToken(const char* text, bool consume);
    // Reads raw characters up to the delimiter (not stored) into a buffer of size + 1 bytes;
    // -1 when the file ended before any character. With `cut` given, the rest of a line longer
    // than the buffer is read and dropped, and *cut says whether anything but blanks was.
    int  GetLine(char* buffer, int size, int delimiter, bool* cut = nullptr);
    void SkipLine();
    // True once the input is used up: nothing pushed back and the stream ended.
    bool AtEnd() const { return m_lookAhead < 0 && m_pushBackCount == 0; }
    bool PutFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The token is read again next, as a quoted string (so a quoted token reads back the same).
    void PushBack(const char* token);

    void        SetDelimiters(const char* delimiters) { m_delimiters = delimiters; }
    const char* GetName() const { return m_name; }
    int         GetLineNumber() const { return m_line; }
    Stream*     GetStream() const { return m_stream; }

protected:
    int  ReadChar();
    bool WriteBytes(const void* bytes, int count);
    // The fatal report of a malformed value; returns only while another fatal report runs.
    void Expected(const char* what);

    const char* m_name = "";  // borrowed: static text
    int         m_line = 1;
    Stream*     m_stream = nullptr;  // borrowed
    int         m_lookAhead = ' ';
    int         m_pushBackCount = 0;
    char        m_pushBack[kPushBackSize] = {};
    const char* m_delimiters = nullptr;  // borrowed: static text
    int         m_indent = 0;

private:
    bool IsDelimiter(int c) const;
    bool MatchCheck(const char* text, bool ignoreCase, bool consume);
};
