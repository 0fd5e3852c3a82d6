#pragma once
// COggVorbisSource
//
// An Ogg Vorbis sound file, decoded by vorbisfile to 16-bit little-endian PCM. vorbisfile reads
// the file through callbacks over the source's own file stream, so files inside archives play.
// Tell and Seek count decoded bytes. A corrupt file fails Attach or ends its reads early.

#include "rpg/core/sound/streams/SoundSource.h"

#include <atomic>

struct OggVorbis_File;

class COggVorbisSource : public CSoundSource {
public:
    COggVorbisSource();
    ~COggVorbisSource() override;

    bool Attach(CFileStream* stream) override;
    // Returns 0 when entered while another read of this source runs.
    int  Read(void* buffer, int count) override;
    int  Tell() override;
    bool Seek(int position) override;
    void Release() override;

private:
    OggVorbis_File*   m_pDecoder = nullptr;   // borrowed from the decoder-state pool
    bool              m_bOpened = false;
    std::atomic<bool> m_bReading{false};
};
