/*
 * Runs the save-game select screen as a state machine on m_state. OnEnterSavegameSelect() starts a
 * card probe; after it RunState(), called from Update(), lists the saves, then loads, creates or
 * goes on unsaved and asks the hub for the main menu. RunState() does nothing while the
 * memory-card popup is busy, so a storage operation ends before the next state acts. Success shows
 * as the popup becoming free with the state unchanged; failure arrives through OnMemcardResult(),
 * which changes the state. HandleEvent() turns keys and clicks into states and opens the name
 * keyboard.
 */
#include "racing/vlgame/frontend/title/FeSavegameSelect.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "racing/uikit/frame/Perimeter.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Image.h"
#include "racing/zel/src/ui/Input.h"

namespace {
constexpr int           kMessageModeMultiplier = 45;
constexpr int           kKeyboardRows = 6;
constexpr int           kKeyboardColumns = 10;
constexpr std::uint32_t kDigitsAndLetters = 5;
constexpr int           kTrimmedName = 39;

vlMemCard* Storage() { return vlMemCard::GetInstance(); }

// The keyboard's text without leading and trailing blanks, cut to fit `size`; its length.
int TrimmedText(const vlUiKeyboard* keyboard, char* out, std::size_t size)
{
    const char* text = keyboard ? keyboard->GetText() : "";
    char        trimmed[vlUiKeyboard::kWorkSize + 1] = {};
    // Blanks go before the cut, so leading ones use up no room: a size of 40 keeps up to 39
    // characters of the trimmed text. A text of blanks alone gives 0, which HandleEvent() refuses
    // as a name.
    const int   length = TrimBlanks(trimmed, std::string(text).substr(0, vlUiKeyboard::kWorkSize).c_str());
    const int   kept = std::min(length, static_cast<int>(size) - 1);
    std::memcpy(out, trimmed, static_cast<std::size_t>(kept));
    out[kept] = '\0';
    return kept;
}

void SetPerimeterButton(vlUiPerimeter* perimeter, int i, const char* key, uiWidget* target, std::uint32_t event)
{
    // Without a label the button is switched off and gets neither target nor event.
    const bool live = key && *key;
    perimeter->SetButton(i, live ? key : "", live, live ? target : nullptr, live ? event : 0, &uiWidget::StandardHandler);
}
}  // namespace

vlFeSavegameSelect::vlFeSavegameSelect(const char* name, int priority) : vlUiGroup(name, priority) { SetSaveIndicator(false); }

vlFeSavegameSelect::~vlFeSavegameSelect() = default;

bool vlFeSavegameSelect::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeSavegameSelect") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeSavegameSelect::BuildContents()
{
    vlUiGroup::BuildContents();
    m_list = new vlFeSavegameSelectListMenu("SavegameSelectList", 0);
    m_list->AddEventHandlerForElement(this, vlUiListMenu::kRowClicked, &uiWidget::StandardHandler);
    m_list->SetInput(GetInput());
    m_keyboard = new vlFeKeyboard("SavegameSelectKeyboard", -10);
    m_keyboard->Build(kKeyboardRows, kKeyboardColumns, kNameLength + 1, "", kDigitsAndLetters);
    m_keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kTextAccepted, &uiWidget::StandardHandler);
    m_keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kCancelled, &uiWidget::StandardHandler);
    // The keyboard has an input of its own, so the list's keys can be off while a name is typed.
    // It stays disabled until OpenKeyboard().
    m_keyboardInput = new uiInput("SavegameSelectKeyboardInput");
    m_keyboardInput->AddEventHandlerForElement(m_keyboard.Get(), uiEvent::kAllKeys, &uiWidget::StandardHandler);
    m_keyboard->Hide(true);
    m_keyboardInput->SetEnabled(false);
    m_heading = new vlFeHeading("SavegameEnterNameHeading", "SS_SavegameEnterName_Heading", -10);
    m_heading->SetVisible(false);
    m_left = new uiImage("SavegameImageLeft", "ui_loadiscreenimage_lft", 0, 0, 0);
    m_right = new uiImage("SavegameImageRight", "ui_loadiscreenimage_right", 0, 0, 0);
}

void vlFeSavegameSelect::UnbuildContents()
{
    // An element already flagged as destroyed is not destroyed a second time; its reference is
    // reset all the same.
    for (uiWidget* element : {static_cast<uiWidget*>(m_list.Get()), static_cast<uiWidget*>(m_keyboard.Get()),
                              static_cast<uiWidget*>(m_keyboardInput.Get()), static_cast<uiWidget*>(m_left.Get()),
                              static_cast<uiWidget*>(m_right.Get()), static_cast<uiWidget*>(m_heading.Get())})
        if (element && !(element->GetFlags() & kDestroyed))
            element->Destroy();
    m_list.Reset();
    m_keyboard.Reset();
    m_keyboardInput.Reset();
    m_left.Reset();
    m_right.Reset();
    m_heading.Reset();
    vlUiGroup::UnbuildContents();
}

