/*
 * Runs save-game operations as a stack of step codes; the last one pushed runs first, so the start
 * functions push their steps in reverse. Update() runs the top step until one has to wait for the
 * hub, the storage, the clock or a message-box answer. Storage results arrive by two routes:
 * RunStep() polls them into m_result to move on, while OnStorageResult() chooses between
 * unwinding, an error box, a restart and a call to the listener. m_kind holds the running
 * operation and m_interposed a format put in front of it. An eStepLeave on the stack means the
 * popup still has to be closed.
 */
#include "racing/vlgame/frontend/title/FeMemCard.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "racing/uikit/frame/Perimeter.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/career/RaceSlots.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/ShowHideAnim.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/ui/Base.h"
#include "racing/zel/src/ui/Clock.h"
#include "racing/zel/src/ui/Text.h"

namespace {
constexpr int         kMessageText = 29;
constexpr int         kMessageShadow = 30;
constexpr int         kStepsReserved = 10;
// Divisor that turns the storage's free space into a number of further saves: a free space of 120
// gives 120 / 53 = 2.
constexpr int         kBytesPerSave = 53;
constexpr const char* kListName = "SavegameSelectList";
// Indexed by WarningKind, so the order must match that enum: kWarnWrite is 1 and picks
// IO_MemcardWriteWarning.
constexpr const char* kWarningKeys[] = {"IO_MemcardReadWarning", "IO_MemcardWriteWarning", "IO_MemcardAccessWarning",
                                        "IO_MemcardFormatWarning"};

vlFeSavegameSelectListMenu* FindList()
{
    const uiBase* root = uiBase::GetCurrent();
    return root ? root->FindChildAs<vlFeSavegameSelectListMenu>(kListName, "vlFeSavegameSelectListMenu") : nullptr;
}
}  // namespace

vlFeMemCard* vlFeFindMemCard()
{
    const vlFeHUB* hub = vlFeHUB::Get();
    return hub ? dynamic_cast<vlFeMemCard*>(hub->GetScreen(eMemcardPopup)) : nullptr;
}

vlFeMemCard::vlFeMemCard(const char* name, int priority)
    : vlUiGroup(name, priority), m_card(vlMemCard::GetInstance()), m_sound(new sndControl("ui:save_game_select"))
{
    // The storage is handed this object as its callback target, so the destructor has to take the
    // registration back.
    if (m_card)
        m_card->SetCallback(this, static_cast<vlMemCard::ResultMethod>(&vlFeMemCard::OnStorageResult));
    m_steps.reserve(kStepsReserved);
}

vlFeMemCard::~vlFeMemCard()
{
    // Compared with the current instance first: if the storage is gone or replaced, m_card is not
    // touched.
    if (m_card && vlMemCard::GetInstance() == m_card)
        m_card->SetCallback(nullptr, nullptr);
    delete m_sound;
}

bool vlFeMemCard::IsA(const char* name) const
{
    return std::strcmp(name, "vlFeMemCard") == 0 || std::strcmp(name, "vlUiGroup") == 0 || vlUiGroup::IsA(name);
}

void vlFeMemCard::BuildContents()
{
    vlUiGroup::BuildContents();
    m_warning = new uiDynamicText("MemcardAccessWarning", 0, 0, 0, "", 128);
    m_warning->SetEnabled(false);
    m_saveSelectBox = new vlFeMsgBox("SaveSelect_memcard_msgbox", -100);
    m_centralBox = new vlFeMsgBox("Central_memcard_msgbox", -100);
    for (vlFeMsgBox* box : {m_saveSelectBox.Get(), m_centralBox.Get()})
        box->AddEventHandlerForElement(this, vlFeMsgBox::kClosed, &uiWidget::StandardHandler);
}

void vlFeMemCard::UnbuildContents()
{
    for (uiWidget* element : {static_cast<uiWidget*>(m_warning.Get()), static_cast<uiWidget*>(m_saveSelectBox.Get()),
                              static_cast<uiWidget*>(m_centralBox.Get())})
        if (element && !(element->GetFlags() & kDestroyed))
            element->Destroy();
    m_warning.Reset();
    m_saveSelectBox.Reset();
    m_centralBox.Reset();
    vlUiGroup::UnbuildContents();
}

