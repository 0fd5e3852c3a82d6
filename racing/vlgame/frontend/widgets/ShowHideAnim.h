#pragma once
// vlFeShowHideAnim: a fade level from 0 (hidden) to 1 (shown) that follows timed transitions on
// the UI clock: show, hide, show after a delay, and a blink (out at double speed, a report on
// the update that reaches 0, back in at double speed). A fade begun part way continues from the
// level reached. The two timings live in a record the owning screen tunes. Main thread only.

class datParser;

// How far a fade of `duration` seconds that ends at `end` (UI clock) has gone: 0 at its start,
// 1 at its end and after it, and 1 at once for a fade of no length.
float FadeFraction(float end, float duration);

struct vlFeShowHideAnimParams {
    float InitalAnimDelay = 1.0f;
    float ShowOrHideAnimLength = 1.0f;

    // "<prefix>.InitalAnimDelay" and "<prefix>.ShowOrHideAnimLength".
    void AddFields(datParser& parser, const char* prefix);
};

class vlFeShowHideAnim {
public:
    explicit vlFeShowHideAnim(const vlFeShowHideAnimParams* params) : m_params(params) {}

    void SetParams(const vlFeShowHideAnimParams* params) { m_params = params; }
    void Show(bool instantly);
    void ShowAfterDelay();
    void Hide(bool instantly);
    void BlinkIn();
    void BlinkOut();
    // Once a frame; read the level afterwards.
    void Update();

    bool  IsAnimating() const { return m_mode == kShowing || m_mode == kHiding; }
    bool  HasBlinkTurned() const { return m_blinkTurned; }
    float GetLevel() const { return m_level; }

private:
    enum Mode { kNone, kShowing, kHiding, kBlinkingIn, kBlinkingOut };

    float Progress(float now) const;
    float AnimLength() const;

    float                         m_level = 1.0f;
    float                         m_start = 0.0f;
    float                         m_length = 1.0f;
    int                           m_mode = kNone;
    const vlFeShowHideAnimParams* m_params;   // borrowed: the owner's tuned record
    bool                          m_blinkTurned = false;
};
