/*
 * Reads and writes a named block of values through a linked list that ties each field name to an
 * address. AddField and AddParser must build the list first; Load or Save then opens the stream,
 * gets a tokenizer from the header and calls Read or Write. Reading follows the names in the data,
 * so fields may come in any order or be absent, while writing follows the order of registration. A
 * nested block is another datParser held as a field, and both directions recurse into it. The list
 * owns nested parsers but not the other values it points to.
 */
#include "racing/zel/src/parse/Parser.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/HeaderTokenizer.h"

#include <cstring>
#include <string>

datParser::datParser(const char* name) { SetName(name); }

datParser::~datParser()
{
    for (Field* field = m_first; field;) {
        // Saved first, because the field is gone before the loop moves on. Deleting a nested
        // parser frees its own list the same way.
        Field* next = field->next;
        if (field->type == parParser)
            delete static_cast<datParser*>(field->address);
        delete field;
        field = next;
    }
}

void datParser::SetName(const char* name) { coreStrCopy(m_name, name ? name : "", sizeof m_name); }

// Appends a field and returns it. The count is held in 16 bits, so it must stay within 65535. The
// capacity of a string field is not set here, and a string field whose capacity is 0 is neither
// read nor written.
datParser::Field* datParser::AddField(int type, const char* name, void* address, int count, const datCallback* callback)
{
    auto* field = new ("parse.cpp", 80) Field;
    int length = 0;
    // Blanks are dropped so that the name is a single token: "Max Speed" is stored, written and
    // looked up as MaxSpeed. Longer names are cut to kNameSize - 1 characters.
    for (const char* p = name; *p && length < kNameSize - 1; ++p)
        if (*p != ' ' && *p != '\t')
            field->name[length++] = *p;
    field->type = type;
    field->count = static_cast<std::uint16_t>(count);
    field->address = address;
    if (callback)
        field->callback = *callback;
    // Walking the links rather than the fields makes an empty list no special case. Adding at the
    // end keeps Write in registration order.
    Field** link = &m_first;
    while (*link)
        link = &(*link)->next;
    *link = field;
    ++m_count;
    return field;
}

datParser* datParser::AddParser(const char* name, const datCallback* callback)
{
    auto* nested = new ("parse.cpp", 73) datParser(name);
    // Indent and quiet flag are taken from the parent at this moment; a parent at indent 2 gives a
    // child at 4.
    nested->m_indent = m_indent + 2;
    nested->m_quiet = m_quiet;
    AddField(parParser, name, nested, 1, callback);
    return nested;
}

// The match is exact, including case. When a name was added twice, the first field is found and
// the second is never filled by Read.
datParser::Field* datParser::Find(const char* name) const
{
    for (Field* field = m_first; field; field = field->next)
        if (std::strcmp(field->name, name) == 0)
            return field;
    return nullptr;
}

// Called with the name already consumed; reads `count` values into consecutive elements. The
// callback runs once after the last of them, so it sees the whole array updated.
void datParser::ReadField(datAsciiTokenizer& tokenizer, Field& field)
{
    auto* bytes = static_cast<std::uint8_t*>(field.address);
    for (int i = 0; i < field.count; ++i) {
        switch (field.type) {
        case parString: {
            // Strings lie back to back, one capacity apart: with a capacity of 32, element 2
            // starts at byte 64.
            if (field.capacity > 0)
                tokenizer.GetToken(reinterpret_cast<char*>(bytes) + i * field.capacity, field.capacity);
            break;
        }
        case parBool:   bytes[i] = tokenizer.GetInt() != 0; break;
        case parChar:
        case parByte:   bytes[i] = static_cast<std::uint8_t>(tokenizer.GetInt()); break;
        case parShort: {
            // Keeps the low 16 bits, so 40000 is stored as -25536.
            const auto value = static_cast<std::int16_t>(tokenizer.GetInt());
            // Copied by bytes, so the address need not be aligned for the type.
            std::memcpy(bytes + 2 * i, &value, 2);
            break;
        }
        case parInt: {
            const int value = tokenizer.GetInt();
            std::memcpy(bytes + 4 * i, &value, 4);
            break;
        }
        case parFloat: {
            const float value = tokenizer.GetFloat();
            std::memcpy(bytes + 4 * i, &value, 4);
            break;
        }
        case parVector2: tokenizer.GetVector2(static_cast<Vector2*>(field.address)[i]); break;
        case parVector3: tokenizer.GetVector3(static_cast<Vector3*>(field.address)[i]); break;
        case parVector4: tokenizer.GetVector4(static_cast<Vector4*>(field.address)[i]); break;
        case parParser:  static_cast<datParser*>(field.address)->Read(tokenizer); break;
        default: break;
        }
    }
    field.callback.Call(nullptr);
}

// Called after an unknown name, when the next token decides how much to drop: a brace drops the
// whole block, anything else the rest of the line.
void datParser::SkipUnknown(datAsciiTokenizer& tokenizer)
{
    char token[kNameSize];
    if (!tokenizer.GetToken(token, sizeof token))
        return;
    if (std::strcmp(token, "{") != 0) {
        tokenizer.SkipLine();
        return;
    }
    // Skip to the matching brace; the file's end ends an unclosed block.
    int depth = 1;
    // The depth goes 1, 2, 1, 0 over "{ a { b } c }", so the inner brace does not end the skip.
    while (depth > 0 && tokenizer.GetToken(token, sizeof token) > 0) {
        if (std::strcmp(token, "{") == 0)
            ++depth;
        else if (std::strcmp(token, "}") == 0)
            --depth;
    }
}