void vlFeMemCard::RegisterTuneFields(datParser& parser)
{
    vlUiGroup::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    parser.AddField(parFloat, FieldName(name, sizeof name, "MsgFadeDuration"), &MsgFadeDuration);
    parser.AddField(parFloat, FieldName(name, sizeof name, "AccessWarningMinDuration"), &AccessWarningMinDuration);
}

void vlFeMemCard::SetListener(uiWidget* object, ListenerMethod method)
{
    // Object and method are stored as a pair or not at all.
    m_listener = object && method ? object : nullptr;
    m_listenerMethod = object && method ? method : nullptr;
}

void vlFeMemCard::CallListener(std::int32_t result)
{
    if (m_listener && m_listenerMethod) {
        const uiRef<uiWidget> listener = m_listener;   // the call may clear or change the listener
        (listener.Get()->*m_listenerMethod)(result);
    }
}

// The hub is only asked for the popup here; eStepShow waits until it is the current screen. Must
// be called after the operation's own steps are pushed, since the last step pushed runs first.
void vlFeMemCard::RequestPopup(int warningKind)
{
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->RequestScreen(eMemcardPopup);
    m_warningKind = warningKind;
    Push(eStepShow);
}

void vlFeMemCard::StartProbe(bool setKind)
{
    if (setKind)
        m_kind = eOpProbe;
    Push(eStepProbe);
}

// With the warning the stack becomes Leave, Enumerate, Probe, Show and runs as show, probe,
// enumerate, leave. Without it just Enumerate and Probe are pushed and m_kind is kept, which lets
// Restart() repeat the operation under a popup that is already up. The other start functions
// follow the same scheme.
void vlFeMemCard::StartEnumerate(bool withWarning)
{
    // A failure left from an earlier operation would make StartStorageStep() drop the new steps
    // unrun.
    m_result = 0;
    if (withWarning)
        Push(eStepLeave);
    Push(eStepEnumerate);
    Push(eStepProbe);
    if (withWarning) {
        RequestPopup(kWarnAccess);
        m_kind = eOpEnumerate;
    }
}

void vlFeMemCard::StartCreate(bool withWarning)
{
    m_result = 0;
    if (withWarning)
        Push(eStepLeave);
    Push(eStepCreate);
    if (withWarning) {
        RequestPopup(kWarnWrite);
        m_kind = eOpCreate;
    }
}

void vlFeMemCard::StartSave(bool withWarning)
{
    m_result = 0;
    if (withWarning)
        Push(eStepLeave);
    Push(eStepSave);
    if (withWarning) {
        RequestPopup(kWarnWrite);
        m_kind = eOpSave;
    }
}

// The name goes to the storage now, but the load starts when eStepLoad reaches the top of the
// stack.
void vlFeMemCard::StartLoad(const char* name, bool withWarning)
{
    m_result = 0;
    // Kept for a retry: a load that fails clears the storage's active name.
    coreStrCopy(m_loadName, name, sizeof m_loadName);
    if (m_card)
        m_card->SetCurrentSaveName(m_loadName);
    if (withWarning)
        Push(eStepLeave);
    Push(eStepLoad);
    if (withWarning) {
        RequestPopup(kWarnRead);
        m_kind = eOpLoad;
    }
}

void vlFeMemCard::StartLoadAt(int row, bool withWarning)
{
    // A row is an index into m_rows: 0 to 11 pass, 12 is reported and nothing starts.
    if (row < 0 || row >= kRows) {
        coreErrorf("vlFeMemCard::StartLoadAt() - no save game row %d", row);
        return;
    }
    StartLoad(m_rows[row].fileName, withWarning);
}

void vlFeMemCard::ResetToNewGame()
{
    if (vlProgressManager* progress = vlProgressManager::GetInstance())
        progress->NewCareer();
    vlRaceSlots() = vlRaceSlotTable();
    VLCONFIG.mPlayerSettings.ResetAll();
    // The unlocks went back to a new career: the screens' locks follow them.
    if (vlFeHUB* hub = vlFeHUB::Get())
        hub->ResetMenus();
    RefreshFromSettings();
}

// Used after a new-game reset and after a finished load. The menus come last, or they would be
// rebuilt from the old values.
void vlFeMemCard::RefreshFromSettings()
{
    vlFeHUB* hub = vlFeHUB::Get();
    if (hub)
        hub->NewGameDefaults();
    VLCONFIG.mPlayerSettings.UpdateGains(true);
    // The defaults and the loaded settings replace what the menus' forms were built from.
    if (hub)
        hub->RefreshMenus();
}

