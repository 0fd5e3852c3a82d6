#pragma once
// datBinTokenizer: the binary form of the engine's data files, with the text tokenizer's
// operations. Numbers and vectors are raw little-endian 32-bit integers and IEEE floats;
// keywords, indentation, braces of blocks and line ends are not written; words and strings
// are read as text and written with a NUL after them. A short vector read is fatal; a number
// cut short by the end of the data reads as 0 without a report, and a number whose read the
// stream reports as failed is fatal, as is a float or vector component that is NaN or infinite.
// Does not own its stream. Main thread only.
//
// The class is final and its number reads are inline over the stream's buffer, so that a loader
// that holds a datBinTokenizer reads large arrays of numbers without a call for each.

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <bit>
#include <cmath>
#include <cstring>

class datBinTokenizer final : public datAsciiTokenizer {
public:
    using datAsciiTokenizer::datAsciiTokenizer;

    bool          IsBinary() const override { return true; }
    std::uint8_t  GetByte() override { return static_cast<std::uint8_t>(ReadNumber(1, "byte")); }
    std::uint16_t GetShort() override { return static_cast<std::uint16_t>(ReadNumber(2, "short")); }
    int           GetInt() override { return static_cast<int>(ReadNumber(4, "integer")); }
    float         GetFloat() override;
    // Up to 16 numbers in one read, with GetInt's rules for each: those that the data holds
    // whole, then zeros.
    [[gnu::always_inline]] void GetInts(int* out, int count)
    {
        if (const std::uint8_t* at = m_stream ? m_stream->Take(count * 4) : nullptr) {
            for (int i = 0; i < count; ++i)
                out[i] = static_cast<int>(coreLoadU32(at + 4 * i));
            return;
        }
        GetIntsBeyondBuffer(out, count);
    }
    // Reads `word` as GetToken then GetByte would read it when the data holds it followed by a
    // space (the byte after the space is the NUL written after every word), and answers true.
    // Otherwise answers false and leaves the tokenizer so that the next GetToken reads exactly the
    // token it would have read before the call. `word` is a few plain characters: no blank, ';'
    // or '"'. A loader that expects one of a few words asks for each in turn before GetToken.
    [[gnu::always_inline]] bool TakeWord(const char* word)
    {
        if (m_pushBackCount != 0 || m_delimiters || !m_stream)
            return false;
        // After a space look-ahead, with the word, its space and the byte after them in the
        // buffer, one compare decides; a word that differs is left unread.
        const int length = static_cast<int>(std::strlen(word));
        if (const std::uint8_t* at = m_lookAhead == ' ' ? m_stream->Peek(length + 2) : nullptr) {
            if (std::memcmp(at, word, static_cast<std::size_t>(length)) != 0 || at[length] != ' ')
                return false;
            m_stream->Take(length + 2);
            return true;
        }
        // GetToken passes over a space look-ahead; any other look-ahead is the token's first character.
        int matched = 0;
        if (m_lookAhead != ' ') {
            if (m_lookAhead != static_cast<unsigned char>(word[0]))
                return false;
            matched = 1;
        }
        for (;; ++matched) {
            const std::uint8_t* at = m_stream->Take(1);
            if (!at || *at != static_cast<unsigned char>(word[matched] ? word[matched] : ' ')) {
                GiveBack(word, matched, at ? *at : -1);
                return false;
            }
            if (!word[matched])
                break;
        }
        m_lookAhead = ' ';
        if (!m_stream->Take(1))
            GetByte();
        return true;
    }
    void          GetVec(float out[4]) override;
    void          GetVecPoint(float out[4]) override;
    void          GetVector4(Vector4& out) override;
    [[gnu::always_inline]] void GetVector3(Vector3& out) override
    {
        // While the buffer holds the vector it is built from registers: built from a float array,
        // its wide loads would wait on the array's narrow stores.
        if (const std::uint8_t* at = m_stream ? m_stream->Take(12) : nullptr) {
            const float x = coreLoadF32(at), y = coreLoadF32(at + 4), z = coreLoadF32(at + 8);
            if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
                out = Vector3(x, y, z);
                return;
            }
            out.Set(0.0f, 0.0f, 0.0f);
            Expected("Vector3");
            return;
        }
        float v[3];
        ReadFloatsBeyondBuffer(v, 3, "Vector3");
        out = Vector3(v[0], v[1], v[2]);
    }
    void          GetVector2(Vector2& out) override;
    void          MatchToken(const char* text) override;
    int           MatchInt(const char* text) override;
    float         MatchFloat(const char* text) override;
    void          MatchVec(const char* text, float out[4]) override;
    void          MatchVecPoint(const char* text, float out[4]) override;
    void          MatchVector4(const char* text, Vector4& out) override;
    void          MatchVector3(const char* text, Vector3& out) override;
    void          MatchVector2(const char* text, Vector2& out) override;
    int           MatchIInt(const char* text) override;
    float         MatchIFloat(const char* text) override;
    void          MatchIVec(const char* text, float out[4]) override;
    void          MatchIVecPoint(const char* text, float out[4]) override;
    void          MatchIVector4(const char* text, Vector4& out) override;
    void          MatchIVector3(const char* text, Vector3& out) override;
    void          MatchIVector2(const char* text, Vector2& out) override;
    void          BeginBlock() override {}
    void          EndBlock() override {}
    void          Indent() override {}
    void          EndLine() override {}
    void          AddIndent(int) override {}
    bool          PutVector4(const Vector4& v) override;
    bool          PutVector3(const Vector3& v) override;
    bool          PutVector2(const Vector2& v) override;
    bool          PutFloat(float value) override;
    bool          PutInt(int value) override;
    bool          PutString(const char* text, int tabs) override;
    bool          PutKeyword(const char*) override { return true; }
    bool          PutByte(int value) override;
    bool          PutShort(int value) override;

