/*
 * Turns a stream of characters into words and numbers, and writes values back as text the reader
 * can split again. Reading rests on one character of look-ahead in m_lookAhead plus a stack of
 * pushed-back characters that is emptied before the stream is touched. GetToken does the
 * splitting; the number readers convert its result, the Match calls demand a given word first, and
 * the Check calls test for a word and push it back on a miss. The writers share the stream and an
 * indent depth, and report failure through their result instead of ending the process.
 */
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/math/Vector.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// A zero byte counts as a blank, so stray zeros separate words instead of ending the input; the
// end is a negative value.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0; }

// A leading '+' is refused, and a word such as "nan" fails here before any conversion is tried.
bool StartsNumber(const char* token, bool allowPoint)
{
    return token[0] == '-' || (token[0] >= '0' && token[0] <= '9') || (allowPoint && token[0] == '.');
}

} // namespace

datAsciiTokenizer::datAsciiTokenizer(const char* name, Stream* stream) { Init(name, stream); }

void datAsciiTokenizer::Init(const char* name, Stream* stream)
{
    m_name = name ? name : "";
    m_stream = stream;
    m_line = 1;
    // A blank stands in for the character not read yet: the first GetToken skips it and goes on to
    // the stream.
    m_lookAhead = ' ';
    m_pushBackCount = 0;
    // Extra delimiters do not survive Init, so SetDelimiters has to come after it.
    m_delimiters = nullptr;
    m_indent = 0;
}

int datAsciiTokenizer::ReadChar()
{
    // Last in, first out. The cast keeps bytes from 128 up positive; as negative values they would
    // look like the end of the input.
    if (m_pushBackCount > 0)
        return static_cast<unsigned char>(m_pushBack[--m_pushBackCount]);
    return m_stream ? m_stream->Getc() : -1;
}

bool datAsciiTokenizer::IsDelimiter(int c) const
{
    // The test c > 0 matters because strchr also finds the terminating zero of the set.
    return m_delimiters && c > 0 && std::strchr(m_delimiters, c) != nullptr;
}

void datAsciiTokenizer::Expected(const char* what)
{
    coreFatalf("%s(%d): Expected %s.", m_name, m_line, what);
}

// Starts from the look-ahead and leaves in it the first character it did not use. With ',' as
// delimiter, "x,y" gives "x" with 'y' kept; a delimiter met before any character gives an empty
// token and is used up. A result of 0 can thus mean an empty token as well as the end.
int datAsciiTokenizer::GetToken(char* buffer, int size)
{
    int c = m_lookAhead;
    int length = 0;
    // One byte is kept for the terminator. Characters beyond the room are still read, so the next
    // token starts in the right place.
    const int room = size > 0 ? size - 1 : 0;
    for (;;) {
        while (c >= 0 && IsBlank(c)) {
            if (c == '\n')
                ++m_line;
            c = ReadChar();
        }
        if (c < 0)
            break;
        // A quote opens a string only at the start of a token; inside a word it is an ordinary
        // character. Between quotes, blanks, ';' and delimiters are plain text.
        if (c == '"') {
            while ((c = ReadChar()) >= 0 && c != '"') {
                if (c == '\n')
                    ++m_line;
                if (length < room)
                    buffer[length++] = static_cast<char>(c);
            }
            c = c < 0 ? c : ReadChar();
            break;
        }
        bool restart = false;
        while (c >= 0 && !IsBlank(c) && !IsDelimiter(c)) {
            // The comment stops at its line end without using it, so the newline is counted once,
            // when the blanks are next skipped.
            if (c == ';') {
                while (c >= 0 && c != '\n')
                    c = ReadChar();
                restart = length == 0;   // a comment before any character: the word starts later
                break;
            }
            if (length < room)
                buffer[length++] = static_cast<char>(c);
            c = ReadChar();
        }
        if (restart)
            continue;
        // A word uses up one delimiter that directly follows it; after a blank, as in "x ,y", the
        // delimiter yields an empty token of its own.
        if (IsDelimiter(c))
            c = ReadChar();
        break;
    }
    m_lookAhead = c;
    if (size > 0)
        buffer[length] = '\0';
    return length;
}

