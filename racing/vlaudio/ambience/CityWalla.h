#pragma once
// vlCityWalla: the crowd and street ambience ("walla") of the hood the local player drives
// through. Each hood has its playlist "hood/<name>" (or none); once the car has been in a new
// hood for more than 2 s the ambience switches to that hood's playlist (at once when no hood
// plays yet), and it gets quieter with speed: 1.0 up to 40 mph, 0.25 from 140 mph, linear
// between. A position on no road neither switches nor restarts the hood timer; the volume
// still follows the speed.
//
// Owned by the audio manager from the city's creation to its deletion (absent with the option
// "nowalla" and in network races). Its control lives from `Setup` (race load) to
// `DeleteControl` (race unload); the playlists stay with the city. Plays in the "CityWalla"
// group. Main thread only; `Update` allocates nothing.

#include "racing/vlaudio/music/Playlist.h"
#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/snd_control/controls/Control.h"

#include <memory>
#include <string>
#include <vector>

class sndBank;
class vlVolumeGroup;

class vlCityWalla {
public:
    static constexpr float kQuietSpeed = 17.8816f;   // 40 mph
    static constexpr float kLoudSpeed = 62.5856f;    // 140 mph
    static constexpr float kSwitchTime = 2.0f;

    // `hoods`: the city's hood names, in its hood order.
    vlCityWalla(vlVolumeGroup* group, const std::vector<std::string>& hoods);
    ~vlCityWalla();
    vlCityWalla(const vlCityWalla&) = delete;
    vlCityWalla& operator=(const vlCityWalla&) = delete;

    void Setup(sndBank* streams);
    void DeleteControl() { m_control.reset(); m_streams = nullptr; }
    void Stop();
    // `hood`: the hood of the road under the car, -1 when the car is on no road.
    void Update(const Vector3& velocity, int hood, float dt);

    // 1.0 up to 40 mph, 0.25 from 140 mph.
    static float VolumeForSpeed(float speed);

    sndControl*    GetControl() const { return m_control.get(); }
    sndBank*       GetStreams() const { return m_streams; }
    int            GetCurrentHood() const { return m_currentHood; }
    vlPlaylist*    GetHoodPlaylist(int hood) const;
    vlVolumeGroup* GetGroup() const { return m_group; }

private:
    void PlayHood();

    vlVolumeGroup*                           m_group;
    std::vector<std::unique_ptr<vlPlaylist>> m_hoodPlaylists;
    std::unique_ptr<sndControl>              m_control;
    sndBank*                                 m_streams = nullptr;
    float                                    m_hoodTimer = 0.0f;
    int                                      m_currentHood = -1;
};