void vlFeSavegameSelect::RegisterTuneFields(datParser& parser)
{
    vlUiGroup::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    parser.AddField(parFloat, FieldName(name, sizeof name, "FadeInAnimLength"), &FadeInAnimLength);
    parser.AddField(parFloat, FieldName(name, sizeof name, "FadeInAnimDelay"), &FadeInAnimDelay);
    parser.AddField(parFloat, FieldName(name, sizeof name, "FadeOutAnimLength"), &FadeOutAnimLength);
    parser.AddField(parFloat, FieldName(name, sizeof name, "ListShowDelay"), &ListShowDelay);
}

void vlFeSavegameSelect::SetInputActive(bool on)
{
    // The name keyboard has its own input; the list's stays off under it.
    if (on && m_state == eSaveSelNameEntry)
        return;
    vlUiGroup::SetInputActive(on);
}

bool vlFeSavegameSelect::IsTransitioning()
{
    return (m_list && m_list->IsSliding()) || m_fadeMode != kFadeNone || (m_heading && m_heading->IsSliding()) ||
           (m_keyboard && m_keyboard->IsEnabled() && m_keyboard->IsFading());
}

bool vlFeSavegameSelect::CanTakeInput()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    // Only the current screen answers keys: never this list under the popup's message boxes.
    if (hub && (hub->GetCurrentScreen() != eSavegameSelect || hub->IsTransitionRunning()))
        return false;
    return !IsTransitioning() && (m_state == eSaveSelListing || m_state == eSaveSelReady) && m_list && m_list->IsIdle();
}

// The probe runs without the warning popup, and the listing follows from eSaveSelEntered once it
// is over. The rows are cleared before the nosave message goes in, or it would be lost; that case
// starts in eSaveSelListing, from where RunState() goes to eSaveSelReady without enumerating.
void vlFeSavegameSelect::OnEnterSavegameSelect(bool fromTitle)
{
    vlFeMemCard* popup = vlFeFindMemCard();
    if (popup) {
        popup->SetListener(this, static_cast<vlFeMemCard::ListenerMethod>(&vlFeSavegameSelect::OnMemcardResult));
        popup->StartProbe(true);
    }
    if (m_list)
        m_list->ClearRows(false);
    m_state = eSaveSelEntered;
    if (argIsSet("nosave")) {
        if (popup)
            popup->ShowNoValidCardRow();
        m_state = eSaveSelListing;
    }
    vlUiGroup::SetInputActive(true);
    if (m_heading)
        m_heading->StartExitSlide(true);
    m_listShown = false;
    if (m_list)
        m_list->SetEnabled(false);
    // The fade itself takes the last FadeInAnimLength of this span. With a delay of 0.2 and a
    // length of 0.5, entering at 10.0 starts it at 10.2 and ends it at 10.7.
    m_fadeEnd = uiNow() + FadeInAnimDelay + FadeInAnimLength;
    m_fadeMode = fromTitle ? kFadeListOnly : kFadeListAndImages;
}

// Clearing the listener keeps later results from changing the state of a screen that is on its way
// out. On the way to the title the fade time is 0, so the images go at the next update.
void vlFeSavegameSelect::OnLeaveSavegameSelect(bool notToTitle)
{
    if (vlFeMemCard* popup = vlFeFindMemCard())
        popup->SetListener(nullptr, nullptr);
    if (m_list)
        m_list->SlideOut();
    m_fadeMode = kFadeOut;
    m_state = eSaveSelLeaving;
    m_fadeEnd = uiNow() + (notToTitle ? FadeOutAnimLength : 0.0f);
}

void vlFeSavegameSelect::ListAgain()
{
    if (m_list)
        m_list->ClearRows(false);
    if (vlFeMemCard* popup = vlFeFindMemCard())
        popup->StartEnumerate(true);
    m_state = eSaveSelListing;
}

// RunState() takes eSaveSelUnsaved to the main menu once the popup is free. Reached from the
// no-card row, from the popup's continue answer and from a failed load.
void vlFeSavegameSelect::ContinueUnsaved()
{
    m_state = eSaveSelUnsaved;
    if (vlFeMemCard* popup = vlFeFindMemCard())
        popup->ResetToNewGame();
    if (vlMemCard* card = Storage())
        card->SetCurrentSaveName("");
}

