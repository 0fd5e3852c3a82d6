/*
 * Moves numbers, vectors and strings between the caller and a stream as raw bytes, with no marks
 * that say what a value is. Reads must therefore follow the order and widths of the writes. The
 * header's inline reads try the stream's buffer first and come to the functions here when it
 * cannot supply the bytes or a float is refused. The Match functions ignore the expected text and
 * forward to the matching Get. GiveBack repairs the look-ahead and push-back state that token
 * reading shares with TakeWord.
 */
#include "racing/zel/src/parse/BinTokenizer.h"

#include "racing/zel/src/core/Output.h"

#include <algorithm>
#include <cstring>

// The push-back array is filled in reverse because the last entry is taken first. For word "abc"
// with two characters matched and next 'x', the look-ahead becomes 'a' and the array holds 'x',
// 'b', which reads back as a, b, x.
void datBinTokenizer::GiveBack(const char* word, int matched, int next)
{
    if (matched == 0) {
        // With nothing matched the look-ahead is a space, which a token read passes over, so
        // `next` may replace it. At the data's end it stays.
        if (next >= 0)
            m_lookAhead = next;
        return;
    }
    // The unsigned cast keeps a byte of 255 from turning into -1, the end mark.
    m_lookAhead = static_cast<unsigned char>(word[0]);
    if (next >= 0)
        m_pushBack[m_pushBackCount++] = static_cast<char>(next);
    for (int i = matched - 1; i > 0; --i)
        m_pushBack[m_pushBackCount++] = word[i];
}

void datBinTokenizer::GetIntsBeyondBuffer(int* out, int count)
{
    // Room for 16 integers, so `count` must not exceed 16.
    std::uint8_t raw[64];
    const int    got = m_stream ? m_stream->Read(raw, count * 4) : 0;
    if (got < 0)
        Expected("integer");
    if (got < count * 4)
        MarkEnd();
    // Only whole integers count: 10 bytes read for a count of 4 give two values and two zeros. A
    // failed read gives all zeros.
    const int whole = got < 0 ? 0 : got / 4;
    for (int i = 0; i < count; ++i)
        out[i] = i < whole ? static_cast<int>(coreLoadU32(raw + 4 * i)) : 0;
}

void datBinTokenizer::ReadFloatsBeyondBuffer(float* out, int count, const char* what)
{
    // Four floats at most. A short read and a non-finite value both end in RefuseFloats.
    std::uint8_t raw[16];
    bool         finite = ReadExactly(raw, count * 4);
    for (int i = 0; i < count && finite; ++i) {
        out[i] = coreLoadF32(raw + 4 * i);
        finite = std::isfinite(out[i]);
    }
    if (!finite)
        RefuseFloats(out, count, what);
}

void datBinTokenizer::RefuseFloats(float* out, int count, const char* what)
{
    // Clears the components stored before the bad one too, so no partial vector is left behind.
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(count));
    Expected(what);
}

float datBinTokenizer::GetFloat()
{
    // Uses the rules of a single number: cut short, it is the bits 0 and so 0.0f without a report,
    // unlike a vector.
    const float value = std::bit_cast<float>(ReadNumber(4, "float"));
    if (std::isfinite(value))
        return value;
    Expected("float");
    return 0.0f;
}

void datBinTokenizer::GetVec(float out[4]) { ReadFloats(out, 4, "Vec"); }

// Takes 12 bytes, not 16; the fourth component is not in the data.
void datBinTokenizer::GetVecPoint(float out[4])
{
    ReadFloats(out, 3, "Vec");
    out[3] = 1.0f;
}

void datBinTokenizer::GetVector4(Vector4& out)
{
    float v[4];
    ReadFloats(v, 4, "Vector4");
    out = Vector4(v[0], v[1], v[2], v[3]);
}

void datBinTokenizer::GetVector2(Vector2& out)
{
    float v[2];
    ReadFloats(v, 2, "Vector2");
    out = Vector2(v[0], v[1]);
}

// Consumes nothing, since the token was not written.
void  datBinTokenizer::MatchToken(const char*) {}
int   datBinTokenizer::MatchInt(const char*) { return GetInt(); }
float datBinTokenizer::MatchFloat(const char*) { return GetFloat(); }
void  datBinTokenizer::MatchVec(const char*, float out[4]) { GetVec(out); }
void  datBinTokenizer::MatchVecPoint(const char*, float out[4]) { GetVecPoint(out); }
void  datBinTokenizer::MatchVector4(const char*, Vector4& out) { GetVector4(out); }
void  datBinTokenizer::MatchVector3(const char*, Vector3& out) { GetVector3(out); }
void  datBinTokenizer::MatchVector2(const char*, Vector2& out) { GetVector2(out); }
int   datBinTokenizer::MatchIInt(const char*) { return GetInt(); }
float datBinTokenizer::MatchIFloat(const char*) { return GetFloat(); }
void  datBinTokenizer::MatchIVec(const char*, float out[4]) { GetVec(out); }
void  datBinTokenizer::MatchIVecPoint(const char*, float out[4]) { GetVecPoint(out); }
void  datBinTokenizer::MatchIVector4(const char*, Vector4& out) { GetVector4(out); }
void  datBinTokenizer::MatchIVector3(const char*, Vector3& out) { GetVector3(out); }
void  datBinTokenizer::MatchIVector2(const char*, Vector2& out) { GetVector2(out); }

bool datBinTokenizer::PutFloats(const float* values, int count)
{
    // Up to a vector's four floats go out in one write; longer runs in fours.
    std::uint8_t raw[16];
    // Six values make writes of 16 and 8 bytes; if the second fails, the first is already out.
    for (int done = 0; done < count;) {
        const int now = std::min(count - done, 4);
        for (int i = 0; i < now; ++i)
            coreStoreF32(raw + 4 * i, values[done + i]);
        if (!WriteBytes(raw, now * 4))
            return false;
        done += now;
    }
    return true;
}

bool datBinTokenizer::PutVector4(const Vector4& v)
{
    const float values[4] = {v.x, v.y, v.z, v.w};
    return PutFloats(values, 4);
}

bool datBinTokenizer::PutVector3(const Vector3& v)
{
    const float values[3] = {v.x, v.y, v.z};
    return PutFloats(values, 3);
}

bool datBinTokenizer::PutVector2(const Vector2& v)
{
    const float values[2] = {v.x, v.y};
    return PutFloats(values, 2);
}

bool datBinTokenizer::PutFloat(float value) { return PutFloats(&value, 1); }

bool datBinTokenizer::PutInt(int value)
{
    std::uint8_t raw[4];
    coreStoreU32(raw, static_cast<std::uint32_t>(value));
    return WriteBytes(raw, 4);
}

bool datBinTokenizer::PutByte(int value)
{
    // Keeps the low 8 bits: 300 is written as 44.
    const auto byte = static_cast<std::uint8_t>(value);
    return WriteBytes(&byte, 1);
}

bool datBinTokenizer::PutShort(int value)
{
    std::uint8_t raw[2];
    coreStoreU16(raw, static_cast<std::uint16_t>(value));
    return WriteBytes(raw, 2);
}

bool datBinTokenizer::PutString(const char* text, int)
{
    // The added 1 is the terminating NUL, so an empty text still takes one byte.
    return WriteBytes(text, static_cast<int>(std::strlen(text)) + 1);
}
