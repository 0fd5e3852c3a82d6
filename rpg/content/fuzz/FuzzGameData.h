#pragma once
// The game data the content fuzz targets run over, written once into a folder of the run's own
// and mounted as the data root: four equipment slot types, two attributes, four derived
// attributes ("CarryWeight" among them), skills A (a sum of its children B and C) and D, an
// upgrade cost table, a race with presets, an addition group with one magic addition, a shopping
// strategy, the level table, an item of that group, the damage types and what a blow reads, four
// interaction types, and
// the "Dialog Window Font" (DejaVu Sans, installed with the build dependencies, as the default
// font).

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/content/inventory/InventoryItemRarity.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/text/StringList.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/fonts/FontFace.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/rules/items/InventoryAddition.h"
#include "rpg/rules/items/InventoryAdditionGroup.h"
#include "rpg/rules/items/ShoppingStrategy.h"
#include "rpg/session/holder/QURNLayerHolder.h"

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz_game_data {

inline void Put(const std::string& path, const std::string& text)
{
    const std::filesystem::path file = std::filesystem::path("Data") / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string Constant(const char* value) { return std::string("CConstant\n{\nConstant Value=") + value + "\n}\n"; }

}  // namespace fuzz_game_data

// Ends the process when the folder cannot be made.
inline void MountFuzzGameData(const char* folderTemplateName)
{
    using namespace fuzz_game_data;
    std::string folder = std::string("/tmp/") + folderTemplateName + "-XXXXXX";
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
    for (const char* name : {"Agility", "Strength"})
        Put(std::string("Resources/Character Attributes/") + name + ".CharacterAttribute", "CCharacterAttribute\n{\n}\n");
    for (const char* name : {"SkillMultiplier", "Experience Points Percent", "Initial Spell Bonus", "CarryWeight"})
        Put(std::string("Resources/Derived Character Attributes/") + name + ".DerivedCharacterAttribute",
            "CDerivedCharacterAttribute\n{\nExpression=" + Constant("1.5") + "}\n");
    // Slot types as a character's equipment has them; entry 0 stands for "cannot be equipped".
    for (const auto& [name, slots] : {std::pair{"!None", "1"}, {"Hand", "2"}, {"Potion", "1"}, {"Weapon", "2"}})
        Put(std::string("Resources/Character Slot Types/") + name + ".CharacterSlotType",
            std::string("CCharacterSlotType\n{\nNumber Of Slots=") + slots + "\n}\n");
    Put("Resources/Skills/A.Skill", "CSkillDescription\n{\nValue Type=1\n}\n");
    Put("Resources/Skills/B.Skill", "CSkillDescription\n{\nParent Skill=A\n}\n");
    Put("Resources/Skills/C.Skill", "CSkillDescription\n{\nParent Skill=A\nInitial Value=" + Constant("3") + "}\n");
    Put("Resources/Skills/D.Skill", "CSkillDescription\n{\nParent Skill=C\nValue Differential=2\n}\n");
    Put("Resources/Skill Spending Levels.txt",
        "CSkillSpendingLevels\n{\nSkill Spending Levels=Array\n{\nSkill Spending Level=CSkillSpendingLevelInfo\n{\n"
        "Max Skill Value=10\nSkill points required to upgrade skill's value=3\n}\n}\n}\n");
    Put("Resources/Canned/Skill point bonus to tagged skills.can", "CCannedObject\n{\nObject=" + Constant("2") + "}\n");
    Put("Resources/Elf.Race", "CRaceWithPresets\n{\nSkill=Array\n{\nSkill Preset=CPresetSkill\n{\nSkill=C\n"
                              "Value To Preset=7\n}\n}\n}\n");
    // Magic additions and what generating items needs: rarities, groups, a strategy, the level table.
    Put("Resources/Inventory Item Rarity/0 Common.InventoryItemRarity.txt", "CInventoryItemRarity\n{\n}\n");
    Put("Resources/Inventory Item Rarity/3 Rare.InventoryItemRarity.txt", "CInventoryItemRarity\n{\n}\n");
    Put("Resources/Inventory/!Unknown.AdditionGroup.txt", "CInventoryAdditionGroup\n{\n}\n");
    Put("Resources/Inventory/Weapons.AdditionGroup.txt", "CInventoryAdditionGroup\n{\n}\n");
    Put("Resources/Inventory/Inventory Additions/Weapons/Fire.InventoryAddition",
        "CInventoryAddition\n{\nDisplay Name=Fire\nValue/Maximum Value=100\nValue/Maximum Addition Ammount=9\n"
        "Description=Burns what it strikes.\n}\n");
    Put("Resources/Inventory/Addition Shopping Strategies/One.AdditionShoppingStrategy.txt",
        "CShoppingStrategy\n{\nBudget Per addition=Array\n{\nSpend=1\n}\n}\n");
    Put("Resources/Item Level To Monetary Value Conversion Table.txt",
        "CItemLevelToMonetaryValueConversionTable\n{\nMonetary Values=Array\n{\nMonetary Value for level=50\n}\n}\n");
    Put("Resources/Items/Sword.InventoryItem", "CInventoryItem\n{\nDisplay Name=Sword\nInventory Addition Group=Weapons\n"
        "Description=A straight blade of plain steel. Damage: %s[damage].\n}\n");
    // Damage types of the rules; entry 0 stands for no type.
    for (const char* name : {"!None", "Cold", "Electrical", "Fire", "Poison"})
        Put(std::string("Resources/Damage Types/") + name + ".DamageType",
            std::string("CQURNDamageType\n{\nShort Description=") + name + "\nResistance=" + Constant("50") + "}\n");
    // What a blow reads: the derived attributes of the damage steps (0: none of their effects),
    // the hit points, the critical-hit rules (never critical, +50 percent), the body part "Torso"
    // with one row of the effect "Dazed", and the hit-or-miss definition "Sword" (10 against 5).
    for (const char* name :
         {"Sneak Enabled", "Companion Follow Enabled", "Is Backstab Mode Enabled", "Additional Poison Damage Minimum",
          "Additional Poison Damage Maximum", "Successful Backstab Attack Extra Damage Percentage Zero To One",
          "Is Sniper Mode Enabled", "Is Slayer Mode Enabled", "Mana Shield Percentage Zero To One",
          "Melee Damage Percentage Gives Health To Attacker Zero To One", "Elemental Deflector Percentage Zero To One",
          "Physical Damage Percentage Given To Attacker Zero To One",
          "Should Give Backlash Fire Damage To Attacker Percentage", "Backlash Fire Damage To Give Attacker"})
        Put(std::string("Resources/Derived Character Attributes/") + name + ".DerivedCharacterAttribute",
            "CDerivedCharacterAttribute\n{\nExpression=" + Constant("0") + "}\n");
    Put("Resources/Derived Character Attributes/(HP) Hit Points.DerivedCharacterAttribute",
        "CDerivedCharacterAttribute\n{\nExpression=" + Constant("1000000") + "}\n");
    for (const char* name : {"Melee", "Ranged", "Luck"})
        Put(std::string("Resources/CriticalHitExpression") + name + ".txt",
            std::string("CCriticalHitExpression") + name + "\n{\nShould Critical Hit Occur=" + Constant("0") + "}\n");
    Put("Resources/CriticalHitDamageIncreasePercentExpression.txt",
        "CCriticalHitDamageIncreaseExpressionContainer\n{\nDamage Increase Percent=" + Constant("50") + "}\n");
    Put("Resources/Critical Hits/Dazed.CriticalHitEffect.txt", "CCriticalHitEffect\n{\nDisplay Name=Dazed\n}\n");
    Put("Resources/Target Body Parts/Torso.TargetBodyPart",
        "CTargetBodyPart\n{\nCritical Hits=Array\n{\nCritical Hit=CCriticalHitEffectChance\n{\n"
        "Critical Hit Change Maximum=100\nCritical Hit=Dazed\n}\n}\n}\n");
    Put("Resources/Damage Types/Damage Hit Or Miss/Sword.DamageHitOrMiss",
        "CDamageHitOrMiss\n{\nAttackers Hit Or Miss Value=" + Constant("10") +
            "Defenders Hit Or Miss Value=" + Constant("5") + "}\n");
    // The interaction types that the code names, one that fights and one that lets movers through.
    for (const auto& [name, body] : {std::pair{"GetCloseThenTrigger", ""}, {"GetCloseThenPickUp", ""},
                                     {"GetCloseThenTriggerAndFight", "Fight When Close=1\n"},
                                     {"Passage", "Can Path Through=1\nForget Once Triggered=1\n"}})
        Put(std::string("Resources/Interaction Types/") + name + ".InteractionType",
            std::string("CAIInteractionSpecifierType\n{\n") + body + "}\n");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Data/Resources/!default.ttf");
    Put("Resources/Fonts/Dialog Window Font.FONT.TXT", "CFont\n{\nPoint Size=10\n}\n");
    UnmountAll();
    MountArchives("Data", true, true);
    GetFontFileList()->AddItem("!default.ttf");
    SetScreenBitsPerPixel(16);
    BuildBlitScaleTables();
    GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
    GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
    GetCannedObjectList().SetFolder("Canned Object", "Resources", 0);
    GetInventoryItemRarityList().Refresh();
    GetInventoryAdditionGroupList().Refresh();
    GetInventoryAdditionList().Refresh();
    GetShoppingStrategyList().Refresh();
    CQURNLayerHolder::RegisterResourceFolders();
}
