#pragma once
// vlFeMemCard: the front end's agent for save games ("MemcardUI", the hub's eMemcardPopup).
// Every save-game operation a screen starts (probe, list, create, save, load, format) runs
// through it as a stack of steps that drive the storage (vlMemCard) one frame at a time. With the
// warning, the popup is requested over the current screen, shows a fading access warning for at
// least AccessWarningMinDuration after its fade-in, and is requested away when the operation
// ends. Failed operations open a message box offering retry, cancel, format or going on
// without saving; the outcome of each operation reaches the one listener. It also fills the
// save-game select screen's list ("SavegameSelectList") from the storage's entries.
//
// Contract: main thread only; created once by the hub. The listener is held by a counted
// reference until it is cleared. An unknown step code is a fatal report.

#include <cstdint>
#include <vector>

#include "racing/uikit/Group.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/zel/src/ui/Ref.h"

class sndControl;
class uiDynamicText;
class vlFeMsgBox;

enum MemcardOpKind : std::int32_t { eOpNone = 0, eOpProbe = 1, eOpCreate = 3, eOpSave = 4, eOpLoad = 5, eOpEnumerate = 6, eOpFormat = 7 };

enum MemcardStep : std::int32_t {
    eStepAwaitAnswer = 0,
    eStepProbe = 1,
    eStepProbeWait = 2,
    eStepShow = 6,
    eStepShown = 7,
    eStepLeave = 8,
    eStepLeft = 9,
    eStepCreate = 10,
    eStepCreateWait = 11,
    eStepSave = 12,
    eStepSaveWait = 13,
    eStepLoad = 14,
    eStepLoadWait = 15,
    eStepPostLoadWait = 16,
    eStepEnumerate = 17,
    eStepEnumerateWait = 18,
    eStepFormat = 19,
    eStepFormatWait = 20,
};

class vlFeMemCard : public vlUiGroup {
public:
    static constexpr std::int32_t eListenerContinueUnsaved = -65550;
    static constexpr std::int32_t eListenerBackToTitle = -65549;
    static constexpr int          kRows = 12;
    // Row values of the save-game list: 0 or more is a valid save game's index.
    enum RowValue : std::int32_t { kRowCorrupted = -7, kRowNoSpace = -8, kRowCreate = -9, kRowNoCard = -10 };
    enum WarningKind { kWarnRead, kWarnWrite, kWarnAccess, kWarnFormat };
    // Message-box answers.
    enum Answer { kRetry = 1, kCancel, kFormat, kTooManySeen, kContinueUnsaved, kBackToTitle, kExistsSeen };

    using ListenerMethod = void (uiWidget::*)(std::int32_t result);

    vlFeMemCard(const char* name, int priority);
    ~vlFeMemCard() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeMemCard"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;

    void SetListener(uiWidget* object, ListenerMethod method);
    bool IsBusy() const { return !m_steps.empty() || m_kind != eOpNone; }
    void StartProbe(bool setKind);
    void StartEnumerate(bool withWarning);
    void StartCreate(bool withWarning);
    void StartSave(bool withWarning);
    void StartLoad(const char* name, bool withWarning);
    void StartLoadAt(int row, bool withWarning);
    void FillSavegameList();
    void ShowNoValidCardRow() { ShowSingleRow("SS_NoValidMemoryCardInserted"); }
    void ShowNoCardRow() { ShowSingleRow("SS_NoMemoryCardInserted"); }
    void ShowNoSpaceRow() { ShowSingleRow("SS_NotEnoughSpaceOnCard"); }
    void ResetToNewGame();
    void RefreshFromSettings();
    // The storage's completion callback.
    void OnStorageResult(int result);

    const std::vector<std::int32_t>& GetSteps() const { return m_steps; }
    std::int32_t GetKind() const { return m_kind; }
    int          GetListedCount() const { return m_listed; }
    bool         IsWarningShowing() const { return m_showing; }
    const vlSaveListEntry& GetRow(int row) const { return m_rows[row]; }
    vlFeMsgBox*  GetSaveSelectBox() const { return m_saveSelectBox.Get(); }
    vlFeMsgBox*  GetCentralBox() const { return m_centralBox.Get(); }

    float MsgFadeDuration = 0.5f;
    float AccessWarningMinDuration = 2.0f;

private:
    // Runs steps until one waits; false for a step code outside the table.
    void RunSteps();
    bool RunStep(std::int32_t step);
    // Starts a storage operation for `step` unless an earlier step failed.
    bool StartStorageStep(std::int32_t step, bool (vlMemCard::*start)(), std::int32_t waitStep);
    bool TakeStorageResult();
    void Push(std::int32_t step) { m_steps.push_back(step); }
    void Pop() { m_steps.pop_back(); }
    void Replace(std::int32_t step) { m_steps.back() = step; }
    std::int32_t Top() const { return m_steps.empty() ? -1 : m_steps.back(); }
    void Unwind(bool keepPopup);
    void Restart(std::int32_t kind);
    bool HandleError(std::int32_t kind, int result);
    void CallListener(std::int32_t result);
    void EndOperation() { m_kind = eOpNone, m_interposed = eOpNone; }
    void RequestPopup(int warningKind);
    void ShowAccessWarning(int kind);
    void HideAccessWarning();
    void UpdateWarning();
    void ShowSingleRow(const char* key);

    uiRef<uiDynamicText>      m_warning;
    uiRef<vlFeMsgBox>         m_saveSelectBox;
    uiRef<vlFeMsgBox>         m_centralBox;
    std::vector<std::int32_t> m_steps;
    std::int32_t              m_kind = eOpNone;
    std::int32_t              m_interposed = eOpNone;
    vlMemCard*                m_card;   // the game's one storage, which outlives the front end
    vlSaveListEntry           m_rows[kRows] = {};
    int                       m_listed = 0;
    uiRef<uiWidget>           m_listener;
    ListenerMethod            m_listenerMethod = nullptr;
    sndControl*               m_sound;   // owned
    bool                      m_showing = false;
    float                     m_fadeEnd = 0.0f;
    int                       m_result = 0;
    float                     m_earliestHide = 0.0f;
    int                       m_warningKind = kWarnAccess;
    char                      m_loadName[vlMemCard::kNameSize] = {};
};

// The hub's memory-card popup, or null.
vlFeMemCard* vlFeFindMemCard();
