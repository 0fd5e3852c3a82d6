#pragma once
// CFileStream
//
// The one object through which the game reads and writes files. A stream owns one device
// (CFileDevice on disk, CFileBuf in memory, or an archive member device) and adds text lines
// with tab indentation, counted strings, little-endian 32-bit and 64-bit values, block copies,
// and two whole-file modes: reading a file into memory, and writing a compressed file through
// memory (stored at Close).
//
// Contract:
// - Open takes game paths: placed under the data folder, and refused (as a missing file) when
//   they would leave it: a leading separator, a drive letter, a ".." part, or a link inside the
//   data folder that points out of it. The literal-path flag is not taken from its caller.
//   OpenLiteral is the one way to name a file outside the data folder, for the few files that
//   the program itself names there (its own file, the folder probe); never for a path that
//   comes from data, a saved game, a peer or a player.
// - Every successful open replaces and destroys the previous device; Close and the destructor
//   destroy the device. A device given through Attach or a pseudo path belongs to the stream.
// - Operations on a closed stream do nothing and answer 0, -1 (position) or false.
// - Close reports whether everything reached the file: a compressed write that could not be
//   stored, or buffered data that could not be flushed, gives false. The destructor cannot
//   report, so writers call Close themselves.
// - Counted strings read from a file are checked against the bytes that remain and against the
//   caller's buffer: a short or lying file never causes an overrun or a huge allocation.
// - One thread at a time; no locks.

#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CFileStream {
public:
    using ProgressCallback = void (*)(float fraction);

    CFileStream() = default;
    virtual ~CFileStream();
    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;

    // ---- opening and closing ----
    bool         Open(const char* path, UINT flags);        // a game path, kept inside the data folder
    bool         OpenLiteral(const char* path, UINT flags); // a path the program names, taken as it stands
    bool         Attach(CFileDevice* device, UINT flags);
    virtual bool Close();
    bool         IsOpen() const        { return m_pDevice != nullptr; }
    UINT         GetOpenFlags() const  { return m_nOpenFlags; }
    CStr         GetPath() const       { return m_path; }

    // ---- bytes ----
    int          Write(const void* buffer, int count);
    int          WriteChar(char character);
    CFileStream& WriteByte(std::uint8_t value);
    CFileStream& WriteDword(std::uint32_t value);
    CFileStream& WriteQword(std::uint64_t value);
    int          Read(void* buffer, int count);
    bool         ReadByte(std::uint8_t& value);    // false (value untouched) on a short read
    bool         ReadDword(std::uint32_t& value);
    bool         ReadQword(std::uint64_t& value);
    bool         Skip(int delta);
    bool         Seek(int position);
    int          GetPosition()  // inline: readers ask on every line
    {
        if (m_pMemory) return m_pMemory->CFileBuf::Tell();
        return m_pDevice ? m_pDevice->Tell() : -1;
    }
    int          GetSize();
    bool         SetSize(int size);

    // In-memory streams: take bytes in place. A reader that set the map-in-place flag and finds
    // GetMappedByteCount above 0 afterwards takes the data over with DetachData.
    const std::uint8_t* MapBytes(int count);       // null unless in memory and within the data
    void*        DetachData();                     // free with the global operator delete
    void         SetMapInPlace(bool on)     { m_bMapInPlace = on; }
    bool         IsMapInPlace() const       { return m_bMapInPlace; }
    int          GetMappedByteCount() const { return m_nMappedBytes; }
    int          GetSmallReadCount() const  { return m_nSmallReads; }
    int          GetLineCount() const       { return m_nLines; }

    // ---- counted strings: a 32-bit length, then the characters, no terminator ----
    void WriteCountedString(const char* text);
    // Frees the block held (delete[]) and reads a new[]-ed terminated one. False without a
    // device, or (block null, errno ERANGE) when the length passes the end of the data.
    bool ReadCountedString(char*& block);
    // Reads into the caller's buffer of `bufferSize` bytes. Clears errno first; a length that
    // passes the end of the data or does not fit the buffer sets errno to ERANGE (34), reads
    // nothing more (the length word is consumed) and gives false.
    bool ReadCountedStringInto(char* buffer, int bufferSize);

    // ---- text lines ("\r\n" line ends, tab indentation written at the end of each line) ----
    // A 16-bit CStr is written as its "UNICODE-HEX<...>" escape.
    void WriteText(const char* text);
    void WriteText(const CStr& text);
    void WriteLine(const char* text);
    void WriteLine(const CStr& text);
    void Indent();
    void Unindent();                               // right after WriteLine: the next text overwrites a tab
    void DisableIndent()                           { m_bIndentOn = false; }
    bool ReadLine(CStr& line)  // inline: the text readers call it on every line
    {
        if (m_pMemory ? !m_pMemory->CFileBuf::ReadLine(line) : !m_pDevice || !m_pDevice->ReadLine(line)) return false;
        ++m_nLines;
        return true;
    }
    bool ReadLineInto(char* buffer, int size);     // false at the end or when the line does not fit
    bool ReadNonBlankLine(CStr& line);

    // ---- whole-stream operations ----
    bool CopyWithin(int destination, int source, int count); // towards lower offsets only
    bool CopyTo(CFileStream& destination, ProgressCallback progress); // false on a short read or write
    bool ContentEquals(CFileStream& other);

private:
    friend CFileBuf* LoadFileIntoMemoryStream(const char* path, UINT flags);

    bool OpenAs(const char* path, UINT flags);  // flags as stored: literal or not
    static CFileBuf* LoadIntoMemory(const char* path, UINT flags);
    void ResetCounters();
    bool DestroyDevice();
    void TakeDevice(CFileDevice* device, UINT flags);
    bool OpenCompressedRead(const char* path, UINT flags);
    bool StoreCompressed();
    void WriteTabs(int count);

    CFileDevice*  m_pDevice      = nullptr;  // owned
    CFileBuf*     m_pMemory      = nullptr;  // the device when it is a plain CFileBuf: called directly
    int           m_nIndentLevel = 0;
    bool          m_bIndentOn    = true;
    UINT          m_nOpenFlags   = 0;
    int           m_nSmallReads  = 0;
    int           m_nMappedBytes = 0;
    bool          m_bMapInPlace  = false;
    CStr          m_path;
    CStr          m_memoryPath;                    // where a compressed write goes at Close
    int           m_nLines       = 0;
};

// Whole game files (paths as CFileStream::Open takes them).
// Reads a whole file into a new owned memory buffer; null when it cannot be opened or read.
CFileBuf* LoadFileIntoMemoryStream(const char* path, UINT flags);
// True when the file holds exactly `size` bytes and all were read.
bool ReadFileExact(const char* path, void* buffer, int size);
// Creates or truncates the file and writes the data; true when every byte reached the file.
bool WriteWholeFile(const char* path, const void* data, int size);
// Copies a file (source opened with read added, destination with create and write added).
bool CopyPath(const char* source, UINT sourceFlags, const char* destination, UINT destinationFlags,
              CFileStream::ProgressCallback progress);