void vlFeSavegameSelect::RunState()
{
    vlFeMemCard* popup = vlFeFindMemCard();
    vlFeHUB*     hub = vlFeHUB::Get();
    // This wait is what lets eSaveSelLoading stand for a finished load below: a failed one has
    // been moved to eSaveSelUnsaved by OnMemcardResult() before the popup is free.
    if (!popup || popup->IsBusy())
        return;
    switch (m_state) {
    case eSaveSelEntered:
    case eSaveSelRelist:
        ListAgain();
        break;
    case eSaveSelLoadChosen:
        popup->StartLoadAt(m_chosen, true);
        m_state = eSaveSelLoading;
        break;
    case eSaveSelCreateChosen: {
        char name[kTrimmedName + 1] = {};
        TrimmedText(m_keyboard.Get(), name, sizeof name);
        // Has to come before the profile names are set, since it resets the player settings that
        // hold them.
        popup->ResetToNewGame();
        VLCONFIG.mPlayerSettings.SetProfileName(name);
        std::uint16_t wide[vlGameSettings::kWideProfileSize] = {};
        // At most kWideProfileSize - 1 units are copied, so the last one stays zero as the
        // terminator.
        CopyAsciiToWide(wide, name, std::min<int>(static_cast<int>(std::strlen(name)), vlGameSettings::kWideProfileSize - 1));
        VLCONFIG.mPlayerSettings.SetWideProfileName(wide);
        popup->StartCreate(true);
        m_state = eSaveSelCreating;
        break;
    }
    case eSaveSelLoading:
        // Loaded settings must reach the hub and its menus before the main menu is requested; for
        // a created or unsaved game ResetToNewGame() has done this.
        popup->RefreshFromSettings();
        [[fallthrough]];
    case eSaveSelCreating:
    case eSaveSelUnsaved:
        if (hub)
            hub->RequestScreen(eMainMenu);
        m_state = eSaveSelLeaving;
        break;
    case eSaveSelBack:
        if (hub)
            hub->RequestBack();
        m_state = eSaveSelLeaving;
        break;
    case eSaveSelListing:
    case eSaveSelReady:
        m_state = eSaveSelReady;
        break;
    default:
        break;
    }
}

void vlFeSavegameSelect::UpdateFade()
{
    if (m_fadeMode == kFadeNone)
        return;
    const float now = uiNow();
    const bool  out = m_fadeMode == kFadeOut;
    if (now < m_fadeEnd) {
        float a = 0.0f;
        if (out) {
            // Counts down from 1: with a length of 0.5 and an end at 10.5, the value at 10.1 is 1
            // - 0.1 / 0.5 = 0.8. The test for a length of 0 avoids a division by zero.
            a = FadeOutAnimLength > 0.0f ? 1.0f - (now - (m_fadeEnd - FadeOutAnimLength)) / FadeOutAnimLength : 0.0f;
        } else {
            // Negative during the delay, hence max(): with a length of 0.5 and an end at 10.7 it
            // is -0.2 at 10.1, raised to 0, and 0.5 at 10.45. The list slides in at the first
            // value above 0.
            a = FadeInAnimLength > 0.0f ? std::max(0.0f, (now - (m_fadeEnd - FadeInAnimLength)) / FadeInAnimLength) : 1.0f;
            if (a > 0.0f && !m_listShown && m_list) {
                m_listShown = true;
                m_list->SetEnabled(true);
                m_list->SlideIn();
            }
        }
        // Coming from the title screen, which shows the same images, their alpha is left alone
        // until the fade ends.
        if (m_fadeMode != kFadeListOnly)
            m_imageColor[3] = std::clamp(a, 0.0f, 1.0f);
        return;
    }
    m_imageColor[3] = out ? 0.0f : 1.0f;
    // Catches the list when no update fell inside the fade, as with a length of 0 or one long
    // frame.
    if (!out && !m_listShown && m_list) {
        m_listShown = true;
        m_list->SetEnabled(true);
        m_list->SlideIn();
    }
    const vlFeMemCard* popup = vlFeFindMemCard();
    // A fade-out stays set while the popup is busy, so IsTransitioning() reports true until the
    // operation is over.
    if (!out || !popup || !popup->IsBusy())
        m_fadeMode = kFadeNone;
}

