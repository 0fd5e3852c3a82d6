/*
 * Builds the small data folder that the role-playing tests run on and points the global resource
 * lists at it. SetUp writes the files that the rules need and then rescans; a test that writes
 * more files with Put has to call Rescan itself before it looks them up. The lists outlive a
 * single test, so TearDown empties or rescans them.
 */
#include "rpg/content/tests/RolePlayingData.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/content/inventory/InventoryGroupingCategory.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/rules/character/CharacterFaction.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/character/Spirit.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/world/holder/LayerHolder.h"

#include <filesystem>
#include <fstream>

void RolePlayingDataTest::SetUp()
{
    FontTest::SetUp();
    Put("Resources/Fonts/Dialog Window Font.FONT.TXT", "CFont\n{\nPoint Size=10\n}\n");
    Put("Resources/Canned/Skill point bonus to tagged skills.can", Object("CCannedObject", "Object=" + Constant(0)));
    // The interaction types that the code names.
    for (const char* type : {"GetCloseThenTrigger", "GetCloseThenPickUp", "GetCloseThenTriggerAndFight"})
        Put(std::string("Resources/Interaction Types/") + type + ".InteractionType",
            Object("CAIInteractionSpecifierType", ""));
    // The two switches that every character's rules hold: asking for a missing one is fatal.
    for (const char* name : {"Sneak Enabled", "Companion Follow Enabled"}) PutDerived(name, 0.0f);
    Rescan();
}

void RolePlayingDataTest::TearDown()
{
    // Takes the characters out of the session's player table, so that the next test does not find
    // them there.
    CLayerHolder::SetPlayers(0, {});
    GetFontList()->UnloadAll();
    FontTest::TearDown();
    Rescan();  // the lists forget this test's files
}

void RolePlayingDataTest::Put(const std::string& path, const std::string& text)
{
    const std::filesystem::path file = std::filesystem::path("Data") / path;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete when Put
    // returns. An existing file is replaced.
    std::ofstream(file, std::ios::binary) << text;
}

std::string RolePlayingDataTest::Object(const char* className, const std::string& body)
{
    // The body must be empty or end with a line break, or the closing brace would not stand on its
    // own line.
    return std::string(className) + "\n{\n" + body + "}\n";
}

std::string RolePlayingDataTest::Constant(float value)
{
    // std::to_string writes six decimals: 9.4 becomes "9.400000".
    return "CConstant\n{\nConstant Value=" + std::to_string(value) + "\n}\n";
}

void RolePlayingDataTest::PutDerived(const char* name, float value, const std::string& extra)
{
    // `extra` follows the constant's closing brace, so its lines belong to the attribute and not
    // to the expression.
    Put(std::string("Resources/Derived Character Attributes/") + name + ".DerivedCharacterAttribute",
        Object("CDerivedCharacterAttribute", "Expression=" + Constant(value) + extra));
}

void RolePlayingDataTest::Rescan()
{
    GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
    GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
    GetCannedObjectList().SetFolder("Canned Object", "Resources", 0);
    GetSpiritList().SetFolder("Spirit", "Resources", 0);
    GetCharacterFactionList().SetFolder("Factions", "Resources|Factions", 0);
    GetCharacterTraitList().SetFolder("Character Traits", "Resources|Traits", 0);
    GetCharacterSlotTypeList().SetFolder("Character Slot Types", "Resources|Character Slot Types", 0);
    GetInventoryGroupingCategoryList().SetFolder("Inventory Grouping Category", "Resources|Inventory/Grouping Catagories", 0);
    CQURNLayerHolder::RegisterResourceFolders();
}
