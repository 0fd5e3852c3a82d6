/*
 * Fades the title images and prompt in and out and turns key, click and message-box events into
 * screen requests or a quit request. Entering or leaving only sets a fade mode and an end time;
 * while the screen is enabled, Update advances the fade and then pushes the resulting colours to
 * the widgets. The fade mode also gates input, because CanTakeInput is false until UpdateFade sets
 * it back to kFadeNone. Keys, clicks and the quit box's answer all meet in HandleEvent, where
 * m_quitBoxOpen decides which of them count.
 */
#include "racing/vlgame/frontend/title/FeTitleScreen.h"

#include <algorithm>
#include <cstring>

#include "racing/uikit/frame/Perimeter.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"
#include "racing/zel/src/ui/Image.h"
#include "racing/zel/src/ui/Input.h"
#include "racing/zel/src/ui/Text.h"

namespace {
constexpr int           kMessageModeMultiplier = 45;
constexpr int           kQuitRequest = 22;
// Used for registering the handler, for the event made from a mouse click and for the test in
// HandleEvent, so all three must keep the same key.
constexpr int           kStartKey = 2;
}  // namespace

vlFeTitleScreen::vlFeTitleScreen(const char* name, int priority) : vlUiGroup(name, priority) { SetSaveIndicator(false); }

vlFeTitleScreen::~vlFeTitleScreen() = default;

bool vlFeTitleScreen::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeTitleScreen") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeTitleScreen::BuildContents()
{
    vlUiGroup::BuildContents();
    m_pressStart = new uiTranslatedText("TitleScreenPressStart.txt", "TS_PressStart", 100, 200, -10);
    m_left = new uiImage("TitleImageLeft", "ui_loadiscreenimage_lft", 0, 0, 0);
    m_right = new uiImage("TitleImageRight", "ui_loadiscreenimage_right", 0, 0, 0);
    if (uiInput* input = GetInput())
        input->AddEventHandlerForElement(this, uiInput::GetEventIdMatchingKeyId(kStartKey), &uiWidget::StandardHandler);
    m_quitBox = new vlFeMsgBox("Exit_Confirmation", -100);
    m_quitBox->AddEventHandlerForElement(this, vlFeMsgBox::kClosed, &uiWidget::StandardHandler);
}

void vlFeTitleScreen::UnbuildContents()
{
    // An element may be null if the contents were not built, or already destroyed by another path;
    // the flag test keeps Destroy from running twice on it.
    for (uiWidget* element : {static_cast<uiWidget*>(m_pressStart.Get()), static_cast<uiWidget*>(m_left.Get()),
                              static_cast<uiWidget*>(m_right.Get()), static_cast<uiWidget*>(m_quitBox.Get())})
        if (element && !(element->GetFlags() & kDestroyed))
            element->Destroy();
    m_pressStart.Reset();
    m_left.Reset();
    m_right.Reset();
    m_quitBox.Reset();
    vlUiGroup::UnbuildContents();
}

void vlFeTitleScreen::RegisterTuneFields(datParser& parser)
{
    vlUiGroup::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    parser.AddField(parFloat, FieldName(name, sizeof name, "FadeInAnimLength"), &FadeInAnimLength);
    parser.AddField(parFloat, FieldName(name, sizeof name, "FadeInAnimDelay"), &FadeInAnimDelay);
    parser.AddField(parFloat, FieldName(name, sizeof name, "FadeOutAnimLength"), &FadeOutAnimLength);
    parser.AddField(parFloat, FieldName(name, sizeof name, "PressStartColor"), PressStartColor, 4);
}

void vlFeTitleScreen::OnEnterTitle(bool firstTime)
{
    // Needed on each entry, since answering kQuit leaves the flag set and HandleEvent would go on
    // ignoring keys.
    m_quitBoxOpen = 0;
    const float now = uiNow();
    if (firstTime) {
        m_fadeMode = kFadeShowAtOnce;
        m_fadeEnd = now + FadeInAnimLength;
    } else {
        m_fadeMode = kFadeIn;
        // The delay is folded into the end time, so with a delay of 1 and a length of 1 the fade
        // ends 2 seconds from now and alpha stays 0 for the first of them.
        m_fadeEnd = now + FadeInAnimDelay + FadeInAnimLength;
    }
}

void vlFeTitleScreen::OnLeave()
{
    m_fadeMode = kFadeOut;
    m_fadeEnd = uiNow() + FadeOutAnimLength;
}