int datAsciiTokenizer::GetInt()
{
    char token[64];
    GetToken(token, sizeof token);
    if (!StartsNumber(token, false)) {
        Expected("integer");
        return 0;
    }
    const long value = std::strtol(token, nullptr, 10);
    // Values outside the int range are clamped: 3000000000 gives 2147483647.
    return static_cast<int>(value > 0x7FFFFFFFL ? 0x7FFFFFFFL : value < -0x7FFFFFFFL - 1 ? -0x7FFFFFFFL - 1 : value);
}

// The narrowing keeps the low bits without a range check: 300 reads as 44, and -1 as 255.
std::uint8_t  datAsciiTokenizer::GetByte() { return static_cast<std::uint8_t>(GetInt()); }
std::uint16_t datAsciiTokenizer::GetShort() { return static_cast<std::uint16_t>(GetInt()); }

float datAsciiTokenizer::GetFloat()
{
    char token[64];
    GetToken(token, sizeof token);
    // "-nan", "-inf" and numbers beyond the float range read as NaN or infinite: malformed too.
    const float value = StartsNumber(token, true) ? std::strtof(token, nullptr) : NAN;
    if (!std::isfinite(value)) {
        Expected("float");
        return 0.0f;
    }
    return value;
}

void datAsciiTokenizer::GetVec(float out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = GetFloat();
}

void datAsciiTokenizer::GetVecPoint(float out[4])
{
    for (int i = 0; i < 3; ++i)
        out[i] = GetFloat();
    // The fourth component is not read from the file but set to 1.
    out[3] = 1.0f;
}

void datAsciiTokenizer::GetVector4(Vector4& out)
{
    out.x = GetFloat();
    out.y = GetFloat();
    out.z = GetFloat();
    out.w = GetFloat();
}

void datAsciiTokenizer::GetVector3(Vector3& out)
{
    out.x = GetFloat();
    out.y = GetFloat();
    out.z = GetFloat();
}

void datAsciiTokenizer::GetVector2(Vector2& out)
{
    out.x = GetFloat();
    out.y = GetFloat();
}

// An empty token never matches, so the end of the file is reported as a mismatch. The expected
// text can have at most 63 characters, the most the buffer holds.
bool datAsciiTokenizer::MatchCheck(const char* text, bool ignoreCase, bool)
{
    char token[64];
    const int length = GetToken(token, sizeof token);
    const bool equal = length > 0 && (ignoreCase ? ::strcasecmp(token, text) : std::strcmp(token, text)) == 0;
    if (!equal)
        coreFatalf("%s(%d): Expected '%s', got '%s'.", m_name, m_line, text, token);
    return equal;
}

void datAsciiTokenizer::MatchToken(const char* text) { MatchCheck(text, false, true); }
void datAsciiTokenizer::MatchIToken(const char* text) { MatchCheck(text, true, true); }

