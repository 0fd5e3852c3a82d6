#pragma once
// CPlayerControls (least form)
//
// A player's controls: once per unpaused update step the session updates them with whether the
// game is running; controls that send their input as commands write it into the block that goes
// to the server ("CClientConfigControlBlockReader": the pointer position, the control state and
// the paused flag). The control state is one 8-bit value per action, led by the 8-bit count of
// actions. On the server a player's controls take what the player's machine sent, stamped with
// the tick count of its arrival and not yet consumed.
//
// The game screens complete the class (key bindings, the actions themselves); until then
// controls have no actions.

#include <cstdint>
#include <vector>

class CMessageBlock;

class CPlayerControls {
public:
    static constexpr std::uint32_t kMaxActions = 64;

    virtual ~CPlayerControls() = default;

    // commands: the block to the server when the controls send commands, else null.
    virtual void Update(bool running, CMessageBlock* commands);

    bool SendsCommands() const { return m_bSendsCommands; }
    void SetSendsCommands(bool sends) { m_bSendsCommands = sends; }

    // The pointer position, -1..1 on each axis across the view.
    void         SetPointerPosition(float x, float y) { m_Pointer[0] = x; m_Pointer[1] = y; }
    const float* GetPointerPosition() const { return m_Pointer; }

    // The actions' states (at most kMaxActions).
    void                             SetActions(std::vector<std::uint8_t> actions);
    const std::vector<std::uint8_t>& GetActions() const { return m_Actions; }
    // Whether an action changed since the state was last written.
    bool                             HaveActionsChanged() const { return m_Actions != m_LastWritten; }

    void WriteState(CMessageBlock& block);
    // False when the block holds no whole state (nothing changes then).
    bool ReadState(CMessageBlock& block);

    std::uint32_t m_nReceiveTime = 0;  // tick count when the state arrived (server)
    bool          m_bConsumed = false;

private:
    bool                      m_bSendsCommands = false;
    float                     m_Pointer[2] = {};
    std::vector<std::uint8_t> m_Actions;
    std::vector<std::uint8_t> m_LastWritten;
};
