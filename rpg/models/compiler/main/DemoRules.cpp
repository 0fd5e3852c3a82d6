// The demo's text objects: the start-up settings and the lists start-up reads (fonts, the intro
// picture's overlay, categories, damage types, surface types, the game type, the skin theme, the
// AIs every player character gets), and the role-playing rules (attributes, derived attributes,
// races, skills, damage types with their hit-or-miss rules, critical hits, body parts, levels,
// items, the goblins' loot and their death) with the fireball spell, its ball of fire and its
// wand.

#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

void PutObject(const std::string& path, const char* className, const std::string& body)
{
    PutDemoFile(path, DemoObject(className, body));
}

void WriteStartup()
{
    PutObject("Rules.txt", "CRules",
              DemoLine("First Map Name", demo::kTownMap) + DemoLine("First Map Spawn Point", demo::kTownStart) +
                  DemoLine("Startup Song", demo::kStartupSong) + DemoLine("Window Font", "Window Font"));

    // Fonts: DejaVu faces, which the run command copies into "Resources" beside these files.
    const struct {
        const char* name;
        const char* face;
        float       points;
        const char* colour;
    } fonts[] = {{"Window Font", "DejaVuSans.ttf", 10, "230,226,210"},
                 {"Courier", "DejaVuSansMono.ttf", 9, "200,200,200"},
                 {"Loading Font", "DejaVuSerif-Bold.ttf", 20, "240,220,160"},
                 {"Title Font", "DejaVuSerif-Bold.ttf", 36, "244,222,150"},
                 {"Caption Font", "DejaVuSerif.ttf", 14, "220,214,236"},
                 {"Gold Editor", "DejaVuSans-Bold.ttf", 11, "236,200,90"},
                 {"Med Gold", "DejaVuSerif-Bold.ttf", 22, "236,200,90"},
                 {"Menu Shadow", "DejaVuSerif-Bold.ttf", 22, "16,12,10"},
                 {"Small Red", "DejaVuSans.ttf", 9, "220,70,60"}};
    for (const auto& font : fonts)
        PutObject(std::string("Resources/Fonts/") + font.name + ".FONT.TXT", "CFont",
                  DemoLine("Font Family", font.face) + DemoLine("Point Size", DemoNumber(font.points)) +
                      DemoLine("Generated Color", font.colour));

    // The main menu: its fonts, where its buttons stand and where the head's eye is.
    PutObject("Resources/CMainMenuDisplayOptions.txt", "CMainMenuDisplayOptions",
              DemoLine("Font", "Med Gold") + DemoLine("Hover Font", "Med Gold") + DemoLine("Shadow Font", "Menu Shadow") +
                  DemoLine("First Button Pos", std::to_string(demo::kMenuButtonsX) + "," + std::to_string(demo::kMenuButtonsY)) +
                  DemoLine("Button Spacing", "14") +
                  DemoLine("Eye Position", std::to_string(demo::kMenuEyeX) + "," + std::to_string(demo::kMenuEyeY)) +
                  DemoLine("Eye Size", "24"));

    // The network game's player list: player i's name and health in colour i.
    std::string playerColors;
    for (const char* colour : {"90,150,255,255", "255,80,80,255", "110,220,110,255", "250,220,90,255"})
        playerColors += DemoLine("Color", colour);
    PutObject("Resources/Player List Display Options.txt", "CPlayerListDisplayOptions",
              DemoLine("Font", "Window Font") + DemoNested("Player Colors", DemoArray(playerColors)));

    // The words on the intro picture (its overlay is named after the picture).
    const auto overlay = [](const char* font, int x, int y, int width, const char* text) {
        return DemoNested("Array Item",
                          DemoObject("CFrameOverlayTextOverlay",
                                     DemoLine("Text String", text) + DemoLine("Text Font", font) +
                                         DemoLine("Text Bounds Left", std::to_string(x) + "," + std::to_string(y)) +
                                         DemoLine("Text Bounds Width", std::to_string(width)) +
                                         DemoLine("Justification", "Justify Center")));
    };
    PutObject("Resources/Interface/Intro.FOO", "CFrameOverlayOptions",
              DemoLine("Text Font", "Caption Font") +
                  DemoNested("Text Overlays", DemoArray(overlay("Title Font", 20, 110, 600, "Varnhold") +
                                                        overlay("Caption Font", 20, 168, 600,
                                                                "A small adventure: the crypt below the town"))));

    for (const char* name : {"Player", "Player Friend", "Neutral"})
        PutObject(std::string("Categories/Entity Categories/") + name + ".txt", "CCategoryDefinition", "");
    PutObject("Categories/Entity Categories/Enemy.txt", "CCategoryDefinition", DemoLine("MiniMap Color", "255,0,0"));

    PutObject("Damage Types/Unavoidable.txt", "CDamageTypeDefinition", DemoLine("Unavoidable damage", "1"));
    // "Normal" is the world's ordinary damage ("Physical" names it too).
    PutObject("Damage Types/Normal.txt", "CDamageTypeDefinition", "");
    PutObject("Surface Types/Generic.STY", "CSurfaceType", "");
    PutObject("Resources/Game Types/QuestMode.KGT", "CQurnQuestGameType", "");
    PutObject("Resources/QURN Primary Skin Theme.JWindowSkin", "CJWindowClassicTheme", "");
    PutObject("Resources/QURN Character Creation Skin.JWindowSkin", "CJWindowClassicTheme", "");
    PutObject("Resources/QURN HUD Skin Theme.JWindowSkin", "CJWindowClassicTheme", "");

    // Every player character pushes the fog of war back around itself, and the player's mouse
    // moves it: a click on open ground walks to the clicked point (to within 4 pixels).
    const std::string walkHere = DemoObject(
        "CEntityBase", DemoNested("Activity", DemoArray(DemoNested(
                                                  "Activity", DemoObject("CAIInteractionSpecifier",
                                                                         DemoLine("Interaction Type", "WalkHere") +
                                                                             DemoLine("X Radius", "4"))))));
    PutObject("Resources/AI List To Add To Player.txt", "CAIListToAddToPlayer",
              DemoNested("AI's To Add To Player",
                         DemoArray(DemoNested("AI To Add To Player",
                                              DemoObject("CAIPushFogOfWar", DemoNested("Push Radius", DemoConstant(260)))) +
                                   DemoNested("AI To Add To Player",
                                              DemoObject("CPointClickAI", DemoNested("Dummy Target", walkHere))))));
}

