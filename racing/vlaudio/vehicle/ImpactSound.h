#pragma once
// vlImpactSound: the impact noise of one vehicle. An impact plays one of three size classes
// chosen by its force (Small below 20000, Medium below 50000, else Large), at a volume between
// the class's MinVolume and MaxVolume by where the force lies above the class below; a class
// that plays keeps smaller impacts from being heard. Fillers (car top, sweetener or glass)
// follow a class's impact at random delays, one a frame at most; a scrape loops with a volume
// and pitch that follow the speed, and its start sounds as an impact; an explosion plays its
// own set.
//
// Owned by vehicle audio (with its own flag) or traffic vehicle audio (impactsFlag set, group
// "Impacts"; else "Car Impacts"). Init before the first Update. The owner reports impacts and
// scrapes with Trigger and sets `explosionPending`; each Update consumes them. Classes whose
// MaxForce equals the bound below give ratio 1 (no division by zero). Main thread only.

#include "racing/vlaudio/vehicle/ImpactSoundFx.h"

#include <memory>

class datParser;
class sndControl3D;
class vlVolumeGroup;

class vlImpactSound {
public:
    enum Size { kSmall, kMedium, kLarge, kSizeCount };
    struct SizeClass {
        vlImpactSoundFx set;
        float           MinVolume = 0.0f;
        float           MaxVolume = 1.0f;
        float           MaxForce = 0.0f;
        int             NumFillers = 0;
    };

    explicit vlImpactSound(bool impactsFlag);
    ~vlImpactSound();
    vlImpactSound(const vlImpactSound&) = delete;
    vlImpactSound& operator=(const vlImpactSound&) = delete;

    void Init();
    // Blocks "Small", "Medium", "Large" and "Fillers" in the owner's tune.
    void AddFields(datParser& parser);
    void Trigger(float force, bool scrape, bool extraFiller, bool carTop);
    void SetVelocity(const Vector3& velocity) { m_velocity = velocity; }
    void SetPosition(const Vector3& position);
    void Reset();
    // A filler is due or an impact, filler or sweetener set plays (not the explosion or scrape).
    bool IsBusy() const;
    void Update();

    bool explosionPending = false;
    bool glassAllowed = true;
    float MinDelay = 0.0f;
    float MaxDelay = 0.1f;

    SizeClass&             GetClass(Size size) { return m_classes[size]; }
    vlImpactSoundFx&       GetSweetener() { return m_sweetener; }
    vlImpactSoundFx&       GetGlass() { return m_glass; }
    vlImpactSoundFx&       GetCarTop() { return m_carTopSet; }
    vlImpactSoundFx&       GetExplosion() { return m_explosion; }
    sndControl3D*          GetScrapeControl() const { return m_scrape.get(); }
    vlVolumeGroup*         GetGroup() const { return m_group; }
    int                    GetFillersLeft() const { return m_fillersLeft; }
    float                  GetFillerTimer() const { return m_fillerTimer; }
    int                    GetScrapeFrames() const { return m_scrapeFrames; }

private:
    void UpdateScrape(bool& impact, float speed);
    void PlayImpact();
    void PlayFiller();

    bool            m_impactsFlag;
    vlVolumeGroup*  m_group = nullptr;
    Vector3         m_velocity{0, 0, 0};
    Vector3         m_position{0, 0, 0};
    float           m_force = 0.0f;
    bool            m_scraping = false;
    bool            m_extraFiller = false;
    bool            m_impactPending = false;
    bool            m_carTop = true;
    float           m_minSpeed = 5.0f, m_volumeMin = 0.3f, m_volumeMax = 0.7f, m_pitchMin = 0.6f, m_pitchMax = 1.0f;
    float           m_fullVolumeSpeed = 50.0f, m_fullPitchSpeed = 100.0f;
    int             m_scrapeFrames = 0;
    float           m_scrapeRelease = 0.0f;
    float           m_scrapeVolumeScale = 0.0f;
    std::unique_ptr<sndControl3D> m_scrape;
    SizeClass       m_classes[kSizeCount];
    vlImpactSoundFx m_carTopSet, m_sweetener, m_glass, m_explosion;
    int             m_fillersLeft = 0;
    float           m_fillerTimer = 0.0f;
};
