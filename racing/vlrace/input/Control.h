#pragma once
// vlControl: which key, button or axis of which device drives each of the 37 game actions, and
// the per-frame values of those actions for one vehicle input.
//
// Process-wide: two mapping tables (map 0 the keyboard, map 1 the chosen mouse or controller),
// each a (source kind, code) pair per action with (0, 0) unbound; the list of the six devices
// the player can choose from; the chosen device and transmission; the state of each local
// player's device. The first vlControl built in the process builds the device list and loads
// the mapping of the chosen device from its ".map" file in the user-data folder (defaults where
// the file is missing or names no entry); the front end changes the choice through
// SelectDevice and stores the tables with SaveMapping.
//
// Per instance: an input mapper bound from both tables (Rebind) and one value record per action
// that the mapper fills each frame. Either Control key answers for both, and either Shift key;
// the two Alt keys stay apart. An action is down when its level (against its reference byte) is
// 128 or more and newly pressed when it was not down the frame before; an action that map 1
// binds to an axis reads -1..1 with a dead zone, any other 1 when down, else 0.
//
// Bad input: the ".map" file is the player's. It is read through the user-data folder's checked
// open, at most kMaxFileSize bytes; a file that is not text of the expected shape leaves the
// defaults; a value that is not a 32-bit integer is skipped; an entry whose kind or code lies
// outside the binding tables (a key code over 255, an unknown kind) keeps its default. Actions
// outside 0..36 given to the queries read as unbound. Main thread only; nothing allocates after
// construction.

#include <cstddef>
#include <cstdint>

#include "racing/zel/src/input/Mapper.h"

struct ioJoystick;

class vlControl {
public:
    enum Action : int {
        ANALOG_STEER, STEER_LEFT, STEER_RIGHT, STEER_UP, STEER_DOWN, ANALOG_STEER_UP_DN, ANALOG_GAS_BRAKE,
        ANALOG_GAS, ANALOG_BRAKE, GAS, BRAKE, SHIFT_UP, SHIFT_DOWN, HANDBRAKE, WEIGHT_XFER, NITRO, LOOKBACK,
        CAM_UP, CAM_DOWN, MAP, MAP_ZOOM_IN, MAP_ZOOM_OUT, HEADLIGHTS, HORN, PAUSE, TALK, kUnnamedAction,
        MUSIC_UP, MUSIC_DOWN, POPUP_LEFT, POPUP_RIGHT, POPUP_UP, POPUP_DOWN, POPUP_ANALOG_LEFT_RIGHT,
        POPUP_ANALOG_UP_DOWN, POPUP_SELECT, POPUP_BACK, kActionCount
    };
    // Device kinds of the device list and the selection.
    enum DeviceKind : std::int32_t { kMouse = 0, kKeyboardOnly = 1, kController = 2 };
    struct Binding {
        std::int32_t kind = 0;
        std::int32_t code = 0;   // (0, 0): unbound
        bool operator==(const Binding& o) const { return kind == o.kind && code == o.code; }
    };
    using Map = Binding[kActionCount];
    struct Device {
        std::int32_t  kind = kKeyboardOnly;
        std::int32_t  index = -1;              // the input system's controller slot 0..3
        bool          valid = false;
        std::uint16_t name[260] = {};          // wide, zero-terminated
        const char*   icon = "";               // texture names (static text)
        const char*   image = "";
    };
    // A local player's device as the device-state table holds it: ready (4) when the player
    // can play on it now.
    enum DeviceState : std::int32_t { kDeviceMissing = 0, kDeviceReady = 4 };
    static constexpr int         kDeviceCount = 6;
    static constexpr int         kLocalPlayers = 4;
    static constexpr int         kNamedActions = 36;   // all but the unnamed action 26
    static constexpr std::size_t kMaxFileSize = 64 * 1024;

    vlControl();
    vlControl(const vlControl&) = delete;
    vlControl& operator=(const vlControl&) = delete;

