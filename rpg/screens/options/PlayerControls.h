#pragma once
// CPlayerControls (least form)
//
// A player's controls: once per unpaused update step the session updates them with whether the
// game is running; controls that send their input as commands write it into the block that goes
// to the server. The game screens complete the class (key bindings, pointer state, the commands
// themselves); until then controls have no input and write nothing.

class CMessageBlock;

class CPlayerControls {
public:
    virtual ~CPlayerControls() = default;

    // commands: the block to the server when the controls send commands, else null.
    virtual void Update(bool running, CMessageBlock* commands);

    bool SendsCommands() const { return m_bSendsCommands; }
    void SetSendsCommands(bool sends) { m_bSendsCommands = sends; }

private:
    bool m_bSendsCommands = false;
};
