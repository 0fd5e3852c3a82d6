#pragma once
// CZipAppendDevice
//
// The stream device that writes a new member at the end of a named archive file (the path form
// "archive;member" opened for writing with create). Opening saves the archive's central
// directory, writes the new member's local header where the directory stood and cuts the file
// there; the caller then writes the member's bytes. Closing writes the member's sizes, CRC-32
// and time into its local header and puts the saved directory, the new member's central record
// and an end record with the "QV" signature behind the data.
//
// Contract: positions run from the start of the new member's data, so a caller can never
// overwrite the members before it. A member of the same name already in the archive is
// replaced: its record leaves the directory (its bytes stay in the file, unreferenced). Names
// are at most 255 characters and must stay inside the archive (no "..", no leading separator,
// no drive letter). The archive file is rewritten in place; an archive mounted at the same time
// does not see the new member. Pooled, like every device. Main thread only.

#include "rpg/core/files/archives/ZipArchiveRecords.h"
#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <vector>

class CZipAppendDevice : public CFileDevice {
public:
    static constexpr int kMaxNameLength = 255;

    CZipAppendDevice() = default;
    ~CZipAppendDevice() override;

    // Opens the archive file (the path as given, not placed under the data folder); false when
    // it is not an archive this device can extend, or the name is not a member name.
    bool Open(const char* archivePath, const char* memberName);

    int  Write(const void* buffer, int count) override;
    int  Read(void* buffer, int count) override;
    bool Skip(int delta) override;
    bool Seek(int position) override;
    int  Tell() override;
    int  GetSize() override;
    bool SetSize(int size) override;
    bool Close() override;  // finishes the archive

private:
    bool KeepOtherMembers(const std::uint8_t* directory, std::uint32_t size);
    bool WriteLocalHeader(std::uint32_t crc, std::uint32_t size, std::uint16_t date, std::uint16_t time);
    std::uint32_t ComputeDataCrc32(std::uint32_t size);

    CFileStream               m_stream;
    CStr                      m_memberName;
    std::vector<std::uint8_t> m_Directory;       // the saved directory, less a record of the same name
    std::uint32_t             m_nKeptEntries = 0;
    std::uint8_t              m_End[kZipEndFieldBytes] = {};
    std::uint32_t             m_nLocalOffset = 0; // where the new member's local header is
    int                       m_nDataStart   = 0; // where its data begins
};
