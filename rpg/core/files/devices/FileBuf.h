#pragma once
// CFileBuf
//
// The stream device over a block of memory, and the form in which whole files are held in
// memory. Writes grow an owned block by half its capacity (at least 4 bytes); reads, lines and
// mapped bytes come straight from the block.
//
// Contract: the block is freed with the global operator delete on Close only when the buffer
// owns it; DetachData hands it to the caller, who then frees it the same way. A buffer over a
// caller's block that it does not own never grows: writes stop at its capacity. Reads and
// MapBytes never pass the size (MapBytes gives null instead), whatever the position. One thread
// at a time.

#include "rpg/core/files/devices/FileDevice.h"

#include <cstdint>

class CFileBuf : public CFileDevice {
public:
    CFileBuf() = default;
    CFileBuf(void* data, int size, bool owned); // over a block of `size` bytes (its capacity too)
    ~CFileBuf() override;

    bool                IsMemoryDevice() const override { return true; }
    int                 Write(const void* buffer, int count) override;
    int                 Read(void* buffer, int count) override;
    bool                Skip(int delta) override;
    bool                Seek(int position) override;
    int                 Tell() override    { return m_nPosition; }
    int                 GetSize() override { return m_nSize; }
    bool                SetSize(int) override { return false; }
    bool                Close() override;
    bool                CanMapBytes() const override { return true; }
    const std::uint8_t* MapBytes(int count) override;
    void*               DetachData() override;
    bool                ReadLine(CStr& line) override;

    bool                Reserve(int capacity);          // false when the block may not grow
    void                Reset(int capacity);            // closes, then reserves
    int                 Truncate();                     // position and size 0; the block stays
    int                 CopyFrom(CFileBuf& other);      // replaces the content; bytes written
    bool                ContentEquals(const CFileBuf& other) const;

    const std::uint8_t* GetData() const     { return m_pData; }
    int                 GetCapacity() const { return m_nCapacity; }

private:
    int           m_nPosition = 0;
    int           m_nSize     = 0;
    int           m_nCapacity = 0;
    std::uint8_t* m_pData     = nullptr;  // owned when m_bOwnsData
    bool          m_bOwnsData = false;
};
