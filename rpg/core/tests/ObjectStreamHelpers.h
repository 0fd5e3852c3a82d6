#pragma once
// Object streams over memory for the tests: write an object's text or binary form into a string,
// or read an object back from one, in file or saved-game mode.

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/streams/ObjectFileStream.h"

#include <cstring>
#include <functional>
#include <new>
#include <string>

enum class StreamMode { File, SavedGame };

// Runs `write` on a memory stream, finishes its references and answers the bytes.
inline std::string WriteToMemory(StreamMode mode, const std::function<void(CObjectFileStream&)>& write)
{
    CObjectFileStream stream;
    auto* buffer = new CFileBuf;
    stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, mode == StreamMode::File);
    write(stream);
    stream.FinishReferences();
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), static_cast<std::size_t>(buffer->GetSize()));
}

// Runs `read` on a memory stream over a copy of the bytes; the stream is closed afterwards, so
// references are resolved when this returns.
inline bool ReadFromMemory(const std::string& bytes, StreamMode mode, const std::function<bool(CObjectFileStream&)>& read)
{
    void* data = ::operator new(bytes.size() ? bytes.size() : 1);
    std::memcpy(data, bytes.data(), bytes.size());
    CObjectFileStream stream;
    stream.OpenOnBuffer(new CFileBuf(data, static_cast<int>(bytes.size()), true), kOpenRead, mode == StreamMode::File);
    const bool result = read(stream);
    stream.Close();
    return result;
}

inline std::string WriteText(const CObject& object, StreamMode mode = StreamMode::File)
{
    return WriteToMemory(mode, [&](CObjectFileStream& stream) { object.WriteText(stream, true); });
}

inline bool LoadText(CObject& object, const std::string& text, StreamMode mode = StreamMode::File)
{
    return ReadFromMemory(text, mode, [&](CObjectFileStream& stream) { return object.LoadFromStream(stream); });
}
