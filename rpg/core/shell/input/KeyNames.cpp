#include "rpg/core/shell/input/KeyNames.h"

#include "platform/win32/ui/Keyboard.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/text/LocalizedCaption.h"

namespace {

CLocalizedCaption s_NoKeyMapping("No Key Mapping");

}  // namespace

const char* GetKeyNameText(std::uint32_t key)
{
    static char name[256];
    // The key-name call keeps only 9 bits of the number, so a larger one would name another key.
    if (key >= CKeyboardState::kKeyCount)
        return nullptr;
    if (GetKeyNameTextA(static_cast<LONG>(key << 16), name, sizeof name) == 0)
        return nullptr;
    return name;
}

const char* GetKeyName(std::uint32_t key)
{
    const char* name = GetKeyNameText(key);
    return name != nullptr ? name : s_NoKeyMapping.GetCString();
}
