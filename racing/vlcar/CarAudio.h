#pragma once
// The least form of the car's sound: it keeps its reduced and player settings and its cues'
// flags and counts its impact and explosion cues. Impacts, scrapes and explosions play through
// the car's own impact set (group "Car Impacts"), which the car places each frame; the engine,
// horn and sirens play nothing yet. The car owns it. Main thread only.

#include <cstdint>

#include "racing/vlaudio/ImpactSound.h"
#include "racing/zel/src/vehicle/PartRoots.h"

class vlCarAudio : public vehAudio {
public:
    explicit vlCarAudio(bool reduced = false) : reduced(reduced) { impactSound.Init(); }
    virtual void Reset() { impactSound.Reset(); }
    virtual void Update() { impactSound.Update(); }
    // Where the car is and how fast it goes, for the sounds of this frame.
    void SetMotion(const Vector3& position, const Vector3& velocity)
    {
        impactSound.SetPosition(position);
        impactSound.SetVelocity(velocity);
    }
    // The nitro cue starts over.
    void RestartNitroCue() { ++nitroCues; }
    void ResetPickupCue() { pickupCue = 0; }
    // The horn button: each new press switches the horn.
    void SetHornButton(bool held)
    {
        if (held && !m_hornHeld)
            horn = !horn;
        m_hornHeld = held;
    }

    // An impact's sound: a hit or a scrape.
    enum ImpactKind { kHit, kScrape };
    void Impact(float strength, ImpactKind kind, bool /*scenery*/, bool upsideDown, int /*racer*/)
    {
        ++impacts[kind];
        impactSound.Trigger(strength, kind == kScrape, false, upsideDown);
    }
    void PlayExplosion()
    {
        ++explosions;
        impactSound.explosionPending = true;
    }

    bool         reduced;
    int          impacts[2] = {};
    int          explosions = 0;
    bool         explosionFlag = false;
    std::uint8_t player = 0;
    std::uint8_t gunFlag = 0;
    int          nitroCues = 0;
    int          pickupCue = 0;
    bool         horn = false;
    bool         targetLock = false;   // a fired power-up is locked on a car
    int          powerUpSound = 0;     // an active power-up's sound: 1 on
    bool         turboCue = false;     // the slipstream turbo has fired
    vlImpactSound impactSound{false};

private:
    bool m_hornHeld = false;
};
