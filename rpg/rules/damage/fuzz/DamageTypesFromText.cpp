// Reads arbitrary bytes as a damage type, a damage, an over-time damage or a damage bundle with
// the text object reader, over fixed game data (FuzzGameData.h, with the types !None, Cold,
// Electrical, Fire and Poison). A type evaluates its expressions; a damage is added to a fresh
// bundle twice with a plus damage chosen by the first byte; a bundle that loads gets no damages
// added, a plus damage and its per-type text. Amounts and counts from the text may be anything:
// the bundle must stay within its per-type array and its rounding must stay defined.
// Inputs up to 16 KiB: a bundle of a few hundred amounts, or a damage with nested expressions.
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/rules/damage/CanOfWhoopAss.h"
#include "rpg/rules/damage/QURNDamage.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/script/expressions/Expression.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void CheckBundle(const CCanOfWhoopAss& bundle)
{
    CStr text;
    bundle.AppendDamageTypesText(text);
    if (bundle.GetAdditionalDamageType() >= bundle.GetDamageTypeCount() && bundle.GetAdditionalDamageType() != 0)
        std::abort();
    if (std::isnan(RoundToDamagePoints(bundle.GetAdditionalDamage()))) std::abort();
}

void ReadOne(std::uint8_t choice, const std::uint8_t* data, std::size_t size)
{
    CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
    if (!object) return;
    const float plus = static_cast<float>(choice) / 8.0f - 4.0f;
    if (object->IsKindOf(CQURNDamageType::GetStaticClassInfo())) {
        auto& type = static_cast<CQURNDamageType&>(*object);
        for (CExpression* expression : {type.GetResistance(), type.GetThreshold(), type.GetOffensiveDamagePercent()})
            CExpression::EvaluateOrZero(expression, nullptr);
    } else if (object->IsKindOf(CQURNDamage::GetStaticClassInfo())) {
        CObject* damage = object.get();
        CCanOfWhoopAss bundle;
        bundle.ResetToDefaults();
        bundle.SetAdditionalDamage(plus);
        bundle.AddDamages(&damage, 1, nullptr);
        bundle.AddDamages(&damage, 1, nullptr);
        CheckBundle(bundle);
    } else if (object->IsKindOf(CCanOfWhoopAss::GetStaticClassInfo())) {
        auto& bundle = static_cast<CCanOfWhoopAss&>(*object);
        bundle.SetAdditionalDamage(plus);
        bundle.AddDamages(nullptr, 0, nullptr);
        CheckBundle(bundle);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    MountFuzzGameData("damage-types-from-text");
    GetQURNDamageTypeList().Refresh();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (16u << 10)) return 0;
    CatchProcessExit([&] { ReadOne(data[0], data + 1, size - 1); });
    return 0;
}
