#pragma once
// CSoundSource
//
// One sound file, read through the game's file layer (loose or inside an archive), delivered as
// 8-bit or 16-bit PCM bytes in the format Format() describes. Open picks the kind by the file's
// first bytes: RIFF/WAVE files become a CWaveSource, every other file is taken as Ogg Vorbis.
// Sound objects read a whole source once; streamed sounds read it piecewise into the two parts
// of a ring buffer (ReadSplit) and may blend it into what the ring already holds (MixSplit).
//
// Contract:
// - Failures are results: null from Open, false from Attach and Seek, 0 bytes from reads.
// - Split reads pass through one borrowed 100000-byte scratch buffer, kept until Release; a
//   split read of more than that reads only as much as the buffer holds.
// - A source is read by one thread at a time; sources may be opened and destroyed on another
//   thread while one is read.

#include "platform/win32/system/WaveFormat.h"
#include "rpg/core/sound/devices/SoundPool.h"

class CFileStream;

class CSoundSource {
public:
    // Opens a game path with `streamFlags` plus read; null when the file cannot be opened or
    // is no sound the game can decode.
    static CSoundSource* Open(const char* path, UINT streamFlags);

    CSoundSource() = default;
    CSoundSource(const CSoundSource&) = delete;
    CSoundSource& operator=(const CSoundSource&) = delete;

    // Takes ownership of an open stream and prepares decoding.
    virtual bool Attach(CFileStream* stream) = 0;
    virtual ~CSoundSource();
    virtual int  Read(void* buffer, int count);
    // Positions: the stream's own, unless a kind counts them otherwise.
    virtual int  Tell();                          // -1 without a stream
    virtual bool Seek(int position);
    // Returns the scratch buffer, frees the format and destroys the stream.
    virtual void Release();

    // The output format with format tag PCM and no extra bytes.
    void GetFormat(WAVEFORMATEX& format) const;
    const WAVEFORMATEX* Format() const { return m_pFormat; }
    DWORD GetOutputSize() const        { return m_nOutputSize; }
    float GetDuration() const;                    // seconds of output

    // Reads firstCount bytes into `first`, then secondCount into `second`; returns the bytes read.
    int ReadSplit(void* first, int firstCount, void* second, int secondCount);
    // For 16-bit data: blends the next bytes of the source into the two parts, each sample c
    // already there becoming c + (n - c) * (1 - factor) for the source's sample n (factor 1
    // keeps the parts, 0 replaces them). Returns the bytes read.
    int MixSplit(void* first, int firstCount, void* second, int secondCount, float factor);

protected:
    // Replaces the format with a new zeroed one from the pooled allocator.
    WAVEFORMATEX* NewFormat();
    void FreeFormat();

    WAVEFORMATEX* m_pFormat     = nullptr;  // owned
    CFileStream*  m_pStream     = nullptr;  // owned
    DWORD         m_nOutputSize = 0;
    DWORD         m_nDataSize   = 0;

private:
    int ReadIntoScratch(long long count);   // at most the scratch buffer's size

    ScratchBuffer* m_pScratch = nullptr;  // owned: taken from the scratch pool
};
