// A strike whose expressions give the values the input holds: each 4 bytes are one float (NaN,
// infinities and values beyond 32 bits included) for, in order, the attacker's and defender's
// hit-or-miss values, the second chances to hit and to miss, the extra damage, the Fire and Cold
// amounts, Fire's resistance and threshold, and the critical increase; the first byte's high bit
// forces every hit critical. Rounding, the "%d" texts, the mana shield and the hit points must
// stay defined (FuzzStrikeScene.h).
// Inputs up to 64 bytes: one byte and ten floats, with room to spare.
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/core/text/Str.h"
#include "rpg/rules/critical/CriticalHitExpressions.h"
#include "rpg/rules/damage/DamageHitOrMiss.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/rules/fuzz/FuzzStrikeScene.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

constexpr int kValues = 10;

std::string Constant(float value)
{
    CStr text;
    text.Format("%.9g", static_cast<double>(value));
    return fuzz_game_data::Constant(text.GetCString());
}

void Write(const char* path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void StrikeWith(std::uint8_t choice, const std::uint8_t* data, std::size_t size)
{
    float values[kValues] = {};
    std::memcpy(values, data, size < sizeof values ? size : sizeof values);
    Write("Data/Resources/Damage Types/Damage Hit Or Miss/Sword.DamageHitOrMiss",
          "CDamageHitOrMiss\n{\nAttackers Hit Or Miss Value=" + Constant(values[0]) + "Defenders Hit Or Miss Value=" +
              Constant(values[1]) + "Try to hit again if we missed=" + Constant(values[2]) +
              "Try to miss again if we hit=" + Constant(values[3]) + "Extra Damage To Apply=" + Constant(values[4]) +
              "}\n");
    Write("Data/Resources/Damage Types/Fire.DamageType", "CQURNDamageType\n{\nShort Description=Fire\nResistance=" +
                                                             Constant(values[7]) + "Threshold=" + Constant(values[8]) +
                                                             "}\n");
    Write("Data/Resources/CriticalHitDamageIncreasePercentExpression.txt",
          "CCriticalHitDamageIncreaseExpressionContainer\n{\nDamage Increase Percent=" + Constant(values[9]) + "}\n");
    GetDamageHitOrMissList().UnloadAll();
    GetQURNDamageTypeList().UnloadAll();
    GetGeneralObjectList().UnloadAll();
    g_ForceEveryHitCritical.SetValue((choice & 0x80) != 0);
    fuzz_strike::SScene& scene = fuzz_strike::Scene("strike-with-random-values");
    std::unique_ptr<CContainerForPlugInBehaviors> weapon(fuzz_strike::LoadWeapon(
        fuzz_strike::Damage("Fire", Constant(values[5])) + fuzz_strike::Damage("Cold", Constant(values[6]))));
    fuzz_strike::StrikeAndCheck(scene, *weapon);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    fuzz_strike::Scene("strike-with-random-values");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 64) return 0;
    CatchProcessExit([&] { StrikeWith(data[0], data + 1, size - 1); });
    return 0;
}
