/*
 * Ties the reference table to the life of a stream: opening begins the table, and closing,
 * reopening or destroying the stream finishes it while the old device is still attached, because
 * finishing may write the list. The finished flag starts out true, so a stream that was never
 * opened has nothing to finish.
 */
#include "rpg/core/streams/ObjectFileStream.h"

#include "rpg/core/files/devices/FileBuf.h"

#include <typeinfo>

CObjectFileStream::~CObjectFileStream() { Close(); }

bool CObjectFileStream::Open(const char* path, UINT flags, bool fileMode)
{
    FinishReferences();
    // On failure the flag stays true, so a later Close does not finish a table that was not begun.
    if (!CFileStream::Open(path, flags)) return false;
    m_bFinished = false;
    m_ReferenceTable.Begin(this, flags, fileMode);
    return true;
}

bool CObjectFileStream::OpenOnBuffer(CFileBuf* buffer, UINT flags, bool fileMode)
{
    FinishReferences();
    if (!Attach(buffer, flags)) return false;
    m_bFinished = false;
    m_ReferenceTable.Begin(this, flags, fileMode);
    return true;
}

bool CObjectFileStream::FinishReferences()
{
    if (m_bFinished) return false;
    m_bFinished = true;
    m_ReferenceTable.Finish();
    return true;
}

bool CObjectFileStream::Close()
{
    FinishReferences();
    return CFileStream::Close();
}

CObjectFileStream* AsObjectFileStream(CFileStream* stream)
{
    // Every object read asks; an object stream itself is answered without the general cast.
    if (stream && typeid(*stream) == typeid(CObjectFileStream)) return static_cast<CObjectFileStream*>(stream);
    return dynamic_cast<CObjectFileStream*>(stream);
}

CReferenceTable* GetSavedGameReferences(CFileStream* stream)
{
    CObjectFileStream* objectStream = AsObjectFileStream(stream);
    return objectStream && objectStream->IsSavedGameMode() ? &objectStream->GetReferenceTable() : nullptr;
}
