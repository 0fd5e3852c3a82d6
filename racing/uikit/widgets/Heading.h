#pragma once
// vlUiHeading: the title line of a front-end screen or race-editor menu. One string-table text in
// the large front-end font with a drop shadow, which slides in from one side and out to the
// other along a cosine ease, trailing fading motion-blur copies; an exit slide hides the heading
// on the frame after it ends, also when the heading has no text to show. Position and visibility are the uiVisual's.
//
// Contract: main thread only. A slide cannot be restarted while one runs. A slide of no length
// ends at once at its end position; the trail is held to kMaxTrail copies.

#include <cstdint>

#include "racing/zel/src/ui/Visual.h"

class txtFontTex;

enum HeadingSlideType : std::int32_t {
    kHeadingSlideNone = 0,
    kHeadingSlideInFromRight = 1,
    kHeadingSlideInFromLeft = 2,
    kHeadingSlideOutToRight = 3,
    kHeadingSlideOutToLeft = 4,
};

class vlUiHeading : public uiVisual {
public:
    static constexpr int kMaxTrail = 32;
    static constexpr int kMaxText = 259;

    // The key is borrowed: it must outlive the heading.
    vlUiHeading(const char* name, const char* textKey, int priority, uiMaster* parent = nullptr);
    ~vlUiHeading() override;

    void DoRendering() override;
    void RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlUiHeading"; }
    bool        IsA(const char* name) const override;

    void StartInitialSlide(bool complete);
    void StartExitSlide(bool complete);
    bool IsSliding() const { return m_slideType >= kHeadingSlideInFromRight && m_slideType <= kHeadingSlideOutToLeft; }
    void SetTextColor(float red, float green, float blue, float alpha);
    void SetShadowColor(float red, float green, float blue, float alpha);
    // Shows a copy of `text` (wide, zero-terminated, cut to kMaxText characters) in place of
    // the text key's string; null goes back to the key.
    void SetText(const std::uint16_t* text);
    int  GetSlideType() const { return m_slideType; }

private:
    // Nothing while a slide runs; `complete` starts it a whole duration ago.
    void  StartSlide(int type, bool complete);
    float Duration(int type) const;
    // Ends a slide whose time is over; an exit slide hides the heading.
    void  EndSlideWhenOver();
    void  DrawText(const std::uint16_t* text, float x, float y, std::uint32_t colour);

    float        ShadowXOffset = -4.0f;
    float        ShadowYOffset = -5.0f;
    float        FontScalingXY = 1.0f;
    float        TextColor[4] = {0.75f, 0.41f, 0.22f, 1.0f};
    float        ShadowColor[4] = {0.0f, 0.0f, 0.0f, 0.22f};
    float        m_slideStart = 0.0f;
    std::int32_t m_slideType = kHeadingSlideNone;
    std::int32_t mMotionBlurIterations = 5;
    float        mMotionBlurTimeOffset = 7.0f;   // milliseconds
    float        mMotionBlurFadeOff = 0.66f;
    float        m_offscreenLeft = -640.0f;
    float        m_offscreenRight = 1280.0f;
    float        InitialLeftSlideAnimLength = 1.0f;
    float        InitialRightSlideAnimLength = 0.8f;
    float        ExitLeftSlideAnimLength = 0.8f;
    float        ExitRightSlideAnimLength = 1.0f;
    txtFontTex*  m_font;   // one reference
    bool         InitalSlideFromLeft = false;
    bool         ExitSlideToLeft = true;
    const char*  m_textKey;   // borrowed
    bool          m_hasText = false;
    std::uint16_t m_text[kMaxText + 1] = {};
};
