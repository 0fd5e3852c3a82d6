// Feeds arbitrary bytes to the server's halves of the stat bar's mode calls as a peer's payload:
// the first byte picks the call, the rest is its body. The sender is player 0, whose character
// exists, over game data that holds the sneak and follow switches; a body without the call's bit
// must leave the character's modes as they were.
// Inputs up to 64 bytes: one bit of payload and whatever follows it.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

CEntityWalking* g_pHero = nullptr;

using Handler = void (*)(CMessageBlock&);
const Handler kCalls[] = {&CQurnStatBar::Server_HandleSneakStateChangeMessageFromClient,
                          &CQurnStatBar::Server_HandleCompanionFollowStateChangeMessageFromClient,
                          &CQurnStatBar::Server_HandleSearchStateChangeMessageFromClient,
                          &CQurnStatBar::Server_HandlePickLockStateChangeMessageFromClient,
                          &CQurnStatBar::Server_HandleStopPlayerMessageFromClient,
                          &CQurnStatBar::Server_HandleCenterOnPlayerMessageFromClient,
                          &CQurnStatBar::Server_HandleAttackOverrideStateChangeMessageFromClient,
                          &CQurnStatBar::Server_HandleShowHealthBarsStateChangeMessageFromClient};

// The derived switches that the sneak and follow calls set, in a data folder of the run's own.
void MountSwitches()
{
    char folder[] = "/tmp/fuzz-stat-bar-XXXXXX";
    if (!::mkdtemp(folder) || ::chdir(folder) != 0) std::abort();
    const std::filesystem::path derived = "Data/Resources/Derived Character Attributes";
    std::filesystem::create_directories(derived);
    for (const char* name : {"Sneak Enabled", "Companion Follow Enabled"})
        std::ofstream(derived / (std::string(name) + ".DerivedCharacterAttribute"))
            << "CDerivedCharacterAttribute\n{\nExpression=CConstant\n{\nConstant Value=0\n}\n}\n";
    UnmountAll();
    MountArchives("Data", true, true);
    RegisterDerivedCharacterAttributeFolder();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountSwitches();
    g_pHero = new CEntityWalking;
    g_pHero->ResetToDefaults();
    auto* profile = new CAICharacterProfile;
    profile->ResetToDefaults();
    g_pHero->AddAI(profile);
    profile->SetActor(g_pHero);
    CLayerHolder::SetPlayers(1, {g_pHero});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 64) return 0;
    const bool lock = IsTryingToPickLock(*g_pHero), attack = IsForceAttack(*g_pHero);
    CMessageBlock block;
    block.WriteBytes(data + 1, static_cast<std::uint32_t>(size - 1));
    block.SetPeerInput(true);
    kCalls[data[0] % (sizeof(kCalls) / sizeof(kCalls[0]))](block);
    if (size == 1 && (IsTryingToPickLock(*g_pHero) != lock || IsForceAttack(*g_pHero) != attack)) std::abort();
    return 0;
}
