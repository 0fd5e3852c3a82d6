/*
 * Performs one login or logout per visit, as a state machine that Update steps while the screen is
 * enabled. OnEnter picks the branch: a logged-in user goes to kLoggingOut, anyone else through
 * kLoggingInFadeIn to kWaitingForLogin. From there success leads through FinishLogin to kLoggedIn,
 * and failure to kFailed, which only the answer to the error box ends. Both branches finish in
 * kDone with a request to the hub to go back.
 */
#include "racing/vlgame/frontend/network/internet/FeNetworkLoginScreen.h"

#include <cstring>
#include <string>

#include "racing/vlgame/frontend/hub/FeDestroyParts.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenu.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Text.h"

namespace {
constexpr std::uint32_t kOk = 1;
constexpr int           kListRegularColor = 23;
constexpr int           kNameUnits = 32;

struct TextSpec {
    const char* element;
    const char* key;
    const char* tune;   // the colour's and the fade's tune names without their suffix
};
// The text constants such as kLoggingIn index the widgets made from this table, so its order must
// match theirs, as must that of m_anims and TextColor.
constexpr TextSpec kTextSpecs[vlFeNetworkLoginScreen::kTexts] = {
    {"LoggingInText", "LOGIN_LoggingIn", "LoggingInText"},
    {"LoginSucceededText", "LOGIN_LoginSucceeded", "LoginSucceededText"},
    {"LoggedOutText", "LOGIN_LoggedOut", "LoggedOutText"},
    {"LoginMessageText", "LOGIN_LoginMessage", "LoginMessageText"},
};

// Null without a hub, or when the screen is absent or of another type; callers must test it.
vlFeMainMenu* MainMenu()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    return dynamic_cast<vlFeMainMenu*>(hub ? hub->GetScreen(eMainMenu) : nullptr);
}
}  // namespace

vlFeNetworkLoginScreen::vlFeNetworkLoginScreen(const char* name, int priority)
    : vlUiGroup(name, priority),
      m_anims{vlFeShowHideAnim(&TextAnim[0]), vlFeShowHideAnim(&TextAnim[1]), vlFeShowHideAnim(&TextAnim[2]),
              vlFeShowHideAnim(&TextAnim[3])}
{
    // Opaque white, which holds until tune data replaces it.
    for (auto& colour : TextColor)
        for (float& c : colour)
            c = 1.0f;
}

vlFeNetworkLoginScreen::~vlFeNetworkLoginScreen() = default;

bool vlFeNetworkLoginScreen::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeNetworkLoginScreen") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

// The names are put together from the screen's name and the table: for the first text they end in
// ".LoggingInTextColor" and ".LoggingInTextAnim". Changing a `tune` entry therefore changes which
// tune data is found.
void vlFeNetworkLoginScreen::RegisterTuneFields(datParser& parser)
{
    vlUiGroup::RegisterTuneFields(parser);
    const std::string name = GetName();
    for (int t = 0; t < kTexts; ++t)
        parser.AddField(parVector4, (name + "." + kTextSpecs[t].tune + "Color").c_str(), TextColor[t]);
    mTextLook.AddFields(parser, name.c_str());
    for (int t = 0; t < kTexts; ++t)
        TextAnim[t].AddFields(parser, (name + "." + kTextSpecs[t].tune + "Anim").c_str());
}

void vlFeNetworkLoginScreen::BuildContents()
{
    vlUiGroup::BuildContents();
    for (int t = 0; t < kTexts; ++t) {
        m_texts[t] = new uiDynamicText(kTextSpecs[t].element, 0, 0, 0, "", 64);
        m_texts[t]->SetFontByName("navigator_largest");
        m_texts[t]->SetTextFromTable(kTextSpecs[t].key);
    }
    m_texts[kLoginMessage]->SetVisible(false);
    m_errorBox = new vlFeMsgBox("LoginError", -100);
    m_errorBox->AddEventHandlerForElement(this, vlFeMsgBox::kAnswered, &uiWidget::StandardHandler);
}

void vlFeNetworkLoginScreen::UnbuildContents()
{
    vlFeDestroyParts(m_texts[0], m_texts[1], m_texts[2], m_texts[3], m_errorBox);
    vlUiGroup::UnbuildContents();
}

void vlFeNetworkLoginScreen::OnEnter()
{
    for (vlFeShowHideAnim& anim : m_anims)
        anim.Hide(true);
    // Only the state is set here; the logout itself happens in the next enabled Update.
    if (vlFeInternet::IsLoggedIn()) {
        m_state = kLoggingOut;
        return;
    }
    m_state = kLoggingInFadeIn;
    m_anims[kLoggingIn].ShowAfterDelay();
}

