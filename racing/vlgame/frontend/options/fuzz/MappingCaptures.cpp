// Captured inputs bound on the controller configuration, then the mapping file written from both
// tables and read back: every input that binds is one the binding-name table knows, the read
// gives the same bindings of every named control, and a pair that binds sits on no control it
// clashes with.
// Inputs up to 1024 bytes: 256 captures of four bytes (control, kind, code low, code high).

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "racing/vlgame/frontend/options/FeControllerConfig.h"
#include "racing/vlrace/input/Control.h"
#include "racing/zel/src/core/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::int32_t kKinds[] = {ioKindKey,          ioKindMousePosition, ioKindMouseAllButtons, ioKindMouseWheel,
                                              ioKindJoystickButton, ioKindJoystickAxis, ioKindJoystickPov,    2};
    coreSetOutputMask(0);
    vlControl::SetDefaultsKeyboard(vlControl::GetMap(0));
    vlControl::SetDefaultsPad(vlControl::GetMap(1));
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const int          control = vlFeControllerConfig::kControlOfRow[data[i] % vlFeControllerConfig::kRows];
        const std::int32_t kind = kKinds[data[i + 1] % (sizeof kKinds / sizeof kKinds[0])];
        const std::int32_t code = data[i + 2] | (data[i + 3] << 8);
        if (!vlFeControllerConfig::AssignInput(control, kind, code))
            continue;
        const vlControl::Map& table = vlControl::GetMap(kind == ioKindKey ? 0 : 1);
        if (!vlControl::HasBindingName(table[control].kind, table[control].code))
            std::abort();
        if (table[control] == vlControl::Binding{})
            continue;   // key code 0 names the unbound pair, which any number of controls hold
        for (int other = 0; other < vlControl::kActionCount; ++other)
            if (other != control && table[other] == table[control] && vlFeControllerConfig::ControlsClash(control, other))
                std::abort();
    }
    vlControl::Map maps[2];
    std::memcpy(maps[0], vlControl::GetMap(0), sizeof(vlControl::Map));
    std::memcpy(maps[1], vlControl::GetMap(1), sizeof(vlControl::Map));
    static char text[8192];
    const int   length = vlControl::FormatMapping(maps, text, sizeof text);
    if (length < 0)
        std::abort();
    vlControl::Map read[2] = {};
    if (!vlControl::ReadMapping(reinterpret_cast<const std::uint8_t*>(text), static_cast<std::size_t>(length), read))
        std::abort();
    for (int map = 0; map < 2; ++map)
        for (int control = 0; control < vlControl::kActionCount; ++control)
            if (vlControl::ActionName(control)[0] != 0 && !(read[map][control] == maps[map][control]))
                std::abort();
    return 0;
}
