// The demo's ready-made characters ("Resources/Preexisting Characters"): three adventurers the
// character creator offers and that a player without a character of their own is given (player
// 0 takes the second in name order). They differ in name, gender and attributes only: all are
// of the player's race and drawn as the hero.

#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <string>

void WriteDemoReadyMadeCharacters()
{
    const struct {
        const char* name;
        const char* gender;
        int         agility, endurance, strength;
        const char* description;
    } characters[] = {
        {"Aldric", "Male", 4, 6, 8, "A smith's son who swings a sword harder than he aims it."},
        {"Brenna", "Female", 7, 6, 5, "A ranger of the town green, quick on her feet."},
        {"Corin", "Male", 6, 7, 5, "A gravedigger who knows every stone of the crypt."},
    };
    for (const auto& who : characters) {
        const auto attribute = [](const char* name, int value) {
            return DemoLine(name, std::to_string(value) + ",1,10");
        };
        const std::string profile = DemoObject(
            "CAICharacterProfile",
            DemoLine("User Assigned Name", who.name) + DemoLine("Gender", who.gender) + DemoLine("Race", "Adventurer") +
                DemoNested("CharacterAttribute Values",
                           DemoArray(attribute("Agility", who.agility) + attribute("Endurance", who.endurance) +
                                     attribute("Strength", who.strength))));
        PutDemoFile(std::string("Resources/Preexisting Characters/") + who.name + ".Character.txt",
                    DemoObject("CPreexistingCharacter",
                               DemoNested("Character Profile", profile) + DemoLine("Description", who.description)));
    }
}
