#pragma once
// Helpers for the property-kind tests: a memory stream whose text can be inspected and read
// back, the text line of one property, and the bit count of a value's network form.

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/properties/Property.h"
#include "rpg/core/text/Str.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <string>

// A read-write stream over a growing memory buffer.
class CMemoryStream : public CFileStream {
public:
    CMemoryStream() : m_pBuffer(new CFileBuf) { Attach(m_pBuffer, kOpenRead | kOpenWrite); }
    explicit CMemoryStream(const std::string& text) : CMemoryStream()
    {
        Write(text.data(), static_cast<int>(text.size()));
        Seek(0);
    }

    std::string GetText() const
    {
        return std::string(reinterpret_cast<const char*>(m_pBuffer->GetData()),
                           static_cast<std::size_t>(m_pBuffer->GetSize()));
    }

private:
    CFileBuf* m_pBuffer;  // owned by the stream
};

// What the property writes as its line: name, "=", value and any further lines.
inline std::string WriteLineOf(const CProperty& property, const void* holder)
{
    CMemoryStream stream;
    property.WriteName(holder, stream);
    property.WriteValueText(holder, stream);
    return stream.GetText();
}

// Reads the text back the way the object reader does: the first line is split at its '=' and
// its value handed to the property with the stream positioned after that line.
inline void ReadLineInto(const CProperty& property, void* holder, const std::string& text)
{
    CMemoryStream stream(text);
    CStr line;
    stream.ReadLine(line);
    const int equals = line.FindChar('=');
    property.ReadValueText(holder, line.GetCString() + equals + 1, &stream);
}

// The bits that one value's network form takes: eight copies fill exactly that many bytes.
inline std::uint32_t NetworkBitsOf(const CProperty& property, const void* holder)
{
    CMessageBlock message;
    for (int i = 0; i < 8; ++i)
        property.WriteToMessage(holder, nullptr, message);
    return message.GetSize();
}

// The value after a trip through the network form.
inline void SendThrough(const CProperty& property, const void* from, void* to)
{
    CMessageBlock message;
    property.WriteToMessage(from, nullptr, message);
    property.ReadFromMessage(to, message);
}

// The value after a trip through the binary form.
inline bool BinaryThrough(const CProperty& property, const void* from, void* to)
{
    CMemoryStream stream;
    property.WriteBinary(from, stream);
    stream.Seek(0);
    return property.ReadBinary(to, stream);
}
