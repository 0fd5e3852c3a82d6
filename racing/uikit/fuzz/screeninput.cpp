// Random input sent to a test screen holding the on-screen keyboard and the perimeter bar, and to
// the kit's test screen (central and icon menus, navigator, list, a second keyboard): each pair
// of bytes is one event (a UI input key, a physical key typed, or a mouse move, click or wheel
// turn) followed by a frame's update (the drawing needs a device and is left to the tests).
// Inputs up to 4 KiB: two thousand events, far more than a screen sees between two states.

#include <cstdint>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/uikit/frame/Perimeter.h"
#include "racing/uikit/menus/FlowControl.h"
#include "racing/uikit/tests/TestScreen.h"
#include "racing/uikit/widgets/Keyboard.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/ui/Base.h"

namespace {
constexpr std::uint32_t kInputEvents[] = {
    uiEvent::kKeyAccept, uiEvent::kKeyBack,  uiEvent::kKeyUp, uiEvent::kKeyDown, uiEvent::kKeyLeft, uiEvent::kKeyRight,
    uiEvent::kKeySpace,  uiEvent::kKeyF1,    uiEvent::kKeyF2, uiEvent::kKeyF3,   uiEvent::kKeyF4,
};
constexpr int kInputEventCount = sizeof kInputEvents / sizeof kInputEvents[0];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    datClock::Reset();
    datClock::SetFixedFrameTime(1.0f / 30.0f);
    di8HeadlessReset();
    ioInit(nullptr);
    {
        vlUiMouse             mouse;
        uiRef<uiBase>         root(new uiBase("~Base"));
        uiRef<vlUiPerimeter>  perimeter(new vlUiPerimeter);
        uiRef<vlUiKeyboard>   keyboard(new vlUiKeyboard("Keyboard", 0));
        uiRef<vlTestScreen>   menus(new vlTestScreen);
        perimeter->SetEnabled(true);
        root->Build();
        menus->Show();
        keyboard->Build(9, 10, 16, "", size > 0 && (data[0] & 1) ? 0x7D : 0x3D);
        keyboard->Show(true);
        perimeter->SetButton(0, "Back", false, keyboard.Get(), uiEvent::kKeyBack, &uiWidget::StandardHandler);
        perimeter->SetButton(1, "Accept", false, keyboard.Get(), uiEvent::kKeyAccept, &uiWidget::StandardHandler);
        for (std::size_t i = 0; i + 1 < size; i += 2) {
            const int kind = data[i] % 4, value = data[i + 1];
            if (kind == 0) {
                keyboard->HandleEvent(nullptr, kInputEvents[value % kInputEventCount], nullptr);
            } else if (kind == 1) {
                di8Headless().Key(value, true);   // held for this frame: typed, and a UI key press
            } else {
                ioMouse().windowX = value * 3;
                ioMouse().windowY = (data[i] >> 2) * 8;
                ioMouse().buttons = kind == 3 ? 1 : 0;
            }
            ioUpdate();
            if (kind != 0)
                ioMouse().previous = 0;
            ioMouse().wheel = kind == 2 && (value & 1) ? (value & 2 ? 1 : -1) : 0;
            datClock::Update();
            root->Update();
            if (kind == 1)
                di8Headless().Key(value, false);
            keyboard->accepted = keyboard->cancelled = false;
        }
        menus->Destroy();
        keyboard->Destroy();
        perimeter->Destroy();
    }
    ioShutdown();
    datClock::SetVariableFrameTime();
    return 0;
}
