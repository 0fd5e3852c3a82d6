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
// to 0 or starts at an offset never plays the file's header. Compressed data converts whole
// blocks: a seek decodes the block that holds the position and delivers from the position on,
// and a read shorter than what one block decodes to is served from a decoded block, whose rest
// the next reads take first.

#include "platform/acm/Acm.h"
#include "rpg/core/sound/streams/SoundSource.h"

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
    bool  OpenConverter(const WAVEFORMATEX& fileFormat, DWORD factSamples, bool hasFact);
    // Converts whole blocks (the last one cut to fit at the end of the output) into the buffer.
    DWORD Convert(BYTE* buffer, DWORD count);
    // Converts the next block into the block buffer; false when nothing came of it.
    bool  DecodeBlock();
    // Copies up to `count` bytes of the decoded block that are not delivered yet.
    DWORD TakeDecoded(BYTE* buffer, DWORD count);

    HACMSTREAM        m_hConverter = nullptr;
    DWORD             m_nDataStart = 0;       // file offsets of the data
    DWORD             m_nDataEnd = 0;
    std::vector<BYTE> m_input;              // grows, never shrinks
    DWORD             m_nProduced = 0;      // output bytes converted, those still in the block buffer included
    DWORD             m_nConsumed = 0;
    std::vector<BYTE> m_block;              // one block's output, sized when the converter opens
    DWORD             m_nBlockAt = 0;       // the block buffer's bytes before this are delivered
    DWORD             m_nBlockEnd = 0;      // and those from this on were never filled
};
