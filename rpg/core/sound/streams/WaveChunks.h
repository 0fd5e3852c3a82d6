#pragma once
// The chunk walk of a RIFF/WAVE file: finds the format ("fmt "), the data and the sample count
// ("fact") of the file a stream holds, the stream standing at the file's start.
//
// Contract: reads only through the stream's checked reads, so a short, lying or corrupt file
// ends the walk instead of reading past the data. Chunks of odd size are followed by their pad
// byte. The data size is cut to the bytes the file really holds behind the data start. A format
// chunk shorter than the 16 bytes every format has counts as missing.

#include "platform/win32/system/WaveFormat.h"

#include <cstdint>

class CFileStream;

// A four-character chunk id as the little-endian word that holds it.
constexpr std::uint32_t RiffTag(const char (&text)[5])
{
    return static_cast<std::uint32_t>(text[0]) | static_cast<std::uint32_t>(text[1]) << 8
         | static_cast<std::uint32_t>(text[2]) << 16 | static_cast<std::uint32_t>(text[3]) << 24;
}

struct WaveChunks {
    bool         hasFormat = false;
    WAVEFORMATEX format;               // the chunk's first 18 bytes, extra size set to 0
    bool         hasData = false;
    DWORD        dataStart = 0;        // file offset of the first data byte
    DWORD        dataSize = 0;
    bool         hasFact = false;
    DWORD        factSamples = 0;
};

// False when the stream holds no "RIFF" ... "WAVE" header or lacks the format or the data.
bool ReadWaveChunks(CFileStream& stream, WaveChunks& chunks);
