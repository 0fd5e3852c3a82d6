/*
 * Sounds one key of a bank program as a voice of layered Miles samples, either flat 2-D or
 * positional 3-D. PlayMidi picks the split, fills the layers and starts them; the setters then
 * adjust the layers that hold a handle. Poll has to be called regularly, since it notices finished
 * layers, gives their handles back and frees the voice. Layers point into the bank's records and
 * audio, so the bank must stay loaded until they are released.
 */
#include "racing/zel/src/snd_control/backend/MilesSfx.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/snd_control/DriverCommands.h"

#include <algorithm>
#include <cmath>

namespace {
std::uint32_t Status(HSAMPLE sample, H3DSAMPLE sample3D)
{
    return sample ? AIL_sample_status(sample) : AIL_3D_sample_status(sample3D);
}
bool StillPlays(std::uint32_t status) { return status == SMP_PLAYING || status == SMP_PLAYINGBUTRELEASED; }
}  // namespace

void milesSfx::ReleaseLayer(Layer& layer)
{
    if (layer.sample) {
        AIL_stop_sample(layer.sample);
        AIL_release_sample_handle(layer.sample);
    }
    if (layer.sample3D) {
        AIL_stop_3D_sample(layer.sample3D);
        AIL_release_3D_sample_handle(layer.sample3D);
    }
    layer = {};
}

void milesSfx::PlayMidi(const milesBank* bank, int slot, int program, int key, int volume, bool positional, int pitch,
                        const Context& context)
{
    for (Layer& layer : m_layers)
        ReleaseLayer(layer);
    m_layerCount = 0;
    if (!bank) {
        coreErrorf("milesSfx::PlayMidi(): Bank %d not loaded!", slot);
        m_owner = kNoOwner;
        return;
    }
    if (program < 0 || program >= static_cast<int>(bank->Programs().size())) {
        coreErrorf("milesSfx::PlayMidi(): Invalid program number %d!", program);
        m_owner = kNoOwner;
        return;
    }
    const milesProgramRecord& record = bank->Programs()[program];
    // The first split whose inclusive key range holds the key wins: with 0-59 and 60-127, key 60
    // takes the second.
    const auto split = std::find_if(record.splits.begin(), record.splits.end(),
                                    [key](const milesSplitRecord& s) { return s.lowKey <= key && key <= s.highKey; });
    if (split == record.splits.end())
        return;
    m_state = sndSfxPlaying;
    m_key = key;
    m_bank = slot;
    // Samples beyond kLayers are not played.
    m_layerCount = std::min(static_cast<int>(split->samples.size()), kLayers);
    for (int i = 0; i < m_layerCount; ++i) {
        Layer& layer = m_layers[i];
        const milesSampleRecord& sample = split->samples[i];
        layer.program = &record;
        layer.split = &*split;
        layer.record = &sample;
        if (!positional) {
            layer.sample = AIL_allocate_sample_handle(context.digital);
            if (!layer.sample) {
                coreErrorf("milesSfx::PlayMidi(): Failed to get sample handle! %s", AIL_last_error());
                continue;
            }
            AIL_init_sample(layer.sample);
            AIL_set_sample_address(layer.sample, sample.data, sample.dataLength);
            AIL_set_sample_type(layer.sample, DIG_F_MONO_16, 0);
            if (sample.loop) {
                AIL_set_sample_loop_block(layer.sample, 0, -1);
                AIL_set_sample_loop_count(layer.sample, 0);
                m_state = sndSfxLooping;
            }
        } else {
            layer.sample3D = context.provider ? AIL_allocate_3D_sample_handle(context.provider) : 0;
            if (!layer.sample3D) {
                coreErrorf("milesSfx::PlayMidi(): Failed to get 3d sample handle! %s", AIL_last_error());
                continue;
            }
            // The 44100 does not last: SetPitch below sets the rate from the record before the
            // sample starts.
            const AILSOUNDINFO info{1, sample.data, sample.dataLength, 44100, 16, 1};
            AIL_set_3D_sample_info(layer.sample3D, &info);
            if (sample.loop) {
                // loopStart is in frames and Miles wants bytes: 16 / 8 * 1000 turns frame 1000
                // into byte 2000. The -1 stands for the end of the sample.
                AIL_set_3D_sample_loop_block(layer.sample3D, static_cast<int>(sample.bitsPerSample / 8 * sample.loopStart), -1);
                AIL_set_3D_sample_loop_count(layer.sample3D, 0);
                m_state = sndSfxLooping;
            }
            AIL_set_3D_sample_distances(layer.sample3D, 100000.0f, 1.0f);
        }
    }
    SetPitch(pitch);
    // Turns 0..127 into the command range -5000..0: 64 gives 2519 - 5000 = -2481. Pitch and volume
    // are set before the start loop so that no layer is heard at a wrong rate or level.
    SetVolume(volume * 5000 / 127 - 5000, context.masterGain);
    for (int i = 0; i < m_layerCount; ++i) {
        if (m_layers[i].sample)
            AIL_start_sample(m_layers[i].sample);
        else if (m_layers[i].sample3D)
            AIL_start_3D_sample(m_layers[i].sample3D);
    }
}

