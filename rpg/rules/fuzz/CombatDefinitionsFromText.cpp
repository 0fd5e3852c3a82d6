// Reads arbitrary bytes as the text object file of one combat definition the first byte picks
// (the hit-or-miss definition "Sword", the damage type "Fire", the critical-hit effect "Dazed"
// or the body part "Torso"), then strikes with a sword that uses them, every hit forced critical
// when the first byte's high bit is set. Whatever the file holds (another class, broken
// expressions, indices past their lists), the strike must stay within the lists and leave the
// defender's hit points a number within its range (FuzzStrikeScene.h).
// Inputs up to 16 KiB: a definition with nested expressions or a body part of many rows.
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/rules/critical/CriticalHitEffect.h"
#include "rpg/rules/damage/DamageHitOrMiss.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/rules/fuzz/FuzzStrikeScene.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <fstream>

namespace {

void StrikeWith(std::uint8_t choice, const std::uint8_t* data, std::size_t size)
{
    static const char* const kFiles[] = {"Data/Resources/Damage Types/Damage Hit Or Miss/Sword.DamageHitOrMiss",
                                         "Data/Resources/Damage Types/Fire.DamageType",
                                         "Data/Resources/Critical Hits/Dazed.CriticalHitEffect.txt",
                                         "Data/Resources/Target Body Parts/Torso.TargetBodyPart"};
    std::ofstream(kFiles[choice & 3], std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                             static_cast<std::streamsize>(size));
    GetDamageHitOrMissList().UnloadAll();
    GetQURNDamageTypeList().UnloadAll();
    GetCriticalHitEffectList().UnloadAll();
    GetTargetBodyPartList().UnloadAll();
    g_ForceEveryHitCritical.SetValue((choice & 0x80) != 0);
    fuzz_strike::SScene& scene = fuzz_strike::Scene("combat-definitions-from-text");
    fuzz_strike::StrikeAndCheck(scene, *scene.sword);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    fuzz_strike::Scene("combat-definitions-from-text");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (16u << 10)) return 0;
    CatchProcessExit([&] { StrikeWith(data[0], data + 1, size - 1); });
    return 0;
}
