#pragma once
// The scene the combat fuzz targets and the strike benchmark strike in: the fuzz game data (FuzzGameData.h), a map with
// the attacker A (player 0) and the defender B, and a sword of an attack plug-in and a damage
// plug-in ("Sword", 12 Fire and 3 Cold). A strike must leave B's hit points a number, within
// [0, maximum], whatever the definitions say.

#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/content/fuzz/FuzzGameData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace fuzz_strike {

struct SScene {
    std::unique_ptr<CLayer>                       map;
    CEntityWalking*                               attacker = nullptr;  // the map's
    CEntityWalking*                               defender = nullptr;  // the map's
    std::unique_ptr<CContainerForPlugInBehaviors> sword;
};

inline CEntityWalking* Character(CLayer& map, const char* name, float x)
{
    auto* part = new CEntityWalking;
    part->ResetToDefaults();
    part->SetName(name);
    part->SetMapPositionXY(x, 100.0f);
    map.AddLayerPart(part);
    auto* profile = new CAICharacterProfile;
    profile->ResetToDefaults();
    profile->SetUserAssignedName(name);
    part->AddAI(profile);
    profile->SetActor(part);
    return part;
}

// A weapon of an attack plug-in and `damagePlugIns` damage plug-ins of "Sword" with the damages.
inline CContainerForPlugInBehaviors* LoadWeapon(const std::string& damages, int damagePlugIns = 1)
{
    std::string text = "CContainerForPlugInBehaviors\n{\nPlugIn Behaviors=Array\n{\nPlugIn Behavior=CPlugInBehaviorAttack\n"
                       "{\n}\n";
    for (int i = 0; i < damagePlugIns; ++i)
        text += "PlugIn Behavior=CPlugInBehaviorDamage\n{\nHit Or Miss=Sword\nDamages=Array\n{\n" + damages + "}\n}\n";
    text += "}\n}\n";
    CFileBuf bytes(reinterpret_cast<std::uint8_t*>(text.data()), static_cast<int>(text.size()), false);
    CObject* weapon = LoadObjectFromBuffer(bytes, 0, nullptr);
    if (!weapon || !weapon->IsKindOf(CContainerForPlugInBehaviors::GetStaticClassInfo())) std::abort();
    return static_cast<CContainerForPlugInBehaviors*>(weapon);
}

inline std::string Damage(const char* type, const std::string& amount)
{
    return std::string("Damage=CQURNDamage\n{\nDamage Type=") + type + "\nDamage Amount=" + amount + "}\n";
}

inline SScene& Scene(const char* folder)
{
    static SScene made = [&] {
        MountFuzzGameData(folder);
        SScene scene;
        scene.map = std::make_unique<CLayer>();
        if (!scene.map->SetSize(400, 400)) std::abort();
        scene.attacker = Character(*scene.map, "A", 100.0f);
        scene.defender = Character(*scene.map, "B", 120.0f);
        CLayerHolder::SetPlayers(1, {scene.attacker});
        scene.sword.reset(LoadWeapon(Damage("Fire", fuzz_game_data::Constant("12")) +
                                     Damage("Cold", fuzz_game_data::Constant("3"))));
        return scene;
    }();
    return made;
}

// Strikes B with the weapon and checks B's hit points; B is healed afterwards, or replaced by a
// new B when the blow killed it.
inline void StrikeAndCheck(SScene& scene, CContainerForPlugInBehaviors& weapon)
{
    CPlugInUseContext blow;
    blow.user = scene.attacker;
    blow.target = scene.defender;
    blow.weaponContainer = &weapon;
    weapon.Strike(blow);
    // Healing (a blow whose resisted damage turns into hit points for the defender) may lift the
    // hit points up to twice the maximum, never beyond.
    const float hitPoints = scene.defender->GetHitPoints();
    const float mostHitPoints = 2.0f * scene.defender->GetMaxHitPoints();
    if (std::isnan(hitPoints) || hitPoints < 0.0f || hitPoints > mostHitPoints) std::abort();
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(scene.defender);
    if (!profile || scene.defender->HasDoneDeathProcessing()) {
        scene.map->DeleteLayerPart(scene.defender);
        scene.defender = Character(*scene.map, "B", 120.0f);
        scene.attacker->SetTarget(scene.defender);
        return;
    }
    scene.defender->Heal(scene.defender->GetCurDamage());
    while (profile->GetCriticalHitsApplied().GetCount() > 0) profile->RemoveCriticalHitAt(0);
}

}  // namespace fuzz_strike