void WriteAttributes()
{
    // The character screens label each attribute with its short name and explain it with the rest.
    const struct {
        const char* name;
        const char* shortName;
        const char* description;
    } attributes[] = {{"Agility", "AGI", "Quickness of hand and foot."},
                      {"Endurance", "END", "Staying power in a long fight."},
                      {"Strength", "STR", "Force behind a blow and weight carried."}};
    for (const auto& a : attributes)
        PutObject(std::string("Resources/Character Attributes/") + a.name + ".CharacterAttribute", "CCharacterAttribute",
                  DemoLine("Short Name", a.shortName) + DemoLine("Long Name", a.name) +
                      DemoLine("Description", a.description));
    const std::pair<const char*, float> derived[] = {
        {"(HP) Hit Points", 40.0f},
        {"Sneak Enabled", 0.0f},
        {"Companion Follow Enabled", 0.0f},
        {"Is Backstab Mode Enabled", 0.0f},
        {"Additional Poison Damage Minimum", 0.0f},
        {"Additional Poison Damage Maximum", 0.0f},
        {"Successful Backstab Attack Extra Damage Percentage Zero To One", 0.0f},
        {"Is Sniper Mode Enabled", 0.0f},
        {"Is Slayer Mode Enabled", 0.0f},
        {"Mana Shield Percentage Zero To One", 0.0f},
        {"Melee Damage Percentage Gives Health To Attacker Zero To One", 0.0f},
        {"Elemental Deflector Percentage Zero To One", 0.0f},
        {"Physical Damage Percentage Given To Attacker Zero To One", 0.0f},
        {"Should Give Backlash Fire Damage To Attacker Percentage", 0.0f},
        {"Backlash Fire Damage To Give Attacker", 0.0f},
        {"Mana Capacity", 20.0f},
        {"Skill Points Per Level", 2.0f},
        {"SkillMultiplier", 1.0f},
        {"Initial Spell Bonus", 0.0f},
        {"Experience Points Percent", 100.0f},
        {"Levels Per Perk", 3.0f},
        {"Mana Replenishment Rate", 10.0f},
        {"HealingRate", 0.0f},
        {"Mojo", 1.0f},
        {"CarryWeight", 100.0f},
    };
    // The HUD, the inventory and the skills page read these on the client, so the server sends
    // them although no attribute list does.
    const std::string hud[] = {"(HP) Hit Points", "Sneak Enabled", "Companion Follow Enabled", "Mana Capacity",
                               "CarryWeight",     "Skill Points Per Level"};
    for (const auto& [name, value] : derived) {
        const bool shown = std::find(std::begin(hud), std::end(hud), name) != std::end(hud);
        PutObject(std::string("Resources/Derived Character Attributes/") + name + ".DerivedCharacterAttribute",
                  "CDerivedCharacterAttribute",
                  DemoNested("Expression", DemoConstant(value)) + (shown ? DemoLine("Display Some Other Place", "1") : ""));
    }
}

