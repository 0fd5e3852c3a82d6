#pragma once
// CObjectFileStream
//
// A file stream with a reference table: the stream through which objects are written and read
// in text or binary form. File mode (resources, maps, editor files): no identifiers, every
// property written, references read as null. Saved-game mode (saved games and other object
// graphs): every object has an identifier, references between objects of the stream survive a
// save and a load, and properties that hold their default value are left out of the text form.
//
// Contract: closing (or destroying) the stream finishes the reference table exactly once; on a
// read that is when pending references are filled in, so pointers that reference kinds stored
// during a read are valid only after Close. A plain CFileStream handed to the object readers
// and writers counts as file mode. Main thread only.

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/streams/ReferenceTable.h"

class CFileBuf;

class CObjectFileStream : public CFileStream {
public:
    CObjectFileStream() = default;
    ~CObjectFileStream() override;

    bool Open(const char* path, UINT flags, bool fileMode);
    // The stream takes the buffer over as its device.
    bool OpenOnBuffer(CFileBuf* buffer, UINT flags, bool fileMode);
    // Runs the table's finish step unless it ran already; true when it ran now.
    bool FinishReferences();
    bool Close() override;

    bool             IsSavedGameMode() const { return !m_ReferenceTable.IsFileMode(); }
    CReferenceTable& GetReferenceTable()     { return m_ReferenceTable; }

private:
    CReferenceTable m_ReferenceTable;
    bool            m_bFinished = true;
};

// The stream as an object stream, or null for a plain file stream (or null).
CObjectFileStream* AsObjectFileStream(CFileStream* stream);
// The stream's reference table when the stream is an object stream in saved-game mode, else null.
CReferenceTable*   GetSavedGameReferences(CFileStream* stream);
