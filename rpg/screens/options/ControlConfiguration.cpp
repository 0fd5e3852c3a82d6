/*
 * Turns keyboard, mouse and joystick input into per-action states, and stores and edits the
 * bindings behind them. A polling Update tests the bindings against the devices, fills the raw
 * set, sends it if asked and hands over to Evaluate, which filters it by mode and time; an
 * evaluate-only Update goes straight to that filter. Exclusions are derived from the bindings and
 * must be recomputed whenever an input changes. While CaptureStep gathers a new binding, polling
 * Updates return early. Settings are filed by joystick name, so that name decides which section
 * Save and Load use.
 */
#include "rpg/screens/options/ControlConfiguration.h"

#include "platform/win32/system/Clock.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/input/Joystick.h"
#include "rpg/core/shell/input/KeyNames.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/settings/SettingsLocation.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/windows/MousePointer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

CLocalizedCaption s_NoJoystick("NO JOYSTICK");
CLocalizedCaption s_MouseButton("Mouse Button");
CLocalizedCaption s_WheelUp("Wheel Up");
CLocalizedCaption s_WheelDown("Wheel Down");

constexpr std::uint32_t kJoystickCheckMs = 2000;
constexpr std::int32_t  kJoystickIds = 16;  // the multimedia joystick interface's ids 0 to 15
constexpr std::uint32_t kCaptureJoystickBits = 0x0FFFFFFF;  // buttons and hat, not the stick
constexpr std::uint32_t kMouseBits = 0x7F;
constexpr float         kStickDeadZone = 0.15f;
// A pointer 200 pixels from the centre gives 200 * 0.005 = 1, the longest direction allowed, so
// this scale and kPointerRadius must change together.
constexpr float         kPointerScale = 0.005f;
constexpr float         kPointerCentreX = 320.0f, kPointerCentreY = 240.0f, kPointerRadius = 200.0f;

bool AnyKeyDown()
{
    const CKeyboardState& keys = CKeyboardState::GetInstance();
    for (std::uint32_t key = 1; key < CKeyboardState::kKeyCount; ++key)
        if (keys.IsKeyDown(key)) return true;
    return false;
}

// One field of a stored binding: a whole decimal integer that fits 32 bits; false otherwise.
bool ParseField(const char* begin, const char* end, std::uint32_t& value)
{
    std::string text(begin, end);
    char* stop = nullptr;
    errno = 0;
    // The wider type lets signed and unsigned spellings be range-checked alike: "-1" and
    // "4294967295" both give 0xFFFFFFFF, while "4294967296" is refused. On refusal value stays
    // untouched, which Load relies on.
    const long long number = std::strtoll(text.c_str(), &stop, 10);
    while (*stop == ' ' || *stop == '\t') ++stop;
    if (stop == text.c_str() || *stop != '\0' || errno == ERANGE || number < INT32_MIN || number > UINT32_MAX)
        return false;
    value = static_cast<std::uint32_t>(number);
    return true;
}

}  // namespace

bool StartJoystickSetup() { return false; }

// Compares just the four bound inputs, so timers, exclusions and captions do not count as an
// unsaved change.
bool CControlAction::SameInputs(const CControlAction& other) const
{
    return key == other.key && heldKey == other.heldKey && joystickMask == other.joystickMask &&
           mouseMask == other.mouseMask;
}

// Does not read the bindings: Load has to follow once SetActionInfo has named the actions, since
// the names form the settings keys. Mouse input is enabled for the persistent configuration of
// player index 0 alone.
CControlConfiguration::CControlConfiguration(bool persistent, std::uint32_t playerIndex, std::int32_t controller,
                                             std::uint32_t actionCount)
    : CPlayerControls(actionCount), m_Actions(GetActionCount()), m_Defaults(GetActionCount()),
      m_Saved(GetActionCount()), m_PreviousActive(GetActionCount()), m_nPlayerIndex(playerIndex),
      m_bPersistent(persistent), m_bMouseEnabled(persistent && playerIndex == 0)
{
    for (const std::uint32_t key : {1u, 59u, 68u}) AddReservedKey(key);
    // Only the local player's configuration owns this machine's joystick and its setting.
    if (persistent) {
        // Stored as the joystick's id + 1 (0: none); a number no joystick id gives keeps the
        // default.
        const std::int32_t stored = g_GameSettings.GetInt(ConfigSectionName(), ControllerKey().c_str(), controller + 1);
        if (stored >= 0 && stored <= kJoystickIds) controller = stored - 1;
    } else {
        controller = -1;
    }
    m_bStickDirection = controller != -1;
    SetController(controller);
    m_nNextJoystickCheck = GetTickCount() + kJoystickCheckMs;
}

