#pragma once
// CHostOptionsWindow: the "Host Options" window in which the player sets up a game to host: the
// server name (no backslash: it would break the lobby's answers), 2 to 4 players, a password and
// whether the game is published on the Internet. It opens with the host settings reset (the
// stored server name, 4 players, local network). Start Game (Enter) stores the server name and
// hosts; a server that cannot be created says so and the window stays. Cancel (Escape) closes it
// and the window it replaced comes back.
//
// The password keeps strangers out; it travels to the host in clear, as the window says, so it is
// no secret on an untrusted network. Main thread only.

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/windows/frames/ReplacingWindow.h"

struct SHostSettings;
class CJButton;
class CJDropDownList;
class CJSpinBox;
class CJTextEdit;

class CHostOptionsWindow : public CJReplacingWindow {
public:
    explicit CHostOptionsWindow(CJWindow* parent);
    ~CHostOptionsWindow() override;

    void NotifyParent(CJWindow* sender, std::int32_t code) override;
    void StartHosting();

    CJTextEdit*     GetServerNameEdit() const { return m_pServerName; }
    CJSpinBox*      GetPlayersSpinBox() const { return m_pPlayers; }
    CJTextEdit*     GetPasswordEdit() const { return m_pPassword; }
    CJDropDownList* GetNetworkType() const { return m_pNetworkType; }
    CJButton*       GetStartButton() const { return m_pStartButton; }

private:
    CJTextEdit*      m_pServerName = nullptr;   // owned: children
    CJSpinBox*       m_pPlayers = nullptr;
    CJTextEdit*      m_pPassword = nullptr;
    CJDropDownList*  m_pNetworkType = nullptr;
    CNamedValueArray m_NetworkTypes;
    CJButton*        m_pStartButton = nullptr;
    CJButton*        m_pCancelButton = nullptr;
    SHostSettings&   m_Settings;                // the program's record
};
