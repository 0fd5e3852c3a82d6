#pragma once
// vlFeLogoScroll ("CentralLogoScroller"): equipment logos drifting behind the main menu's car
// statistics in four tuned layers of up to 20 logos each. It shows the logo of the car that the
// statistics panel ("CentralCarStats") shows, fades with that panel, and cross-fades every shown
// logo when the car changes. A new logo is born in the layer's birth box, kept only when it lies
// at least mParticleBorder from every other, and lives until its lifetime ends or it drifts out
// of the life box. The element draws its own random numbers (seeded with 1), so two scrolls
// built alike place their logos alike.
//
// Contract: main thread only. Without the statistics panel no logo is born or drawn; a tuned
// colour entry outside the colour table draws white, and a tuned count above 20 keeps 20.

#include <cstdint>

#include "racing/vleffects/Random.h"
#include "racing/zel/src/ui/Visual.h"

class gfxTexture;

class vlFeLogoScroll : public uiVisual {
public:
    static constexpr int kLayers = 4;
    static constexpr int kParticles = 20;
    enum State : std::int32_t {
        kFree = 0, kDelay = 1, kFadingIn = 2, kShown = 3, kFadingForChange = 4, kFadingOut = 5, kChanged = 6,
        kBorn = 8, kDying = 9, kChanging = 10, kWaiting = 11, kDelayOver = 12,
    };

    struct Particle {
        float        birthTime = 0, phaseStart = 0, phaseDuration = 0, deathTime = 0;
        float        birthX = 0, birthY = 0, speedVarX = 0, speedVarY = 0, sizeVar = 0;
        float        colorVar[3] = {};
        float        opacityVar = 0, fade = 0, x = 0, y = 0, width = 0, height = 0;
        gfxTexture*  logo = nullptr;   // borrowed from the statistics panel
        std::int32_t state = kFree;
    };
    struct Layer {
        int          freeParticle = -1;
        float        lastSpawn = 0;
        Particle     particles[kParticles];
        int          probation = -1;
        bool         probationFlag = false;
        int          live = 0;
        std::int32_t mMaxCount = 20;
        float        mRespawnTime = 1.0f, mOpacity = 0.5f, mOpacityVar = 0.0f;
        std::int32_t mColor = 12;
        float        mColorVar = 0.0f, mSpeedX = 30.0f, mSpeedY = 10.0f, mSpeedXVar = 10.0f, mSpeedYVar = 2.0f;
        bool         mSpeedSizeRelationship = false;
        float        mScale = 1.0f, mScaleVar = 0.0f, mLife = 0.0f, mLifeVar = 2.0f;
        float        mFadeInDelay = 1.0f, mFadeInSpeed = 0.5f, mFadeOutSpeed = 1.0f;
        std::int32_t mParticleBorder = 10;
        std::int32_t mBirthBoxX = 0, mBirthBoxY = 0, mBirthBoxW = 510, mBirthBoxH = 220;
        std::int32_t mLifeBoxX = 0, mLifeBoxY = 0, mLifeBoxW = 510, mLifeBoxH = 220;
    };

    vlFeLogoScroll(const char* name, int priority);

    void        Update() override;
    void        DoRendering() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeLogoScroll"; }
    bool        IsA(const char* name) const override;

    // One update at `now` with the panel's opacity and logo (null: none); Update passes the
    // engine clock and the panel's values.
    void Step(float now, float alpha, gfxTexture* logo);

    Layer&       GetLayer(int i) { return m_layers[i]; }
    const Layer& GetLayer(int i) const { return m_layers[i]; }

private:
    float Draw01() { return static_cast<float>(m_random.Next()) / 32768.0f; }
    float Variance(float v) { return (Draw01() - 0.5f) * v; }
    void  Spawn(Layer& layer, float now);
    void  StepParticle(Layer& layer, int index, float now);
    void  TakeLogo(Particle& p, const Layer& layer);

    float       m_alpha = 0.0f;
    gfxTexture* m_logo = nullptr;   // borrowed from the statistics panel for this frame
    vlRandom    m_random{1};
    Layer       m_layers[kLayers];
};