void vlFeNetworkLoginScreen::OnLeave()
{
    for (vlFeShowHideAnim& anim : m_anims)
        anim.Hide(false);
}

bool vlFeNetworkLoginScreen::IsTransitioning()
{
    for (const vlFeShowHideAnim& anim : m_anims)
        if (anim.IsAnimating())
            return true;
    return false;
}

void vlFeNetworkLoginScreen::FinishLogin()
{
    m_state = kLoggedIn;
    vlFeHUB* hub = vlFeHUB::Get();
    if (vlFeMainMenu* menu = MainMenu())
        menu->SelectInternetJoin();
    // Takes the user names screen off the stack, so that the later RequestBack does not lead back
    // to it.
    if (hub)
        hub->RemoveScreenFromStack(eNetworkUserNames);
    m_anims[kLoggingIn].Hide(false);
    m_anims[kLoginSucceeded].Show(false);
}

void vlFeNetworkLoginScreen::Update()
{
    if (IsEnabled()) {
        const vlFeColors* colors = vlFeFindColors();
        // Only the "logging in" text takes the list colour's alpha into account; the others use 1.
        const float       listAlpha = colors ? colors->GetColor(kListRegularColor, false).a : 1.0f;
        for (int t = 0; t < kTexts; ++t) {
            m_anims[t].Update();
            mTextLook.Apply(m_texts[t].Get(), TextColor[t], m_anims[t].GetLevel(), t == kLoggingIn ? listAlpha : 1.0f);
        }
        vlFeHUB* hub = vlFeHUB::Get();
        switch (m_state) {
        case kLoggingOut:
            vlFeInternet::Logout();
            vlFeInternet::ClearLoginRequested();
            m_state = kLoggedOut;
            if (vlFeMainMenu* menu = MainMenu())
                menu->SelectInternetLogin();
            m_anims[kLoggedOutText].Show(false);
            break;
        case kLoggingInFadeIn:
            // The login is requested only after the text's animation has ended. The second
            // IsLoggedIn test skips the request if a login has come about since OnEnter.
            if (!m_anims[kLoggingIn].IsAnimating()) {
                vlFeInternet::SetLoginRequested();
                if (!vlFeInternet::IsLoggedIn()) {
                    // Always the name the player typed on the user names screen.
                    std::uint16_t name[kNameUnits] = {};
                    vlFeInternet::Login(vlFeInternet::GetUserName(0, name));
                }
                m_state = kWaitingForLogin;
            }
            break;
        case kWaitingForLogin: {
            const std::int32_t login = vlFeInternet::GetLoginState();
            // Address discovery is the one unfinished state that keeps the screen waiting. Every
            // other state except kLoggedIn counts as a failure, so Login must have reached one of
            // these two by the next Update.
            if (login != vlFeInternetState::kLoggedIn && login != vlFeInternetState::kDiscoveringAddress) {
                coreDisplayf("Failed to login");
                m_state = kFailed;
                if (m_errorBox) {
                    m_errorBox->ShowMessage("NET_LoginFailed", "IO_OK", kOk);
                    m_errorBox->SelectButtonByValue(kOk);
                    m_errorBox->OnEnter();
                }
                m_anims[kLoggingIn].Hide(false);
                // HandleEvent turns the input on again when the box is answered; the two calls
                // must stay paired.
                SetInputActive(false);
            } else if (vlFeInternet::IsLoggedIn()) {
                coreDisplayf("Logged in successfully");
                FinishLogin();
            }
            break;
        }
        case kLoggedOut:
        case kLoggedIn:
            // Waits until the result text has finished its animation. Moving to kDone before the
            // request means that the hub is asked once and not on every frame.
            if (!m_anims[m_state == kLoggedOut ? kLoggedOutText : kLoginSucceeded].IsAnimating()) {
                m_state = kDone;
                if (hub)
                    hub->RequestBack();
            }
            break;
        default: break;
        }
    }
    vlUiGroup::Update();
}

void vlFeNetworkLoginScreen::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData*)
{
    // An answer counts only in kFailed and only from this screen's own box. The move to kDone
    // below makes a repeated answer fall out here.
    if (m_state != kFailed || id != vlFeMsgBox::kAnswered || !m_errorBox || sender != m_errorBox.Get())
        return;
    SetInputActive(true);
    m_state = kDone;
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->RequestBack();
}
