#pragma once
// What a user does to dialogs, by mouse or keyboard. The scripted user and the GTK back end
// both act through these, so the framework sees the same commands either way.
// Main thread only.

#include "platform/mfc/WindowModel.h"

class CDialog;
class ScriptedUser;

// A click on a button, check box or radio button: updates the check state as the automatic
// controls do, moves the focus there and sends BN_CLICKED to the control's dialog. False (and
// nothing done) when the control is hidden or disabled, or cannot be clicked.
bool ClickControl(WindowModel& control);
// Text typed into an edit or combo box field. False when not usable.
bool TypeIntoControl(WindowModel& control, std::string text);
// Enter: the dialog's default button, when it is usable.
void PressEnter(WindowModel& dialog);
// Escape and the window's close box: IDCANCEL, unless the dialog's Cancel button is disabled.
void PressEscape(WindowModel& dialog);

// Sends a command to the dialog object, then to the application when the dialog ignores it.
void SendCommand(WindowModel& dialog, UINT id, UINT code);

// The control a user means by `id` in a dialog: the newest child dialog's first, then the
// dialog's own; a shown one wins over a hidden one. Null when there is none.
WindowModel* FindControlForUser(WindowModel& dialog, int id);

// Does the next step of `user` to the modal dialog.
void PerformScriptStep(ScriptedUser& user, CDialog& modal);
