/*
 * Turns a click, typed text, Enter or Escape into changes of the window model and commands to the
 * dialog object. Scripted steps enter at PerformScriptStep, which finds the control by id and then
 * uses the same functions. Check state and focus change before the command goes out, because
 * SendCommand runs dialog code that may destroy the windows involved; after it their models must
 * not be touched.
 */
#include "platform/mfc/UserActions.h"

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ScriptedUser.h"
#include "platform/mfc/WinApp.h"

#include <strings.h>

namespace {

void Candidates(WindowModel& dialog, int id, std::vector<WindowModel*>& found)
{
    // Newest child dialog first, and nested dialogs before the dialog's own control, so found is
    // ordered by preference.
    for (auto child = dialog.children.rbegin(); child != dialog.children.rend(); ++child) {
        if ((*child)->isDialog)
            Candidates(**child, id, found);
    }
    if (WindowModel* own = dialog.FindChild(id))
        found.push_back(own);
}

void CheckRadio(WindowModel& radio)
{
    auto& siblings = radio.parent->children;
    size_t at = 0;
    while (siblings[at].get() != &radio)
        ++at;
    // Goes back to the nearest WS_GROUP at or before the button, or to the first sibling. With A
    // (WS_GROUP), B, C and D (WS_GROUP), a click on C gives at 2 and first 0, clears A and B and
    // stops at D.
    size_t first = at;
    while (first > 0 && !(siblings[first]->style & WS_GROUP))
        --first;
    for (size_t i = first; i < siblings.size(); ++i) {
        WindowModel& other = *siblings[i];
        if (i > first && (other.style & WS_GROUP))
            break;
        if (!other.isDialog && other.kind == ControlKind::RadioButton)
            other.SetCheck(&other == &radio ? 1 : 0);
    }
}

WindowModel* FindDefaultButton(WindowModel& dialog)
{
    for (auto& child : dialog.children) {
        if (!child->isDialog && child->kind == ControlKind::DefPushButton)
            return child.get();
    }
    return nullptr;
}

std::string Describe(const ScriptStep& step)
{
    return "step on control " + std::to_string(step.id) + (step.text.empty() ? "" : " (" + step.text + ")");
}

} // namespace

bool ClickControl(WindowModel& control)
{
    if (control.isDialog || !control.IsUsable())
        return false;
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        break;
    case ControlKind::CheckBox:
        control.SetCheck(control.check ? 0 : 1);
        break;
    case ControlKind::RadioButton:
        CheckRadio(control);
        break;
    default:
        return false;
    }
    SetFocusWindow(&control);
    // Last: the command may destroy the control and its dialog.
    SendCommand(*control.parent, static_cast<UINT>(control.id), BN_CLICKED);
    return true;
}

bool TypeIntoControl(WindowModel& control, std::string text)
{
    if (control.isDialog || !control.IsUsable() ||
        (control.kind != ControlKind::Edit && control.kind != ControlKind::ComboBox) ||
        (control.style & ES_READONLY && control.kind == ControlKind::Edit))
        return false;
    SetFocusWindow(&control);
    control.SetText(std::move(text));
    return true;
}

void PressEnter(WindowModel& dialog)
{
    // Looks at the dialog's own controls only. Without a default button Enter means IDOK; with a
    // hidden or disabled one it does nothing.
    WindowModel* button = FindDefaultButton(dialog);
    if (!button)
        SendCommand(dialog, IDOK, BN_CLICKED);
    else if (button->IsUsable())
        SendCommand(dialog, static_cast<UINT>(button->id), BN_CLICKED);
}

void PressEscape(WindowModel& dialog)
{
    WindowModel* cancel = dialog.FindChild(IDCANCEL);
    // A dialog without a Cancel control can still be closed, and a hidden Cancel does not prevent
    // it.
    if (!cancel || cancel->enabled)
        SendCommand(dialog, IDCANCEL, BN_CLICKED);
}

void SendCommand(WindowModel& dialog, UINT id, UINT code)
{
    CWnd* target = dialog.wnd;
    // The dialog may be gone when OnCommand returns, so nothing below reads it.
    if (target && target->OnCommand(id, code))
        return;
    if (CWinApp* app = AfxGetApp())
        app->OnCommand(id);
}

WindowModel* FindControlForUser(WindowModel& dialog, int id)
{
    std::vector<WindowModel*> found;
    Candidates(dialog, id, found);
    for (WindowModel* candidate : found) {
        if (candidate->IsShown())
            return candidate;
    }
    // A hidden match is still returned, so the caller can tell it from an unknown id.
    return found.empty() ? nullptr : found.front();
}

void PerformScriptStep(ScriptedUser& user, CDialog& modal)
{
    // Taken before the window test, so a call uses up one step even without a window. The caller
    // must know that a step is left.
    ScriptStep step = user.Take();
    WindowModel* dialog = modal.GetModel();
    if (!dialog)
        return;
    switch (step.action) {
    case ScriptAction::Click:
    case ScriptAction::Type:
    case ScriptAction::Select: {
        WindowModel* control = FindControlForUser(*dialog, step.id);
        bool done = false;
        if (control && step.action == ScriptAction::Click) {
            done = ClickControl(*control);
        } else if (control && step.action == ScriptAction::Type) {
            done = TypeIntoControl(*control, step.text);
        } else if (control) {
            for (const std::string& item : control->items) {
                if (::strcasecmp(item.c_str(), step.text.c_str()) == 0) {
                    // Matching ignores case, but the field gets the list's spelling: "easy"
                    // selects "Easy". Text that is not in the list leaves done false.
                    done = TypeIntoControl(*control, item);
                    break;
                }
            }
        }
        // Here control is still valid: the helpers return false only before any command is sent.
        if (!done)
            user.Note("cannot do " + Describe(step) + ": " +
                      (!control ? "no such control" : control->IsUsable() ? "not possible" : "hidden or disabled"));
        break;
    }
    case ScriptAction::Enter:
        PressEnter(*dialog);
        break;
    case ScriptAction::Escape:
    case ScriptAction::Close:
        PressEscape(*dialog);
        break;
    case ScriptAction::Call:
        if (step.call)
            step.call();
        break;
    case ScriptAction::Answer:
    case ScriptAction::Browse:
    case ScriptAction::BrowseTyped:
    case ScriptAction::BrowseCancel:
        user.Note("no message box or folder browser is open for " + Describe(step));
        break;
    }
}