void WriteRacesAndSkills()
{
    // The first race in name order is the player's; the creator counts entry 0 as no race, so it
    // does not offer it. A race's models are listed by gender.
    PutObject("Resources/Adventurer.Race", "CRace",
              DemoNested("Character Model", DemoArray(DemoLine("Male", "Hero") + DemoLine("Female", "Hero"))));
    PutObject("Resources/Goblin.Race", "CRace",
              DemoNested("Character Model", DemoArray(DemoLine("Male", "Goblin") + DemoLine("Female", "Goblin"))));
    // Skill 0, the first in name order, is the root of the skill tree: every skill that names no
    // parent is its child (the skills page's first row), and a selected skill 0 stands for none.
    // A placeholder holds the place, so that the fireball, which would sort first, is listed and
    // can be selected.
    PutObject("Resources/Skills/!None.Skill", "CSkillDescription", "");
    PutObject("Resources/Skills/Melee.Skill", "CSkillDescription", DemoLine("Display Name", "Melee") + DemoSkillStart(20));
    // Lock picking's skill (the name the locks look up): adventurers begin as masters of it, so
    // that a pick of a lock without a lock-pick adjustment always works.
    PutObject("Resources/Skills/Lockpick Disarm Traps.Skill", "CSkillDescription",
              DemoLine("Display Name", "Lockpick Disarm Traps") + DemoSkillStart(100));
}

void WriteCombatRules()
{
    PutObject("Resources/Damage Types/Physical.DamageType", "CQURNDamageType",
              DemoLine("Short Description", "Physical") + DemoLine("Is Physical", "1"));
    // The elements the blows' special effects name, beside the plain ones.
    for (const char* element : {"Cold", "Electrical", "Fire", "Poison", "Unavoidable"})
        PutObject(std::string("Resources/Damage Types/") + element + ".DamageType", "CQURNDamageType",
                  DemoLine("Short Description", element));
    PutObject("Resources/Damage Types/Damage Hit Or Miss/Blade.DamageHitOrMiss", "CDamageHitOrMiss",
              DemoNested("Attackers Hit Or Miss Value", DemoConstant(10)) +
                  DemoNested("Defenders Hit Or Miss Value", DemoConstant(5)));
    // The four parts the stat bar's targeting window aims at (its buttons stand for list entries
    // 0 to 3 in name order).
    for (const char* part : {"Arms", "Head", "Legs", "Torso"})
        PutObject(std::string("Resources/Target Body Parts/") + part + ".TargetBodyPart", "CTargetBodyPart", "");
    for (const char* kind : {"Melee", "Ranged", "Luck"})
        PutObject(std::string("Resources/CriticalHitExpression") + kind + ".txt",
                  (std::string("CCriticalHitExpression") + kind).c_str(), DemoNested("Should Critical Hit Occur", DemoConstant(0)));
    PutObject("Resources/CriticalHitDamageIncreasePercentExpression.txt", "CCriticalHitDamageIncreaseExpressionContainer",
              DemoNested("Damage Increase Percent", DemoConstant(50)));

    std::string levels;
    for (const int needed : {0, 100, 300, 600, 1000, 1500})
        levels += DemoNested("Level", DemoObject("CCharacterLevelInfo", DemoLine("Experience Points Needed", std::to_string(needed))));
    PutObject("Resources/CharacterLevels.txt", "CCharacterLevels", DemoNested("Character Levels", DemoArray(levels)));

    // Entry 0 of the death list stands for no death behaviours (the dead vanish); a goblin plays
    // its death and stays where it fell.
    PutObject("Death Behaviors/!None.TXT", "CDeathBehaviorListDefinition", "");
    const std::string fall = DemoObject("CEntityBehaviorPlaySequenceOnce", DemoLine("Sequence", "Death") +
                                                                             DemoLine("Done Sequence", "Death") +
                                                                             DemoLine("Done Frame", "2"));
    PutObject("Death Behaviors/Goblin Death.TXT", "CDeathBehaviorListDefinition",
              DemoNested("Behaviors", DemoArray(DemoNested("Death Behaviors", fall))));
}

