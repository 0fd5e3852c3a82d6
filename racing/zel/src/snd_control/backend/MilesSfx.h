#pragma once
// milesSfx: one of the back end's 64 sound-effect voices: up to 8 layers (the samples of one
// key split) played together on 2-D or 3-D Miles sample handles, owned by an upper-half voice
// id while it plays. Handles are released by `Poll` once they finish (kept while paused) and by
// a hard stop. Main thread only, inside the flush.

#include "racing/zel/src/snd_control/backend/MilesBank.h"

#include "platform/miles/Miles.h"

#include <cstdint>

class milesSfx {
public:
    static constexpr int kLayers = 8;
    static constexpr std::uint16_t kNoOwner = 0xFFFF;

    // What a play needs from the back end.
    struct Context {
        HDIGDRIVER digital;
        HPROVIDER  provider;   // current 3-D provider, else the fallback, 0 when none
        float      masterGain;
    };

    // Plays `key` of `program` from `bank` (null when its slot is not loaded).
    void PlayMidi(const milesBank* bank, int slot, int program, int key, int volume, bool positional, int pitch,
                  const Context& context);
    void Stop();
    // Stops and releases every handle and frees the voice.
    void HardStop();
    void Pause();
    void Resume();
    void SetPitch(int cents);
    // `value` as (gain - 1) x 5000.
    void SetVolume(int value, float masterGain);
    void SetPosition(float x, float y, float z);
    void SetDistances(float minimum, float maximum);
    // Releases finished handles; frees the voice when nothing plays and it is not paused.
    // Answers whether a layer still plays.
    bool Poll();

    std::uint16_t Owner() const { return m_owner; }
    void          SetOwner(std::uint16_t owner) { m_owner = owner; }
    int           State() const { return m_state; }
    int           Bank() const { return m_bank; }

private:
    struct Layer {
        HSAMPLE                   sample = 0;
        H3DSAMPLE                 sample3D = 0;
        const milesProgramRecord* program = nullptr;
        const milesSplitRecord*   split = nullptr;
        const milesSampleRecord*  record = nullptr;
    };

    void ReleaseLayer(Layer& layer);
    bool IsPaused() const { return m_state == 24 || m_state == 25; }

    Layer         m_layers[kLayers];
    int           m_layerCount = 0;
    int           m_key = 0;
    int           m_bank = -1;
    std::uint16_t m_owner = kNoOwner;
    std::uint16_t m_state = 23;
};