void vlFeSavegameSelect::Update()
{
    if (IsEnabled()) {
        RunState();
        // The list's input follows the state, whichever path changed it. The base method is called
        // directly, past the override that refuses to switch on during name entry.
        if (uiInput* input = GetInput()) {
            const bool on = m_state == eSaveSelListing || m_state == eSaveSelReady;
            if (on && !input->IsEnabled())
                vlUiGroup::SetInputActive(true);
            else if (!on && input->IsEnabled())
                vlUiGroup::SetInputActive(false);
        }
        UpdateFade();
        float multiplier[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (const vlFeColors* colors = vlFeFindColors()) {
            const vlFeColor c = colors->GetColor(kMessageModeMultiplier, false);
            multiplier[0] = c.r, multiplier[1] = c.g, multiplier[2] = c.b, multiplier[3] = c.a;
        }
        // The title screen shows the same images: they are not drawn twice.
        const vlFeHUB* hub = vlFeHUB::Get();
        const uiWidget* title = hub ? hub->GetScreen(eTitleScreen) : nullptr;
        for (uiImage* image : {m_left.Get(), m_right.Get()})
            if (image) {
                image->SetEnabled(!(title && title->IsEnabled()));
                image->SetBlendColorRGBA(m_imageColor[0] * multiplier[0], m_imageColor[1] * multiplier[1],
                                         m_imageColor[2] * multiplier[2], m_imageColor[3] * multiplier[3]);
            }
        SetPerimeterButtons();
    }
    vlUiGroup::Update();
}

void vlFeSavegameSelect::SetPerimeterButtons()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    const uiBase*  root = uiBase::GetCurrent();
    auto*          perimeter = root ? root->FindChildAs<vlUiPerimeter>("Perimeter", "vlUiPerimeter") : nullptr;
    // The perimeter is shared: writing to it while another screen is current would overwrite that
    // screen's buttons, or the blanks vlFeMemCard sets.
    if (!perimeter || !hub || hub->GetCurrentScreen() != eSavegameSelect || hub->IsTransitionRunning())
        return;
    const char* accept = "";
    const char* back = "";
    const bool  settled = m_fadeMode == kFadeNone;
    if (settled && m_state == eSaveSelNameEntry) {
        accept = "BT_ok_to_press_key";
        back = "BT_back_cancel_keyboard_input";
    } else if (settled && (m_state == eSaveSelListing || m_state == eSaveSelReady)) {
        std::uint32_t value = 0, value2 = 0;
        const bool    usable = m_list && m_list->IsCurrentItemSelectable() && m_list->GetRowIds(m_list->GetCursorRow(), &value, &value2);
        // Row values are stored unsigned; the cast brings the negative codes back, so 4294967287
        // is read as -9, kRowCreate.
        const auto    row = static_cast<std::int32_t>(value);
        back = "BT_back_to_previous_screen";
        if (usable && row >= 0) {
            accept = "BT_ok_to_load_savegame";
        } else if (usable && row == vlFeMemCard::kRowCreate) {
            accept = "BT_ok_to_create_savegame";
        } else if (usable && row == vlFeMemCard::kRowNoCard) {
            accept = "BT_ok_to_continue_without_saving";
            // Just the label differs: the button still sends kKeyBack, which leaves the screen as
            // it does for the other rows.
            back = "BT_free_more_blocks";
        }
    }
    SetPerimeterButton(perimeter, 0, accept, this, uiEvent::kKeyAccept);
    SetPerimeterButton(perimeter, 1, back, this, uiEvent::kKeyBack);
    SetPerimeterButton(perimeter, 2, "", nullptr, 0);
}

// The text is the name to start from: the refused one after a name clash. The state is set first,
// so that Update() and SetInputActive() keep the list's input off under the keyboard.
void vlFeSavegameSelect::OpenKeyboard(const char* text)
{
    m_state = eSaveSelNameEntry;
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(true, true);
    if (m_keyboard) {
        m_keyboard->Show(false);
        m_keyboard->ResetCursor();
        m_keyboard->SetText(text);
    }
    if (m_keyboardInput) {
        m_keyboardInput->SetEnabled(true);
        m_keyboardInput->Flush();
    }
    if (m_heading) {
        m_heading->SetVisible(true);
        m_heading->StartInitialSlide(false);
    }
    vlUiGroup::SetInputActive(false);
}

// Leaves m_state to the callers, which set it beforehand. After an accepted name Update() switches
// the list's input off again, because eSaveSelCreateChosen is not a listing state.
void vlFeSavegameSelect::CloseKeyboard()
{
    if (m_heading)
        m_heading->StartExitSlide(false);
    if (m_keyboard)
        m_keyboard->Hide(false);
    if (m_keyboardInput)
        m_keyboardInput->SetEnabled(false);
    vlUiGroup::SetInputActive(true);
    if (vlFeColors* colors = vlFeFindColors())
        colors->SetMessageMode(false, true);
}

