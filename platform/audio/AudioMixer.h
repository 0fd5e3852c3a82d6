#pragma once
// AudioMixer: the one software mixer under every sound interface of the platform layers.
//
// A voice plays PCM data (8-bit unsigned or 16-bit signed little-endian, mono or stereo, at
// any rate) into the device's output: 44100 frames per second, 16-bit stereo, interleaved.
// Voices are resampled by linear interpolation, scaled by their volume, their pan and the
// master volume, summed and clipped. The data of a voice is shared (`AudioData`): several
// voices may play the same bytes, and its owners may write it while it plays (they keep to the
// part the voice is not about to read, as with any sound card's ring). Its size never changes.
//
// Positions are byte offsets into a voice's data, always on a frame boundary. A voice that is
// not looping stops at the end of its data and goes back to 0; a looping one wraps.
//
// Thread-safe: every call takes the mixer's lock, so a driver may mix on its own thread while
// the program changes voices. Unknown voice ids are ignored (answers: stopped, position 0).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct AudioPcmFormat {
    int rate = 22050;      // frames per second
    int channels = 1;      // 1 or 2
    int bits = 16;         // 8 or 16

    int  FrameBytes() const { return channels * bits / 8; }
    bool IsValid() const;
};

using AudioData = std::shared_ptr<std::vector<std::uint8_t>>;
using AudioVoiceId = int;   // 0 is never a voice

class AudioMixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kMinRate = 100;
    static constexpr int kMaxRate = 200000;

    // A stopped voice at position 0, full volume, centred, playing at the format's rate.
    // 0 when the format is not valid or the data is missing.
    AudioVoiceId CreateVoice(AudioData data, const AudioPcmFormat& format);
    void         DestroyVoice(AudioVoiceId voice);

    void Play(AudioVoiceId voice, bool loop);
    void Stop(AudioVoiceId voice);
    bool IsPlaying(AudioVoiceId voice) const;
    bool IsLooping(AudioVoiceId voice) const;

    void SetVolume(AudioVoiceId voice, long hundredthsOfDecibel);
    void SetPan(AudioVoiceId voice, long pan);
    // Frames per second of the data, clamped to kMinRate..kMaxRate.
    void SetRate(AudioVoiceId voice, int rate);

    std::size_t Position(AudioVoiceId voice) const;
    // Rounded down to a frame; an offset past the data is taken as 0.
    void SetPosition(AudioVoiceId voice, std::size_t byteOffset);

    void SetMasterVolume(long hundredthsOfDecibel);

    // Mixes the next `frames` frames of every playing voice into `out` (2 × frames samples)
    // and moves the voices on.
    void Mix(std::int16_t* out, std::size_t frames);

private:
    struct Voice {
        AudioData      data;
        AudioPcmFormat format;
        std::size_t    frames = 0;
        std::uint64_t  position = 0;   // frames, 32.32 fixed point
        std::uint64_t  step = 0;       // frames of data per output frame, 32.32 fixed point
        float          volume = 1;
        float          left = 1;
        float          right = 1;
        bool           playing = false;
        bool           loop = false;
    };

    Voice*       Find(AudioVoiceId voice);
    const Voice* Find(AudioVoiceId voice) const;
    void         MixVoice(Voice& voice, std::size_t frames);

    mutable std::mutex                    m_lock;
    std::unordered_map<int, Voice>        m_voices;
    int                                   m_nextId = 1;
    float                                 m_master = 1;
    std::vector<float>                    m_sum;   // reused between calls
};
