/*
 * Each buffer pairs a block of sample memory with one mixer voice that plays from it. Create
 * checks the format and size and allocates the block; Duplicate makes a second voice over the same
 * block. Lock hands out pointers straight into that memory, so writes need no copying and Unlock
 * merely checks the pointers. Cursors and play state are asked of the mixer each time, while
 * volume, pan and frequency are also kept here for the getters, the write cursor and Duplicate.
 */
#include "platform/directsound/internal/SoundBuffers.h"

#include <algorithm>

namespace {

// How far the write cursor runs ahead of the play cursor while a buffer plays: the part the
// output may already be reading.
constexpr DWORD kWriteLeadPerSecond = 100;   // 10 ms

}  // namespace

AudioMixer& dsMixer() { return *AudioOutput(); }

dsSecondaryBuffer* dsSecondaryBuffer::Create(DWORD caps, const WAVEFORMATEX& format, DWORD bytes)
{
    const std::optional<AudioPcmFormat> pcm = dsPcmFormat(format);
    // At least one whole frame must fit; GetCurrentPosition divides by the whole-frame size and
    // would otherwise divide by zero.
    if (!pcm || bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX || bytes < DWORD(pcm->FrameBytes()))
        return nullptr;
    // 8-bit PCM is unsigned with its midpoint at 0x80, while 16-bit samples are signed and rest at
    // 0.
    const std::uint8_t silence = pcm->bits == 8 ? 0x80 : 0;
    return new dsSecondaryBuffer(caps, format, *pcm, std::make_shared<std::vector<std::uint8_t>>(bytes, silence));
}

dsSecondaryBuffer::dsSecondaryBuffer(DWORD caps, const WAVEFORMATEX& format, const AudioPcmFormat& pcm, AudioData data)
    : m_caps(caps), m_format(format), m_pcm(pcm), m_data(data), m_voice(dsMixer().CreateVoice(data, pcm)),
      m_frequency(format.nSamplesPerSec)
{
    m_format.cbSize = 0;
}

dsSecondaryBuffer::~dsSecondaryBuffer() { dsMixer().DestroyVoice(m_voice); }

dsSecondaryBuffer* dsSecondaryBuffer::Duplicate() const
{
    // The constructor makes a fresh voice at the format's own rate, so the settings must be copied
    // into the object and then sent to the mixer as well. Play state and position are not carried
    // over.
    auto* copy = new dsSecondaryBuffer(m_caps, m_format, m_pcm, m_data);
    copy->m_volume = m_volume.load();
    copy->m_pan = m_pan.load();
    copy->m_frequency = m_frequency.load();
    AudioMixer& mixer = dsMixer();
    mixer.SetVolume(copy->m_voice, copy->m_volume);
    mixer.SetPan(copy->m_voice, copy->m_pan);
    mixer.SetRate(copy->m_voice, static_cast<int>(copy->m_frequency.load()));
    return copy;
}

HRESULT dsSecondaryBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor)
{
    AudioMixer& mixer = dsMixer();
    const auto play = static_cast<DWORD>(mixer.Position(m_voice));
    DWORD write = play;
    if (mixer.IsPlaying(m_voice)) {
        const DWORD frameBytes = m_pcm.FrameBytes();
        // 10 ms at the current frequency, in bytes: 44100 Hz with 4-byte frames gives 441 * 4 =
        // 1764. The minimum of one frame keeps the lead from vanishing at rates below 100.
        const DWORD lead = std::max<DWORD>(m_frequency / kWriteLeadPerSecond, 1) * frameBytes;
        // Wraps at the last whole frame, not at the raw size: 1001 bytes of 4-byte frames wrap at
        // 1000.
        write = (play + lead) % (Size() - Size() % frameBytes);
    }
    if (playCursor)
        *playCursor = play;
    if (writeCursor)
        *writeCursor = write;
    return DS_OK;
}

HRESULT dsSecondaryBuffer::GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten)
{
    return dsCopyFormat(m_format, format, sizeAllocated, sizeWritten);
}