CControlConfiguration::~CControlConfiguration() = default;

const char* CControlConfiguration::ConfigSectionName() { return g_GameSettings.GetSection(); }

std::string CControlConfiguration::PlayerPrefix() const
{
    if (m_nPlayerIndex == 0) return {};
    return "Player " + std::to_string(m_nPlayerIndex + 1) + " ";
}

std::string CControlConfiguration::ControllerKey() const { return PlayerPrefix() + "Controler ID Number"; }

std::string CControlConfiguration::GetSectionName() const
{
    return PlayerPrefix() + m_JoystickName + " Control Configuration";
}

std::string CControlConfiguration::GetSettingsKey(std::uint32_t index) const
{
    return std::string(GetActionGroup(index)) + " " + GetActionName(index);
}

// ---- actions and bindings ---------------------------------------------------------------------

void CControlConfiguration::SetActionInfo(std::uint32_t index, const char* group, const char* name, std::uint32_t mode,
                                          std::uint32_t repeatInterval, std::uint32_t lockout, bool activeWhilePaused)
{
    // Set the mode before SetBinding: ComputeExclusions treats mode 2 differently and is not run
    // here. The caption texts must outlive this object, and an index past the end throws
    // std::out_of_range.
    CControlAction& action = m_Actions.at(index);
    action.group = group;
    action.name = name;
    action.mode = mode;
    action.repeatInterval = repeatInterval;
    action.lockout = lockout;
    action.activeWhilePaused = activeWhilePaused;
}

void CControlConfiguration::SetBinding(std::uint32_t index, std::uint32_t key, std::uint32_t heldKey,
                                       std::uint32_t joystickMask, std::uint32_t mouseMask)
{
    // Another action that holds the same input loses it. Key and held key are compared as a pair,
    // so A and Ctrl+A can coexist, and a mask must match exactly: taking mask 1 leaves mask 3
    // alone. Zeros match only what is already unbound, so clearing a binding disturbs no other.
    for (std::uint32_t j = 0; j < m_Actions.size(); ++j) {
        if (j == index) continue;
        CControlAction& other = m_Actions[j];
        if (other.key == key && other.heldKey == heldKey) other.key = other.heldKey = 0;
        if (other.joystickMask == joystickMask) other.joystickMask = 0;
        if (other.mouseMask == mouseMask) other.mouseMask = 0;
    }
    CControlAction& action = m_Actions.at(index);
    action.key = key;
    action.heldKey = heldKey;
    action.joystickMask = joystickMask;
    action.mouseMask = mouseMask;
    ComputeExclusions();
}

// Finds the extra inputs that show a larger combination is meant. With mouse masks 1 and 3, the
// first gets exclusion 3 & ~1 = 2 and the second 1 & ~3 = 0, so both buttons together fire the
// second alone. Masks that merely overlap block each other: 3 and 6 get 4 and 1, and with all
// three buttons down neither fires. Mode 2 actions keep zero exclusions and go on firing.
void CControlConfiguration::ComputeExclusions()
{
    for (CControlAction& action : m_Actions) {
        action.joystickExclusion = action.mouseExclusion = action.exclusionKey = 0;
        if (action.mode == 2) continue;
        for (const CControlAction& other : m_Actions) {
            if (&other == &action) continue;
            if ((action.joystickMask & other.joystickMask) != 0) action.joystickExclusion |= other.joystickMask & ~action.joystickMask;
            if ((action.mouseMask & other.mouseMask) != 0) action.mouseExclusion |= other.mouseMask & ~action.mouseMask;
            if (action.key == other.key) action.exclusionKey = other.heldKey;
        }
    }
}

void CControlConfiguration::AddReservedKey(std::uint32_t key)
{
    if (!IsReservedKey(key)) m_ReservedKeys.push_back(key);
}

