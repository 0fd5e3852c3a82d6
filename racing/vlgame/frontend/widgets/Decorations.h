#pragma once
// The front end's decorations. vlFeFlare: a soft glow with a star on it that twinkles at random
// moments (brightening to a random peak and back over a random length) and fades in and out on
// request, drawn additively at its position. vlFeSmoke: the kit's smoke taking its two colours
// from the colour table each frame, and resting while the game's window is inactive.
//
// Contract: main thread only. A flare without its two textures draws nothing. Twinkles draw
// from the visual effects' random stream, never from the one races replay.

#include "racing/uikit/frame/Smoke.h"
#include "racing/zel/src/ui/Visual.h"

class gfxTexture;

class vlFeFlare : public uiVisual {
public:
    vlFeFlare(const char* name, int priority);
    ~vlFeFlare() override;

    void        Update() override;
    void        DoRendering() override;
    void        RegisterTuneFields(datParser& parser) override;
    void        TuneLoaded() override;
    const char* GetClassName() const override { return "vlFeFlare"; }
    bool        IsA(const char* name) const override;

    virtual void Show(bool instantly);
    virtual void Hide(bool instantly);
    virtual bool IsAnimating() const { return m_mode != kNone; }

    float GetVisibility() const { return m_visibility; }
    float GetTwinkleMultiplier() const { return m_twinkleMultiplier; }
    // The star's drawn brightness: twinkle x StarOpacity x visibility, at most 1.
    float StarLevel() const;

    float ShowOrHideAnimLength = 1.0f;
    float StarOpacity = 1.0f;
    float GlowOpacity = 1.0f;
    float TwinkleStarMultiplyerMax = 2.0f;
    float TwinkleStarMultiplyerMin = 0.5f;
    float TwinkleAnimMaxLength = 2.0f;
    float TwinkleAnimMinLength = 0.5f;
    float TwinkleStartProbabilityPerFrame = 0.01f;

private:
    enum Mode { kNone, kShowing, kHiding };

    float       m_animStart = 0.0f;
    float       m_animLength = 1.0f;
    int         m_mode = kNone;
    float       m_visibility = 1.0f;
    gfxTexture* m_star = nullptr;   // one reference each
    gfxTexture* m_glow = nullptr;
    float       m_twinkleMultiplier = 1.0f;
    float       m_twinkleStart = 0.0f;
    float       m_twinkleLength = 1.0f;
    float       m_twinkleTarget = 1.0f;
};

class vlFeSmoke : public vlUiSmoke {
public:
    vlFeSmoke(const char* name, int priority) : vlUiSmoke(name, priority) {}

    void        Update() override;
    const char* GetClassName() const override { return "vlFeSmoke"; }
    bool        IsA(const char* name) const override;
};
