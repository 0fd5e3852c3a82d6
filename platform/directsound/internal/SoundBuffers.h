#pragma once
// The objects behind the DirectSound stand-in. Internal to platform/directsound.

#include "platform/audio/AudioOutput.h"
#include "platform/directsound/DirectSound.h"

#include <atomic>
#include <optional>

// A PCM WAVEFORMATEX as the mixer's format; nothing for other tags, channel counts, sample
// sizes, rates, or a block alignment that does not match them.
std::optional<AudioPcmFormat> dsPcmFormat(const WAVEFORMATEX& format);

// GetFormat of either buffer: copies `own` out, or with no `format` tells only the size needed.
HRESULT dsCopyFormat(const WAVEFORMATEX& own, WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten);

// The device's settings that its primary buffer consults.
struct dsDeviceState {
    std::atomic<DWORD> cooperativeLevel{0};
};

// A secondary buffer: a voice of the mixer over data it may share with its duplicates.
class dsSecondaryBuffer final : public ComObject<IDirectSoundBuffer> {
public:
    // The data is cleared to silence. Null when the mixer refuses the format.
    static dsSecondaryBuffer* Create(DWORD caps, const WAVEFORMATEX& format, DWORD bytes);
    // Shares this buffer's data; carries its format, controls, volume, pan and frequency.
    dsSecondaryBuffer* Duplicate() const;

    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) override;

private:
    dsSecondaryBuffer(DWORD caps, const WAVEFORMATEX& format, const AudioPcmFormat& pcm, AudioData data);
    ~dsSecondaryBuffer() override;

    DWORD Size() const { return static_cast<DWORD>(m_data->size()); }
    // Whether a part handed back to Unlock lies inside the data.
    bool  InsideData(const void* part, DWORD bytes) const;

    DWORD          m_caps;
    WAVEFORMATEX   m_format;
    AudioPcmFormat m_pcm;
    AudioData      m_data;
    AudioVoiceId   m_voice;
    // Set on one thread while a stream's timer thread reads the cursors on another.
    std::atomic<LONG>  m_volume = DSBVOLUME_MAX;
    std::atomic<LONG>  m_pan = DSBPAN_CENTER;
    std::atomic<DWORD> m_frequency;
};

// The primary buffer: the master volume of the mixer and the device's recorded format.
class dsPrimaryBuffer final : public ComObject<IDirectSoundBuffer> {
public:
    // Holds a reference to the device, whose state it reads.
    dsPrimaryBuffer(DWORD caps, IUnknown* device, const dsDeviceState& state);
    ~dsPrimaryBuffer() override;

    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) override;

private:
    DWORD                m_caps;
    IUnknown*            m_device;
    const dsDeviceState& m_state;
    WAVEFORMATEX         m_format;
    bool                 m_playing = false;
};

// The volume of every primary buffer: the master volume, process-wide as the mixer is.
LONG dsMasterVolume();
void dsSetMasterVolume(LONG volume);

// The output's mixer, brought up to the output's present; the device exists only when there is
// one.
AudioMixer& dsMixer();