bool CControlConfiguration::IsReservedKey(std::uint32_t key) const
{
    return std::find(m_ReservedKeys.begin(), m_ReservedKeys.end(), key) != m_ReservedKeys.end();
}

void CControlConfiguration::RestoreDefaults()
{
    // Copies whole actions, captions and timers included, so StoreDefaults must have run after
    // SetActionInfo; otherwise the names would be blanked.
    m_Actions = m_Defaults;
    ComputeExclusions();
}

void CControlConfiguration::RestoreSavedCopy()
{
    m_Actions = m_Saved;
    ComputeExclusions();
}

bool CControlConfiguration::HasUnsavedChanges() const
{
    for (std::size_t i = 0; i < m_Actions.size(); ++i)
        if (!m_Actions[i].SameInputs(m_Saved[i])) return true;
    return false;
}

// ---- settings ---------------------------------------------------------------------------------

void CControlConfiguration::Save() const
{
    if (!m_bPersistent) return;
    const std::string section = GetSectionName();
    for (std::uint32_t i = 0; i < m_Actions.size(); ++i) {
        const CControlAction& action = m_Actions[i];
        char value[64];
        // A mask with its top bit set is written as a negative number, which ParseField turns back
        // into the same bits. The longest value, four fields of 11 characters, needs 48 bytes with
        // commas and terminator.
        std::snprintf(value, sizeof value, "%d,%d,%d,%d", static_cast<std::int32_t>(action.key),
                      static_cast<std::int32_t>(action.heldKey), static_cast<std::int32_t>(action.joystickMask),
                      static_cast<std::int32_t>(action.mouseMask));
        g_GameSettings.WriteString(section.c_str(), GetSettingsKey(i).c_str(), value);
    }
}

void CControlConfiguration::Load()
{
    if (!m_bPersistent) return;
    // Refreshed before the section name is built from it, so the bindings come from the section of
    // the device now open.
    m_JoystickName = m_pJoystick ? m_pJoystick->GetName() : s_NoJoystick.GetCString();
    const std::string section = GetSectionName();
    for (std::uint32_t i = 0; i < m_Actions.size(); ++i) {
        char value[512] = "";
        g_GameSettings.GetString(section.c_str(), GetSettingsKey(i).c_str(), value, sizeof value);
        std::uint32_t* fields[] = {&m_Actions[i].key, &m_Actions[i].heldKey, &m_Actions[i].joystickMask,
                                   &m_Actions[i].mouseMask};
        // Each field that reads as an integer is taken; the others keep what they held.
        const char* at = value;
        // The order is that of Save's format string. For example "30,,4" sets key to 30, keeps
        // heldKey, sets joystickMask to 4 and keeps mouseMask because the text has run out.
        for (std::uint32_t* field : fields) {
            if (*at == '\0') break;
            const char* comma = std::strchr(at, ',');
            const char* end = comma ? comma : at + std::strlen(at);
            ParseField(at, end, *field);
            at = comma ? comma + 1 : end;
        }
    }
    // The fields were written directly, not through SetBinding, so the exclusions are stale until
    // this call.
    ComputeExclusions();
    StoreSavedCopy();
}

void CControlConfiguration::SetController(std::int32_t controller)
{
    m_pJoystick.reset();
    m_nController = controller;
    if (controller < 0) {
        m_JoystickName = s_NoJoystick.GetCString();
    } else {
        m_pJoystick = std::make_unique<CJoystick>(static_cast<std::uint32_t>(controller));
        m_JoystickName = m_pJoystick->GetName();  // "NO JOYSTICK" when the device is missing
    }
    if (m_bPersistent) g_GameSettings.WriteInt(ConfigSectionName(), ControllerKey().c_str(), controller + 1);
}

bool CControlConfiguration::RedetectJoystick()
{
    m_nNextJoystickCheck = GetTickCount() + kJoystickCheckMs;
    if (!m_pJoystick) return false;
    m_pJoystick->Open(static_cast<std::uint32_t>(m_nController));
    if (m_JoystickName == m_pJoystick->GetName()) return false;
    // Save runs while m_JoystickName still holds the old name and so files the bindings under the
    // old device; Load then adopts the new name. In the reverse order, unsaved bindings of the old
    // device could be overwritten before they were stored.
    Save();
    Load();
    return true;
}

