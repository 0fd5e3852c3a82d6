#pragma once
// vlSirenSound: the police siren of one car. Rows with three patterns alternate between the
// long wail (6 to 16 s) and, at random, the rapid (2 to 7 s) or hi-low (2 to 3 s) pattern; a
// row with variants ("p_sirens") keeps one sound and hands successive sirens its variants in
// turn. The pitch is random in [0.9, 1.1); a dying siren winds its pitch down by the frame-time
// fraction each frame to 0.125 and is then silent. While it plays it asks the audio manager for
// a reverb level between ReverbFurthest and ReverbClosest by its distance gain.
//
// Owned by vehicle audio, traffic vehicle audio or the main menu, which set `active` and
// `dying` directly and call Init before the first Update. A type index of 12 or more uses row
// 0. The siren loads its row's bank for its lifetime and owns its control. Main thread only.

#include "racing/zel/src/math/Vector.h"

#include <memory>

class datParser;
class sndControl3D;
class vlVolumeGroup;

class vlSirenSound {
public:
    static constexpr int   kNameSize = 32;
    static constexpr float kDeadPitch = 0.125f;
    // A row of the siren table: its bank, variant count and the sounds of its three patterns.
    struct Row;

    explicit vlSirenSound(int type);
    ~vlSirenSound();
    vlSirenSound(const vlSirenSound&) = delete;
    vlSirenSound& operator=(const vlSirenSound&) = delete;

    void Init(vlVolumeGroup* group);
    void SetPosition(const Vector3& position);
    void SetDoppler(bool on);
    void Update();
    void Stop();
    // The reverb fields, in the owner's tune block.
    void AddFields(datParser& parser);

    bool  active = false;
    bool  dying = false;
    float ReverbClosest = 0.2f;
    float ReverbFurthest = 0.8f;

    int           GetPattern() const { return m_pattern; }
    float         GetPitch() const { return m_pitch; }
    float         GetPatternTimer() const { return m_patternTimer; }
    const char*   GetSoundName() const { return m_name; }
    sndControl3D* GetControl() const { return m_control.get(); }

private:
    void NextPattern(float& volume);

    const Row*                    m_row;
    std::unique_ptr<sndControl3D> m_control;
    char                          m_name[kNameSize] = {};
    int                           m_variant = 0;
    int                           m_pattern = 0;
    float                         m_patternVolume[3] = {1.0f, 1.0f, 1.0f};
    float                         m_patternTimer = 0.0f;
    float                         m_pitch = 1.0f;
};
