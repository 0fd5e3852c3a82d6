#pragma once
// The back end behind the framework: one table of operations, two drivers.
//
// `headless` keeps windows in memory only; its user is the scripted user (ScriptedUser.h),
// which clicks, types and answers boxes in order, so whole programs run in tests. `gtk` shows
// the dialogs with GTK 3, laid out from the templates' dialog units with the font's base
// units, and takes a real user's input (or the scripted user's, when a script is loaded).
// The driver follows the Windows stand-in's choice (`ActiveBackendName`): `sdl` means a
// display is wanted, so `gtk`, falling back to `headless` when GTK cannot open the display.
// Internal to platform/: no GTK type appears here. Main thread only.

#include "platform/mfc/WindowModel.h"

#include <functional>
#include <optional>
#include <string>

class CDialog;

// Pixels per 4 horizontal and per 8 vertical dialog units.
struct DialogUnits {
    int baseX;
    int baseY;
};

// What the folder browser needs from its caller.
struct FolderBrowseRequest {
    WindowModel* owner = nullptr;
    std::string  title;
    bool         editBox = false;          // the user may type a folder name
    // Called once the browser is up; answers the folder to select first (empty: none).
    std::function<std::string()> initialSelection;
    // A typed name that is no existing folder: answers true to keep the browser open.
    std::function<bool(const std::string& typed)> validateFailed;
};

class MfcBackend {
public:
    virtual ~MfcBackend() = default;

    virtual const char* Name() const = 0;
    virtual DialogUnits BaseUnits() const = 0;

    // A dialog's model tree was built (CreateView) or is about to go (DestroyView, for the
    // whole tree below it). Refresh mirrors one change of one window.
    virtual void CreateView(WindowModel& dialog) = 0;
    virtual void DestroyView(WindowModel& dialog) = 0;
    virtual void Refresh(WindowModel& window, ModelChange change) = 0;
    // Shows pending changes now.
    virtual void Flush() = 0;

    // Returns once `dialog.IsModalEnded()`.
    virtual void RunModalLoop(CDialog& dialog) = 0;
    virtual int  ShowMessageBox(WindowModel* owner, const std::string& text, const std::string& caption,
                                UINT type) = 0;
    // The chosen folder, or nothing when the user cancelled.
    virtual std::optional<std::string> BrowseForFolder(const FolderBrowseRequest& request) = 0;
    virtual void SetWaitCursor(bool waiting) = 0;
};

// The folder a typed name means: a full path as it is, anything else under the selected folder.
std::string TypedFolderPath(const std::string& selected, const std::string& typed);
bool        IsExistingFolder(const std::string& path);

MfcBackend& ActiveMfcBackend();
const char* ActiveMfcBackendName();

// The drivers (each in its own file). `GtkMfcBackend` answers null when GTK cannot start.
MfcBackend& HeadlessMfcBackend();
MfcBackend* GtkMfcBackend();
