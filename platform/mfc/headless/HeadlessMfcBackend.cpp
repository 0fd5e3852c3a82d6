// The headless driver: windows live in memory only, and the scripted user is the user.

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ScriptedUser.h"
#include "platform/mfc/UserActions.h"
#include "platform/mfc/internal/MfcBackend.h"
#include "platform/win32/ui/MessageBox.h"

namespace {

// Holds no state of its own: the scripted user is looked up at each use, and without one a dialog
// is cancelled and a message box gets its default answer.
class Headless final : public MfcBackend {
public:
    const char* Name() const override { return "headless"; }
    // "MS Sans Serif" 8 at 96 dots an inch.
    DialogUnits BaseUnits() const override { return {6, 13}; }

    void CreateView(WindowModel&) override {}
    void DestroyView(WindowModel&) override {}
    void Refresh(WindowModel&, ModelChange) override {}
    void Flush() override {}
    void SetWaitCursor(bool) override {}

    void RunModalLoop(CDialog& dialog) override
    {
        // Tested before each step, so once a step ends the dialog the steps behind it stay queued.
        while (!dialog.IsModalEnded()) {
            ScriptedUser* user = ActiveScriptedUser();
            if (!user || !user->HasSteps()) {
                if (user)
                    user->Note("no step left while a dialog waits for the user");
                // With no step to play the loop would spin for ever, so the dialog ends as
                // cancelled.
                dialog.EndDialog(IDCANCEL);
                return;
            }
            PerformScriptStep(*user, dialog);
        }
    }

    int ShowMessageBox(WindowModel*, const std::string& text, const std::string& caption, UINT type) override
    {
        ScriptedUser* user = ActiveScriptedUser();
        const std::optional<int> scripted = user ? user->TakeAnswer() : std::nullopt;
        // The Windows stand-in prints and records the box; a scripted answer overrides its default.
        if (scripted)
            SetMessageBoxAnswer(*scripted);
        const int answer = MessageBoxA(nullptr, text.c_str(), caption.c_str(), type);
        // Zero drops the override again, so one scripted answer serves one box and the next
        // unscripted box falls back to its default.
        if (scripted)
            SetMessageBoxAnswer(0);
        if (user)
            user->RecordBox({caption, text, type, answer});
        return answer;
    }

    std::optional<std::string> BrowseForFolder(const FolderBrowseRequest& request) override
    {
        // Asked once, before any step is taken, so each typed name in the loop resolves against
        // the same folder.
        const std::string selected = request.initialSelection ? request.initialSelection() : std::string();
        ScriptedUser* user = ActiveScriptedUser();
        for (;;) {
            std::optional<ScriptStep> step = user ? user->TakeBrowse() : std::nullopt;
            if (!step) {
                if (user)
                    user->Note("no browse step left while the folder browser waits for the user");
                return std::nullopt;
            }
            if (step->action == ScriptAction::Browse)
                return step->text;
            if (step->action == ScriptAction::BrowseCancel)
                return std::nullopt;
            const std::string typed = TypedFolderPath(selected, step->text);
            if (IsExistingFolder(typed))
                return typed;
            // The callback gets the name as typed, not the resolved path. True goes round for the
            // next step; false, or no callback, counts as a cancel.
            if (!request.validateFailed || !request.validateFailed(step->text))
                return std::nullopt;
        }
    }
};

} // namespace

MfcBackend& HeadlessMfcBackend()
{
    // Built on the first call and shared by later ones.
    static Headless driver;
    return driver;
}
