#pragma once
// vlFeCheatCodes ("CheatCodes", the hub's eCheatCodes): the screen on which the player types a
// cheat code on the on-screen keyboard. The keyboard opens empty once the heading has slid in;
// the keyboard's accept (or the perimeter's accept button) checks the text: a recognised code takes effect
// (CheckCheatCode), resets the menus, empties the text and plays "ui:cheat_code_entered"; any
// other text stays for editing and plays "ui:cheat_code_wrong". Back returns to the screen below.
//
// Contract: main thread only; created once by the hub. The screen plays no accept or back
// sound of its own: the code's sound answers.

#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/zel/src/ui/Ref.h"

class sndControl;
class uiInput;
class vlFeHeading;
class vlFeKeyboard;

class vlFeCheatCodes : public vlUiGroup {
public:
    vlFeCheatCodes(const char* name, int priority);
    ~vlFeCheatCodes() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    const char* GetClassName() const override { return "vlFeCheatCodes"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override { return !IsTransitioning(); }
    bool        WantsAcceptSound() override { return false; }
    bool        WantsBackSound() override { return false; }

    vlFeKeyboard* GetKeyboard() const { return m_keyboard.Get(); }
    bool          IsKeyboardPending() const { return m_keyboardPending; }

private:
    void OpenKeyboard();
    void CheckTypedCode();
    void SetPerimeterButtons();

    uiRef<vlFeHeading>  m_heading;
    uiRef<uiInput>      m_keyboardInput;
    uiRef<vlFeKeyboard> m_keyboard;
    bool                m_keyboardPending = false;
    sndControl*         m_sound;   // owned
};
