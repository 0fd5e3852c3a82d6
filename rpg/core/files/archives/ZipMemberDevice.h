#pragma once
// CZipMemberDevice
//
// The stream device over one archive member, read (or rewritten) in place in the archive file.
// Positions seen by callers run from 0 to the member's size; reads never pass the member's end.
// By default the device shares the archive's file stream; with kOpenOwnStream it opens its own.
// Closing a device that rewrote its member stores the member's CRC-32 and local header, and
// the last device to leave a rewritten archive writes its central directory.
//
// Contract: the archive and its entry must outlive the device. A device whose stream could not
// be opened reads and writes nothing. Pooled, like every device. Main thread only.

#include "platform/win32/Win32Types.h"

#include "rpg/core/files/devices/FileDevice.h"

#include <memory>

class CFileStream;
class CZipArchive;
struct CZipEntry;

class CZipMemberDevice : public CFileDevice {
public:
    CZipMemberDevice() = default;
    ~CZipMemberDevice() override;

    // False when the device was asked for its own stream and that cannot be opened.
    bool Init(CZipArchive& archive, CZipEntry& entry, UINT flags);

    int  Write(const void* buffer, int count) override;
    int  Read(void* buffer, int count) override;
    bool Skip(int delta) override;      // must stay inside the member, short of its end
    bool Seek(int position) override;   // 0 to the size
    int  Tell() override;               // -1 without an entry
    int  GetSize() override;            // -1 without an entry
    bool SetSize(int size) override;
    bool Close() override;

private:
    std::int64_t GetDataStart() const;
    bool         FinishRewrite();

    bool                         m_bSharedStream = false; // counted as an open member of the archive
    int                          m_nPosition     = 0;     // absolute offset in the archive file
    CZipEntry*                   m_pEntry        = nullptr;  // borrowed: the mounted archive's
    CFileStream*                 m_pStream       = nullptr; // borrowed: shared, or m_pOwnStream
    std::unique_ptr<CFileStream> m_pOwnStream;
    CZipArchive*                 m_pArchive      = nullptr;  // borrowed: mounted for the run
    UINT                         m_nFlags        = 0;
};
