#pragma once
// vlCarAudio: the sound of one car. The engine is three layers of looping samples
// (vlEngineSampleBank: light load, full load, and the full-load samples an octave lower under
// overload) mixed by a load ("stress") from the engine torque and a level from the engine speed
// and throttle; the tyres and suspension are vlWheelSounds; beside them the impact set (group
// "Car Impacts"), horn, gear changes, wind, fire, backfires, a police car's siren, the cues of
// the car's nitro, turbo and pickups, the gun and the power-up sounds.
//
// Tune "tune/vehicle/<car>.vehAudio": `Bank` (the car's sample bank), `Volume`, the stress
// torques, `RPMCurve`, `VolDropTime`, `VolDropMinVol`, and the blocks "Unstressed", "Stressed",
// "Wheels", "Impact", "Horn", "GearShift", and where the car has them "Siren", "Fire",
// "WindNoise". The full set reads "<car>_o" and then "<car>" over it; the reduced set (remote
// and split-screen players, computer-driven cars) has no wind, fire or event cues and reads
// "<car>_o" only. Values the maths divides by (equal stress torques, `VolDropTime` 0) and
// non-finite values keep their defaults, with a warning.
//
// It tells the audio manager of the car's incidents for the race speech: a hard crash into the
// scenery, a bump into a car that is not racing, being damaged out and flying, and a player's
// bump into an opponent. The speech index `player` names the car: a player's index, or an
// opponent's with bit 7 set.
//
// Owned by the car; created by the car's factory, which calls Init once; updated by the car
// manager each frame after the car has given its motion. Main thread only; Update allocates
// nothing.

#include <cstdint>
#include <memory>

#include "racing/vlaudio/speech/RaceSpeech.h"
#include "racing/vlaudio/vehicle/ImpactSound.h"
#include "racing/vlcar/audio/CarSoundParts.h"
#include "racing/vlcar/audio/EngineSampleBank.h"
#include "racing/vlcar/audio/WheelSounds.h"
#include "racing/zel/src/vehicle/PartRoots.h"

class sndBank;
class sndControl3D;
class vlCar;
class vlSirenSound;
class vlSoundFx3D;
class vlVolumeGroup;

class vlCarAudio : public vehAudio {
public:
    static constexpr std::uint8_t kOpponentBit = 0x80;
    static constexpr int          kNameSize = 32;
    enum HudCue : int { kHudNitro, kHudTurbo };
    enum EventCue : int { kEventPowerUp, kEventFlagPickup, kEventFlagDelivered, kEventFlagLost };
    enum Layer : int { kOverload, kStressed, kUnstressed, kLayerCount };

    explicit vlCarAudio(bool reduced = false);
    ~vlCarAudio() override;

    // The car and its sounds in `group`: a siren when the car is a police car, the tunes, the
    // car's bank (its pitch varied by how many cars share it), the engine layers and the rest.
    void Init(const vlCar* car, const char* name, vlVolumeGroup* group);
    void AddFields(datParser& parser) override;
    virtual void Reset();
    virtual void Update();
    // Loads the bank's samples for this car (the race does this when it places the cars).
    void AddBankUser();
    // Where the car is and how fast it goes, for the sounds of this frame.
    void SetMotion(const Vector3& position, const Vector3& velocity);
    // The cue plays at the next update.
    void RequestHud(HudCue cue);
    void RequestEvent(EventCue cue);
    // Without a siren the horn sounds while the button is held; with one, each new press
    // switches the siren and the horn stays silent.
    void HornButton(bool pressed);
    // Computer-driven police cars switch their siren; other cars have none.
    void SetSiren(bool on);

    // An impact's sound: a hit or a scrape. `scenery`: the other object stands still; `other`:
    // the other car's speech index, -1 when it is not racing.
    enum ImpactKind { kHit, kScrape };
    void Impact(float strength, ImpactKind kind, bool scenery, bool upsideDown, int other);
    // The car is damaged out: a siren winds down, and the speech hears of it.
    void Wipeout();
    void Explode() { impactSound.explosionPending = true; }
    bool IsSheltered() const { return wheels.IsSheltered() || shelterOverride > 0.0f; }

