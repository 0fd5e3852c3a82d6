#pragma once
// The controls configuration window: one tab per action group, one row per action (a button
// with the action's name that captures a new binding, and the binding's text), the joystick's
// name, the system's joystick set-up, a reset to the default bindings, OK (saves) and CANCEL
// (asks first when bindings changed; Yes puts back the bindings of the moment it opened).
// Changes take effect at once; they reach the settings file only with OK. While it is built the
// window asks the game object for a window of its own to show below the tabs
// (OptionsMessages.h).
//
// The window and its rows hold the configuration they edit by checked id: the session makes the
// local player's controls again when a game is hosted or joined, and the window then closes at its
// next frame without asking. Main thread only.

#include "rpg/screens/options/PlayerControls.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/frames/ReplacingWindow.h"

#include <vector>

class CControlConfiguration;
class CJStaticText;
class CJTabControl;

// A row's button: a click starts capturing a binding (input stops going to windows and the
// pointer hides until it ends; the button blinks); Delete or Backspace empties the binding.
class CControlBindingButton : public CJButton {
public:
    CControlBindingButton(CJWindow* parent, CControlConfiguration* configuration, std::uint32_t index);
    // A row that goes while it captures gives the input back.
    ~CControlBindingButton() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool Key(std::uint32_t code) override;
    void Click() override;
    // One frame of a capture (called by Draw).
    void CaptureFrame();

    void SetLabel(CJStaticText* label);
    void Refresh();
    bool IsCapturing() const { return m_bCapturing; }

private:
    void EndCapture();

    CWindowRef<CJStaticText>                  m_label;  // a sibling in the same page
    CPlayerControlsRef<CControlConfiguration> m_configuration;
    std::uint32_t                             m_nIndex;
    bool                                      m_bCapturing = false;
};

class CConfigControlWindow : public CJReplacingWindow {
public:
    CConfigControlWindow(CJWindow* parent, CControlConfiguration* configuration);

    // Closes once the controls it edits are gone (drawing goes on while a row captures; updates
    // do not).
    void Draw(COffsetClippedProxyFrame& frame) override;
    // Without unsaved changes the window goes (true); else the confirmation opens (false).
    bool Close() override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    // The joystick's name and every row after a change of bindings.
    void Refresh();
    // Null once the session has made the controls again.
    CControlConfiguration* GetConfiguration() const { return m_configuration.Get(); }

private:
    CPlayerControlsRef<CControlConfiguration> m_configuration;
    std::vector<CControlBindingButton*> m_Rows;  // children of the pages
    CJTabControl*                       m_pTabs = nullptr;
    CJButton*                           m_pJoystickSetup = nullptr;
    CJButton*                           m_pReset = nullptr;
    CJButton*                           m_pOk = nullptr;
    CJButton*                           m_pCancel = nullptr;
    CJStaticText*                       m_pJoystickName = nullptr;
};

// "Do you really want to lose your changes?": Yes restores the bindings saved when the controls
// window opened and closes it; No keeps editing.
class CLoseChangesDialog : public CJReplacingWindow {
public:
    CLoseChangesDialog(CJWindow* parent, CConfigControlWindow* controls);
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

private:
    CJButton*                        m_pYes;
    CJButton*                        m_pNo;
    CWindowRef<CConfigControlWindow> m_controls;
};
