#pragma once
// The wave format record of the Windows multimedia interfaces, which the sound stand-ins share
// (DirectSound buffers, the compression manager, the sound files' "fmt " chunk). A file's
// chunk is read field by field in little-endian order, never copied over this struct.

#include "platform/win32/Win32Types.h"

constexpr WORD WAVE_FORMAT_PCM = 0x0001;
constexpr WORD WAVE_FORMAT_ADPCM = 0x0002;      // Microsoft ADPCM
constexpr WORD WAVE_FORMAT_ALAW = 0x0006;
constexpr WORD WAVE_FORMAT_MULAW = 0x0007;
constexpr WORD WAVE_FORMAT_IMA_ADPCM = 0x0011;

struct WAVEFORMATEX {
    WORD  wFormatTag = 0;
    WORD  nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD  nBlockAlign = 0;
    WORD  wBitsPerSample = 0;
    WORD  cbSize = 0;           // bytes of format-specific data that follow in the file
};
