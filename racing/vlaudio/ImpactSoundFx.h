#pragma once
// vlImpactSoundFx: a set of interchangeable one-shot sounds with an inner and outer radius,
// played at a position in a volume group. This least form keeps the names, radii and volume
// and counts a set as playing from PlayAt to Stop; it starts no sound yet. Main thread only.

#include "racing/zel/src/math/Vector.h"

#include <string>
#include <vector>

class sndVolumeGroup;

class vlImpactSoundFx {
public:
    void SetNumSounds(int count) { m_names.reserve(count > 0 ? static_cast<std::size_t>(count) : 0); }
    void AddSound(const char* name) { m_names.emplace_back(name); }
    void SetRadii(float inner, float outer)
    {
        m_inner = inner;
        m_outer = outer;
    }
    void SetVolume(float volume) { m_volume = volume; }
    // `restart`: an active sound of the set stops first.
    void PlayAt(const Vector3& position, sndVolumeGroup* group, bool /*restart*/)
    {
        m_position = position;
        m_group = group;
        m_playing = true;
        ++m_plays;
    }
    void Stop() { m_playing = false; }
    bool IsPlaying() const { return m_playing; }

    float GetVolume() const { return m_volume; }
    int   GetPlayCount() const { return m_plays; }
    const Vector3&  GetPosition() const { return m_position; }
    sndVolumeGroup* GetGroup() const { return m_group; }
    float GetInnerRadius() const { return m_inner; }
    float GetOuterRadius() const { return m_outer; }
    const std::vector<std::string>& GetNames() const { return m_names; }

private:
    std::vector<std::string> m_names;
    Vector3                  m_position{0, 0, 0};
    sndVolumeGroup*          m_group = nullptr;
    float                    m_inner = 10.0f;
    float                    m_outer = 40.0f;
    float                    m_volume = 1.0f;
    int                      m_plays = 0;
    bool                     m_playing = false;
};
