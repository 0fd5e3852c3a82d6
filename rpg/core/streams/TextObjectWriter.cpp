/*
 * Turns an object into text lines and puts them on disk. SaveObjectToFile has two routes:
 * compressed output goes straight through a file stream, while other output is built in memory,
 * compared with the file on disk and written only when it differs. Both end in CObject::WriteText,
 * which walks the class's properties and filters them by the stream's mode. In saved-game mode it
 * also feeds the stream's reference table.
 */
#include "rpg/core/streams/TextObjectWriter.h"

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/Property.h"
#include "rpg/core/streams/ObjectFileStream.h"

#include <cstdio>

void CObject::WriteText(CFileStream& stream, bool withHeader) const
{
    const CClassInfo* classInfo = GetClassInfo();
    if (withHeader) {
        stream.WriteLine(classInfo->GetName());
        stream.WriteLine("{");
        stream.Indent();
    }

    CReferenceTable* references = GetSavedGameReferences(&stream);
    if (references) {
        // Only the stream's first object writes the location line. The id line must come before
        // the properties, because the reader stops accepting an id once it has handled a property
        // line.
        if (!references->HasListLocation()) references->WriteTextListLocation();
        references->AddSavedObject(this);
        char line[32];
        std::snprintf(line, sizeof line, "Object ID=0x%08X", references->GetObjectId(this));
        stream.WriteLine(line);
    }

    for (std::uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (!property->IsInTextForm()) continue;
        if (!(references ? property->IsInSavedGameMode() : property->IsInFileMode())) continue;
        if (property->GetName().IsEmpty() || !property->ShouldWrite(this)) continue;
        // File mode keeps a default value that ShouldWrite lets through; a saved game leaves its
        // line out.
        if (references && property->IsDefault(this)) continue;
        property->WriteName(this, stream);
        property->WriteValueText(this, stream);
    }
    WriteCustomProperties(stream);

    if (withHeader) {
        stream.Unindent();
        stream.WriteLine("}");
    }
}

namespace {

void WriteObjectFile(const CObject& object, CObjectFileStream& stream)
{
    if (!object.UsesIndentation()) stream.DisableIndent();
    object.WriteText(stream, true);
}

}  // namespace

bool SaveObjectToFile(const CObject& object, const char* path, UINT openFlags)
{
    if (!(openFlags & kOpenMakeFolders) && !CanWrite(path, openFlags)) return false;

    if (openFlags & kOpenCompressed) {
        CObjectFileStream stream;
        if (!stream.Open(path, openFlags | kOpenCreate | kOpenWrite, true)) return false;
        WriteObjectFile(object, stream);
        return stream.Close();
    }

    // Written to memory first: a file that already holds exactly this text is left alone, so
    // its time stays and archives' loose copies are not rewritten. Any other file is replaced
    // whole, so a write cut short leaves the old one.
    auto* buffer = new CFileBuf;
    CObjectFileStream text;
    text.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true);
    WriteObjectFile(object, text);
    {
        // Create and write are masked out, so the comparison opens the old file for reading only.
        // A failed open, as for a new path, falls through to the replacement.
        CFileStream existing;
        if (existing.Open(path, (openFlags & ~(kOpenCreate | kOpenWrite)) | kOpenRead) && existing.ContentEquals(text))
            return true;
    }
    return ReplaceWholeFile(path, buffer->GetData(), buffer->GetSize(), openFlags);
}
