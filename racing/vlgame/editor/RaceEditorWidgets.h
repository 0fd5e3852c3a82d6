#pragma once
// vlRaceEditorWidgets: the race editor's widgets of the kit, under the editor's own UI root
// "reBase": the on-screen keyboard of the race name ("reKeyboard") with the input that feeds it
// from the keyboard and the pads ("reKeyboardInput"), and the turning 3-D view of the test race's
// car ("reCarVehicles"). The cars come from the front end's loader; while the front end is gone
// (it is, while the editor runs) the holder makes a loader of its own and polls it.
//
// Contract: main thread only. The editor updates the widgets once per update and draws them
// into the target current at Draw, in 640 x 480 layout units. The flow of the car menu is
// borrowed (held by reference) and must show the cars' group as its first. Releasing the holder
// destroys its widgets, then its root.

#include "racing/zel/src/ui/Ref.h"

#include <cstdint>
#include <memory>

class uiBase;
class uiInput;
class vlFeVehicle3d;
class vlUiAsyncIo;
class vlUiFlowControl;
class vlUiKeyboard;

class vlRaceEditorWidgets {
public:
    // The keyboard's grid: 9 rows of 10 keys, 12 characters and its layout bits.
    static constexpr int           kKeyboardRows = 9, kKeyboardColumns = 10, kNameBytes = 13;
    static constexpr std::uint32_t kKeyboardLayout = 0x3D;
    // Where the car view's square picture stands: over the map, which is dim meanwhile.
    static constexpr int kCarViewLeft = 0, kCarViewTop = 20, kCarViewSide = 358;

    explicit vlRaceEditorWidgets(vlUiFlowControl* carFlow);
    ~vlRaceEditorWidgets();
    vlRaceEditorWidgets(const vlRaceEditorWidgets&) = delete;
    vlRaceEditorWidgets& operator=(const vlRaceEditorWidgets&) = delete;

    // The loader's poll, then the widgets: the keyboard's input fires its keys, the keyboard
    // takes them and what was typed.
    void Update();
    void Draw();

    // The keyboard shown at once with `text`, its cursor on the first key and its input on;
    // keys held while it opens do not fire.
    void OpenKeyboard(const char* text);
    void CloseKeyboard();
    bool KeyboardOpen() const;
    vlUiKeyboard& Keyboard() { return *m_keyboard.Get(); }
    const char*   KeyboardText() const;

    // The car view shows the car flow's selected car after its start delay; CarChanged fades
    // over to the newly selected one.
    void ShowCars();
    void CarChanged();
    void HideCars();
    const vlFeVehicle3d& Cars() const { return *m_cars.Get(); }

private:
    uiRef<uiBase>                m_root;
    uiRef<vlUiFlowControl>       m_carFlow;
    uiRef<vlUiKeyboard>          m_keyboard;
    uiRef<uiInput>               m_keyboardInput;
    uiRef<vlFeVehicle3d>         m_cars;
    std::unique_ptr<vlUiAsyncIo> m_loader;   // only while no other loader exists
};
