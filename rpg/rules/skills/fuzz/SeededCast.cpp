// A seeded cast of a spell whose numbers the input holds, and the ring of fire it bursts into:
// the first 4 bytes seed the random generators; each 4 bytes after them are one float (NaN,
// infinities and values beyond 32 bits included) for, in order, the caster's mana (a number
// within a million: 0 for one that is not, the ends for larger ones), the spell's mana use,
// duration and range, the ring's start and end radius, its growth time, its cone, its edge
// percent, its height-to-width ratio and its fire a second. The cast is checked and paid for,
// then the ring burns for a second of frames around the defender B. The caster's mana and recast
// time and B's hit points must stay numbers within their bounds (FuzzStrikeScene.h).
// Inputs up to 64 bytes: a seed and eleven floats, with room to spare.
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/text/Str.h"
#include "rpg/rules/damage/QURNDamageExpandingRadiusAI.h"
#include "rpg/rules/fuzz/FuzzStrikeScene.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/rules/skills/SpellCastTimeTracker.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kValues = 11;

std::string Number(float value)
{
    CStr text;
    text.Format("%.9g", static_cast<double>(value));
    return text.GetCString();
}

std::string Constant(float value) { return fuzz_game_data::Constant(Number(value).c_str()); }

template <typename T>
std::unique_ptr<T> Load(std::string text)
{
    CFileBuf bytes(reinterpret_cast<std::uint8_t*>(text.data()), static_cast<int>(text.size()), false);
    CObject* object = LoadObjectFromBuffer(bytes, 0, nullptr);
    if (!object || !object->IsKindOf(T::GetStaticClassInfo())) std::abort();
    return std::unique_ptr<T>(static_cast<T*>(object));
}

void CastWith(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t seed = 0;
    std::memcpy(&seed, data, 4);
    float values[kValues] = {};
    std::memcpy(values, data + 4, size - 4 < sizeof values ? size - 4 : sizeof values);
    g_FirstRandom.Seed(seed);
    g_SecondRandom.Seed(seed ^ 0x5a5a5a5au);

    fuzz_strike::SScene& scene = fuzz_strike::Scene("seeded-cast");
    CAICharacterProfile* caster = CAICharacterProfile::GetFromLayerPart(scene.attacker);
    // Mana is a number of a character's size wherever it comes from (a saved profile's is checked
    // when read); each run starts from 0.
    const float mana = std::isfinite(values[0]) ? std::clamp(values[0], -1e6f, 1e6f) : 0.0f;
    caster->SpendMana(caster->GetManaAvailable() - mana);
    const std::uint32_t skill = GetSkillDescriptionList().FindIndexByName("C", 0);
    auto spell = Load<CContainerForPlugInBehaviors>(
        "CContainerForPlugInBehaviors\n{\nPlugIn Behaviors=Array\n{\nPlugIn Behavior=CPlugInBehaviorSpell\n{\nManaUse=" +
        Constant(values[1]) + "Duration=" + Constant(values[2]) + "Maximum Range=" + Constant(values[3]) + "}\n}\n}\n");
    CPlugInUseContext check;
    check.user = scene.attacker;
    check.profile = caster;
    check.target = scene.defender;
    check.skill = skill;
    if (spell->CanUseNow(check)) {
        CLaunchRequest cast;
        cast.user = scene.attacker;
        cast.profile = caster;
        cast.target = scene.defender;
        cast.item = spell.get();
        cast.skill = skill;
        spell->Launch(cast);
    }
    const float remaining = GetSpellCastTimeTracker(scene.attacker)->GetRemainingTime(skill);
    if (!std::isfinite(caster->GetManaAvailable()) || std::isnan(remaining) || remaining < 0.0f) std::abort();
    GetSpellCastTimeTracker(scene.attacker)->AllowNow(skill);
    caster->SpendMana(caster->GetManaAvailable());

    auto* blast = new CEntityWalking;
    blast->ResetToDefaults();
    SFloatPoint at{};
    scene.defender->GetMapPosition(at);
    blast->SetMapPosition(at);
    blast->SetCreatedBy(scene.attacker);
    scene.map->AddLayerPart(blast);
    auto* ring = Load<CQURNDamageExpandingRadiusAI>(
                     "CQURNDamageExpandingRadiusAI\n{\nStart Radius Expression=" + Constant(values[4]) +
                     "End Radius Expression=" + Constant(values[5]) + "Start To End Time Expression=" +
                     Constant(values[6]) + "Cone Angle Expression=" + Constant(values[7]) +
                     "Outside Edge Percent=" + Number(values[8]) + "\nYX Ratio=" + Number(values[9]) +
                     "\nDamages per second=Array\n{\n"
                     "Damage per second=CQURNDamage\n{\nDamage Type=Fire\nDamage Amount=" + Constant(values[10]) +
                     "}\n}\n}\n")
                     .release();
    blast->AddAI(ring);
    ring->Begin(blast);
    for (int frame = 0; frame < 30; ++frame) {
        ring->Update(blast, 1.0f / 30.0f);
        const float hitPoints = scene.defender->GetHitPoints();
        if (std::isnan(hitPoints) || hitPoints < 0.0f || hitPoints > 2.0f * scene.defender->GetMaxHitPoints())
            std::abort();
    }
    scene.map->DeleteLayerPart(blast);
    if (scene.defender->HasDoneDeathProcessing()) {
        scene.map->DeleteLayerPart(scene.defender);
        scene.defender = fuzz_strike::Character(*scene.map, "B", 120.0f);
    } else {
        scene.defender->Heal(scene.defender->GetCurDamage());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    fuzz_strike::Scene("seeded-cast");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4 || size > 64) return 0;
    CatchProcessExit([&] { CastWith(data, size); });
    return 0;
}