HRESULT dsSecondaryBuffer::GetVolume(LONG* volume)
{
    if (!volume)
        return DSERR_INVALIDPARAM;
    if (!(m_caps & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    *volume = m_volume;
    return DS_OK;
}

HRESULT dsSecondaryBuffer::GetStatus(DWORD* status)
{
    if (!status)
        return DSERR_INVALIDPARAM;
    AudioMixer& mixer = dsMixer();
    *status = 0;
    if (mixer.IsPlaying(m_voice))
        *status = DSBSTATUS_PLAYING | (mixer.IsLooping(m_voice) ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT dsSecondaryBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2,
                                DWORD* bytes2, DWORD flags)
{
    if (!part1 || !bytes1)
        return DSERR_INVALIDPARAM;
    // The caller's offset is replaced, not added to. With both flags set, the lock covers the
    // whole ring starting at the write cursor.
    if (flags & DSBLOCK_FROMWRITECURSOR)
        GetCurrentPosition(nullptr, &offset);
    if (flags & DSBLOCK_ENTIREBUFFER)
        bytes = Size();
    if (offset >= Size() || bytes == 0 || bytes > Size())
        return DSERR_INVALIDPARAM;
    // The range check above keeps this subtraction from underflowing. In a 1000-byte buffer, 200
    // bytes from offset 900 split into 100 at the end and 100 from the start.
    const DWORD first = std::min(bytes, Size() - offset);
    const DWORD second = bytes - first;
    if (second > 0 && (!part2 || !bytes2))
        return DSERR_INVALIDPARAM;
    *part1 = m_data->data() + offset;
    *bytes1 = first;
    if (part2)
        *part2 = second > 0 ? m_data->data() : nullptr;
    if (bytes2)
        *bytes2 = second;
    return DS_OK;
}

bool dsSecondaryBuffer::InsideData(const void* part, DWORD bytes) const
{
    // Lock returns null and 0 for an unused second part, and that pair must be accepted back.
    if (!part)
        return bytes == 0;
    const auto* begin = m_data->data();
    const auto* at = static_cast<const std::uint8_t*>(part);
    // The length is compared with the room left after the pointer, once the pointer is known to be
    // in range, so no sum can overflow.
    return at >= begin && at <= begin + m_data->size() && bytes <= static_cast<std::size_t>(begin + m_data->size() - at);
}

HRESULT dsSecondaryBuffer::Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2)
{
    // The parts are the buffer's own memory, so there is nothing to copy; only check that
    // they are parts of it.
    return InsideData(part1, bytes1) && InsideData(part2, bytes2) ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT dsSecondaryBuffer::Play(DWORD reserved, DWORD /*priority*/, DWORD flags)
{
    if (reserved != 0)
        return DSERR_INVALIDPARAM;
    dsMixer().Play(m_voice, (flags & DSBPLAY_LOOPING) != 0);
    return DS_OK;
}

HRESULT dsSecondaryBuffer::Stop()
{
    dsMixer().Stop(m_voice);
    return DS_OK;
}

HRESULT dsSecondaryBuffer::SetCurrentPosition(DWORD position)
{
    if (position >= Size())
        return DSERR_INVALIDPARAM;
    dsMixer().SetPosition(m_voice, position);
    return DS_OK;
}

HRESULT dsSecondaryBuffer::SetFormat(const WAVEFORMATEX*) { return DSERR_INVALIDCALL; }

HRESULT dsSecondaryBuffer::SetVolume(LONG volume)
{
    if (!(m_caps & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    m_volume = volume;
    dsMixer().SetVolume(m_voice, volume);
    return DS_OK;
}

HRESULT dsSecondaryBuffer::SetPan(LONG pan)
{
    if (!(m_caps & DSBCAPS_CTRLPAN))
        return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    m_pan = pan;
    dsMixer().SetPan(m_voice, pan);
    return DS_OK;
}

HRESULT dsSecondaryBuffer::SetFrequency(DWORD frequency)
{
    if (!(m_caps & DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    // Replaced before the range check, because DSBFREQUENCY_ORIGINAL is 0 and would fail it.
    if (frequency == DSBFREQUENCY_ORIGINAL)
        frequency = m_format.nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)
        return DSERR_INVALIDPARAM;
    m_frequency = frequency;
    dsMixer().SetRate(m_voice, static_cast<int>(frequency));
    return DS_OK;
}
