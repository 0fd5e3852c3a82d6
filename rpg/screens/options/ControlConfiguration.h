#pragma once
// CControlConfiguration: a player's control bindings. The keyboard (a key, optionally chorded
// with a held key), the mouse buttons and wheel and one joystick are bound to numbered actions;
// once per frame Update polls the devices into the raw set and evaluates it into the active set
// by each action's mode:
// - 0 auto-repeat: fires on the press, then each time a repeat interval has passed while held;
// - 1 once: fires on the first frame of a press;
// - 2 continuous: fires on every frame while held;
// a lockout ignores presses that start within it after a firing press (not in mode 2).
// When one binding is a superset of another (Ctrl+A against A, buttons 1+2 against button 1),
// the larger combination fires only its own action (the exclusions).
//
// The local player's configuration is persistent: it is loaded from and saved to the game's
// settings location, one section per joystick ("NO JOYSTICK Control Configuration" without one,
// "Player 2 ..." in front for a second player), one key per action ("General Select") whose value
// is "key,held key,joystick mask,mouse mask". A value that does not hold four integers keeps the
// fields it cannot give. A remote player's configuration (on the server) evaluates the states
// its machine sent, at their arrival time.
//
// Main thread only.

#include "rpg/screens/options/PlayerControls.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CJoystick;

struct CControlAction {
    std::uint32_t key = 0;           // scan code (256 + code for extended keys), 0 = none
    std::uint32_t heldKey = 0;       // a key held at the same time, 0 = none
    std::uint32_t joystickMask = 0;  // joystick state bits that must all be down
    std::uint32_t mouseMask = 0;     // bits 0-4 buttons 1-5, bit 5 wheel down, bit 6 wheel up
    std::uint32_t mode = 1;          // 0 auto-repeat, 1 once per press, 2 continuous
    std::uint32_t repeatInterval = 0;
    std::uint32_t lockout = 0;
    std::uint32_t lockoutUntil = 0;
    bool          activeWhilePaused = false;
    const char*   name = "";   // borrowed: caption text
    const char*   group = "";  // borrowed: caption text
    std::uint32_t nextRepeat = 0;
    std::uint32_t joystickExclusion = 0;
    std::uint32_t mouseExclusion = 0;
    std::uint32_t exclusionKey = 0;

    bool SameInputs(const CControlAction& other) const;
};

class CControlConfiguration : public CPlayerControls {
public:
    static constexpr std::uint32_t kDelete = 339;
    static constexpr std::uint32_t kEscape = 1;
    static constexpr std::uint32_t kMouseWheelDown = 1u << 5, kMouseWheelUp = 1u << 6;
    static constexpr std::int32_t  kEvaluateOnly = 0, kLocalOnly = -1, kToServer = 1;

    // controller: the default joystick number (-1: none), read over by the settings.
    CControlConfiguration(bool persistent, std::uint32_t playerIndex, std::int32_t controller, std::uint32_t actionCount);
    ~CControlConfiguration() override;

    // The session's frame: a local configuration polls (and sends when commands is given), a
    // remote one evaluates what arrived.
    void Update(bool running, CMessageBlock* commands) override;
    // The same without the mouse buttons; only actions active while paused can fire then.
    void UpdateWhilePaused(CMessageBlock* commands) override;
    // target: kEvaluateOnly, kLocalOnly, or any other value to send the state into commands.
    void Update(bool wantDirection, bool skipMouseButtons, std::int32_t target, CMessageBlock* commands = nullptr);

    void SetActionInfo(std::uint32_t index, const char* group, const char* name, std::uint32_t mode,
                       std::uint32_t repeatInterval, std::uint32_t lockout, bool activeWhilePaused);
    void SetBinding(std::uint32_t index, std::uint32_t key, std::uint32_t heldKey, std::uint32_t joystickMask,
                    std::uint32_t mouseMask);
    void AddReservedKey(std::uint32_t key);
    bool IsReservedKey(std::uint32_t key) const;

    void StoreDefaults() { m_Defaults = m_Actions; }
    void RestoreDefaults();
    void StoreSavedCopy() { m_Saved = m_Actions; }
    void RestoreSavedCopy();
    bool HasUnsavedChanges() const;

    void Save() const;
    void Load();
    void SetController(std::int32_t controller);
    bool RedetectJoystick();
    bool CheckJoystickChanged();

    // One frame of capturing a new binding for the action; true when the capture ended
    // (cancelled: ended by Escape, which leaves the binding as it was).
    bool        CaptureStep(std::uint32_t index, bool* cancelled);
    bool        IsCapturing() const { return m_bCapturing; }
    std::string DescribeBinding(std::uint32_t index) const;

    const CControlAction& GetAction(std::uint32_t index) const { return m_Actions.at(index); }
    const char*           GetActionName(std::uint32_t index) const { return GetAction(index).name; }
    const char*           GetActionGroup(std::uint32_t index) const { return GetAction(index).group; }
    const char*           GetJoystickName() const { return m_JoystickName.c_str(); }

    void Enable();
    void Disable() { m_bEnabled = false; }
    void SetDirection(float x, float y) { SetPointerPosition(x, y); }
    // Evaluations until the next received state or SetTime run at this time instead of the clock.
    void SetTime(std::uint32_t ms);

    // The settings section of the bindings, and the key of an action in it.
    std::string GetSectionName() const;
    std::string GetSettingsKey(std::uint32_t index) const;

private:
    static const char* ConfigSectionName();
    std::string PlayerPrefix() const;
    bool        IsJoystickAttached() const;
    std::string ControllerKey() const;
    void        ComputeExclusions();
    bool        IsPressed(const CControlAction& action, std::uint32_t joystick, std::uint32_t mouse);
    void        ComputeDirection();
    std::uint32_t ReadMouseState() const;
    void        Evaluate();
    // Where the session's frame puts the state: into the commands when given, else kept here by
    // a local configuration and only evaluated by a remote one.
    std::int32_t TargetOf(const CMessageBlock* commands) const;

    std::vector<CControlAction> m_Actions, m_Defaults, m_Saved;
    std::vector<std::uint32_t>  m_ReservedKeys;
    std::unique_ptr<CJoystick>  m_pJoystick;
    std::string                 m_JoystickName;
    std::int32_t                m_nController = -1;
    CControlAction              m_CaptureCopy;
    CBitSet                     m_PreviousActive;
    float                       m_PreviousDirection[2] = {};
    std::uint32_t               m_nPlayerIndex;
    std::uint32_t               m_nNextJoystickCheck = 0;
    bool                        m_bPersistent;
    bool                        m_bMouseEnabled;
    bool                        m_bStickDirection;
    bool                        m_bStickMoving = false;
    bool                        m_bRecheckJoystick = true;
    bool                        m_bCapturing = false;
    bool                        m_bEnabled = true;
};

// The joystick set-up program of the system; false when it cannot be started (always here: this
// system has no joystick control panel).
bool StartJoystickSetup();
