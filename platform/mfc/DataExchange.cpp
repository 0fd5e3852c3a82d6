/*
 * Moves values between a dialog's controls and the variables bound to them. `m_bSaveAndValidate`
 * chooses the direction: set, the controls are read into the variables; clear, the variables are
 * written to the controls. Each function looks its control up by id through `Control`, and for a
 * missing one the value functions leave the variable as it was.
 */
#include "platform/mfc/DataExchange.h"

#include "platform/mfc/Wnd.h"

#include <algorithm>

namespace {

WindowModel* Control(CDataExchange* pDX, int id)
{
    WindowModel* dialog = pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetModel() : nullptr;
    return dialog ? dialog->FindChild(id) : nullptr;
}

} // namespace

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // Binds only once: later exchanges in either direction find the model attached and keep it.
    if (!control.GetModel())
        control.AttachModel(Control(pDX, id));
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value)
{
    WindowModel* control = Control(pDX, id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = control->text;
    else
        control->SetText(value);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    WindowModel* first = Control(pDX, id);
    if (!first)
        return;
    const auto& siblings = first->parent->children;
    auto at = std::find_if(siblings.begin(), siblings.end(), [first](const auto& child) { return child.get() == first; });
    // Stays -1 when no button of the group is checked. In the other direction -1 matches no index,
    // so it unchecks them all.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (auto button = at; button != siblings.end(); ++button) {
        WindowModel& radio = **button;
        // Tested before the kind, so any sibling with WS_GROUP ends the group, radio button or
        // not. The first button is exempt, as it may carry the style itself.
        if (button != at && (radio.style & WS_GROUP))
            break;
        // Other controls between the buttons take no number: for radio, label, radio, the second
        // radio has index 1.
        if (radio.isDialog || radio.kind != ControlKind::RadioButton)
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (radio.check)
                value = index;
        } else {
            radio.SetCheck(index == value ? 1 : 0);
        }
        ++index;
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    WindowModel* control = Control(pDX, id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = control->check;
    else
        control->SetCheck(value);
}
