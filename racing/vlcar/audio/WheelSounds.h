#pragma once
// vlWheelSounds: the sound of a car's tyres and suspension: the squeal of slipping wheels, a
// burnout or a run on two wheels; the rolling sound of the surface under the wheels (from the
// city's surface sound list, water while the car floats, the wet samples in rain); a one-shot
// sound when the surface changes; and the suspension's thumps on hard landings. It also tells
// whether the ground under the car shelters it (the audio manager mutes the weather for it).
//
// The car audio feeds it every wheel each frame (SetWheel, then the car's velocity, burnout and
// water state) and calls Update. It keeps four wheels: a fifth and sixth wheel of a chassis are
// ignored. The squeal volume follows the envelope `SquealEnvelope0`..`3` at skid amounts 0,
// 1/3, 2/3 and 1, interpolated inside each third. Tune block "Wheels" of the car's sound; the
// names stay within their 32-byte fields. Owns its controls; main thread only; Update
// allocates nothing.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <memory>

class datParser;
class phSurface;
class sndControl3D;
class sndVolumeGroup;
class vlSoundFx3D;

class vlWheelSounds {
public:
    static constexpr int kNameSize = 32;
    static constexpr int kMaxWheels = 4;
    // The surface sound list's entry for a car in water.
    static constexpr int kWaterSurface = 6;

    vlWheelSounds();
    ~vlWheelSounds();
    vlWheelSounds(const vlWheelSounds&) = delete;
    vlWheelSounds& operator=(const vlWheelSounds&) = delete;

    void SetDefaults(int wheelCount);
    void AddFields(datParser& parser);
    void Init(sndVolumeGroup* group);
    void Reset();
    // Wheels 4 and above are ignored.
    void SetWheel(int index, float slip, const phSurface* surface, bool contact, float suspensionSpeed);
    void SetVelocity(const Vector3& velocity) { m_speed = velocity.Mag(); }
    void SetBurnout(float level) { m_burnout = level; }
    void SetInWater(bool inWater) { m_inWater = inWater; }
    int  CountWheelsOnGround() const;
    void Update(const Vector3& position, const Vector3& velocity, sndVolumeGroup* group);

    // The squeal volume of a skid amount above 0 (at most 1).
    float SquealEnvelope(float skid) const;

    bool  IsSheltered() const { return m_sheltered; }
    bool  IsSecondSheltered() const { return m_secondSheltered; }
    float GetSquealVolume() const { return m_squealVolume; }
    float GetSquealPitch() const { return m_squealPitch; }
    float GetSurfaceVolume() const { return m_surfaceVolume; }
    float GetRamp() const { return m_ramp; }
    int   GetSurfaceIndex() const { return m_surfaceIndex; }
    sndControl3D* GetSquealControl() const { return m_squeal.get(); }
    sndControl3D* GetDriveControl() const { return m_drive.get(); }
    sndControl3D* GetOneShotControl() const { return m_oneShot.get(); }

    char  Sample[kNameSize] = {};
    float SkidStartPitch = 1.4f;
    float SkidEndPitch = 1.0f;
    float SquealEnvelope0 = 0.8f;
    float SquealEnvelope1 = 0.5f;
    float SquealEnvelope2 = 0.5f;
    float SquealEnvelope3 = 1.0f;
    float SquealFrequencyMultiplier = 2.0f;
    float MasterVolume = 1.0f;
    // Read and written with the tune; only SurfEndVol and SurfVolMultiplier act on the sound.
    float SurfStartVol = 0.0f;
    float SurfEndVol = 0.65f;
    float SurfStartPitch = 1.0f;
    float SurfEndPitch = 1.0f;
    float SurfFreqMultiplier = 1.0f;
    float SurfVolMultiplier = 0.05f;

private:
    struct Wheel {
        float        slip = 0.0f;
        std::int8_t  surface = -1;
        bool         contact = false;
        std::int8_t  shelter = 0;
        float        suspensionSpeed = 0.0f;
    };
    // Picks the samples of a new surface index or shelter state.
    void ChangeSurface(const Vector3& position, const Vector3& velocity);

    Wheel m_wheels[kMaxWheels];
    int   m_wheelCount = 0;
    float m_speed = 0.0f;
    float m_burnout = 0.0f;
    bool  m_inWater = false;
    float m_ramp = 0.0f;
    float m_squealScale = 1.0f;
    int   m_surfaceIndex = 0;
    bool  m_driveFlag = false;
    bool  m_sheltered = false;
    bool  m_secondSheltered = false;
    bool  m_shelteredBefore = false;
    float m_squealVolume = 1.0f;
    float m_squealPitch = 0.0f;
    float m_surfaceVolume = 1.0f;
    float m_surfacePitch = 1.0f;
    char  m_driveSample[kNameSize] = {};
    char  m_squealSample[kNameSize] = {};

    std::unique_ptr<sndControl3D> m_squeal;
    std::unique_ptr<sndControl3D> m_drive;
    std::unique_ptr<sndControl3D> m_oneShot;
    std::unique_ptr<vlSoundFx3D>  m_lightThumps;
    std::unique_ptr<vlSoundFx3D>  m_heavyThumps;
};
