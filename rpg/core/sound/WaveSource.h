#pragma once
// CWaveSource
//
// A RIFF/WAVE sound file. PCM data is read as it stands; compressed data (ADPCM, A-law, mu-law)
// is converted to 16-bit PCM through the compression manager as it is read. The output size
// of a compressed file is the "fact" chunk's sample count, cut to what its data can decode to
// (all of it without a "fact" chunk); a file whose data decodes to less ends in silence. Reads
// end with the data chunk: chunks behind it are never delivered as sound.
//
// Tell and Seek count output bytes from the start of the sound, so that a stream that rewinds
// to 0 or starts at an offset never plays the file's header. Compressed data restarts at the
// start of the block that holds the position.

#include "platform/acm/Acm.h"
#include "rpg/core/sound/SoundSource.h"

#include <vector>

class CWaveSource : public CSoundSource {
public:
    CWaveSource() = default;
    ~CWaveSource() override;

    bool Attach(CFileStream* stream) override;
    int  Read(void* buffer, int count) override;
    int  Tell() override;
    bool Seek(int position) override;   // false past the end of the output
    void Release() override;

private:
    bool OpenConverter(const WAVEFORMATEX& fileFormat, DWORD factSamples, bool hasFact);
    int  Convert(BYTE* buffer, DWORD count);

    HACMSTREAM        m_hConverter = nullptr;
    DWORD             m_nDataStart = 0;       // file offsets of the data
    DWORD             m_nDataEnd = 0;
    std::vector<BYTE> m_input;              // grows, never shrinks
    DWORD             m_nProduced = 0;
    DWORD             m_nConsumed = 0;
};
