#pragma once
// vlFeGameCredits ("GameCredits", the hub's eGameCredits): the credits, read once from
// "tune/credits.csv" (vlCreditsFile) and shown a page at a time. A timer moves on every
// "Time step" seconds: the incoming page grows and brightens in the middle while the leaving one
// grows further and fades, and the page after next shows faintly behind. Accept moves on at
// once; back returns to the screen below while the page shown fades.
//
// Contract: main thread only; created once by the hub. Without credits the screen draws
// nothing and its timer moves nothing; with one page that page is current, next and previous.
// A "Time step" of 1 second or less (or not a number) takes the default of 4, which leaves a
// page time to fade in.

#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/vlgame/frontend/options/CreditsFile.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/ui/Ref.h"

class uiTimer;

class vlFeGameCredits : public vlUiGroup {
public:
    enum Pass { kNext, kCurrent, kPrevious, kPasses };

    vlFeGameCredits(const char* name, int priority);
    ~vlFeGameCredits() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    void        DoRendering() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeGameCredits"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;

    const vlCreditsFile& GetCredits() const { return m_credits; }
    // The page number each pass shows (0 without credits).
    int   GetPage(Pass pass) const { return m_page[pass]; }
    int   GetPhase() const { return m_phase; }
    float GetScale(Pass pass) const { return m_scale[pass]; }
    // The seconds a page stays: "Time step", or its default where that leaves no fade.
    float PageSeconds() const;
    uiTimer* GetTimer() const { return m_timer.Get(); }

    float        TimeStep = 4.0f;
    std::int32_t ColorStep = 5;
    float        ScaleStep = 4.0f;
    float        BGScaleStep = 1.0f;
    std::int32_t ColumnWidth = 115;
    std::int32_t RowHeight = 25;
    float        TopLeft[2] = {30.0f, 110.0f};
    float        ForegroundText[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float        BackgroundText[4] = {0.1f, 0.4f, 0.6f, 0.5f};
    float        FullFadedText[4] = {0.08f, 0.33f, 0.5f, 0.2f};
    float        TitleText[4] = {0.4f, 0.38f, 0.6f, 1.0f};
    float        TitleTop = 60.0f;
    float        ColumnLeft = 0.0f;

private:
    void SetUpPages();
    void Advance();
    void ResetLooks();
    void DrawPage(Pass pass, float width, float height);

    vlCreditsFile  m_credits;
    uiRef<uiTimer> m_timer;
    txtFontTex*    m_font = nullptr;   // one reference
    txtDrawParams  m_params;
    bool           m_active = true;
    std::int32_t   m_phase = 0;
    float          m_progress = 0.0f;
    float          m_time = 0.0f;
    int            m_page[kPasses] = {};
    float          m_scale[kPasses] = {};
    float          m_main[kPasses][4] = {};    // 0 to 255
    float          m_extra[kPasses][4] = {};
};