    vlSirenSound*       GetSiren() const { return m_siren.get(); }
    vlPowerUpSounds*    GetPowerUpSounds() const { return m_powerUps.get(); }
    vlWindSound*        GetWind() const { return m_wind.get(); }
    vlCarFireSound*     GetFire() const { return m_fire.get(); }
    vlEngineSampleBank& GetLayer(Layer layer) { return m_layers[layer]; }
    int                 GetHudRequest() const { return m_hudRequest; }
    int                 GetEventRequest() const { return m_eventRequest; }
    float               GetLevel() const { return m_level; }
    float               GetStress() const { return m_stress; }
    float               GetPitchFactor() const { return m_pitch; }
    const vlSoundFx3D*  GetBackfires() const { return m_backfires.get(); }
    const vlSoundFx3D*  GetHudSounds() const { return m_hud.get(); }
    sndControl3D*       GetGun(int control) const { return m_gun[control].get(); }

    char             Bank[kNameSize] = {};
    float            Volume = 1.0f;
    float            NoStressTorque = 0.0f;
    float            MidStressTorque = 50.0f;
    float            RPMCurve = 1.2f;
    float            FullStressTorque = 100.0f;
    float            VolDropTime = 7.6f;
    float            VolDropMinVol = 0.5f;
    bool             reduced;
    std::uint8_t     player = 0;   // the speech index
    std::uint8_t     gunFlag = 0;
    bool             targetLock = false;   // a fired power-up is locked on a car
    float            shelterOverride = 0.0f;
    vlWheelSounds    wheels;
    vlImpactSound    impactSound{false};
    vlHornSound      horn;
    vlGearShiftSound gearShift;

private:
    void CheckTune();
    void UpdateEngine(float dt);
    void UpdateBackfire(float dt, float rawLevel);
    void UpdateWheels();
    void UpdateCues();
    // An incident for the race speech: a player's cue with the player's index, or an
    // opponent's cue with the opponent's index.
    void Say(vlRaceSpeech::Cue playerCue, vlRaceSpeech::Cue opponentCue) const;
    // No wheel on the ground and nothing within 3 m below the car.
    bool IsAirborne() const;

    const vlCar*                     m_car = nullptr;
    vlVolumeGroup*                   m_group = nullptr;
    sndBank*                         m_bank = nullptr;   // one reference held while named
    bool                             m_bankLoaded = false;
    vlEngineSampleBank               m_layers[kLayerCount];
    std::unique_ptr<vlSirenSound>    m_siren;
    std::unique_ptr<vlWindSound>     m_wind;
    std::unique_ptr<vlCarFireSound>  m_fire;
    std::unique_ptr<vlPowerUpSounds> m_powerUps;
    std::unique_ptr<vlSoundFx3D>     m_backfires;
    std::unique_ptr<vlSoundFx3D>     m_hud;
    std::unique_ptr<vlSoundFx3D>     m_events;
    std::unique_ptr<vlSoundFx3D>     m_nitroLoop;
    std::unique_ptr<sndControl3D>    m_gun[2];
    int                              m_hudRequest = -1;
    int                              m_eventRequest = -1;
    Vector3                          m_position{0.0f, 0.0f, 0.0f};
    Vector3                          m_velocity{0.0f, 0.0f, 0.0f};
    bool                             m_hornHeld = false;
    float                            m_pitch = 1.0f;
    float                            m_level = 0.0f;
    float                            m_stress = 0.0f;
    float                            m_drop = 0.0f;
    float                            m_throttle = 0.0f;
    float                            m_engineVolume = 1.0f;
    float                            m_accumulated = 0.0f;
    float                            m_backfireTimer = 0.0f;
    float                            m_sinceLift = 0.0f;
};
