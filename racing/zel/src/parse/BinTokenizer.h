#pragma once
// datBinTokenizer: the binary form of the engine's data files, with the text tokenizer's
// operations. Numbers and vectors are raw little-endian 32-bit integers and IEEE floats;
// keywords, indentation, braces of blocks and line ends are not written; words and strings
// are read as text and written with a NUL after them. A short vector read is fatal; a number
// cut short by the end of the data reads as 0 without a report, and a number whose read the
// stream reports as failed is fatal, as is a float or vector component that is NaN or infinite.
// Does not own its stream. Main thread only.

#include "racing/zel/src/parse/AsciiTokenizer.h"

class datBinTokenizer : public datAsciiTokenizer {
public:
    using datAsciiTokenizer::datAsciiTokenizer;

    bool          IsBinary() const override { return true; }
    std::uint8_t  GetByte() override;
    std::uint16_t GetShort() override;
    int           GetInt() override;
    float         GetFloat() override;
    void          GetVec(float out[4]) override;
    void          GetVecPoint(float out[4]) override;
    void          GetVector4(Vector4& out) override;
    void          GetVector3(Vector3& out) override;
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
    // Reads exactly `count` bytes; false on a short read.
    bool ReadExactly(void* out, int count);
    std::uint32_t ReadNumber(int bytes, const char* what);
    void ReadFloats(float* out, int count, const char* what);
    bool PutFloats(const float* values, int count);
};
