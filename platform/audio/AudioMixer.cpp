/*
 * Resamples PCM voices to 44100 frames per second, adds them into one float buffer, then rounds
 * and clips that to 16 bits. Mix zeroes the sum and sends each playing voice through MixVoice,
 * which combines the gains, runs the loop compiled for the voice's format and stores the new
 * position. The control calls change the same voices under the same lock, so a change lands
 * between two Mix calls, never within one. Find takes no lock itself: its callers already hold it.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/Gain.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFractionBits = 32;
constexpr float kFractionScale = 1.0f / 4294967296.0f;

// Data frames per output frame in 32.32 fixed point: 44100 gives exactly 1 << 32, 22050 half of
// that. The highest valid rate, 200000, needs 18 bits, so the shift stays within 64.
std::uint64_t StepFor(int rate)
{
    return (static_cast<std::uint64_t>(rate) << kFractionBits) / AudioMixer::kRate;
}

template <int Bits>
float Sample(const std::uint8_t* data, std::size_t index)
{
    if constexpr (Bits == 8) {
        return (static_cast<int>(data[index]) - 128) * (1.0f / 128);
    } else {
        // Assembled from bytes, so neither the alignment of the data nor the host's byte order
        // matters; the cast restores the sign: 0xFF, 0xFF becomes -1.
        const auto value = static_cast<std::int16_t>(data[2 * index] | data[2 * index + 1] << 8);
        return value * (1.0f / 32768);
    }
}

struct VoiceRun {
    const std::uint8_t* data;
    std::size_t         frames;      // in the data
    std::uint64_t       position;
    std::uint64_t       step;
    bool                loop;
    float               left;
    float               right;
};

// Adds output frames to `sum` until `count` are done or a voice without loop runs out.
template <int Bits, int Channels>
void MixRun(VoiceRun& run, float* sum, std::size_t count)
{
    const std::uint64_t length = static_cast<std::uint64_t>(run.frames) << kFractionBits;
    for (std::size_t i = 0; i < count; ++i) {
        if (run.position >= length) {
            if (!run.loop)
                return;
            // A remainder rather than one subtraction, since a step may exceed a short loop: at
            // rate 200000 it is about 4.5 frames, which passes a 2-frame loop twice.
            run.position %= length;
        }
        const std::size_t index = run.position >> kFractionBits;
        // The last frame blends into the first when looping and holds its own value otherwise, so
        // no frame past the data is read.
        const std::size_t next = index + 1 < run.frames ? index + 1 : (run.loop ? 0 : index);
        // The cast keeps the low 32 bits, the fraction between two frames: position 1.5 gives t =
        // 0.5.
        const float t = static_cast<std::uint32_t>(run.position) * kFractionScale;
        const float l0 = Sample<Bits>(run.data, index * Channels);
        const float l1 = Sample<Bits>(run.data, next * Channels);
        const float left = l0 + (l1 - l0) * t;
        float right = left;
        if constexpr (Channels == 2) {
            const float r0 = Sample<Bits>(run.data, index * 2 + 1);
            const float r1 = Sample<Bits>(run.data, next * 2 + 1);
            right = r0 + (r1 - r0) * t;
        }
        sum[2 * i] += left * run.left;
        sum[2 * i + 1] += right * run.right;
        run.position += run.step;
    }
}

void MixRunAnyFormat(const AudioPcmFormat& format, VoiceRun& run, float* sum, std::size_t count)
{
    if (format.bits == 8)
        format.channels == 2 ? MixRun<8, 2>(run, sum, count) : MixRun<8, 1>(run, sum, count);
    else
        format.channels == 2 ? MixRun<16, 2>(run, sum, count) : MixRun<16, 1>(run, sum, count);
}

}  // namespace

bool AudioPcmFormat::IsValid() const
{
    return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= AudioMixer::kMinRate &&
           rate <= AudioMixer::kMaxRate;
}

AudioVoiceId AudioMixer::CreateVoice(AudioData data, const AudioPcmFormat& format)
{
    if (!data || !format.IsValid())
        return 0;
    Voice voice;
    // A trailing partial frame is left out: 7 bytes of 16-bit stereo count as 1 frame.
    voice.frames = data->size() / format.FrameBytes();
    voice.data = std::move(data);
    voice.format = format;
    voice.step = StepFor(format.rate);
    std::lock_guard hold(m_lock);
    const AudioVoiceId id = m_nextId++;
    m_voices.emplace(id, std::move(voice));
    return id;
}

void AudioMixer::DestroyVoice(AudioVoiceId voice)
{
    std::lock_guard hold(m_lock);
    m_voices.erase(voice);
}

AudioMixer::Voice* AudioMixer::Find(AudioVoiceId voice)
{
    const auto found = m_voices.find(voice);
    return found == m_voices.end() ? nullptr : &found->second;
}

const AudioMixer::Voice* AudioMixer::Find(AudioVoiceId voice) const
{
    const auto found = m_voices.find(voice);
    return found == m_voices.end() ? nullptr : &found->second;
}

void AudioMixer::Play(AudioVoiceId voice, bool loop)
{
    std::lock_guard hold(m_lock);
    if (Voice* v = Find(voice)) {
        // A voice without a whole frame never starts, which keeps the mixing code from taking a
        // remainder by a zero length. The position is left alone, so Play after Stop resumes.
        v->playing = v->frames > 0;
        v->loop = loop;
    }
}

void AudioMixer::Stop(AudioVoiceId voice)
{
    std::lock_guard hold(m_lock);
    if (Voice* v = Find(voice))
        v->playing = false;
}

bool AudioMixer::IsPlaying(AudioVoiceId voice) const
{
    std::lock_guard hold(m_lock);
    const Voice* v = Find(voice);
    return v && v->playing;
}

bool AudioMixer::IsLooping(AudioVoiceId voice) const
{
    std::lock_guard hold(m_lock);
    const Voice* v = Find(voice);
    return v && v->playing && v->loop;
}

void AudioMixer::SetVolume(AudioVoiceId voice, long hundredthsOfDecibel)
{
    const float gain = AudioGain(hundredthsOfDecibel);
    std::lock_guard hold(m_lock);
    if (Voice* v = Find(voice))
        v->volume = gain;
}

void AudioMixer::SetPan(AudioVoiceId voice, long pan)
{
    const AudioChannelGains gains = AudioPanGains(pan);
    std::lock_guard hold(m_lock);
    if (Voice* v = Find(voice)) {
        v->left = gains.left;
        v->right = gains.right;
    }
}

void AudioMixer::SetRate(AudioVoiceId voice, int rate)
{
    // The clamp also keeps the step above 0, so a playing voice always advances.
    const std::uint64_t step = StepFor(std::clamp(rate, kMinRate, kMaxRate));
    std::lock_guard hold(m_lock);
    if (Voice* v = Find(voice))
        v->step = step;
}

std::size_t AudioMixer::Position(AudioVoiceId voice) const
{
    std::lock_guard hold(m_lock);
    const Voice* v = Find(voice);
    return v ? static_cast<std::size_t>(v->position >> kFractionBits) * v->format.FrameBytes() : 0;
}

void AudioMixer::SetPosition(AudioVoiceId voice, std::size_t byteOffset)
{
    std::lock_guard hold(m_lock);
    if (Voice* v = Find(voice)) {
        const std::size_t frame = byteOffset / v->format.FrameBytes();
        // Keeps the position inside the data: in 100 frames of 4 bytes, offset 399 gives frame 99,
        // offset 400 gives 0.
        v->position = frame < v->frames ? static_cast<std::uint64_t>(frame) << kFractionBits : 0;
    }
}

void AudioMixer::SetMasterVolume(long hundredthsOfDecibel)
{
    const float gain = AudioGain(hundredthsOfDecibel);
    std::lock_guard hold(m_lock);
    m_master = gain;
}

void AudioMixer::MixVoice(Voice& voice, std::size_t frames)
{
    VoiceRun run{voice.data->data(), voice.frames,        voice.position,
                 voice.step,         voice.loop,          voice.volume * voice.left * m_master,
                 voice.volume * voice.right * m_master};
    const std::uint64_t length = static_cast<std::uint64_t>(voice.frames) << kFractionBits;
    // AudioGain returns exactly 0 at silence, so comparing floats for equality is enough here.
    if (run.left == 0 && run.right == 0) {
        // Silent: only the position moves, as it would while audible.
        const std::uint64_t end = run.position + run.step * frames;
        run.position = end < length || run.loop ? end : length;
    } else {
        MixRunAnyFormat(voice.format, run, m_sum.data(), frames);
    }
    // A voice whose last step reached the end is wrapped or stopped in this same call, not at the
    // start of the next.
    if (run.position >= length) {
        if (run.loop) {
            run.position %= length;
        } else {
            run.position = 0;
            voice.playing = false;
        }
    }
    voice.position = run.position;
}

void AudioMixer::Mix(std::int16_t* out, std::size_t frames)
{
    std::lock_guard hold(m_lock);
    // Summed in float, so voices that together exceed 16 bits are clipped once, after the master
    // volume, rather than one by one.
    m_sum.assign(frames * kChannels, 0.0f);
    for (auto& [id, voice] : m_voices)
        if (voice.playing)
            MixVoice(voice, frames);
    // Samples were read as value / 32768, so the same factor brings them back bit for bit.
    for (std::size_t i = 0; i < frames * kChannels; ++i)
        out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(m_sum[i] * 32768.0f, -32768.0f, 32767.0f)));
}