// The interaction types that the code names: an object's action when the character comes close
// and an item lying about picked up (both started only by a new press of the button), an object
// that fights whoever comes close (and is fought on a forced attack), and the clicked point of
// open ground that the player's controller walks to. Each shows its cursor over its objects (the
// cursors of DemoCursors.cpp); a locked object shows the unlock cursor while the character
// carries its key, the lock-pick cursor while the character picks locks.
void WriteInteractionTypes()
{
    const std::string clicked = DemoLine("Player Interaction/Need Explicit Downclick", "1");
    const std::string use = DemoLine("Cursor", "Use") + DemoLine("Unlock Cursor", "Unlock") +
                            DemoLine("Lock Pick Cursor", "Lock Pick");
    const std::pair<const char*, std::string> types[] = {
        {"GetCloseThenTrigger", clicked + use},
        {"GetCloseThenPickUp",
         clicked + DemoLine("Cursor", "Pick Up") + DemoLine("Player Interaction/Forget Once Triggered", "1")},
        {"GetCloseThenTriggerAndFight", DemoLine("Fight When Close", "1") + DemoLine("Fight When Attack Is Forced", "1") +
                                            DemoLine("Cursor", "Attack") + DemoLine("Force Attack Cursor", "Attack")},
        {"WalkHere", DemoLine("Player Interaction/Never Try Secondary Interact", "1")},
    };
    for (const auto& [name, body] : types)
        PutObject(std::string("Resources/Interaction Types/") + name + ".InteractionType",
                  "CAIInteractionSpecifierType", body);
}

}  // namespace

// A weapon: the attack plug-in and the damage plug-in of one physical damage range.
std::string DemoWeapon(const char* name, float range, float minimum, float maximum)
{
    const std::string amount =
        DemoObject("CRandom", DemoNested("Minimum", DemoConstant(minimum)) + DemoNested("Maximum", DemoConstant(maximum)));
    const std::string damage =
        DemoNested("Damage", DemoObject("CQURNDamage", DemoLine("Damage Type", "Physical") + DemoNested("Damage Amount", amount)));
    const std::string attack = DemoObject("CPlugInBehaviorAttack", DemoLine("Max Attack Range", DemoNumber(range)));
    const std::string strike =
        DemoObject("CPlugInBehaviorDamage", DemoLine("Hit Or Miss", "Blade") + DemoNested("Damages", DemoArray(damage)));
    // The swing plays the wielder's "Attack", whose blow frame strikes (DemoFigures.cpp).
    const std::string swing = DemoObject("CPlugInBehaviorPlaySequence", DemoLine("Sequence Name", "Attack") +
                                                                           DemoLine("Random Sequence Selection", "0"));
    return DemoLine("Display Name", name) +
           DemoNested("PlugIn Behaviors", DemoArray(DemoNested("PlugIn Behavior", attack) + DemoNested("PlugIn Behavior", strike) +
                                                    DemoNested("PlugIn Behavior", swing)));
}

