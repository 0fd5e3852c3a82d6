#pragma once
// vlFeNetworkLoginScreen ("NetworkLogin", the hub's eNetworkLogin): a screen without input of its
// own that logs the player in to the internet lobby under the stored user name, or out when
// entered while logged in, and says the outcome in a fading line of text. A successful login
// selects the main menu's internet join row and drops the user names screen from the stack, so
// that going back skips it; a failed one shows "NET_LoginFailed" and goes back when answered.
//
// Contract: main thread only; created once by the hub. A login that never completes keeps the
// screen waiting.

#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/vlgame/frontend/network/internet/FeTextLook.h"
#include "racing/vlgame/frontend/widgets/ShowHideAnim.h"
#include "racing/zel/src/ui/Ref.h"

class uiDynamicText;
class vlFeMsgBox;

class vlFeNetworkLoginScreen : public vlUiGroup {
public:
    enum State : std::int32_t {
        kLoggingOut = 1, kLoggingInFadeIn, kWaitingForLogin, kFailed, kLoggedOut, kLoggedIn, kDone,
    };
    enum Text { kLoggingIn, kLoginSucceeded, kLoggedOutText, kLoginMessage, kTexts };

    vlFeNetworkLoginScreen(const char* name, int priority);
    ~vlFeNetworkLoginScreen() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeNetworkLoginScreen"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override { return true; }
    bool        CanTakeInputOutsideTextEntry() override { return false; }
    bool        WantsAcceptSound() override { return false; }
    bool        WantsBackSound() override { return false; }

    State                   GetState() const { return m_state; }
    const vlFeShowHideAnim& GetAnim(Text text) const { return m_anims[text]; }
    uiDynamicText*          GetText(Text text) const { return m_texts[text].Get(); }
    vlFeMsgBox*             GetErrorBox() const { return m_errorBox.Get(); }

    float                  TextColor[kTexts][4];
    vlFeTextLook           mTextLook;
    vlFeShowHideAnimParams TextAnim[kTexts];

private:
    void FinishLogin();

    uiRef<uiDynamicText> m_texts[kTexts];
    uiRef<vlFeMsgBox>    m_errorBox;
    vlFeShowHideAnim     m_anims[kTexts];
    State                m_state = kLoggingInFadeIn;
};