// A value of 0 or more is a row index for StartLoadAt(). kRowCorrupted and kRowNoSpace match no
// branch, so accepting them does nothing.
void vlFeSavegameSelect::Accept()
{
    std::uint32_t value = 0, value2 = 0;
    if (!m_list || !m_list->IsCurrentItemSelectable() || !m_list->GetRowIds(m_list->GetCursorRow(), &value, &value2))
        return;
    m_chosen = static_cast<std::int32_t>(value);
    if (m_chosen >= 0)
        m_state = eSaveSelLoadChosen;
    else if (m_chosen == vlFeMemCard::kRowCreate)
        OpenKeyboard("");
    else if (m_chosen == vlFeMemCard::kRowNoCard)
        ContinueUnsaved();
}

void vlFeSavegameSelect::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    if (m_state == eSaveSelListing || m_state == eSaveSelReady) {
        // Keys that arrive during a slide, a fade or under the popup are dropped, not kept for
        // later.
        if (!CanTakeInput())
            return;
        if (id == uiEvent::kKeyBack && sender == GetInput())
            m_state = eSaveSelBack;
        else if (id == uiEvent::kKeyAccept && sender == GetInput())
            Accept();
        else if (id == vlUiListMenu::kRowClicked && sender == m_list.Get()) {
            const auto* click = dynamic_cast<const vlUiListClickData*>(payload);
            // A click accepts just the row the cursor is on; a click reported for another row
            // starts nothing.
            if (click && click->row == m_list->GetCursorRow())
                Accept();
        }
        return;
    }
    if (m_state != eSaveSelNameEntry)
        return;
    const bool accepted = id == vlUiKeyboard::kTextAccepted || (id == uiEvent::kKeyAccept && sender == GetInput());
    const bool cancelled = id == vlUiKeyboard::kCancelled || (id == uiEvent::kKeyBack && sender == GetInput());
    if (accepted) {
        // The text serves as a test here: an empty name leaves the keyboard open. RunState() reads
        // the keyboard again when it creates the save.
        char trimmed[kTrimmedName + 1] = {};
        if (TrimmedText(m_keyboard.Get(), trimmed, sizeof trimmed) == 0)
            return;
        m_state = eSaveSelCreateChosen;
        CloseKeyboard();
    } else if (cancelled) {
        m_state = eSaveSelReady;
        CloseKeyboard();
    }
}

// Takes storage results and the popup's own listener codes. A result of 0 changes nothing here,
// since RunState() moves on by itself when the popup is free; a failure has to change the state
// before that happens.
void vlFeSavegameSelect::OnMemcardResult(std::int32_t result)
{
    vlFeMemCard* popup = vlFeFindMemCard();
    if (result == vlFeMemCard::eListenerContinueUnsaved) {
        ContinueUnsaved();
        return;
    }
    if (result == vlFeMemCard::eListenerBackToTitle) {
        m_state = eSaveSelBack;
        return;
    }
    switch (m_state) {
    case eSaveSelLoading:
        // A save that cannot be read, its load error answered: play goes on with the new-game
        // data under no name, the damaged file left as it is.
        if (result != 0)
            ContinueUnsaved();
        return;
    case eSaveSelCreating:
        if (result == 0)
            return;
        // The taken name comes back from the settings, where RunState() put it, for the player to
        // change. Other failures, a cancelled retry among them, lead back to the list.
        if (result == vlMemCard::kNameTaken)
            OpenKeyboard(VLCONFIG.mPlayerSettings.GetProfileName());
        else
            ListAgain();
        return;
    case eSaveSelNameEntry:
        if (result == 0)
            return;
        // The keyboard is closed first, as the failure is then handled like one on the list and
        // may replace the rows.
        m_state = eSaveSelReady;
        CloseKeyboard();
        [[fallthrough]];
    case eSaveSelReady:
    case eSaveSelRelist:
    case eSaveSelEntered:
        // The row goes in and the state is set straight to eSaveSelReady, so no new enumeration
        // clears it. The remaining failures read the card again.
        if (result == -20 || result == -10) {
            if (popup)
                popup->ShowNoCardRow();
            m_state = eSaveSelReady;
        } else if (result == -17) {
            if (popup)
                popup->ShowNoSpaceRow();
            m_state = eSaveSelReady;
        } else if (result != 0) {
            ListAgain();
        }
        return;
    case eSaveSelListing:
        // After -20 the row the popup has put up is kept, and the state settles in eSaveSelReady.
        // Other failures go through eSaveSelRelist, so that the new enumeration waits until this
        // one has left the popup.
        if (result != 0 && result != -20)
            m_state = eSaveSelRelist;
        return;
    default:
        return;
    }
}