void vlFeMemCard::Update()
{
    // Steps run even while the popup is disabled: an operation without the warning does not open
    // it, and eStepShow has to wait for it to open.
    RunSteps();
    if (IsEnabled())
        UpdateWarning();
    vlUiGroup::Update();
}

void vlFeMemCard::RunSteps()
{
    // RunStep() takes the code by value, since it may pop or replace the entry while it runs. An
    // empty stack clears m_kind, and IsBusy() turns false.
    while (!m_steps.empty())
        if (!RunStep(m_steps.back()))
            break;
    if (m_steps.empty())
        EndOperation();
}

bool vlFeMemCard::TakeStorageResult()
{
    int result = 0;
    if (!m_card || !m_card->GetResult(&result))
        return false;
    m_result = result;
    return true;
}

// Returns true in each case, so the runner looks at the new top at once. A non-zero m_result or a
// missing storage pops the step unrun, and the steps below, such as eStepLeave, can still close
// the popup.
bool vlFeMemCard::StartStorageStep(std::int32_t step, bool (vlMemCard::*start)(), std::int32_t waitStep)
{
    if (m_result != 0 || !m_card) {
        Pop();
        return true;
    }
    const bool started = (m_card->*start)();
    // The storage may report at once through OnStorageResult, which can unwind this step.
    if (Top() != step)
        return true;
    if (started)
        Replace(waitStep);
    else
        Pop();
    return true;
}

// One step: true when it finished (the runner goes on), false when it waits.
bool vlFeMemCard::RunStep(std::int32_t step)
{
    vlFeHUB* hub = vlFeHUB::Get();
    const float now = uiNow();
    switch (step) {
    case eStepAwaitAnswer:
        return false;
    case eStepProbe:
        // Top() is checked again because the storage may report from inside ProbeCard() and unwind
        // the stack; Replace() or Pop() would then hit another step or an empty vector. Polling
        // starts with the next update, as this step returns false either way.
        if (m_card && m_card->ProbeCard()) {
            if (Top() == eStepProbe)
                Replace(eStepProbeWait);
        } else if (Top() == eStepProbe) {
            Pop();
        }
        return false;
    case eStepProbeWait:
        if (!TakeStorageResult())
            return false;
        Pop();
        return true;
    case eStepShow:
        if (!hub || !hub->IsScreenCurrent(eMemcardPopup))
            return false;
        // The warning starts as soon as the popup is current; eStepShown then holds the storage
        // work back until the hub's transition has ended too.
        ShowAccessWarning(m_warningKind);
        Replace(eStepShown);
        return true;
    case eStepShown:
        if (!hub || hub->GetCurrentScreen() != eMemcardPopup || hub->IsTransitionRunning())
            return false;
        Pop();
        return true;
    case eStepLeave:
        // With the default durations a warning shown at 10.0 has faded in at 10.5 and keeps the
        // popup until after 12.5, however quickly the storage answered.
        if (now <= m_earliestHide)
            return false;
        if (hub)
            hub->RequestBack();
        HideAccessWarning();
        Replace(eStepLeft);
        return true;
    case eStepLeft:
        // Waiting here keeps IsBusy() true until the popup is really gone, so the screen below
        // does not act too early.
        if (hub && hub->IsScreenCurrent(eMemcardPopup))
            return false;
        Pop();
        return true;
    case eStepCreate:
        return StartStorageStep(step, &vlMemCard::RequestNewSave, eStepCreateWait);
    case eStepSave:
        return StartStorageStep(step, &vlMemCard::RequestSave, eStepSaveWait);
    case eStepLoad:
        return StartStorageStep(step, &vlMemCard::Load, eStepLoadWait);
    case eStepEnumerate:
        return StartStorageStep(step, &vlMemCard::PrepareNewSaveName, eStepEnumerateWait);
    case eStepFormat:
        return StartStorageStep(step, &vlMemCard::RequestFormat, eStepFormatWait);
    case eStepCreateWait:
    case eStepSaveWait:
    case eStepFormatWait:
        // A non-zero m_result means the failure is already known and there is nothing left to poll
        // for.
        if (m_result == 0 && !TakeStorageResult())
            return false;
        Pop();
        return true;
    case eStepLoadWait:
        if (m_result == 0 && !TakeStorageResult())
            return false;
        // m_card needs no test: this step is reached through StartStorageStep(), which requires
        // it. The reload is a second storage request, whose result eStepPostLoadWait collects.
        if (m_result == 0 && m_card->RequestReloadCustomRaces())
            Replace(eStepPostLoadWait);
        else
            Pop();
        return true;
    case eStepPostLoadWait:
        if (m_result == 0 && !TakeStorageResult())
            return false;
        Pop();
        // The loaded sound settings take effect at once.
        if (vlAudioManager* audio = vlAudioManager::GetInstance())
            audio->Update();
        return true;
    case eStepEnumerateWait:
        if (m_result == 0 && !TakeStorageResult())
            return false;
        Pop();
        switch (m_result) {
        case 0: FillSavegameList(); break;
        case -17: ShowNoSpaceRow(); break;
        case -20:
        case -10: ShowNoCardRow(); break;
        default: ShowNoValidCardRow(); break;
        }
        return true;
    default:
        coreFatalf("vlFeMemCard::Update(): unhandled state: %d", step);
        m_steps.clear();
        return false;
    }
}