bool CControlConfiguration::CheckJoystickChanged()
{
    // The signed difference survives the wrap of the tick counter: with the check due at 100 and
    // the clock at 0xFFFFFFF0 it is -116, so not yet due.
    if (static_cast<std::int32_t>(GetTickCount() - m_nNextJoystickCheck) < 0) return false;
    return RedetectJoystick();
}

bool CControlConfiguration::IsJoystickAttached() const
{
    return m_pJoystick && m_JoystickName != s_NoJoystick.GetCString();
}

// ---- the frame --------------------------------------------------------------------------------

void CControlConfiguration::Enable()
{
    m_bEnabled = true;
    CKeyboardState::GetInstance().ClearAll(true);
}

void CControlConfiguration::SetTime(std::uint32_t ms)
{
    // Lasts for one completed Update, which ends by switching back to the clock. An Update that
    // returns early, because it is disabled or capturing, leaves this time in force.
    m_nTime = ms;
    m_bUseLocalClock = false;
}

void CControlConfiguration::Update(bool, CMessageBlock* commands) { Update(false, false, TargetOf(commands), commands); }

void CControlConfiguration::UpdateWhilePaused(CMessageBlock* commands)
{
    Update(false, true, TargetOf(commands), commands);
}

std::int32_t CControlConfiguration::TargetOf(const CMessageBlock* commands) const
{
    if (commands) return kToServer;
    return m_bPersistent ? kLocalOnly : kEvaluateOnly;
}

std::uint32_t CControlConfiguration::ReadMouseState() const
{
    const CMousePointer& pointer = CMousePointer::GetInstance();
    std::uint32_t state = pointer.GetButtons() & 0x1F;
    if (pointer.m_Wheel < 0.0f) state |= kMouseWheelDown;
    if (pointer.m_Wheel > 0.0f) state |= kMouseWheelUp;
    return state;
}

// One matching device is enough. Within a mask, all bits must be down and no excluded bit: mask 1
// with exclusion 2 accepts state 5 but not 3. The tests against zero are needed because an empty
// mask would match whatever the state.
bool CControlConfiguration::IsPressed(const CControlAction& action, std::uint32_t joystick, std::uint32_t mouse)
{
    CKeyboardState& keys = CKeyboardState::GetInstance();
    if (action.key != 0 && (action.exclusionKey == 0 || !keys.IsKeyDown(action.exclusionKey)) &&
        keys.WasKeyPressed(action.key) && keys.IsKeyDown(action.heldKey))
        return true;
    if (action.joystickMask != 0 && (joystick & action.joystickMask) == action.joystickMask &&
        (joystick & action.joystickExclusion) == 0)
        return true;
    return action.mouseMask != 0 && (mouse & action.mouseMask) == action.mouseMask && (mouse & action.mouseExclusion) == 0;
}

void CControlConfiguration::ComputeDirection()
{
    float x = m_PreviousDirection[0], y = m_PreviousDirection[1];
    CMousePointer& pointer = CMousePointer::GetInstance();
    if (m_bMouseEnabled) {
        const POINT at = pointer.GetPosition();
        x = (static_cast<float>(at.x) - kPointerCentreX) * kPointerScale;
        y = (static_cast<float>(at.y) - kPointerCentreY) * kPointerScale;
    }
    if (m_bStickDirection && m_pJoystick) {
        const float stickX = m_pJoystick->GetX(), stickY = m_pJoystick->GetY();
        // Leaving the dead zone on either axis makes the stick override the mouse. On its return
        // the direction is zeroed for one frame; without that, a configuration with no mouse would
        // keep the last stick direction, since x and y start from the previous one.
        if (std::fabs(stickX) > kStickDeadZone || std::fabs(stickY) > kStickDeadZone) {
            x = stickX;
            y = stickY;
            m_bStickMoving = true;
        } else if (m_bStickMoving) {
            x = y = 0.0f;
            m_bStickMoving = false;
        }
    }
    bool clamped = false;
    // Shortens the direction to length 1 but keeps its angle. A mouse at 620, 240 gives x = 300 *
    // 0.005 = 1.5, which is cut to 1, and the pointer is put back at 1 * 200 + 320 = 520. The
    // clamp further down catches rounding just past 1.
    const float length = std::sqrt(x * x + y * y);
    if (length > 1.0f) {
        x /= length;
        y /= length;
        clamped = true;
    }
    const float limitedX = std::clamp(x, -1.0f, 1.0f), limitedY = std::clamp(y, -1.0f, 1.0f);
    clamped = clamped || limitedX != x || limitedY != y;
    SetPointerPosition(limitedX, limitedY);
    if (clamped && m_bMouseEnabled)
        pointer.SetPosition(static_cast<std::int32_t>(std::lround(limitedX * kPointerRadius + kPointerCentreX)),
                            static_cast<std::int32_t>(std::lround(limitedY * kPointerRadius + kPointerCentreY)));
}

