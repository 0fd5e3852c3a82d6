#pragma once
// ScriptedUser: a user who acts from a list of steps, for tests and unattended runs.
//
// Modal loops take one step at a time and do it to the innermost modal dialog (UserActions.h);
// message boxes take an `answer` step when one is next (else they answer their default
// button); the folder browser takes `browse` steps. A step that cannot be done (a control that
// is missing, hidden or disabled; a step of the wrong kind) is noted in `Errors` and skipped.
// Errors are also printed to standard error. A modal loop that finds no step left ends its dialog with IDCANCEL and notes it, so a run
// always ends.
//
// Text form (one step a line; blank lines and lines starting with '#' are skipped):
//   click <id> | type <id> <text> | select <id> <item> | enter | escape | close
//   answer yes|no|ok|cancel|abort|retry|ignore
//   browse <folder> | browse-typed <name> | browse-cancel
// `SetScriptedUser` installs one; otherwise the file named by $PLATFORM_MFC_SCRIPT is loaded
// on first use. Main thread only.

#include "platform/win32/Win32Types.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ScriptAction : std::uint8_t {
    Click, Type, Select, Enter, Escape, Close, Answer, Browse, BrowseTyped, BrowseCancel, Call
};

struct ScriptStep {
    ScriptAction          action = ScriptAction::Enter;
    int                   id     = 0;
    std::string           text;
    int                   answer = 0;
    std::function<void()> call;  // Call: runs code (tests look at the dialogs here)
};

struct ShownMessageBox {
    std::string caption;
    std::string text;
    UINT        type   = 0;
    int         answer = 0;
};

class ScriptedUser {
public:
    ScriptedUser& Click(int id);
    ScriptedUser& Type(int id, std::string text);
    ScriptedUser& Select(int id, std::string item);
    ScriptedUser& Enter();
    ScriptedUser& Escape();
    ScriptedUser& Close();
    ScriptedUser& Answer(int answer);
    ScriptedUser& Browse(std::string folder);
    ScriptedUser& BrowseTyped(std::string name);
    ScriptedUser& BrowseCancel();
    ScriptedUser& Call(std::function<void()> code);

    // Appends the steps of the text form; false (with `error` naming the line) on a bad line.
    bool Parse(std::string_view text, std::string& error);

    bool              HasSteps() const { return !m_steps.empty(); }
    const ScriptStep& Peek() const { return m_steps.front(); }
    ScriptStep        Take();
    // The next step when it answers a box / drives the folder browser.
    std::optional<int>        TakeAnswer();
    std::optional<ScriptStep> TakeBrowse();

    // Keeps the error and prints it to standard error.
    void Note(std::string error);
    void RecordBox(ShownMessageBox box) { m_boxes.push_back(std::move(box)); }

    const std::vector<std::string>&     Errors() const { return m_errors; }
    const std::vector<ShownMessageBox>& Boxes() const { return m_boxes; }

private:
    ScriptedUser& Add(ScriptStep step);

    std::deque<ScriptStep>       m_steps;
    std::vector<std::string>     m_errors;
    std::vector<ShownMessageBox> m_boxes;
};

// Installs the scripted user (null: none).
void          SetScriptedUser(std::shared_ptr<ScriptedUser> user);
ScriptedUser* ActiveScriptedUser();