// The keyword must be used up before the value is read; a mismatch is reported before any number
// is converted.
int   datAsciiTokenizer::MatchInt(const char* text) { MatchToken(text); return GetInt(); }
float datAsciiTokenizer::MatchFloat(const char* text) { MatchToken(text); return GetFloat(); }
void  datAsciiTokenizer::MatchVec(const char* text, float out[4]) { MatchToken(text); GetVec(out); }
void  datAsciiTokenizer::MatchVecPoint(const char* text, float out[4]) { MatchToken(text); GetVecPoint(out); }
void  datAsciiTokenizer::MatchVector4(const char* text, Vector4& out) { MatchToken(text); GetVector4(out); }
void  datAsciiTokenizer::MatchVector3(const char* text, Vector3& out) { MatchToken(text); GetVector3(out); }
void  datAsciiTokenizer::MatchVector2(const char* text, Vector2& out) { MatchToken(text); GetVector2(out); }
int   datAsciiTokenizer::MatchIInt(const char* text) { MatchIToken(text); return GetInt(); }
float datAsciiTokenizer::MatchIFloat(const char* text) { MatchIToken(text); return GetFloat(); }
void  datAsciiTokenizer::MatchIVec(const char* text, float out[4]) { MatchIToken(text); GetVec(out); }
void  datAsciiTokenizer::MatchIVecPoint(const char* text, float out[4]) { MatchIToken(text); GetVecPoint(out); }
void  datAsciiTokenizer::MatchIVector4(const char* text, Vector4& out) { MatchIToken(text); GetVector4(out); }
void  datAsciiTokenizer::MatchIVector3(const char* text, Vector3& out) { MatchIToken(text); GetVector3(out); }
void  datAsciiTokenizer::MatchIVector2(const char* text, Vector2& out) { MatchIToken(text); GetVector2(out); }

// With consume false this is a pure peek: the token goes back even when it matches.
bool datAsciiTokenizer::CheckToken(const char* text, bool consume)
{
    char token[128];
    GetToken(token, sizeof token);
    const bool equal = std::strcmp(token, text) == 0;
    if (!(equal && consume))
        PushBack(token);
    return equal;
}

bool datAsciiTokenizer::CheckIToken(const char* text, bool consume)
{
    char token[128];
    GetToken(token, sizeof token);
    const bool equal = ::strcasecmp(token, text) == 0;
    if (!(equal && consume))
        PushBack(token);
    return equal;
}

void datAsciiTokenizer::PushBack(const char* token)
{
    // Read back as: '"', the token, '"', then the character that followed the token (kept,
    // so that a token ended by a delimiter or a line end loses nothing). The look-ahead becomes
    // a blank, so the quoted token is read next.
    const int length = static_cast<int>(strnlen(token, kPushBackSize - 3));
    // The cut to 125 characters leaves space for two quotes and the look-ahead in an empty stack.
    // The check precedes every write, so a refused push leaves the stack as it was.
    const int needed = length + 2 + (m_lookAhead >= 0 ? 1 : 0);
    if (m_pushBackCount + needed > kPushBackSize) {
        coreErrorf("%s(%d): Too much pushed back, '%s' dropped.", m_name, m_line, token);
        return;
    }
    // Stored in reverse of the reading order: token "ab" with look-ahead ',' is pushed as , " b a
    // " and comes back as "ab" and then the comma. A newline kept here has not been counted yet.
    if (m_lookAhead >= 0)
        m_pushBack[m_pushBackCount++] = static_cast<char>(m_lookAhead);
    m_pushBack[m_pushBackCount++] = '"';
    for (int i = length - 1; i >= 0; --i)
        m_pushBack[m_pushBackCount++] = token[i];
    m_pushBack[m_pushBackCount++] = '"';
    m_lookAhead = ' ';
}

// Reads through ReadChar alone and neither uses nor changes m_lookAhead, so the blank that ended a
// preceding word is not part of the line.
int datAsciiTokenizer::GetLine(char* buffer, int size, int delimiter, bool* cut)
{
    int length = 0;
    int c = -1;
    bool readAny = false;
    bool ended = false;
    while (length < size && (c = ReadChar()) >= 0) {
        readAny = true;
        if (c == '\n')
            ++m_line;
        if (c == delimiter) {
            ended = true;
            break;
        }
        if (length == 0 && (c == ' ' || c == '\t' || c == '\r'))
            continue;
        buffer[length++] = static_cast<char>(c);
    }
    if (cut) {
        *cut = false;
        // Looks past a full buffer. With size 3, "abc" and a line end leaves *cut false, as do
        // trailing blanks, while "abcd" sets it.
        while (!ended && (c = ReadChar()) >= 0) {
            if (c == '\n')
                ++m_line;
            ended = c == delimiter;
            *cut = *cut || (!ended && c != ' ' && c != '\t' && c != '\r');
        }
    }
    while (length > 0 && (buffer[length - 1] == ' ' || buffer[length - 1] == '\t' || buffer[length - 1] == '\r'))
        --length;
    buffer[length] = '\0';
    // A blank line gives 0, which keeps it apart from the end of the input.
    return readAny ? length : -1;
}

