#pragma once
// vlFePerimeter ("Perimeter"): the kit's button bar with ten named screen layouts (bar
// positions, bar opacities, a flare, nine button texts) and twenty named timings of the moves
// between them. SetLayout starts a move: the bars glide with a cosine ease, X before Y or Y
// before X, the bar opacities fade on their own timings, and the buttons switch to the new
// layout's texts at the timing's switch moment, and "ui:visor" sounds once as the bars start to
// move. Colours come from the colour table each frame; the flare is shown in layouts that have
// one. A layout entered without a move puts the bars in place at once, and button changes after
// it land at once as well unless the caller forces their fade. Each of the nine buttons has one
// place on the screen ("<name>.Button.<button>.XPos", ".YPos", ".RightAligned" in the tune
// file); the labels are put there when they are made and whenever the tune file is read.
//
// Contract: main thread only. Layout indices outside 0..9 are ignored; a timing index outside
// 0..19 takes the last timing.

#include <memory>

#include "racing/uikit/frame/Perimeter.h"

class sndControl;

class vlFePerimeter : public vlUiPerimeter {
public:
    static constexpr int kLayouts = 10;
    static constexpr int kTimings = 20;
    static constexpr int kTextSize = 32;

    struct Layout {
        float TopPosX = -256.0f, TopPosY = -40.0f, BottomPosX = 0.0f, BottomPosY = 207.0f;
        float TopBarAlpha = 1.0f, BottomBarAlpha = 1.0f;
        bool  HasFlare = false;
        char  Text[kButtons][kTextSize] = {};
    };
    struct Timing {
        float PositionTimingX = 0.24f, PositionTimingY = 0.24f, PositionDelay = 0.7f;
        bool  PositionXBeforeY = true;
        float TopBarAlphaTiming = 0.24f, TopBarAlphaDelay = 1.0f;
        float BottomBarAlphaTiming = 0.24f, BottomBarAlphaDelay = 0.0f;
        float ButtonPosSwitchDelay = 1.5f;
    };

    vlFePerimeter(const char* name, int priority);
    ~vlFePerimeter() override;

    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    void        TuneLoaded() override;
    void        BuildContents() override;
    const char* GetClassName() const override { return "vlFePerimeter"; }
    bool        IsA(const char* name) const override;

    void SetLayout(int layout, int timing, bool animated);
    // Button i shown or hidden: faded when `force` is set or the last layout change moved the
    // bars, else at once.
    void SetButtonState(int i, bool shown, bool force);
    int  GetLayout() const { return m_layout; }
    int  GetTiming() const { return m_timing; }

    // The values the bars show this frame.
    float GetTopX() const { return m_topX; }
    float GetTopY() const { return m_topY; }
    float GetBottomX() const { return m_bottomX; }
    float GetBottomY() const { return m_bottomY; }
    float GetTopAlpha() const { return m_topAlpha; }
    float GetBottomAlpha() const { return m_bottomAlpha; }

    Layout& GetLayoutRecord(int i) { return m_layouts[i]; }
    Timing& GetTimingRecord(int i) { return m_timings[i]; }
    vlUiButtonPosition& GetButtonPositionRecord(int i) { return m_buttonPositions[i]; }

    static const char* LayoutName(int i);
    static const char* TimingName(int i);

private:
    void SwitchButtons(const Layout& layout);
    void PlaceButtons();

    Layout m_layouts[kLayouts];
    Timing m_timings[kTimings];
    vlUiButtonPosition m_buttonPositions[kButtons];
    int    m_layout = 2;
    int    m_timing = 6;
    Layout m_to;
    Layout m_from;
    float  m_xEnd = 0.0f, m_yEnd = 0.0f, m_topAlphaEnd = 0.0f, m_bottomAlphaEnd = 0.0f, m_switchEnd = 0.0f;
    float  m_topX = 0.0f, m_topY = 0.0f, m_bottomX = 0.0f, m_bottomY = 0.0f, m_topAlpha = 1.0f, m_bottomAlpha = 1.0f;
    bool   m_buttonsSwitched = true;
    bool   m_soundPlayed = true;   // for the current move
    bool   m_motionForced = false; // the last layout change put the bars in place at once
    std::unique_ptr<sndControl> m_visor;
};