// Called by the storage, possibly from inside the call that started the work. A failure counts
// against the interposed format if there is one, else against m_kind. A failed probe empties the
// stack and goes to the listener; the other operations keep the popup's closing step, because
// HandleError() may need the popup for a message box.
void vlFeMemCard::OnStorageResult(int result)
{
    if (result != 0) {
        const std::int32_t kind = m_interposed != eOpNone ? m_interposed : m_kind;
        if (kind == eOpProbe) {
            Unwind(false);
        } else if (kind >= eOpCreate && kind <= eOpFormat) {
            Unwind(true);
            if (!HandleError(kind, result))
                return;
        }
        // Ended before the listener is called: the listener may start a new operation, whose
        // m_kind would otherwise be wiped.
        EndOperation();
        CallListener(result);
        return;
    }
    // Success counts when no work is left under the reporting step. A warned save stands at
    // [Leave, SaveWait], size 2, and is finished; the probe of an enumeration stands at [Leave,
    // Enumerate, ProbeWait], size 3, and is not. A finished load is held back too, since the
    // custom races follow it.
    const bool lastStep = m_steps.size() <= 1 || (m_steps.size() == 2 && m_steps.front() == eStepLeave);
    if (!lastStep || Top() == eStepLoadWait)
        return;
    // The format is done: the operation it interrupted is still in m_kind and runs again, and the
    // listener hears nothing until that one ends.
    if (m_interposed != eOpNone) {
        m_interposed = eOpNone;
        Unwind(true);
        Restart(m_kind);
    } else {
        m_kind = eOpNone;
        CallListener(0);
    }
}

// With keepPopup the unwinding stops at eStepLeave, so a retry or a message box still has its
// closing step below. Otherwise the popup is closed at once, without waiting for m_earliestHide.
// Once eStepLeft has replaced eStepLeave the back request is already made, and no second one
// follows.
void vlFeMemCard::Unwind(bool keepPopup)
{
    while (!m_steps.empty()) {
        if (Top() == eStepLeave) {
            if (keepPopup)
                return;
            HideAccessWarning();
            if (vlFeHUB* hub = vlFeHUB::Get())
                hub->RequestBack();
        }
        Pop();
    }
}

// The starts get false because the kept eStepLeave will close the popup and m_kind is still set.
// The warning is therefore shown here directly; an enumeration restarts without showing it again.
void vlFeMemCard::Restart(std::int32_t kind)
{
    Unwind(true);
    switch (kind) {
    case eOpCreate:
        ShowAccessWarning(kWarnWrite);
        StartCreate(false);
        break;
    case eOpSave:
        ShowAccessWarning(kWarnWrite);
        StartSave(false);
        break;
    case eOpLoad: {
        ShowAccessWarning(kWarnRead);
        // StartLoad() copies its argument into m_loadName, so passing m_loadName itself would copy
        // the buffer onto itself.
        char name[vlMemCard::kNameSize];
        coreStrCopy(name, m_loadName, sizeof name);
        StartLoad(name, false);
        break;
    }
    case eOpEnumerate:
        StartEnumerate(false);
        break;
    default:
        break;
    }
}