void datAsciiTokenizer::SkipLine()
{
    // A token that ended its line has the line end as its look-ahead: the line is over already.
    if (m_lookAhead == '\n') {
        ++m_line;
        m_lookAhead = ' ';
        return;
    }
    int c;
    while ((c = ReadChar()) >= 0 && c != '\n') {
    }
    if (c == '\n')
        ++m_line;
    // The end is kept as -1 so that AtEnd can see it.
    m_lookAhead = c < 0 ? -1 : ' ';
}

// ---- writing --------------------------------------------------------------------------------

bool datAsciiTokenizer::WriteBytes(const void* bytes, int count)
{
    return m_stream && m_stream->Write(bytes, count) == count;
}

bool datAsciiTokenizer::PutFormatted(const char* format, ...)
{
    char text[1024];
    std::va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Going through PutString means an empty result is written as a pair of quotes.
    return length >= 0 && PutString(text, 0);
}

void datAsciiTokenizer::BeginBlock()
{
    Indent();
    WriteBytes("{\n", 2);
    ++m_indent;
}

void datAsciiTokenizer::EndBlock()
{
    // The depth drops first, so the closing brace lines up with its opening one.
    --m_indent;
    Indent();
    WriteBytes("}\n", 2);
}

void datAsciiTokenizer::Indent()
{
    for (int i = 0; i < m_indent; ++i)
        WriteBytes("\t", 1);
}

void datAsciiTokenizer::EndLine() { WriteBytes("\r\n", 2); }
void datAsciiTokenizer::AddIndent(int n) { m_indent += n; }

bool datAsciiTokenizer::PutVector4(const Vector4& v)
{
    char text[160];
    const int n = std::snprintf(text, sizeof text, "%f\t%f\t%f\t%f ", v.x, v.y, v.z, v.w);
    return WriteBytes(text, n);
}

bool datAsciiTokenizer::PutVector3(const Vector3& v)
{
    char text[128];
    const int n = std::snprintf(text, sizeof text, "%f\t%f\t%f ", v.x, v.y, v.z);
    return WriteBytes(text, n);
}

bool datAsciiTokenizer::PutVector2(const Vector2& v)
{
    char text[96];
    const int n = std::snprintf(text, sizeof text, "%f\t%f ", v.x, v.y);
    return WriteBytes(text, n);
}

bool datAsciiTokenizer::PutFloat(float value)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%f ", value);
    return WriteBytes(text, n);
}

bool datAsciiTokenizer::PutInt(int value)
{
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d ", value);
    return WriteBytes(text, n);
}

bool datAsciiTokenizer::PutChar(int byte)
{
    const auto c = static_cast<char>(byte);
    return WriteBytes(&c, 1);
}

// Empty text is written as two quotes, since nothing at all could not be read back as a token.
// Other text goes out unquoted and without a trailing blank: with tabs 0 the caller must separate
// it from what follows.
bool datAsciiTokenizer::PutString(const char* text, int tabs)
{
    bool ok = *text ? WriteBytes(text, static_cast<int>(std::strlen(text))) : WriteBytes("\"\"", 2);
    for (int i = 0; i < tabs; ++i)
        ok &= WriteBytes("\t", 1);
    return ok;
}

bool datAsciiTokenizer::PutKeyword(const char* text) { return PutString(text, 0); }
bool datAsciiTokenizer::PutByte(int value) { return PutInt(value); }
bool datAsciiTokenizer::PutShort(int value) { return PutInt(value); }
