#pragma once
// CCharacterPerksWindow: the character window's perks page. It lists the perks the local player's
// character holds (newest first; a perk taken more than once shows its rank in each row, the
// newest copy the highest) and the perks it may acquire; the Acquire button or a double click on
// an acquirable row asks the server for that perk, while the sheet allows another perk. Both
// lists are rebuilt only when their counts on the sheet change.
//
// The network side: the choice travels to the server as the remote call
// "CCharacterPerksWindow::Server_HandlePerkSelectionFromClient" (the perk as a list reference),
// and the server gives that perk to the sending player's own character, testing the rules.
//
// Bad input: the perk reference is checked by the message block (an entry this side lacks ends
// the session with its error); a perk the character may not choose is not given; the sender can
// only ever choose for its own character. Main thread only.

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/windows/base/PanelWindow.h"

#include <cstdint>

class CJButton;
class CJListBox;
class CJStaticText;
class CMessageBlock;

class CCharacterPerksWindow : public CJPanelWindow {
public:
    explicit CCharacterPerksWindow(CJWindow* parent);

    void Refresh();
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    CJListBox*              GetHeldList() const { return m_pHeldList; }
    CJListBox*              GetAcquirableList() const { return m_pAcquirableList; }
    const CNamedValueArray& GetHeldRows() const { return m_HeldRows; }
    const CNamedValueArray& GetAcquirableRows() const { return m_AcquirableRows; }
    CJButton*               GetAcquireButton() const { return m_pAcquire; }

    // Client: asks the server for the perk.
    static void SendPerkSelection(std::uint32_t perk);
    // Server: the handler of the call.
    static void Server_HandlePerkSelectionFromClient(CMessageBlock& block);

private:
    void FillHeldPerks();
    void FillAcquirablePerks();
    // The perk of the acquirable list's selected row; false when none is selected.
    bool SelectedAcquirablePerk(std::uint32_t& perk) const;

    CJStaticText*    m_pHeldLabel = nullptr;  // children
    CJListBox*       m_pHeldList = nullptr;
    CNamedValueArray m_HeldRows;
    CJStaticText*    m_pAcquirableLabel = nullptr;
    CJListBox*       m_pAcquirableList = nullptr;
    CNamedValueArray m_AcquirableRows;
    CJButton*        m_pAcquire = nullptr;
};
