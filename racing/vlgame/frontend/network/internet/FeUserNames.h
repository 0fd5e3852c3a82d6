#pragma once
// vlFeUserNames ("NetworkUserNames", the hub's eNetworkUserNames): the player types the user name
// for the internet lobby on the on-screen keyboard (digits, letters and spaces, at most 15). The
// stored name shows with the cursor on the accept key. Accepting a name (spaces around it
// dropped; nothing but spaces does nothing) stores it in the game settings, saves the save game
// first when one is in use and unsaved, and opens the network login screen. Back keeps the old
// name.
//
// Contract: main thread only; created once by the hub. The screen plays no accept or back sound.

#include <cstdint>
#include <string>

#include "racing/uikit/Group.h"
#include "racing/zel/src/ui/Ref.h"

class uiInput;
class vlFeHeading;
class vlFeKeyboard;

class vlFeUserNames : public vlUiGroup {
public:
    enum State { kTyping, kFinished, kSaving };

    vlFeUserNames(const char* name, int priority);
    ~vlFeUserNames() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void        Update() override;
    const char* GetClassName() const override { return "vlFeUserNames"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override;
    bool        IsTransitioning() override;
    bool        CanTakeInput() override { return !IsTransitioning(); }
    bool        CanTakeInputOutsideTextEntry() override { return false; }
    bool        WantsAcceptSound() override { return false; }
    bool        WantsBackSound() override { return false; }

    State         GetState() const { return m_state; }
    vlFeKeyboard* GetKeyboard() const { return m_keyboard.Get(); }

    // `text` without the spaces before and after it.
    static std::string Trim(const char* text);

private:
    void Accept();
    void CloseKeyboard();
    void UpdatePerimeter();

    uiRef<vlFeHeading>  m_heading;
    uiRef<vlFeKeyboard> m_keyboard;
    uiRef<uiInput>      m_keyboardInput;
    bool                m_pendingActivation = false;
    bool                m_shown = false;
    State               m_state = kTyping;
};
