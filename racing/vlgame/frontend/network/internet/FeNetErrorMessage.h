#pragma once
// vlFeNetErrorMessage ("NetErrorMessage", the hub's popup eNetErrorPopup): tells the player that
// the connection to the internet lobby was lost, or that the user name logged on a second time
// elsewhere (the hub's error reason kDuplicateLogon), in a message box with the one answer
// "IO_OK". The answer closes the popup, and leaving it makes the hub return to the main menu.
//
// Contract: main thread only; created once by the hub.

#include <cstdint>

#include "racing/uikit/Group.h"
#include "racing/zel/src/ui/Ref.h"

class vlFeMsgBox;

class vlFeNetErrorMessage : public vlUiGroup {
public:
    enum Kind { kConnectionLost, kDuplicateLogon };

    vlFeNetErrorMessage(const char* name, int priority);
    ~vlFeNetErrorMessage() override;

    void        HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    const char* GetClassName() const override { return "vlFeNetErrorMessage"; }
    bool        IsA(const char* name) const override;
    void        BuildContents() override;
    void        UnbuildContents() override;
    void        OnEnter() override;
    void        OnLeave() override {}
    bool        IsTransitioning() override;
    bool        CanTakeInput() override { return true; }

    Kind        GetKind() const { return m_kind; }
    vlFeMsgBox* GetBox() const { return m_box.Get(); }

private:
    uiRef<vlFeMsgBox> m_box;
    Kind              m_kind = kConnectionLost;
};