private:
    // Reads exactly `count` bytes; false on a short read, which leaves the tokenizer at its end.
    bool ReadExactly(void* out, int count)
    {
        if (m_stream && m_stream->Read(out, count) == count)
            return true;
        MarkEnd();
        return false;
    }
    // A read that the data cut short ends the data: AtEnd answers true from then on, so a loader's
    // loop over a count from the file stops at its next end check instead of reading zeros for
    // the rest of the count.
    void MarkEnd()
    {
        if (m_pushBackCount == 0)
            m_lookAhead = -1;
    }

    std::uint32_t ReadNumber(int bytes, const char* what)
    {
        // A number cut short by the end of the data reads as 0 without a word; only a stream that
        // reports an error stops the program.
        if (const std::uint8_t* at = m_stream && bytes == 4 ? m_stream->Take(4) : nullptr)
            return coreLoadU32(at);
        std::uint8_t raw[4] = {};
        const int    got = m_stream ? m_stream->Read(raw, bytes) : 0;
        if (got < 0)
            Expected(what);
        if (got < bytes) {
            MarkEnd();
            return 0;
        }
        return coreLoadU32(raw);   // the bytes not read are zero
    }

    // Inline while the buffer holds the floats; out of line when it does not or one of them is
    // not finite.
    [[gnu::always_inline]] void ReadFloats(float* out, int count, const char* what)
    {
        const std::uint8_t* at = m_stream ? m_stream->Take(count * 4) : nullptr;
        bool                finite = at != nullptr;
        for (int i = 0; i < count && finite; ++i) {
            out[i] = coreLoadF32(at + 4 * i);
            finite = std::isfinite(out[i]);
        }
        if (at && !finite)
            RefuseFloats(out, count, what);
        else if (!at)
            ReadFloatsBeyondBuffer(out, count, what);
    }

    // Hands what a TakeWord passed over (the first `matched` characters of the word, then `next`
    // unless it is -1) back to GetToken: the first as the look-ahead, the rest pushed back in
    // order. GetToken reads them all before it can end a token, since all but the last are plain
    // characters of the word.
    void GiveBack(const char* word, int matched, int next);
    void GetIntsBeyondBuffer(int* out, int count);
    void ReadFloatsBeyondBuffer(float* out, int count, const char* what);
    void RefuseFloats(float* out, int count, const char* what);
    bool PutFloats(const float* values, int count);
};