void CControlConfiguration::Update(bool wantDirection, bool skipMouseButtons, std::int32_t target,
                                   CMessageBlock* commands)
{
    if (!m_bEnabled) return;
    if (m_bUseLocalClock) m_nTime = GetTickCount();
    if (target != kEvaluateOnly) {
        // Leaves before ClearPressed below, which would take away the key presses that CaptureStep
        // looks for.
        if (m_bCapturing) return;
        // The flag starts out true, so the first polling frame opens the joystick again and, if
        // its name has changed, switches to that device's bindings.
        if (m_bRecheckJoystick) {
            m_bRecheckJoystick = false;
            RedetectJoystick();
        }
        const CGameBase* game = GetGame();
        const bool paused = game && game->IsPaused();
        const std::uint32_t joystick = m_pJoystick ? m_pJoystick->Poll() : 0;
        const std::uint32_t mouse = m_bMouseEnabled && !skipMouseButtons ? ReadMouseState() : 0;
        if (wantDirection && !paused) ComputeDirection();
        else SetPointerPosition(0.0f, 0.0f);

        CBitSet pressed(GetActionCount());
        for (std::uint32_t i = 0; i < m_Actions.size(); ++i) {
            if (paused && !m_Actions[i].activeWhilePaused) continue;
            if (IsPressed(m_Actions[i], joystick, mouse)) pressed.SetBit(i);
        }
        CKeyboardState::GetInstance().ClearPressed(true);
        m_Raw.CopyFrom(pressed);
        if (target != kLocalOnly && commands) SendState(*commands);
    }
    Evaluate();
    m_bUseLocalClock = true;
}

void CControlConfiguration::Evaluate()
{
    m_Active.CopyFrom(m_Raw);
    m_Raw.ClearReceived();
    std::copy(GetPointerPosition(), GetPointerPosition() + 2, m_PreviousDirection);
    CBitSet previous(GetActionCount());
    previous.CopyFrom(m_PreviousActive);
    // Copied before any bit is cleared, so it records what is held, not what fired. Otherwise a
    // held mode 1 action, suppressed in one frame, would look like a new press in the next.
    m_PreviousActive.CopyFrom(m_Active);
    for (std::uint32_t i = 0; i < m_Actions.size(); ++i) {
        CControlAction& action = m_Actions[i];
        if (!m_Active.IsBitSet(i)) {
            action.nextRepeat = 0;
            continue;
        }
        bool keep = true;
        if (previous.IsBitSet(i)) {
            if (action.mode == 1) {
                keep = false;
            } else if (action.mode == 0) {
                // With an interval of 250, firing at 1000 sets nextRepeat to 1250; an evaluation
                // at 1250 stays silent, one at 1260 fires and sets 1510. Zero marks a press that
                // the lockout refused, which then stays silent until released.
                keep = action.nextRepeat != 0 && static_cast<std::int32_t>(m_nTime - action.nextRepeat) > 0;
                if (keep) action.nextRepeat = m_nTime + action.repeatInterval;
            }
        } else if (static_cast<std::int32_t>(action.lockoutUntil - m_nTime) < 0 || action.mode == 2) {
            // With a lockout of 500, a press that fires at 1000 blocks new ones up to and
            // including 1500, and one at 1501 fires again. Mode 2 passes regardless.
            action.nextRepeat = m_nTime + action.repeatInterval;
            action.lockoutUntil = m_nTime + action.lockout;
        } else {
            keep = false;
        }
        if (!keep) m_Active.ClearBit(i);
    }
}

