#pragma once
// vlCarAudio: the sound of one car, in the form the race needs so far: its impact set (group
// "Car Impacts"), which the car places each frame, and, for a police car, its siren in the
// car's group; the engine and horn play nothing yet, and the cues of the car's boosts, power-ups
// and gun are kept as flags for them. Its tune "tune/vehicle/<car>.vehAudio" holds the blocks
// "Impact" (the impact set's classes and fillers) and, for a police car, "Siren" (its reverb).
//
// It tells the audio manager of the car's incidents for the race speech: a hard crash into the
// scenery, a bump into a car that is not racing, being damaged out and flying, and a player's
// bump into an opponent. The speech index `player` names the car: a player's index, or an
// opponent's with bit 7 set; an opponent's incidents name the opponent, and the speech answers
// those of the race's hookman.
//
// Owned by the car; created by the car's factory, which calls Init once. Main thread only.

#include <cstdint>
#include <memory>

#include "racing/vlaudio/ImpactSound.h"
#include "racing/vlaudio/RaceSpeech.h"
#include "racing/zel/src/vehicle/PartRoots.h"

class vlCar;
class vlSirenSound;
class vlVolumeGroup;

class vlCarAudio : public vehAudio {
public:
    static constexpr std::uint8_t kOpponentBit = 0x80;

    explicit vlCarAudio(bool reduced = false);
    ~vlCarAudio() override;

    // The car and its sounds: a siren in `group` when the car is a police car, then the tune
    // "<name>_o" and over it "<name>" (the reduced set reads "<name>_o" again).
    void Init(const vlCar* car, const char* name, vlVolumeGroup* group);
    void AddFields(datParser& parser) override;
    virtual void Reset();
    virtual void Update();
    // Where the car is and how fast it goes, for the sounds of this frame.
    void SetMotion(const Vector3& position, const Vector3& velocity);
    // The nitro cue starts over.
    void RestartNitroCue() { ++nitroCues; }
    void ResetPickupCue() { pickupCue = 0; }
    // The horn button: each new press switches the siren of a police car, else the horn.
    void SetHornButton(bool held);
    // Computer-driven police cars switch their siren; other cars have none.
    void SetSiren(bool on);

    // An impact's sound: a hit or a scrape. `scenery`: the other object stands still; `other`:
    // the other car's speech index, -1 when it is not racing.
    enum ImpactKind { kHit, kScrape };
    void Impact(float strength, ImpactKind kind, bool scenery, bool upsideDown, int other);
    // The car is damaged out: a siren winds down, and the speech hears of it.
    void Wipeout();
    void PlayExplosion() { impactSound.explosionPending = true; }

    vlSirenSound* GetSiren() const { return m_siren.get(); }

    bool         reduced;
    bool         explosionFlag = false;
    std::uint8_t player = 0;   // the speech index
    std::uint8_t gunFlag = 0;
    int          nitroCues = 0;
    int          pickupCue = 0;
    bool         horn = false;
    bool         targetLock = false;   // a fired power-up is locked on a car
    int          powerUpSound = 0;     // an active power-up's sound: 1 on
    bool         turboCue = false;     // the slipstream turbo has fired
    vlImpactSound impactSound{false};

private:
    // An incident for the race speech: a player's cue with the player's index, or an
    // opponent's cue with the opponent's index.
    void Say(vlRaceSpeech::Cue playerCue, vlRaceSpeech::Cue opponentCue) const;
    // No wheel on the ground and nothing within 3 m below the car.
    bool IsAirborne() const;

    const vlCar*                  m_car = nullptr;
    std::unique_ptr<vlSirenSound> m_siren;
    Vector3                       m_position{0.0f, 0.0f, 0.0f};
    bool                          m_hornHeld = false;
};
