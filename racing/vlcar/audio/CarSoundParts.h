#pragma once
// The car audio's small sounds, each one or three 3-D controls in the car's volume group, placed
// at the car and updated every frame by the car audio:
//   vlHornSound       the horn, playing while its active flag is set (tune block "Horn").
//   vlGearShiftSound  one sample per gear change into a forward gear, pitched by the engine's
//                     RPM over the sample's recorded RPM (tune block "GearShift").
//   vlCarFireSound    a burning car: louder and lower over 4 s.
//   vlWindSound       wind noise from `MinSpeed` up to full volume at `MaxSpeed` ("WindNoise").
//   vlPowerUpSounds   the power-up sparkles, activation and the fade of a spent power-up.
// Names stay within their 32-byte fields. CheckTune replaces values that divide (a recorded RPM
// or a wind speed span that is not positive) by the defaults, with a warning. Each owns its
// controls; main thread only; updates allocate nothing.

#include "racing/zel/src/math/Vector.h"

#include <memory>

class datParser;
class sndControl3D;
class sndVolumeGroup;

class vlHornSound {
public:
    static constexpr int kNameSize = 32;

    vlHornSound();
    ~vlHornSound();
    void AddFields(datParser& parser);
    void Init(sndVolumeGroup* group);
    void SetPosition(const Vector3& position);
    void Update();
    void Stop();
    sndControl3D* GetControl() const { return m_control.get(); }

    char  Sample[kNameSize] = {};
    float Volume = 1.0f;
    bool  active = false;

private:
    std::unique_ptr<sndControl3D> m_control;
};

class vlGearShiftSound {
public:
    static constexpr int kNameSize = 32;

    vlGearShiftSound();
    ~vlGearShiftSound();
    void AddFields(datParser& parser);
    void CheckTune();
    void Init(sndVolumeGroup* group);
    void SetPosition(const Vector3& position);
    void SetLevel(float level) { m_rpm = MinRPM + (MaxRPM - MinRPM) * level; }
    // A change into a forward gear (2 and up) is played at the next update.
    void SetGear(int gear);
    void Update();
    void Stop();
    sndControl3D* GetControl() const { return m_control.get(); }
    bool          IsPending() const { return m_pending; }

    char  UpSample[kNameSize] = {};
    char  DownSample[kNameSize] = {};
    float Volume = 1.0f;
    float UpShiftRPM = 4000.0f;
    float DownShiftRPM = 3000.0f;
    float MinRPM = 1000.0f;
    float MaxRPM = 5500.0f;
    // The engine's light-load and full-load volumes, set by the car audio every frame.
    float lightVolume = 0.0f;
    float fullVolume = 0.0f;

private:
    bool                          m_pending = false;
    bool                          m_up = false;
    int                           m_gear = 0;
    float                         m_rpm = 1000.0f;
    std::unique_ptr<sndControl3D> m_control;
};

class vlCarFireSound {
public:
    vlCarFireSound();
    ~vlCarFireSound();
    void Init(sndVolumeGroup* group);
    void SetPosition(const Vector3& position);
    void Update();
    void Stop();
    sndControl3D* GetControl() const { return m_control.get(); }

    bool active = false;

private:
    float                         m_ramp = 0.0f;
    std::unique_ptr<sndControl3D> m_control;
};

class vlWindSound {
public:
    static constexpr int kNameSize = 32;

    vlWindSound();
    ~vlWindSound();
    void AddFields(datParser& parser);
    void CheckTune();
    // Without a `Sample` the wind has no control and stays silent.
    void Init(sndVolumeGroup* group);
    void SetPosition(const Vector3& position);
    void Update();
    void Stop();
    sndControl3D* GetControl() const { return m_control.get(); }

    float speed = 0.0f;
    char  Sample[kNameSize] = {};
    float MinSpeed = 8.0f;
    float MaxSpeed = 55.0f;
    float MaxSpeedVolume = 1.0f;

private:
    std::unique_ptr<sndControl3D> m_control;
};

class vlPowerUpSounds {
public:
    static constexpr int kSounds = 3;

    vlPowerUpSounds();
    ~vlPowerUpSounds();
    void Init(sndVolumeGroup* group);
    // The active power-up's sparkles: switching off fades them out.
    void SetActive(bool on);
    // 0: the activation fades; any other value: the spent power-up's sparkles fade.
    void Trigger(int value);
    void SetPosition(const Vector3& position);
    void Update();
    void Stop();
    sndControl3D* GetControl(int sound) const { return m_controls[sound].get(); }

private:
    float                         m_timers[kSounds] = {};
    bool                          m_flags[kSounds] = {};
    std::unique_ptr<sndControl3D> m_controls[kSounds];
};
