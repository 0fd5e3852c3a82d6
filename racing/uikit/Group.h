#pragma once
// vlUiGroup: the base of every front-end screen and of the kit's larger widgets. A uiGroup that
// owns an input (made when it builds, disabled until the screen is activated), answers accept
// and back from that input with the confirmation sounds (in the "Pause" volume group, so they
// play while the game is paused), keeps the perimeter's save-game label current, and with the
// option "autoprogressfe" or "cyclegamefe" presses accept itself once per update. Screens
// override the hooks through which the screen flow runs their entrance and exit.
//
// Contract: main thread only. A new screen is disabled; events from anything but its own input
// are ignored by this class. Without a "Perimeter" element the save-game label is skipped.

#include <cstdint>

#include "racing/zel/src/ui/Group.h"
#include "racing/zel/src/ui/Input.h"

class sndControl;
class uiVariable;

// A widget sound that plays while the game is paused: a new control in the "Pause" volume group
// (left in no group when there is none). The caller owns it.
sndControl* vlUiPauseSound(const char* name);
// Stops the sound and plays it again from the start; nothing for null.
void vlUiReplay(sndControl* control);

class vlUiGroup : public uiGroup {
public:
    vlUiGroup(const char* name, int priority, uiMaster* parent = nullptr);
    ~vlUiGroup() override;

    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void Update() override;
    const char* GetClassName() const override { return "vlUiGroup"; }
    bool        IsA(const char* name) const override;
    void BuildContents() override;
    void UnbuildContents() override;
    // Switches the input; on also flushes it, so keys held as the screen opens do not fire.
    virtual void SetInputActive(bool on);
    virtual void OnEnter() {}
    virtual void OnLeave() {}
    virtual bool IsTransitioning() { return false; }
    virtual bool CanTakeInput() { return true; }
    virtual bool CanTakeInputOutsideTextEntry() { return CanTakeInput(); }
    virtual bool WantsAcceptSound() { return true; }
    virtual bool WantsBackSound() { return true; }

    // The element of that name (the class is not checked), or null.
    static uiWidget* FindVariable(const char* name);

    void        SetSaveIndicator(bool on) { m_saveIndicator = on; }
    uiInput*    GetInput() const { return m_input.Get(); }
    sndControl* GetAcceptSound() const { return m_accept; }
    sndControl* GetBackSound() const { return m_back; }

private:
    void UpdateSaveIndicator();

    uiRef<uiInput> m_input;
    sndControl*    m_accept;   // owned
    sndControl*    m_back;     // owned
    std::uint8_t   m_saveIndicator = 1;
};
