// Feeds arbitrary text to the saved-game data's reader, as a saved game holding a quick item bar
// configuration, then uses and writes what was read. Whatever arrives, the configuration answers
// seven slots with item ids of -1 or more, assigning a slot keeps one shortcut in one slot, and
// fatal reports of bad data end the run of one input, never the fuzzer.
// Inputs up to 16 KiB.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/screens/hud/quickbar/QuickItemBarConfiguration.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/saves/SaveGameData.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>

namespace {

CLayerHolder* g_pGame = nullptr;  // kept to the end

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("quick-item-bar");
    fuzz_game_data::Put("Resources/Skills/All Skills.Skill", "CSkillDescription\n{\n}\n");
    fuzz_game_data::Put("Resources/Skills/Fireball.Skill", "CSkillDescription\n{\n}\n");
    CQURNLayerHolder::RegisterResourceFolders();
    CQuickItemBarConfiguration::GetStaticClassInfo();  // adds "Quick Item Bar Configuration"
    g_pGame = new CTestLayerHolder(800, 600);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 14)) return 0;
    CSaveGameData* saved = CSaveGameData::GetInstance();
    if (!saved) std::abort();
    saved->ResetToDefaults();
    CatchProcessExit([&] {
        CObjectFileStream stream;
        stream.OpenOnBuffer(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead,
                            true);
        saved->LoadFromStream(stream);
        stream.Close();
        CQuickItemBarConfiguration* bar = GetQuickItemBarConfiguration();
        if (!bar || bar->GetStoredSlotCount() != CQuickItemBarConfiguration::kSlotCount) std::abort();
        for (std::uint32_t i = 0; i < CQuickItemBarConfiguration::kSlotCount; ++i)
            if (bar->GetSlot(i).m_nItem < -1) std::abort();
        bar->SetSlot(3, 4200, 0);
        for (std::uint32_t i = 0; i < CQuickItemBarConfiguration::kSlotCount; ++i)
            if (i != 3 && bar->GetSlot(i).m_nItem == 4200 && bar->GetSlot(i).m_nSkill == 0) std::abort();
        CObjectFileStream out;
        out.OpenOnBuffer(new CFileBuf, kOpenCreate | kOpenWrite, true);
        saved->WriteText(out, true);
    });
    return 0;
}
