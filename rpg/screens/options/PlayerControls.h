#pragma once
// CPlayerControls
//
// A player's controls: numbered actions and a pointer direction. Once per unpaused update step
// the session updates them with whether the game is running, and the role-playing session also
// in paused steps (UpdateWhilePaused); controls that send their input as commands write it into
// the block that goes to the server ("CClientConfigControlBlockReader": the pointer direction,
// the raw action state and the paused flag). Game code tests an action with IsActionActive.
//
// The raw set holds the actions whose inputs are down this frame; the active set what an
// evaluation made of them (CControlConfiguration applies the bindings' modes; these plain
// controls take the raw set as it is). On the server a player's controls take what the player's
// machine sent (ReceiveState): received states are ORed together until the next evaluation,
// which runs at the arrival tick count rather than the local clock.
//
// The session's player records own the controls and make them again when a game is hosted or
// joined, so a window that edits them holds them by checked id.

#include "rpg/core/objects/links/CheckedId.h"
#include "rpg/screens/options/BitSet.h"

#include <cstdint>
#include <vector>

class CMessageBlock;

class CPlayerControls {
public:
    static constexpr std::uint32_t kMaxActions = 64;

    // At most kMaxActions actions.
    explicit CPlayerControls(std::uint32_t actionCount = 0);
    CPlayerControls(const CPlayerControls&) = delete;
    CPlayerControls& operator=(const CPlayerControls&) = delete;
    virtual ~CPlayerControls();

    SCheckedId<CPlayerControls> GetCheckedId() const { return m_id; }

    // commands: the block to the server when the controls send commands, else null.
    virtual void Update(bool running, CMessageBlock* commands);
    // The update of a paused step: the mouse buttons and the pointer direction are left out.
    virtual void UpdateWhilePaused(CMessageBlock* commands) { Update(false, commands); }

    bool SendsCommands() const { return m_bSendsCommands; }
    void SetSendsCommands(bool sends) { m_bSendsCommands = sends; }

    // The pointer direction, -1..1 on each axis.
    void         SetPointerPosition(float x, float y) { m_Pointer[0] = x; m_Pointer[1] = y; }
    const float* GetPointerPosition() const { return m_Pointer; }

    std::uint32_t  GetActionCount() const { return m_Raw.GetCount(); }
    bool           IsActionActive(std::uint32_t action) const { return m_Active.IsBitSet(action); }
    const CBitSet& GetActive() const { return m_Active; }
    const CBitSet& GetRaw() const { return m_Raw; }
    CBitSet&       GetRaw() { return m_Raw; }

    // Server: a state that arrived at the tick count (words past the actions are dropped).
    void ReceiveState(float x, float y, const std::vector<std::uint32_t>& words, std::uint32_t tick);

    std::uint32_t GetTime() const { return m_nTime; }

protected:
    // Sends the raw state with the pointer direction into the block, guaranteed when it differs
    // from the last state sent.
    void SendState(CMessageBlock& block);

    CBitSet       m_Active;
    CBitSet       m_Raw;
    float         m_Pointer[2] = {};
    std::uint32_t m_nTime = 0;             // milliseconds of the current evaluation
    bool          m_bUseLocalClock = true;  // false while the time is a received state's

private:
    SCheckedId<CPlayerControls> m_id;
    bool                        m_bSendsCommands = false;
    CBitSet                     m_LastSent;
};

// A window's hold on controls that the session may make again.
template <typename Controls>
using CPlayerControlsRef = CCheckedRef<Controls, CPlayerControls>;
