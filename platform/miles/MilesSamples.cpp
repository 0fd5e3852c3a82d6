/*
 * Keeps a table of in-memory sounds and plays each through a voice of the shared audio mixer.
 * Volume, pan, rate and position are stored in the table entry first and then pushed to the voice,
 * so values set before there is any sound data are kept until Rebuild creates a voice and Apply
 * hands them over. The usual order is allocate, give the format and data, start, then poll the
 * status. A call with an unknown handle changes nothing, and without a mixer the settings are
 * still stored but nothing plays.
 */
#include "platform/miles/Miles.h"
#include "platform/miles/MilesTesting.h"
#include "platform/miles/internal/MixerLevels.h"

#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// 2-D and 3-D samples share one table; a 3-D one pans by its position.
struct Sample {
    AudioPcmFormat format{44100, 1, 16};
    AudioVoiceId   voice = 0;
    AudioData      data;
    // Playback speed given to the mixer, separate from format.rate; AIL_set_sample_playback_rate
    // changes this one only.
    int            rate = 44100;
    bool           loop = false;
    bool           started = false;   // started and not stopped: stopped samples report 8
    bool           is3D = false;
    float          volume = 1;
    float          pan = 0.5f;
    // The default position is straight ahead, which pans to the centre.
    float          x = 0, y = 0, z = 1;
};

std::unordered_map<std::uint32_t, Sample> g_samples;
// Starts at 1 because 0 is what the allocate calls return for failure.
std::uint32_t g_nextSample = 1;

// The pointer stays good while other samples are added, but not once this handle is released.
Sample* Find(std::uint32_t handle)
{
    const auto found = g_samples.find(handle);
    return found == g_samples.end() ? nullptr : &found->second;
}

// Puts volume, pan and rate into the mixer's voice.
void Apply(Sample& sample)
{
    AudioMixer* mixer = AudioOutput();
    if (!mixer || !sample.voice)
        return;
    float pan = sample.pan;
    if (sample.is3D) {
        // Direction alone sets the pan, not distance: (3, 0, 4) has length 5 and gives 0.5 + 0.5 *
        // 3 / 5 = 0.8. A sample at the origin has no direction, so the division is skipped and it
        // is centred.
        const float length = std::sqrt(sample.x * sample.x + sample.y * sample.y + sample.z * sample.z);
        pan = length > 0 ? 0.5f + 0.5f * sample.x / length : 0.5f;
    }
    MilesApplyVolumePan(*mixer, sample.voice, sample.volume, pan);
    mixer->SetRate(sample.voice, sample.rate);
}

// Replaces the sample's data and voice. The bytes are copied, so the caller's buffer need not
// outlive the call. The new voice starts with none of the old one's settings, which is why Apply
// runs last.
void Rebuild(Sample& sample, const void* data, std::uint32_t bytes)
{
    AudioMixer* mixer = AudioOutput();
    if (mixer && sample.voice)
        mixer->DestroyVoice(sample.voice);
    sample.voice = 0;
    // Drops a trailing partial frame: with 4-byte frames, 1003 bytes become 1000. If nothing is
    // left, the sample has no voice and Start ignores it.
    const std::uint32_t whole = bytes - bytes % static_cast<std::uint32_t>(sample.format.FrameBytes());
    sample.data = std::make_shared<std::vector<std::uint8_t>>(static_cast<const std::uint8_t*>(data),
                                                              static_cast<const std::uint8_t*>(data) + whole);
    if (mixer && whole > 0)
        sample.voice = mixer->CreateVoice(sample.data, sample.format);
    Apply(sample);
}

std::uint32_t Allocate(bool is3D)
{
    const std::uint32_t handle = g_nextSample++;
    g_samples[handle].is3D = is3D;
    return handle;
}

void Release(std::uint32_t handle)
{
    if (Sample* sample = Find(handle)) {
        if (AudioMixer* mixer = AudioOutput(); mixer && sample->voice)
            mixer->DestroyVoice(sample->voice);
        g_samples.erase(handle);
    }
}

void Start(std::uint32_t handle, bool fromStart)
{
    Sample* sample = Find(handle);
    AudioMixer* mixer = AudioOutput();
    // Leaves `started` false when there is no voice, so the status stays SMP_STOPPED instead of
    // turning into SMP_DONE.
    if (!sample || !mixer || !sample->voice)
        return;
    if (fromStart)
        mixer->SetPosition(sample->voice, 0);
    // The loop flag reaches the mixer only here, so a new loop count takes effect at the next
    // start or resume.
    mixer->Play(sample->voice, sample->loop);
    sample->started = true;
}

void Stop(std::uint32_t handle)
{
    Sample* sample = Find(handle);
    if (!sample)
        return;
    if (AudioMixer* mixer = AudioOutput(); mixer && sample->voice)
        mixer->Stop(sample->voice);
    sample->started = false;
}

std::uint32_t Status(std::uint32_t handle)
{
    const Sample* sample = Find(handle);
    if (!sample)
        return SMP_FREE;
    AudioMixer* mixer = AudioOutput();
    if (mixer && sample->voice && mixer->IsPlaying(sample->voice))
        return SMP_PLAYING;
    // A sample that was started and is no longer playing ran to its end; Stop clears the flag,
    // which tells the two cases apart.
    return sample->started ? SMP_DONE : SMP_STOPPED;
}

}  // namespace

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver) { return driver ? Allocate(false) : 0; }
void    AIL_release_sample_handle(HSAMPLE sample) { Release(sample); }