    // Binds the mapper from both tables; every value record starts cleared.
    void Rebind();
    void Update() { m_mapper.Update(); }
    void SetDevice(int deviceIndex) { m_mapper.SetPadIndex(deviceIndex); }

    float GetValue(int action) const;
    bool  IsDown(int action) const;
    bool  IsNewlyPressed(int action) const;
    // A wheel chosen and present whose gas and brake pedals map 1 binds to one axis.
    bool  PedalsShareAxis() const;
    // The action's map-0 key newly pressed, read from the keyboard itself (while the mapper is
    // not updated); Tab in the frame an Alt key goes down does not count.
    static bool KeyNewlyPressed(int action);
    // The record the mapper writes for the action.
    ioValue&        Value(int action) { return m_values[action]; }
    const ioMapper& Mapper() const { return m_mapper; }

    // The tables.
    static Map&  GetMap(int map);
    static void  ClearMap(int map);
    static void  SetDefaultsKeyboard(Map& map);
    static void  SetDefaultsMouse(Map& map);
    static void  SetDefaultsPad(Map& map);
    static void  SetDefaultsWheel(Map& map);
    // The named actions in file order, and an action's name ("" for the unnamed one).
    static int         NamedAction(int i);
    static const char* ActionName(int action);

    // Binding names: the first name of the source, or null when it has none ("" for unbound).
    static const char* FindBindingName(std::int32_t kind, std::int32_t code);
    static bool        HasBindingName(std::int32_t kind, std::int32_t code) { return FindBindingName(kind, code) != nullptr; }
    static const char* GetBindingName(int map, int action);
    // Whether a ".map" file may hold the pair: unbound, named, any key code 0..255 or a pad
    // analogue byte 0..3.
    static bool IsKnownBinding(const Binding& binding);
    // The player-facing text of a binding into `out` (size characters with the terminator):
    // false and empty when the binding has no name; a one-character name as it is; a longer
    // one is a string-table key whose text is copied, cut to fit.
    static bool GetBindingText(int map, int action, std::uint16_t* out, int size);
    // The headlight key's text, in a buffer shared by every caller.
    static const std::uint16_t* GetHeadlightsKeyText();

    // Devices and the selection.
    static void          BuildDeviceList();
    static const Device& GetDevice(int i);
    // The valid record of the selection; record 0 (the keyboard) when none matches.
    static const Device& FindSelectedDevice();
    // The chosen controller when one is chosen and present, else null.
    static const ioJoystick* SelectedController();
    static int           SelectedDeviceKind();
    static int           SelectedDeviceIndex();
    static int           SelectedTransmission();
    static void          SetSelectedTransmission(int automatic);
    // Chooses the device and loads its mapping.
    static void SelectDevice(int kind, int index);
    // Rebuilds the device-state table from the input system: player 0 plays on the chosen
    // device, each further player on the next controller slot that no earlier player holds.
    // The keyboard and the mouse are always ready; a controller is ready while its slot is
    // enumerated and its last poll read it.
    static void         RefreshDeviceStates();
    // Player's state at the last refresh; kDeviceMissing for a player outside the table.
    static std::int32_t GetDeviceState(int player);
    // "mouse", "keyboard_only", "inputdevice_<device type>" or "invalid" (with an error).
    static void GetDeviceFileName(char* out, int size);

    // The chosen device's mapping: defaults, then its ".map" file over them.
    static void LoadMapping();
    static bool SaveMapping();
    // The ".map" text over `maps`: each field found replaces its entry; false when the text is
    // not a mapping file (the maps stay as they were).
    static bool ReadMapping(const std::uint8_t* bytes, std::size_t size, Map (&maps)[2]);
    // The ".map" text of `maps` into out; its length, or -1 when it does not fit.
    static int  FormatMapping(const Map (&maps)[2], char* out, int size);

private:
    ioMapper m_mapper;
    ioValue  m_values[kActionCount];
    bool     m_analog[kActionCount] = {};   // map 1 bound the action to an axis at the last Rebind
};