void vlFeTitleScreen::UpdateFade()
{
    const float now = uiNow();
    switch (m_fadeMode) {
    case kFadeShowAtOnce:
        std::fill(std::begin(m_imageColor), std::end(m_imageColor), 1.0f);
        std::fill(std::begin(m_pressStartColor), std::end(m_pressStartColor), 1.0f);
        m_fadeMode = kFadeNone;
        return;
    case kFadeIn:
    case kFadeOut: {
        const bool  in = m_fadeMode == kFadeIn;
        const float length = in ? FadeInAnimLength : FadeOutAnimLength;
        float       a = in ? 1.0f : 0.0f;
        // The start is worked back from the end: 1.5 seconds into a fade with delay 1 and length
        // 1, t is 0.5. During the delay t is negative, hence the lower bound of 0. A length of 0
        // skips the division and finishes at once with the final alpha.
        if (now < m_fadeEnd && length > 0.0f) {
            const float t = (now - (m_fadeEnd - length)) / length;
            a = in ? std::max(0.0f, t) : std::clamp(1.0f - t, 0.0f, 1.0f);
        } else {
            m_fadeMode = kFadeNone;
        }
        if (in)
            m_imageColor[0] = m_imageColor[1] = m_imageColor[2] = 1.0f;
        m_imageColor[3] = a;
        std::copy(PressStartColor, PressStartColor + 3, m_pressStartColor);
        // Alpha comes from the fade alone, so the text and the images stay in step.
        m_pressStartColor[3] = a;
        return;
    }
    default:
        return;
    }
}

// Multiplies at the moment of setting and leaves the stored colours untouched, so the multiplier
// does not build up from frame to frame. Without a colour table it stays at 1 and changes nothing.
void vlFeTitleScreen::ApplyColors()
{
    float multiplier[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (const vlFeColors* colors = vlFeFindColors()) {
        const vlFeColor c = colors->GetColor(kMessageModeMultiplier, false);
        multiplier[0] = c.r, multiplier[1] = c.g, multiplier[2] = c.b, multiplier[3] = c.a;
    }
    const auto tint = [&](uiVisualWithBlendColor* element, const float colour[4]) {
        if (element)
            element->SetBlendColorRGBA(colour[0] * multiplier[0], colour[1] * multiplier[1], colour[2] * multiplier[2],
                                       colour[3] * multiplier[3]);
    };
    tint(m_left.Get(), m_imageColor);
    tint(m_right.Get(), m_imageColor);
    tint(m_pressStart.Get(), m_pressStartColor);
}

void vlFeTitleScreen::Update()
{
    if (IsEnabled()) {
        const vlFeHUB* hub = vlFeHUB::Get();
        const uiBase*  root = uiBase::GetCurrent();
        auto*          perimeter = root ? root->FindChildAs<vlUiPerimeter>("Perimeter", "vlUiPerimeter") : nullptr;
        // The perimeter is found from the root, not owned here, so its buttons are blanked only
        // while this is the current screen and no transition runs; otherwise another screen's
        // buttons could be wiped.
        if (perimeter && hub && hub->GetCurrentScreen() == eTitleScreen && !hub->IsTransitionRunning())
            for (int i = 0; i < 3; ++i)
                perimeter->SetButton(i, "", false, nullptr, 0, &uiWidget::StandardHandler);
        const ioMouseState& mouse = ioMouse();
        // Down now but not in the previous state means a new press, so holding the button does not
        // repeat. The input widget is passed as sender because HandleEvent drops events from
        // others.
        if ((mouse.buttons & 1) && !(mouse.previous & 1) && GetInput() && GetInput()->IsEnabled())
            HandleEvent(GetInput(), uiInput::GetEventIdMatchingKeyId(kStartKey), nullptr);
        UpdateFade();
        ApplyColors();
    }
    vlUiGroup::Update();
}

void vlFeTitleScreen::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    if (m_quitBoxOpen) {
        if (id != vlFeMsgBox::kClosed || sender != m_quitBox.Get())
            return;
        // A missing or different payload gives 0, which matches neither answer and leaves the
        // question open.
        const auto* answer = dynamic_cast<const vlFeMsgBoxResult*>(payload);
        const int   value = answer ? static_cast<int>(answer->value) : 0;
        if (value == kQuit) {
            if (vlGameState* state = vlGameState::GetInstance())
                state->PostRequest(kQuitRequest);
        } else if (value == kStay) {
            m_quitBoxOpen = 0;
        }
        if (value == kQuit || value == kStay)
            SetInputActive(true);
        return;
    }
    // Input arriving during a fade is dropped, not kept for later.
    if (sender != GetInput() || !CanTakeInput())
        return;
    const bool startKey = id == uiInput::GetEventIdMatchingKeyId(kStartKey);
    if (id == uiEvent::kKeyBack && m_quitBox) {
        m_quitBox->ShowMessage("MB_ConfirmQuit", "IO_OK", kQuit, "IO_Cancel", kStay);
        // Staying is preselected, so a hasty accept does not quit.
        m_quitBox->SelectButtonByValue(kStay);
        m_quitBox->OnEnter();
        SetInputActive(false);
        m_quitBoxOpen = 1;
    } else if (id == uiEvent::kKeyAccept || startKey) {
        // Save games are picked on the save-game select screen; without them the game goes on unsaved.
        if (vlFeHUB* hub = vlFeHUB::Get())
            hub->RequestScreen(argIsSet("nosave") ? eMainMenu : eSavegameSelect);
        if (startKey)
            vlUiReplay(GetAcceptSound());
    }
}