namespace {

// The healing draught's drink (a right click on it in the inventory, which uses the items of the
// slot type "HotKey"): the drinker gets back demo::kDraughtHealing hit points, and the draught is
// used up.
std::string HealingDraughtUse()
{
    const std::string heal = DemoObject("CGiveHealthToCharacterAction",
                                        DemoNested("Amount of health to give", DemoConstant(static_cast<float>(demo::kDraughtHealing))));
    return DemoNested("PlugIn Behaviors",
                      DemoArray(DemoNested("PlugIn Behavior", DemoObject("CPlugInBehaviorUseAction", DemoNested("Use Action", heal)))));
}

void WriteItems()
{
    // The slot types: a placeholder at entry 0, where the items that name no slot stand, and the
    // slot of the items a right click uses, which a click does not select.
    PutObject("Resources/Character Slot Types/!None.CharacterSlotType", "CCharacterSlotType", "");
    PutObject("Resources/Character Slot Types/HotKey.CharacterSlotType", "CCharacterSlotType",
              DemoLine("Name", "HotKey") + DemoLine("Items In This Slot Can Be Selected", "0"));
    // Each item's picture in the inventory is its picture on the ground.
    PutObject("Resources/Items/Short Sword.InventoryItem", "CInventoryItem",
              DemoWeapon("Short Sword", 40, 6, 10) + DemoNested("Value", DemoConstant(30)) +
                  DemoLine("Inventory Window", "Loot/Short Sword"));
    PutObject(std::string("Resources/Items/") + demo::kSmithSword + ".InventoryItem", "CInventoryItem",
              DemoWeapon("Smith's Sword", 40, 8, 12) + DemoNested("Value", DemoConstant(40)) +
                  DemoLine("Inventory Window", "Loot/Short Sword"));
    const struct {
        const char* name;
        int         value;
        std::string use;
    } loot[] = {{"Rusty Dagger", 4, ""}, {"Healing Draught", 15, DemoLine("Slot Used In", "HotKey") + HealingDraughtUse()},
                {"Chest Key", 1, ""}};
    for (const auto& item : loot)
        PutObject(std::string("Resources/Items/") + item.name + ".InventoryItem", "CInventoryItem",
                  DemoLine("Display Name", item.name) + DemoNested("Value", DemoConstant(static_cast<float>(item.value))) +
                      DemoLine("On the ground", std::string("Loot/") + item.name) +
                      DemoLine("Inventory Window", std::string("Loot/") + item.name) + item.use);
}

// The fireball: a spell cast at a target within 300 pixels for 5 mana, not again for 3 seconds,
// shown by its icon (DemoPictures.cpp). Its attack plug-in gives the point-and-click controller
// the same reach, the distance from which a player's right click casts it. The caster plays
// "Cast", whose launch frame sends a ball of fire at the target; where it reaches it, it bursts
// into a ring of fire that grows from 10 to 100 pixels over a second and burns the enemies it
// reaches 10 points a second, half of that at its edge. Its wand casts it twice without mana.
void WriteFireball()
{
    const std::string burn =
        DemoNested("Damage per second", DemoObject("CQURNDamage", DemoLine("Damage Type", "Fire") +
                                                                      DemoNested("Damage Amount", DemoConstant(10))));
    const std::string ring = DemoObject(
        "CQURNDamageExpandingRadiusAI",
        DemoNested("Start Radius Expression", DemoConstant(10)) + DemoNested("End Radius Expression", DemoConstant(100)) +
            DemoNested("Start To End Time Expression", DemoConstant(1)) + DemoNested("Damages per second", DemoArray(burn)) +
            DemoLine("Outside Edge Percent", "50"));
    const std::string burst = DemoObject(
        "CCreateCustomEntityAction",
        DemoLine("New Location", "$Trigger") +
            DemoNested("Entity", DemoObject("CEntityAnimated", DemoLine("Name", "Fireball Burst") + DemoLine("Model", "Fireball") +
                                                                   DemoNested("Activity", DemoArray(DemoNested("Activity", ring))))));
    const std::string flight = DemoObject(
        "CPlugInBehaviorProjectile", DemoLine("Projectile Model", "Fireball") + DemoLine("Stop At Target Position", "1") +
                                         DemoLine("Num Seconds Allowed To Live", "3") + DemoNested("Hit Action", burst) +
                                         DemoLine("Does Damage Directly", "0"));
    PutObject("Resources/Items/Fireball Missile.InventoryItem", "CInventoryItem",
              DemoLine("Display Name", "Ball of Fire") + DemoNested("PlugIn Behaviors", DemoArray(DemoNested("PlugIn Behavior", flight))));

    constexpr float   kRange = 300.0f;
    const std::string spell = DemoObject("CPlugInBehaviorSpell", DemoNested("ManaUse", DemoConstant(5)) +
                                                                     DemoNested("Duration", DemoConstant(3)) +
                                                                     DemoNested("Maximum Range", DemoConstant(kRange)));
    const std::string reach = DemoObject("CPlugInBehaviorAttack", DemoLine("Max Attack Range", DemoNumber(kRange)));
    const std::string cast = DemoObject("CPlugInBehaviorPlaySequence",
                                        DemoLine("Sequence Name", "Cast") + DemoLine("Random Sequence Selection", "0"));
    const std::string launcher = DemoObject(
        "CQURNPlugInBehaviorLauncher",
        DemoLine("Requires Line Of Sight", "0") +
            DemoNested("Secondary Launchable Types", DemoArray(DemoLine("Secondary Launchable Type", "Items/Fireball Missile"))));
    PutObject(std::string("Resources/Skills/") + demo::kFireballSpell + ".Skill", "CSkillDescription",
              DemoLine("Display Name", demo::kFireballSpell) + DemoLine("Image", demo::kFireballIcon) +
                  DemoSkillStart(50) +
                  DemoNested("PlugIn Behaviors",
                             DemoArray(DemoNested("PlugIn Behavior", spell) + DemoNested("PlugIn Behavior", reach) +
                                       DemoNested("PlugIn Behavior", cast) + DemoNested("PlugIn Behavior", launcher))));

    const std::string wand = DemoObject("CPlugInBehaviorWand", DemoLine("Spell", demo::kFireballSpell) +
                                                                   DemoNested("Maximum Charges", DemoConstant(2.4f)));
    PutObject(std::string("Resources/Items/") + demo::kFireballWand + ".InventoryItem", "CInventoryItem",
              DemoLine("Display Name", demo::kFireballWand) +
                  DemoNested("PlugIn Behaviors", DemoArray(DemoNested("PlugIn Behavior", wand))));
}

}  // namespace