// True sends the failure on to the listener. False means it is dealt with here, by a restart or by
// a box whose answer arrives in HandleEvent(). The caller has already unwound to eStepLeave.
bool vlFeMemCard::HandleError(std::int32_t kind, int result)
{
    if (result == -20 || result == -19 || result == -18 || result == -10)
        m_listed = 0;
    vlFeMsgBox* box = kind == eOpSave ? m_centralBox.Get() : m_saveSelectBox.Get();
    std::uint32_t highlight = kRetry;
    // Result -19 is retried at once without asking; eOpFormat lies outside the range and gets its
    // box.
    if (result == -19 && kind >= eOpCreate && kind <= eOpEnumerate) {
        Restart(kind);
        return false;
    }
    switch (kind) {
    case eOpCreate:
        if (result == -15) {
            box->ShowMessage("IO_GameAlreadyExistsError", "IO_OK", kExistsSeen);
            highlight = kExistsSeen;
        } else {
            box->ShowMessage("IO_GenericSaveError", "IO_Retry", kRetry, "IO_Cancel", kCancel);
        }
        break;
    case eOpSave:
        if (result == -20 || result == -18 || result == -14 || result == -13 || result == -10)
            box->ShowMessage("IO_InsertCorrectCardError", "IO_Retry", kRetry, "IO_Cancel", kCancel);
        else
            box->ShowMessage("IO_GenericSaveError", "IO_Retry", kRetry, "IO_Cancel", kCancel);
        break;
    case eOpLoad:
        box->ShowMessage("IO_GenericLoadError", "IO_Retry", kRetry, "IO_Cancel", kCancel);
        break;
    case eOpEnumerate:
        if (result == -18) {
            box->ShowMessage("IO_CardNotFormattedError", "IO_Format", kFormat, "IO_Retry", kRetry, "IO_CancelFormatForward",
                             kContinueUnsaved, "IO_CancelFormatTitleScreen", kBackToTitle);
        } else if (result == -16) {
            box->ShowMessage("IO_TooManySavegamesError", "IO_OK", kTooManySeen);
            highlight = kTooManySeen;
        } else {
            // No answer is needed here: a single list row tells the player, and the eStepLeave
            // still on the stack closes the popup.
            if (result == -17)
                ShowNoSpaceRow();
            else if (result == -20 || result == -10)
                ShowNoCardRow();
            else
                ShowNoValidCardRow();
            return true;
        }
        break;
    default:
        box->ShowMessage("IO_GenericFormatError", "IO_Cancel", kCancel);
        highlight = kCancel;
        break;
    }
    box->SelectButtonByValue(highlight);
    HideAccessWarning();
    // Blocks the runner above eStepLeave, so the popup stays until the box is closed. Pushed
    // before OnEnter(), because HandleEvent() ignores a close while this step is not on top.
    Push(eStepAwaitAnswer);
    box->OnEnter();
    return false;
}

void vlFeMemCard::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    vlUiGroup::HandleEvent(sender, id, payload);
    if (id != vlFeMsgBox::kClosed || Top() != eStepAwaitAnswer)
        return;
    const auto* answer = dynamic_cast<const vlFeMsgBoxResult*>(payload);
    switch (answer ? static_cast<int>(answer->value) : 0) {
    case kRetry:
        Restart(m_interposed != eOpNone ? m_interposed : m_kind);
        break;
    case kCancel:
        Unwind(false);
        EndOperation();
        CallListener(-9);
        break;
    case kFormat:
        Unwind(true);
        // m_kind keeps the operation that failed, for OnStorageResult() to restart after the
        // format. m_result has to be 0 or StartStorageStep() would drop the format step.
        m_interposed = eOpFormat;
        ShowAccessWarning(kWarnFormat);
        m_result = 0;
        Push(eStepFormat);
        break;
    case kTooManySeen:
        // Counts as a success: the list is filled, eStepLeave closes the popup in its own time and
        // the listener gets 0.
        FillSavegameList();
        Unwind(true);
        EndOperation();
        CallListener(0);
        break;
    case kContinueUnsaved:
        Unwind(false);
        EndOperation();
        ResetToNewGame();
        CallListener(eListenerContinueUnsaved);
        break;
    case kBackToTitle:
        Unwind(false);
        EndOperation();
        CallListener(eListenerBackToTitle);
        break;
    case kExistsSeen:
        Unwind(false);
        EndOperation();
        CallListener(-15);
        break;
    default:
        // Without a usable answer just the waiting step goes, and the steps under it run on.
        Pop();
        break;
    }
}

