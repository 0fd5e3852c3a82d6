#pragma once
// vlSoundFxArea: a positioned ambience heard inside any of several spheres, which starts again
// after a random pause (between `MinRetriggerTime` and `MaxRetriggerTime` seconds from the end
// of the last sound) or, with the bit of value 4 in `Looped`, loops. A sound named
// "Playlist:<name>" makes the area speak that playlist through the race speech instead.
//
// vlSoundFxAreaControl: its 3-D control, whose gain is the best of its spheres as heard by the
// listener nearest the first sphere: 0 beyond a sphere's outer radius (horizontally, or with
// the listener more than 1 below its centre), rising linearly to 1 at the inner radius. An
// inner radius equal to (or above) the outer gives 1 inside the outer radius and 0 at it.
// Without a listener this frame the gain stays.
//
// The area reads its data after the selector's: Looped, MinRetriggerTime, MaxRetriggerTime,
// then its control's Volume, InRadius/OutRadius, InRadius2/OutRadius2 ... per sphere (absent:
// 10 and 100), PanSetting and Doppler. Owned by its sound reference; main thread only;
// `Update` allocates nothing.

#include "racing/vlaudio/soundfx/SoundFx.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class sndBank;
class vlPlaylist;

class vlSoundFxAreaControl : public sndControl3D {
public:
    struct Sphere {
        Vector3 centre;
        float   inner, inner2, outer, outer2;
    };
    static constexpr int kMaxSpheres = 65535;

    // False when the control holds kMaxSpheres already.
    bool AddSphere(const Vector3& centre, float inner, float outer);
    void SetSphereRadii(int index, float inner, float outer);
    // Recomputes the gain from this frame's listeners.
    void UpdateGain() { ListenerTerms(); }

    // Copies this frame's listeners' hearing positions into `hearings`; returns their count.
    static int GatherHearings(Vector3 (&hearings)[kMaxListeners]);
    // The gain of `count` spheres as heard by the listener (of `listeners` hearing positions,
    // at least one) nearest the first sphere: the best of the spheres' gains. Unheard spheres
    // cost a squared-distance compare; a square root is taken only for spheres within reach.
    static float Gain(const Sphere* spheres, std::size_t count, const Vector3* hearings, int listeners);

    int           GetSphereCount() const { return static_cast<int>(m_spheres.size()); }
    const Sphere& GetSphere(int index) const { return m_spheres[static_cast<std::size_t>(index)]; }
    std::uint32_t GetModeFlags() const { return m_modeFlags; }
    void          AddModeFlags(std::uint32_t flags);

protected:
    void ListenerTerms() override;

private:
    std::vector<Sphere> m_spheres;
    std::uint32_t       m_modeFlags = 0;
};

class vlSoundFxArea : public vlSoundFxSelector {
public:
    enum Flags : std::uint8_t { kStartRequested = 1, kPlaying = 2, kLooped = 4 };

    vlSoundFxArea();
    ~vlSoundFxArea() override;

    void AddSound(const char* name) override;
    void Update() override;
    void Read(datAsciiTokenizer& tokens) override;
    void Stop();
    void SetVolumeGroup(sndVolumeGroup* group);
    void RegisterStreams(sndBank* bank, bool loop) const;

    vlSoundFxAreaControl& GetControl() { return m_control; }
    vlPlaylist*           GetPlaylist() const { return m_playlist.get(); }
    int                   GetFlags() const { return m_flags; }
    // True while the area is a looped one waiting, unheard, to start: its next Update changes
    // nothing unless one of its spheres can be heard.
    bool                  WaitsUnheard() const;
    float                 GetRetriggerTimer() const { return m_retriggerTimer; }

    float MinRetriggerTime = 0.0f;
    float MaxRetriggerTime = 0.0f;

private:
    void Trigger();
    // Playing, or a looped sound waiting unheard to start again.
    bool IsActive() const;

    vlSoundFxAreaControl        m_control;
    std::unique_ptr<vlPlaylist> m_playlist;
    int                         m_flags = 0;
    float                       m_retriggerTimer = 0.0f;
};
