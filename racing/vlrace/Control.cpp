/*
 * Builds the default key layout and ties each bound action to its own value record, which the
 * mapper writes and the query methods read. The constructor calls Rebind, so a new object is
 * usable at once. The selected device kind is one setting shared by all controls, and Rebind does
 * not consult it.
 */
#include "racing/vlrace/Control.h"

namespace {

constexpr std::int32_t kLeftControl = 29, kRightControl = 157, kLeftShift = 42, kRightShift = 54;

int g_selectedKind = 1;

// True when the top bits of level and reference differ. With reference 0, level 200 is down and
// 100 is not; with reference 255 the sense turns round, and 200 gives 55, not down.
bool Down(std::uint8_t level, std::uint8_t reference) { return (level ^ reference) >= 128; }

} // namespace

vlControl::vlControl() { Rebind(); }

int vlControl::SelectedDeviceKind() { return g_selectedKind; }

void vlControl::SelectDeviceKind(int kind) { g_selectedKind = kind; }

void vlControl::SetDefaultsKeyboard(Binding (&map)[kActionCount])
{
    // DirectInput scan codes of the default keys.
    static constexpr struct {
        int          action;
        std::int32_t key;
    } kDefaults[] = {
        {STEER_LEFT, 203}, {STEER_RIGHT, 205}, {STEER_UP, 17}, {STEER_DOWN, 31}, {GAS, 200}, {BRAKE, 208},
        {SHIFT_UP, 18}, {SHIFT_DOWN, 16}, {HANDBRAKE, 57}, {WEIGHT_XFER, kLeftShift}, {NITRO, 45},
        {LOOKBACK, 82}, {CAM_UP, 46}, {CAM_DOWN, 47}, {MAP, 50}, {MAP_ZOOM_IN, 51}, {MAP_ZOOM_OUT, 52},
        {HEADLIGHTS, 33}, {HORN, 35}, {PAUSE, 25}, {TALK, 15}, {kUnnamedAction, 19}, {MUSIC_UP, 13},
        {MUSIC_DOWN, 12}, {POPUP_LEFT, 203}, {POPUP_RIGHT, 205}, {POPUP_UP, 200}, {POPUP_DOWN, 208},
        {POPUP_SELECT, 28}, {POPUP_BACK, 48},
    };
    // Clearing first leaves actions without a default, such as ANALOG_STEER, at (0, 0), which
    // Rebind skips.
    for (Binding& binding : map)
        binding = {};
    for (const auto& entry : kDefaults)
        map[entry.action] = {ioKindKey, entry.key};
}

void vlControl::Rebind()
{
    Binding map[kActionCount];
    SetDefaultsKeyboard(map);
    // Starting from an empty mapper keeps a repeated Rebind from adding the same bindings twice.
    m_mapper = ioMapper{};
    for (int action = 0; action < kActionCount; ++action) {
        m_values[action] = ioValue{};
        const Binding& b = map[action];
        if (b.kind == 0 && b.code == 0)
            continue;
        // A binding to either key of a pair is widened to both: WEIGHT_XFER is stored as 42 and
        // answers to 42 and 54.
        if (b.kind == ioKindKey && (b.code == kLeftControl || b.code == kRightControl))
            m_mapper.AddPair(ioKindKey, kLeftControl, kRightControl, &m_values[action]);
        else if (b.kind == ioKindKey && (b.code == kLeftShift || b.code == kRightShift))
            m_mapper.AddPair(ioKindKey, kLeftShift, kRightShift, &m_values[action]);
        else
            m_mapper.Add(b.kind, b.code, &m_values[action]);
    }
}

bool vlControl::IsDown(int action) const
{
    const ioValue& v = m_values[action];
    return Down(v.value, v.spare);
}

bool vlControl::IsNewlyPressed(int action) const
{
    const ioValue& v = m_values[action];
    return Down(v.value, v.spare) && !Down(v.previous, v.spare);
}