// Handles a file's outer block and nested ones alike. A nested call returns at its own closing
// brace, and the caller's loop goes on with the token after it.
void datParser::Read(datAsciiTokenizer& tokenizer)
{
    char token[kNameSize];
    if (!tokenizer.GetToken(token, sizeof token))
        return;
    for (;;) {
        if (std::strcmp(token, "}") == 0)
            return;
        // An opening brace is passed over, so it is not reported as an unknown name.
        if (std::strcmp(token, "{") != 0) {
            if (Field* field = Find(token)) {
                ReadField(tokenizer, *field);
            } else {
                if (!m_quiet)
                    coreWarningf("datParser::Read()- Unrecognized token '%s'", token);
                SkipUnknown(tokenizer);
            }
        }
        if (!tokenizer.GetToken(token, sizeof token))
            return;
    }
}

void datParser::PutIndent(datAsciiTokenizer& tokenizer) const
{
    // Written as keywords, so the binary form holds no indentation.
    for (int i = 0; i < m_indent; ++i)
        tokenizer.PutKeyword(" ");
}

// The counterpart of ReadField: each type must be put with the width and order that the other
// takes, or every later value in a binary file is misread.
void datParser::WriteField(datAsciiTokenizer& tokenizer, const Field& field)
{
    const auto* bytes = static_cast<const std::uint8_t*>(field.address);
    for (int i = 0; i < field.count; ++i) {
        switch (field.type) {
        case parString: {
            if (field.capacity == 0)
                break;
            const char* text = reinterpret_cast<const char*>(bytes) + i * field.capacity;
            // The search stops at the capacity, so it does not run past the buffer. Eight
            // characters filling a capacity of 8 are written as the first seven.
            if (std::memchr(text, 0, field.capacity)) {
                tokenizer.PutString(text, 1);
            } else {   // a buffer filled to the brim has no terminator of its own
                const std::string cut(text, field.capacity - 1);
                tokenizer.PutString(cut.c_str(), 1);
            }
            break;
        }
        case parBool:
        case parByte:  tokenizer.PutInt(bytes[i]); break;
        case parChar:  tokenizer.PutInt(bytes[i]); break;   // as a number, so it reads back with GetInt
        case parShort: {
            std::int16_t value;
            std::memcpy(&value, bytes + 2 * i, 2);
            tokenizer.PutInt(value);
            break;
        }
        case parInt: {
            int value;
            std::memcpy(&value, bytes + 4 * i, 4);
            tokenizer.PutInt(value);
            break;
        }
        case parFloat: {
            float value;
            std::memcpy(&value, bytes + 4 * i, 4);
            tokenizer.PutFloat(value);
            break;
        }
        case parVector2: tokenizer.PutVector2(static_cast<const Vector2*>(field.address)[i]); break;
        case parVector3: tokenizer.PutVector3(static_cast<const Vector3*>(field.address)[i]); break;
        case parVector4: tokenizer.PutVector4(static_cast<const Vector4*>(field.address)[i]); break;
        default: break;
        }
    }
}

void datParser::Write(datAsciiTokenizer& tokenizer)
{
    // Braces and field names go out as strings, so the binary form has them too and Read can find
    // fields by name. The spacing goes out as keywords, which binary drops.
    tokenizer.PutString("{\n", 0);
    for (const Field* field = m_first; field; field = field->next) {
        PutIndent(tokenizer);
        tokenizer.PutKeyword("  ");
        tokenizer.PutString(field->name, 0);
        tokenizer.PutKeyword(" ");
        if (field->type == parParser) {
            static_cast<datParser*>(field->address)->Write(tokenizer);
            continue;   // the nested block ended its own line
        }
        WriteField(tokenizer, *field);
        tokenizer.PutKeyword("\n");
    }
    PutIndent(tokenizer);
    tokenizer.PutString("}\n", 0);
}

// False when the stream cannot be opened or the header gives no tokenizer. Fields that the data
// does not name keep their values.
bool datParser::Load(const char* directory, const char* name, const char* extension)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    const StreamHolder stream(assets ? assets->Open(directory, name, extension, false, true) : nullptr);
    if (!stream)
        return false;
    datHeaderTokenizer header;
    datAsciiTokenizer* tokenizer = header.Open(name, stream.get());
    if (tokenizer) {
        char className[kNameSize];
        // Read only to move past the class name; it is not compared with m_name.
        tokenizer->GetToken(className, sizeof className);
        Read(*tokenizer);
    }
    return tokenizer != nullptr;
}

bool datParser::Save(const char* directory, const char* name, const char* extension, bool binary)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Create(directory, name, extension) : nullptr;
    if (!stream)
        return false;
    datHeaderTokenizer header;
    datAsciiTokenizer* tokenizer =
        header.Create(name, stream, binary, binary ? datHeaderTokenizer::kBinaryHeader : datHeaderTokenizer::kTextHeader);
    // This is the token that Load passes over before it reads the block.
    tokenizer->PutString(m_name, 0);
    tokenizer->PutKeyword(" ");
    Write(*tokenizer);
    stream->Close();
    return true;
}
