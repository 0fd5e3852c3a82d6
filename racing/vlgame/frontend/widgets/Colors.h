#pragma once
// vlFeColors ("Colors"): the front end's colour table. Six sets of 46 named colours read from
// its tune file; the current colours fade from the old set to the chosen one, and a counted
// message mode dims each group of colours by its multiplier colour while a question or popup
// is up. Every coloured element of the front end reads it each frame with GetColor.
//
// Contract: main thread only. The tune reader refuses a value that is not a finite number; a
// fade of no length (or a negative one) ends at once; a set the tune file leaves out stays
// white.

#include "racing/zel/src/ui/Widget.h"

struct vlFeColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

class vlFeColors : public uiWidget {
public:
    static constexpr int kSets = 6;
    static constexpr int kColors = 46;

    enum Set { kCareer, kCareerHard, kArcade, kNetwork, kRaceEditor, kOptions };
    enum Index {
        kBackground = 0,
        kPerimeter = 6,
        kPerimeterBars = 7,
        kPerimeterGlow = 8,
        kPerimeterButtonTexts = 9,
        kSmoke = 10,
        kSmokeBackground = 11,
        kCentralMenuRestOfText = 12,
        kCentralMenuCursor = 13,
        kCentralMenuNextToCursor = 14,
        kCentralMenuSecondNextToCursor = 15,
        kCentralMenuShadow = 16,
        kCentralMenuArrow = 17,
        kCentralMenuHighlightedArrow = 18,
        kIconMenuRegular = 20,
        kIconMenuCursor = 21,
        kListMenuRegular = 23,
        kListMenuCursor = 24,
        kListMenuMultiplier = 25,
        kBigIconsRegular = 26,
        kBigIconsController = 27,
        kMessageBoxText = 31,
        kMessageBoxShadow = 32,
        kHeadingText = 38,
        kHeadingShadow = 39,
        kKeyboardKey = 41,
    };

    vlFeColors(const char* name, int priority);

    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeColors"; }
    bool        IsA(const char* name) const override;

    void      SetColorSet(int set, bool animated);
    void      SetMessageMode(bool on, bool animated);
    bool      IsMessageModeChanging() const;
    vlFeColor GetColor(int index, bool raw) const;
    float     GetMessageLevel() const { return m_messageLevel; }
    int       GetMessageCount() const { return m_messageCount; }

    static const char* ColorName(int index);
    static const char* SetName(int set);

    float ColorTransitionDuration = 1.0f;
    float MsgModeTransitionDuration = 0.5f;

private:
    vlFeColor m_sets[kSets][kColors];
    vlFeColor m_current[kColors];
    vlFeColor m_from[kColors];
    int       m_target = 0;
    float     m_transitionEnd = 0.0f;
    float     m_messageEnd = 0.0f;
    float     m_messageLevel = 0.0f;
    int       m_messageCount = 0;
};

// The hub's colour table found by name and class through the current root, or null.
vlFeColors* vlFeFindColors();
