#pragma once
// datHeaderTokenizer: picks the text or binary tokenizer from a file's 7-byte header
// ("type: a" or "type: b"), and writes that header when creating. Holds one tokenizer of each
// kind and hands out one of them; an unknown header is fatal. Main thread only.

#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/parse/BinTokenizer.h"

class datHeaderTokenizer {
public:
    static constexpr const char* kTextHeader   = "type: a";
    static constexpr const char* kBinaryHeader = "type: b";

    datAsciiTokenizer* Open(const char* name, Stream* stream, const char* textHeader = kTextHeader,
                            const char* binaryHeader = kBinaryHeader);
    datAsciiTokenizer* Create(const char* name, Stream* stream, bool binary, const char* header);

private:
    datAsciiTokenizer m_text;
    datBinTokenizer   m_binary;
};
