/*
 * Turns a field that holds a path into a value that carries a whole file through text and binary
 * streams. The writers load the file named by the field and emit its size before its bytes, so the
 * readers can check the size against what the stream has left before they allocate. Contents that
 * pass go through StoreContents, which wraps them and puts them in a new file. The path belongs to
 * one field at a time, so copying and network reading leave it alone, and clearing goes through
 * DeleteTempFile.
 */
#include "rpg/session/swap/TempFileProperty.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/swap/CompressedObjectBlock.h"
#include "rpg/session/swap/TempFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Cannot be mistaken for a real size, since kMaxFileBytes is below it.
constexpr std::uint32_t kNoFile = 0xFFFFFFFFu;
constexpr char          kBeginText[] = "#### BEGIN TEMPORARY FILE ####";
constexpr char          kEndText[] = "#### END TEMPORARY FILE ####";
// The largest file carried: what a stream can address.
constexpr std::size_t   kMaxFileBytes = 0x7FFFFFF0u;

const char* SkipBlanks(const char* text)
{
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

// Reads lines until one starts with '}' after its blanks, or the stream ends.
void SkipToClosingBrace(CFileStream& stream)
{
    CStr line;
    while (stream.ReadLine(line))
        if (*SkipBlanks(line.GetCString()) == '}') return;
}

// Moves past the next end text (or to the end of the stream) and the rest of its line.
void SkipPastEndText(CFileStream& stream)
{
    // Searches byte by byte rather than by line, because the contents are raw bytes and the end
    // text follows the last of them on the same line.
    const std::size_t length = std::strlen(kEndText);
    std::size_t       matched = 0;
    std::uint8_t      byte = 0;
    while (matched < length && stream.ReadByte(byte)) {
        if (byte == static_cast<std::uint8_t>(kEndText[matched]))
            ++matched;
        else
            matched = byte == static_cast<std::uint8_t>(kEndText[0]) ? 1 : 0;
    }
    CStr rest;
    stream.ReadLine(rest);
}

}  // namespace

CTempFileProperty::CTempFileProperty(const char* name, std::uint32_t fieldOffset)
    : CCharPtrProperty(name, fieldOffset, sizeof(char*), 0, nullptr, nullptr)
{
}

CProperty* CTempFileProperty::Clone() const { return new CTempFileProperty(*this); }

// Leaves the destination as it is: with the pointer copied, two fields would own one buffer and
// file, and clearing either would pull both from under the other.
void CTempFileProperty::CopyValue(void*, const void*, const CProperty&) const {}

void CTempFileProperty::DestroyValue(void* holder) const { SetToDefault(holder); }

void CTempFileProperty::SetToDefault(void* holder) const { DeleteTempFile(MemberAs<char*>(holder)); }

// Tests for a file, not for contents, so an empty file still counts as a value.
bool CTempFileProperty::IsDefault(const void* holder) const { return MemberAs<char*>(holder) == nullptr; }

void CTempFileProperty::StoreContents(char*& field, const std::uint8_t* bytes, std::uint32_t size)
{
    const std::vector<std::uint8_t> block = ToCompressedObjectBlock(bytes, size);
    // NewTempFile deletes the file the field held before. When it fails the field is null, so
    // there is no path to write to.
    if (NewTempFile(field)) WriteTempFile(field, block.data(), block.size());
}

void CTempFileProperty::WriteValueText(const void* holder, CFileStream& stream) const
{
    const char* path = MemberAs<char*>(holder);
    stream.WriteLine("TempFile");
    stream.WriteLine("{");
    std::vector<std::uint8_t> contents;
    if (path) ReadTempFile(path, contents, kMaxFileBytes);
    // With no length line, the reader meets the closing brace before any '=' and stops there.
    if (!path) {
        stream.WriteLine("}");
        return;
    }
    stream.Indent();
    char head[96];
    // At most 25 characters for the length line and 32 for the begin line, so the buffer has room
    // to spare. The line break after the begin text puts the reader at the first content byte
    // after one ReadLine.
    std::snprintf(head, sizeof head, "Length=%u bytes\r\n%s\r\n", static_cast<unsigned>(contents.size()), kBeginText);
    stream.WriteText(head);
    // The cast to int cannot overflow, because kMaxFileBytes is below the largest int.
    stream.Write(contents.data(), static_cast<int>(contents.size()));
    stream.WriteLine(kEndText);
    stream.Unindent();
    stream.WriteLine("}");
}

void CTempFileProperty::ReadValueText(void* holder, const char* /*text*/, CFileStream* stream) const
{
    if (!stream) return;
    CStr line;
    if (!stream->ReadLine(line)) return;  // the "{" line
    const char* equals = nullptr;
    // Lines without '=' are passed over; a closing brace first means there is no file to read and
    // the block is already consumed.
    while (!equals) {
        if (!stream->ReadLine(line)) return;
        const char* start = SkipBlanks(line.GetCString());
        if (*start == '}') return;
        equals = std::strchr(start, '=');
    }
    // Parsing stops at the blank before "bytes", so "Length=5 bytes" gives 5; without digits the
    // length is 0.
    const unsigned long length = std::strtoul(SkipBlanks(equals + 1), nullptr, 10);
    stream->ReadLine(line);  // the begin line
    char*& field = MemberAs<char*>(holder);
    const std::int64_t left = static_cast<std::int64_t>(stream->GetSize()) - stream->GetPosition();
    // Equality is refused too, because the end text must still follow: a length of 5 with 5 bytes
    // left cannot be a whole block.
    if (static_cast<std::int64_t>(length) >= left) {
        DeleteTempFile(field);
        SkipPastEndText(*stream);
    } else {
        std::vector<std::uint8_t> contents(length);
        stream->Read(contents.data(), static_cast<int>(length));
        stream->ReadLine(line);  // the rest of the end line
        StoreContents(field, contents.data(), static_cast<std::uint32_t>(length));
    }
    // Both branches have moved beyond the contents by now, so a '}' among the file's bytes is not
    // taken for the end of the block.
    SkipToClosingBrace(*stream);
}

void CTempFileProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    const char* path = MemberAs<char*>(holder);
    std::vector<std::uint8_t> contents;
    if (!path) {
        stream.WriteDword(kNoFile);
        return;
    }
    ReadTempFile(path, contents, kMaxFileBytes);
    stream.WriteDword(static_cast<std::uint32_t>(contents.size()));
    stream.Write(contents.data(), static_cast<int>(contents.size()));
}

bool CTempFileProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    std::uint32_t size = 0;
    if (!stream.ReadDword(size)) return false;
    char*& field = MemberAs<char*>(holder);
    // Must come before the size check, which would refuse this value as too large.
    if (size == kNoFile) {
        DeleteTempFile(field);
        return true;
    }
    const std::int64_t left = static_cast<std::int64_t>(stream.GetSize()) - stream.GetPosition();
    // Unlike the text form, a size equal to what is left is fine, as nothing has to follow the
    // bytes. A failed read here or below leaves the field's present file alone.
    if (static_cast<std::int64_t>(size) > left) return false;
    std::vector<std::uint8_t> contents(size);
    if (stream.Read(contents.data(), static_cast<int>(size)) != static_cast<int>(size)) return false;
    StoreContents(field, contents.data(), size);
    return true;
}

// The string is still read, so that the message moves past it, and then dropped.
void CTempFileProperty::ReadFromMessage(void*, CMessageBlock& message) const { message.ReadCString(); }