// ---- capture and description ------------------------------------------------------------------

bool CControlConfiguration::CaptureStep(std::uint32_t index, bool* cancelled)
{
    *cancelled = false;
    CControlAction& action = m_Actions.at(index);
    CKeyboardState& keys = CKeyboardState::GetInstance();
    if (!m_bCapturing) {
        m_bCapturing = true;
        // The copy serves Escape and the devices that end up not being rebound. The action is then
        // blanked so that input gathers from nothing; index must stay the same until the capture
        // ends, as the copy belongs to this action.
        m_CaptureCopy = action;
        keys.ClearPressed(true);
        action.key = action.heldKey = action.joystickMask = action.mouseMask = 0;
    }
    const std::uint32_t key = keys.FirstKeyPressedExcept(action.key);
    const std::uint32_t joystick = m_pJoystick ? m_pJoystick->Poll() & kCaptureJoystickBits : 0;
    const std::uint32_t mouse = m_bMouseEnabled ? ReadMouseState() : 0;
    const CControlAction& kept = m_CaptureCopy;

    bool ended = true;
    if (key == kDelete) {
        SetBinding(index, 0, 0, 0, 0);
    } else if (key == kEscape) {
        action = kept;
        ComputeExclusions();
        *cancelled = true;
    } else {
        if (key != 0 && IsReservedKey(key)) {
            GetSoundList().PlayByName("Player Error.wav");
        } else if (key != 0 && action.key == 0) {
            action.key = key;
        } else if (key != 0 && action.heldKey == 0) {
            // The first key becomes the held key once a second arrives: Ctrl then A gives key =
            // Ctrl, then heldKey = Ctrl and key = A. A third key is ignored.
            action.heldKey = action.key;
            action.key = key;
        }
        // Bits gather over several frames, so buttons need not go down together. Letting go ends
        // the capture, and only the device that ended it is rebound, with the keyboard tested
        // first, then the joystick; the other inputs come from the copy.
        action.joystickMask |= joystick;
        action.mouseMask |= mouse;
        if (action.key != 0 && !AnyKeyDown())
            SetBinding(index, action.key, action.heldKey, kept.joystickMask, kept.mouseMask);
        else if (action.joystickMask != 0 && joystick == 0)
            SetBinding(index, kept.key, kept.heldKey, action.joystickMask, kept.mouseMask);
        else if (action.mouseMask != 0 && (mouse & kMouseBits) == 0)
            SetBinding(index, kept.key, kept.heldKey, kept.joystickMask, action.mouseMask);
        else
            ended = false;
    }
    if (ended) m_bCapturing = false;
    return ended;
}

std::string CControlConfiguration::DescribeBinding(std::uint32_t index) const
{
    const CControlAction& action = GetAction(index);
    std::string text;
    if (action.key != 0) {
        if (action.heldKey != 0) text += std::string(GetKeyName(action.heldKey)) + "+";
        text += std::string(GetKeyName(action.key)) + ", ";
    }
    if (action.joystickMask != 0 && IsJoystickAttached()) {
        CStr joystick;
        m_pJoystick->GetButtonsName(action.joystickMask, joystick);
        text += std::string(joystick.GetCString()) + ", ";
    }
    if (action.mouseMask != 0 && m_bMouseEnabled) {
        std::string buttons;
        for (std::uint32_t bit = 0; bit <= 6; ++bit) {
            if ((action.mouseMask >> bit & 1u) == 0) continue;
            if (!buttons.empty()) buttons += "+";
            if (bit == 5) buttons += s_WheelDown.GetCString();
            else if (bit == 6) buttons += s_WheelUp.GetCString();
            else buttons += std::string(s_MouseButton.GetCString()) + " " + std::to_string(bit + 1);
        }
        text += buttons + ", ";
    }
    // Each part ends in ", ", so the last two characters are cut. The result is empty for an
    // unbound action, and also for one bound only to a joystick that is not attached, although its
    // mask is kept.
    if (!text.empty()) text.resize(text.size() - 2);
    return text;
}
