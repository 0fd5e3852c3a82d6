// Reads arbitrary bytes as the flash action's text object (the class named), in the refusing
// mode, runs it on a stat bar and lets the chosen button count its flash down.
// Inputs up to 4 KiB: the action's two properties with long values.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/screens/hud/statbar/FlashHudIconAction.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/windows/controls/FlashingButton.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    static CQurnStatBar bar(nullptr);  // the HUD the action flashes a button of
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (4u << 10)) return 0;
    CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> object(LoadPeerObjectFromBuffer(bytes, *CFlashHudIconAction::GetStaticClassInfo()));
    auto* action = dynamic_cast<CFlashHudIconAction*>(object.get());
    if (!action) return 0;
    action->Execute(nullptr, nullptr, nullptr, nullptr);
    if (CFlashingButton* button = CFlashHudIconAction::FindButton(*CQurnStatBar::GetInstance(), action->m_nIconToFlash)) {
        button->Update(1.0f);
        button->SetFlashing(false);
    }
    return 0;
}