// What a goblin leaves when it dies: one item drawn from the loot list, dropped where it fell.
std::string DemoGoblinLootAction()
{
    const auto entry = [](const char* item, int weight) {
        const std::string basic = DemoObject(
            "CInventoryItemGeneratorBasic",
            DemoNested("Items", DemoArray(DemoNested("Array Item", DemoObject("CInventoryItemGeneratorBasicItem",
                                                                              DemoLine("Weighting", "1") + DemoLine("Item", item))))));
        return DemoNested("Array Item", DemoObject("CInventoryItemGeneratorMixedListItem",
                                                   DemoLine("Weighting", std::to_string(weight)) + DemoNested("Item", basic)));
    };
    const std::string list = DemoObject(
        "CInventoryItemGeneratorMixedList",
        DemoNested("Items", DemoArray(entry("Items/Gold Coins", 6) + entry("Items/Rusty Dagger", 3) + entry("Items/Healing Draught", 2))));
    return DemoObject("CGenerateInventoryItemAction",
                      DemoLine("Location", "$Trigger") + DemoLine("Generate Within Radius", "24") + DemoNested("Item List", list));
}

void WriteDemoRules()
{
    WriteStartup();
    WriteAttributes();
    WriteRacesAndSkills();
    WriteDemoCreationChoices();
    WriteCombatRules();
    WriteItems();
    WriteInteractionTypes();
    WriteFireball();
}
