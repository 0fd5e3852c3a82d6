/*
 * Reads or writes the header, then binds one of the two member tokenizers to the stream. The
 * returned pointer refers to a member, so it must not outlive this object.
 */
#include "racing/zel/src/parse/HeaderTokenizer.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Stream.h"

#include <cstring>

datAsciiTokenizer* datHeaderTokenizer::Open(const char* name, Stream* stream, const char* textHeader,
                                            const char* binaryHeader)
{
    char header[64] = {};
    // The text header's length, at most 63, is used for both comparisons, so both headers need the
    // same length.
    const int length = static_cast<int>(strnlen(textHeader, sizeof header - 1));
    if (!stream || stream->Read(header, length) != length) {
        coreErrorf("couldn't get header string");
        return nullptr;
    }
    if (std::memcmp(header, textHeader, length) == 0) {
        m_text.Init(name, stream);
        return &m_text;
    }
    if (std::strncmp(header, binaryHeader, length) == 0) {
        m_binary.Init(name, stream);
        return &m_binary;
    }
    for (int i = 0; i < length; ++i)   // the bytes read are shown as text
        if (header[i] == '\0')
            header[i] = ' ';
    coreFatalf("%s(%d): unknown version string: '%s'.", name, 0, header);
    return nullptr;
}

datAsciiTokenizer* datHeaderTokenizer::Create(const char* name, Stream* stream, bool binary, const char* header)
{
    datAsciiTokenizer* tokenizer = binary ? static_cast<datAsciiTokenizer*>(&m_binary) : &m_text;
    tokenizer->Init(name, stream);
    // In binary form this writes the header and a NUL, and the line end after it writes nothing.
    tokenizer->PutString(header, 0);
    tokenizer->PutKeyword("\n");
    return tokenizer;
}