void milesSfx::SetPitch(int cents)
{
    for (int i = 0; i < m_layerCount; ++i) {
        const Layer& layer = m_layers[i];
        if (!layer.sample && !layer.sample3D)
            continue;
        // Key 72 on a sample with root 60 and no transposes is 12 semitones, or 1200 cents, which
        // doubles 22050 to 44100. The clamp works on the double, so the value fits an int.
        const int semitones = layer.split->transpose - layer.record->rootKey + layer.program->transpose + m_key;
        const double total = semitones * 100.0 + layer.record->fineTune + layer.split->fineTune + cents +
                             layer.program->fineTune;
        const double rate = std::pow(2.0, total / 1200.0) * layer.record->samplesPerSecond;
        const int clamped = static_cast<int>(std::clamp(rate, 100.0, 200000.0));
        if (layer.sample)
            AIL_set_sample_playback_rate(layer.sample, clamped);
        else
            AIL_set_3D_sample_playback_rate(layer.sample3D, clamped);
    }
}

void milesSfx::SetVolume(int value, float masterGain)
{
    for (int i = 0; i < m_layerCount; ++i) {
        const Layer& layer = m_layers[i];
        if (!layer.sample && !layer.sample3D)
            continue;
        // 127 is full level in each of the three volumes. With all at 127, a master gain of 1 and
        // value -2500, g is 0.5; a 2-D sample gets 0.5 and a 3-D one its square root, about 0.71.
        // A value below -5000 makes g negative, which max keeps away from the root.
        const float g = static_cast<float>(layer.record->volume * layer.split->volume * layer.program->volume) /
                        (127.0f * 127.0f * 127.0f) * masterGain * static_cast<float>(value + 5000) * 0.0002f;
        if (layer.sample)
            AIL_set_sample_volume_pan(layer.sample, g, 0.5f);
        else
            AIL_set_3D_sample_volume(layer.sample3D, std::clamp(std::sqrt(std::max(g, 0.0f)), 0.0f, 1.0f));
    }
}

void milesSfx::SetPosition(float x, float y, float z)
{
    for (int i = 0; i < m_layerCount; ++i)
        if (m_layers[i].sample3D)
            AIL_set_3D_position(m_layers[i].sample3D, x, y, -z);   // the z axis is mirrored
}

void milesSfx::SetDistances(float minimum, float maximum)
{
    for (int i = 0; i < m_layerCount; ++i)
        if (m_layers[i].sample3D)
            AIL_set_3D_sample_distances(m_layers[i].sample3D, maximum, minimum);
}

// Handles and bank number are kept here; the next Poll finds the layers stopped and releases them.
// The owner is cleared at once.
void milesSfx::Stop()
{
    m_state = sndSfxStopped;
    for (int i = 0; i < m_layerCount; ++i) {
        if (m_layers[i].sample)
            AIL_stop_sample(m_layers[i].sample);
        if (m_layers[i].sample3D)
            AIL_stop_3D_sample(m_layers[i].sample3D);
    }
    m_owner = kNoOwner;
}

// Unlike Stop, gives the handles back at once, so no layer points into a bank afterwards.
void milesSfx::HardStop()
{
    for (Layer& layer : m_layers)
        ReleaseLayer(layer);
    m_layerCount = 0;
    m_state = sndSfxStopped;
    m_bank = -1;
    m_owner = kNoOwner;
}

void milesSfx::Pause()
{
    if (m_state != sndSfxPlaying && m_state != sndSfxLooping)
        return;
    // Two paused states remember whether the voice was looping, so Resume can restore the right
    // one. Stopping a Miles sample keeps its position, and resuming goes on from there.
    m_state = m_state == sndSfxPlaying ? sndSfxPaused : sndSfxPausedLoop;
    for (int i = 0; i < m_layerCount; ++i) {
        if (m_layers[i].sample)
            AIL_stop_sample(m_layers[i].sample);
        if (m_layers[i].sample3D)
            AIL_stop_3D_sample(m_layers[i].sample3D);
    }
}

void milesSfx::Resume()
{
    if (!IsPaused())
        return;
    m_state = m_state == sndSfxPaused ? sndSfxPlaying : sndSfxLooping;
    for (int i = 0; i < m_layerCount; ++i) {
        if (m_layers[i].sample)
            AIL_resume_sample(m_layers[i].sample);
        if (m_layers[i].sample3D)
            AIL_resume_3D_sample(m_layers[i].sample3D);
    }
}

// Returns true while a layer sounds. A paused voice gives false but keeps its handles and state,
// because its samples look finished while they are only stopped.
bool milesSfx::Poll()
{
    bool busy = false;
    for (int i = 0; i < m_layerCount; ++i) {
        Layer& layer = m_layers[i];
        if (!layer.sample && !layer.sample3D)
            continue;
        if (StillPlays(Status(layer.sample, layer.sample3D)))
            busy = true;
        else if (!IsPaused())
            ReleaseLayer(layer);
    }
    if (!busy && !IsPaused()) {
        m_state = sndSfxStopped;
        m_bank = -1;
        m_owner = kNoOwner;
    }
    return busy;
}
