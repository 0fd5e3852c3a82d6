#pragma once
// datParser: reads and writes tune files by field name.
//
// A tunable object registers its fields (name, type, address, count) on a parser; Read
// matches each name it finds in the file against them, Write writes them all back in
// registration order. A nested parser is a field of its own and reads and writes its own
// braced block. Unknown names are warned about (unless quiet) and skipped, with their braced
// block or the rest of their line; fields absent from the file keep their values. The parser
// owns its field records and nested parsers; it never owns the fields' storage. Main thread only.

#include "racing/zel/src/dat/Callback.h"

#include <cstdint>

class datAsciiTokenizer;

enum datParserType : int {
    parString  = 0,
    parBool    = 1,
    parChar    = 2,
    parByte    = 3,
    parShort   = 4,
    parInt     = 5,
    parFloat   = 6,
    parVector2 = 7,
    parVector3 = 8,
    parVector4 = 9,
    parParser  = 10,
};

class datParser {
public:
    static constexpr int kNameSize = 64;

    struct Field {
        int           type = parInt;
        std::uint16_t count = 1;
        std::uint16_t capacity = 0;   // bytes per element of a string field (set by the caller)
        char          name[kNameSize] = {};
        void*         address = nullptr;  // borrowed: the parsed field; owned when a nested parser
        datCallback   callback;
        Field*        next = nullptr;  // owned
    };

    explicit datParser(const char* name);
    virtual ~datParser();
    datParser(const datParser&) = delete;
    datParser& operator=(const datParser&) = delete;

    Field*     AddField(int type, const char* name, void* address, int count = 1, const datCallback* callback = nullptr);
    datParser* AddParser(const char* name, const datCallback* callback = nullptr);

    void Read(datAsciiTokenizer& tokenizer);
    void Write(datAsciiTokenizer& tokenizer);
    bool Load(const char* directory, const char* name, const char* extension);
    bool Save(const char* directory, const char* name, const char* extension, bool binary);

    void        SetName(const char* name);
    const char* GetName() const { return m_name; }
    void        SetQuiet(bool quiet) { m_quiet = quiet; }
    int         FieldCount() const { return m_count; }
    // The fields in registration order (next links them; null after the last).
    const Field* FirstField() const { return m_first; }

private:
    Field* Find(const char* name) const;
    void   ReadField(datAsciiTokenizer& tokenizer, Field& field);
    void   WriteField(datAsciiTokenizer& tokenizer, const Field& field);
    void   SkipUnknown(datAsciiTokenizer& tokenizer);
    void   PutIndent(datAsciiTokenizer& tokenizer) const;

    char   m_name[kNameSize] = {};
    int    m_count = 0;
    Field* m_first = nullptr;  // owned
    int    m_indent = 0;
    bool   m_quiet = false;
};