void AIL_init_sample(HSAMPLE handle)
{
    if (Sample* sample = Find(handle)) {
        // Saved first because Release destroys the entry that `sample` points to. The handle then
        // gets a fresh entry with default settings and no data, and stays valid for the caller.
        const bool is3D = sample->is3D;
        Release(handle);
        g_samples[handle].is3D = is3D;
    }
}

void AIL_set_sample_address(HSAMPLE handle, const void* data, std::uint32_t bytes)
{
    if (Sample* sample = Find(handle); sample && data)
        Rebuild(*sample, data, bytes);
}

void AIL_set_sample_type(HSAMPLE handle, int format, std::uint32_t)
{
    Sample* sample = Find(handle);
    if (!sample)
        return;
    // Any format other than the four tested here counts as 16-bit mono.
    sample->format.bits = format == DIG_F_MONO_8 || format == DIG_F_STEREO_8 ? 8 : 16;
    sample->format.channels = format == DIG_F_STEREO_8 || format == DIG_F_STEREO_16 ? 2 : 1;
    if (sample->data) {
        // Holds a second reference to the old bytes while Rebuild reads them and replaces
        // sample->data. The bytes are not converted, only cut into frames of the new size.
        const AudioData data = sample->data;
        Rebuild(*sample, data->data(), static_cast<std::uint32_t>(data->size()));
    }
}

void AIL_set_sample_loop_block(HSAMPLE, int, int) {}

void AIL_set_sample_loop_count(HSAMPLE handle, int count)
{
    // A count of 0 loops without end; any other count plays the sound once.
    if (Sample* sample = Find(handle))
        sample->loop = count == 0;
}

void AIL_set_sample_playback_rate(HSAMPLE handle, int rate)
{
    if (Sample* sample = Find(handle)) {
        sample->rate = std::clamp(rate, AudioMixer::kMinRate, AudioMixer::kMaxRate);
        Apply(*sample);
    }
}

void AIL_set_sample_volume_pan(HSAMPLE handle, float volume, float pan)
{
    if (Sample* sample = Find(handle)) {
        sample->volume = std::clamp(volume, 0.0f, 1.0f);
        // For a 3-D sample this value is stored but not heard, since Apply works out the pan from
        // the position.
        sample->pan = std::clamp(pan, 0.0f, 1.0f);
        Apply(*sample);
    }
}

void          AIL_start_sample(HSAMPLE sample) { Start(sample, true); }
void          AIL_stop_sample(HSAMPLE sample) { Stop(sample); }
void          AIL_resume_sample(HSAMPLE sample) { Start(sample, false); }
std::uint32_t AIL_sample_status(HSAMPLE sample) { return Status(sample); }

H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER provider)
{
    // The provider must be open at this moment; closing it later does not touch samples already
    // allocated.
    return MilesIsProviderOpen(provider) ? Allocate(true) : 0;
}

void AIL_release_3D_sample_handle(H3DSAMPLE sample) { Release(sample); }

int AIL_set_3D_sample_info(H3DSAMPLE handle, const AILSOUNDINFO* info)
{
    Sample* sample = Find(handle);
    if (!sample || !info || info->format != 1 || !info->data)
        return 0;
    // Format and rate must be in place before Rebuild, which uses the format to cut frames and
    // create the voice and passes the rate on through Apply.
    sample->format = {static_cast<int>(info->rate), info->channels, info->bits};
    if (!sample->format.IsValid())
        return 0;
    sample->rate = static_cast<int>(info->rate);
    Rebuild(*sample, info->data, info->data_len);
    return 1;
}

void AIL_set_3D_sample_loop_block(H3DSAMPLE, int, int) {}
void AIL_set_3D_sample_loop_count(H3DSAMPLE sample, int count) { AIL_set_sample_loop_count(sample, count); }
void AIL_set_3D_sample_distances(H3DSAMPLE, float, float) {}

void AIL_set_3D_position(H3DSAMPLE handle, float x, float y, float z)
{
    if (Sample* sample = Find(handle)) {
        sample->x = x;
        sample->y = y;
        sample->z = z;
        Apply(*sample);
    }
}

void AIL_set_3D_sample_volume(H3DSAMPLE handle, float volume)
{
    if (Sample* sample = Find(handle)) {
        sample->volume = std::clamp(volume, 0.0f, 1.0f);
        Apply(*sample);
    }
}

void          AIL_set_3D_sample_playback_rate(H3DSAMPLE sample, int rate) { AIL_set_sample_playback_rate(sample, rate); }
void          AIL_start_3D_sample(H3DSAMPLE sample) { Start(sample, true); }
void          AIL_stop_3D_sample(H3DSAMPLE sample) { Stop(sample); }
void          AIL_resume_3D_sample(H3DSAMPLE sample) { Start(sample, false); }
std::uint32_t AIL_3D_sample_status(H3DSAMPLE sample) { return Status(sample); }
