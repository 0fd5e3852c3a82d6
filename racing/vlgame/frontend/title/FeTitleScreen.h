#pragma once
// vlFeTitleScreen ("TitleScreen", the hub's eTitleScreen): the title with a press-start text over
// two side images. Accept, the start key or a new click of the left mouse button leads on: to
// the save-game select screen, or with "nosave" (no save games) straight to the main menu. Back
// asks whether to quit the game; while that question is open only its answer counts. The
// images and the text fade in when the screen is entered again and fade out as it is left; the
// screen takes no input while a fade runs.
//
// Contract: main thread only; created once by the hub, which calls OnEnterTitle on entering.

#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/zel/src/ui/Ref.h"

class uiImage;
class uiTranslatedText;
class vlFeMsgBox;

class vlFeTitleScreen : public vlUiGroup {
public:
    enum FadeMode { kFadeNone, kFadeShowAtOnce, kFadeIn, kFadeOut };
    enum QuitAnswer { kQuit = 1, kStay = 2 };

    vlFeTitleScreen(const char* name, int priority);
    ~vlFeTitleScreen() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeTitleScreen"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnLeave() override;
    bool        IsTransitioning() override { return m_fadeMode != kFadeNone; }
    bool        CanTakeInput() override { return !IsTransitioning(); }
    bool        CanTakeInputOutsideTextEntry() override { return false; }
    bool        WantsBackSound() override { return false; }

    // Called by the hub as the screen is entered; firstTime when it is the stack's first screen.
    void OnEnterTitle(bool firstTime);

    int          GetFadeMode() const { return m_fadeMode; }
    bool         IsQuitBoxOpen() const { return m_quitBoxOpen != 0; }
    const float* GetImageColor() const { return m_imageColor; }
    const float* GetPressStartColor() const { return m_pressStartColor; }
    vlFeMsgBox*  GetQuitBox() const { return m_quitBox.Get(); }

    float FadeInAnimLength = 1.0f;
    float FadeInAnimDelay = 1.0f;
    float FadeOutAnimLength = 1.0f;
    float PressStartColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};

private:
    void UpdateFade();
    void ApplyColors();

    uiRef<uiTranslatedText> m_pressStart;
    uiRef<uiImage>          m_left;
    uiRef<uiImage>          m_right;
    uiRef<vlFeMsgBox>       m_quitBox;
    std::int32_t            m_fadeMode = kFadeNone;
    float                   m_fadeEnd = 0.0f;
    std::int32_t            m_quitBoxOpen = 0;
    float                   m_imageColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float                   m_pressStartColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
