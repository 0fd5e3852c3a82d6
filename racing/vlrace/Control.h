#pragma once
// vlControl: which key drives each of the 37 game actions of one vehicle input, through the
// engine's input mapper, and the action values the mapper fills once per frame. This form binds
// the keyboard's default layout only (device choice and the mapping files come later); either
// Control key answers for both, and either Shift key, while the two Alt keys stay apart.
//
// An action is down when its level is 128 or more and newly pressed when it was not down the
// frame before; a digital action reads 1 or 0. Each vehicle input owns one. Main thread only;
// nothing allocates after construction.

#include <cstdint>

#include "racing/zel/src/input/Mapper.h"

class vlControl {
public:
    enum Action : int {
        ANALOG_STEER, STEER_LEFT, STEER_RIGHT, STEER_UP, STEER_DOWN, ANALOG_STEER_UP_DN, ANALOG_GAS_BRAKE,
        ANALOG_GAS, ANALOG_BRAKE, GAS, BRAKE, SHIFT_UP, SHIFT_DOWN, HANDBRAKE, WEIGHT_XFER, NITRO, LOOKBACK,
        CAM_UP, CAM_DOWN, MAP, MAP_ZOOM_IN, MAP_ZOOM_OUT, HEADLIGHTS, HORN, PAUSE, TALK, kUnnamedAction,
        MUSIC_UP, MUSIC_DOWN, POPUP_LEFT, POPUP_RIGHT, POPUP_UP, POPUP_DOWN, POPUP_ANALOG_LEFT_RIGHT,
        POPUP_ANALOG_UP_DOWN, POPUP_SELECT, POPUP_BACK, kActionCount
    };
    struct Binding {
        std::int32_t kind = 0;
        std::int32_t code = 0;   // (0, 0): unbound
    };

    vlControl();

    // The device the player chose: 0 mouse, 1 keyboard only (the start), 2 game controller.
    static int  SelectedDeviceKind();
    static void SelectDeviceKind(int kind);

    // The keyboard's default layout.
    static void SetDefaultsKeyboard(Binding (&map)[kActionCount]);
    // Binds the mapper from the keyboard layout; every value record starts cleared.
    void Rebind();
    void Update() { m_mapper.Update(); }
    void SetDevice(int deviceIndex) { m_mapper.SetPadIndex(deviceIndex); }

    float GetValue(int action) const { return IsDown(action) ? 1.0f : 0.0f; }
    bool  IsDown(int action) const;
    bool  IsNewlyPressed(int action) const;
    // The record the mapper writes for the action.
    ioValue& Value(int action) { return m_values[action]; }
    const ioMapper& Mapper() const { return m_mapper; }

private:
    ioMapper m_mapper;
    ioValue  m_values[kActionCount];
};