// Builds 12 rows from the storage's entries and free space. With 3 entries and room for 2 more,
// rows 0 to 2 are saves, 3 and 4 offer a new save, and 5 to 11 report missing space.
void vlFeMemCard::FillSavegameList()
{
    vlFeSavegameSelectListMenu* list = FindList();
    if (!list || !m_card)
        return;
    int                    count = 0;
    const vlSaveListEntry* entries = m_card->GetSaveList(&count);
    list->ClearRows(false);
    const int freeSlots = m_card->GetFreeSpace() / kBytesPerSave;
    if (freeSlots + count == 0) {
        ShowNoSpaceRow();
        return;
    }
    for (int i = 0; i < kRows; ++i) {
        if (i < count && entries[i].valid == 1) {
            // The entry is kept at the index the row carries as its value, so StartLoadAt() finds
            // the file name by that value. A corrupted entry carries kRowCorrupted instead.
            vlMemCard::CopySaveListEntry(&m_rows[i], &entries[i]);
            list->AddSavegameItem(static_cast<std::uint32_t>(i), 0, entries[i].displayName, entries[i].values[0],
                                  entries[i].values[1], 0);
        } else if (i < count) {
            const std::u16string text = vlFeLookup("SS_CorruptedSavegame") + u" (" + vlFeWiden(entries[i].displayName) + u")";
            list->AddTextItem(static_cast<std::uint32_t>(kRowCorrupted), 0, text, 0);
        } else if (i < count + freeSlots) {
            list->AddTextItem(static_cast<std::uint32_t>(kRowCreate), 0, vlFeLookup("SS_CreateNewSavegame"), 0);
        } else {
            list->AddTextItem(static_cast<std::uint32_t>(kRowNoSpace), 0, vlFeLookup("SS_NotEnoughSpaceForSavegame"), 0);
        }
    }
    m_listed = count;
    // The storage's index may be negative; max() turns that into the first row.
    list->SetCursorRow(std::max(0, m_card->GetTheMostRecentlyPlayedSavegame()));
}

// The row value is kRowNoCard for each message, the one about missing space included, so the
// select screen treats them alike and offers to go on without saving.
void vlFeMemCard::ShowSingleRow(const char* key)
{
    if (vlFeSavegameSelectListMenu* list = FindList()) {
        list->ClearRows(false);
        list->AddTextItem(static_cast<std::uint32_t>(kRowNoCard), 0, vlFeLookup(key), 0);
    }
    m_listed = 0;
}

void vlFeMemCard::ShowAccessWarning(int kind)
{
    const float now = uiNow();
    m_showing = true;
    m_fadeEnd = now + MsgFadeDuration;
    m_earliestHide = now + MsgFadeDuration + AccessWarningMinDuration;
    if (m_warning) {
        m_warning->SetTextFromTable(kWarningKeys[std::clamp(kind, 0, 3)]);
        m_warning->SetEnabled(true);
    }
    vlUiReplay(m_sound);
}

void vlFeMemCard::HideAccessWarning()
{
    m_showing = false;
    m_fadeEnd = uiNow() + MsgFadeDuration;
}

void vlFeMemCard::UpdateWarning()
{
    if (!m_warning)
        return;
    if (!m_showing && uiNow() >= m_fadeEnd) {
        m_warning->SetEnabled(false);
    } else if (const vlFeColors* colors = vlFeFindColors()) {
        const float     t = FadeFraction(m_fadeEnd, MsgFadeDuration);
        // The fraction is reversed while hiding. Colour is scaled together with alpha.
        const float     alpha = m_showing ? t : 1.0f - t;
        const vlFeColor text = colors->GetColor(kMessageText, false);
        const vlFeColor shadow = colors->GetColor(kMessageShadow, false);
        m_warning->SetBlendColorRGBA(text.r * alpha, text.g * alpha, text.b * alpha, text.a * alpha);
        m_warning->SetShadowColorRGBA(shadow.r * alpha, shadow.g * alpha, shadow.b * alpha, shadow.a * alpha);
    }
    const uiBase* root = uiBase::GetCurrent();
    auto*         perimeter = root ? root->FindChildAs<vlUiPerimeter>("Perimeter", "vlUiPerimeter") : nullptr;
    // Blanked again in each update while steps run, but left alone while a message box waits for
    // its answer.
    if (perimeter && !m_steps.empty() && Top() != eStepAwaitAnswer)
        for (int i = 0; i < 3; ++i)
            perimeter->SetButton(i, "", false, nullptr, 0, &uiWidget::StandardHandler);
}
