// What the character creator offers a custom character on the demo: a playable race beside the
// adventure's own (entry 0, which the creator counts as no race) with its attribute points, its
// racial traits and its number of tag skills; general traits; three spirits after the list's
// "no spirit" entry; skills that can be tagged under two top-level skills. One trait of each
// kind asks for what no character has, so that the creator lists it greyed.

#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <string>

namespace {

void PutObject(const std::string& path, const char* className, const std::string& body)
{
    PutDemoFile(path, DemoObject(className, body));
}

// A requirement list that no character meets (a constant 0 is false).
std::string UnmetRequirement() { return DemoNested("Requirements", DemoArray(DemoNested("Requirements", DemoConstant(0)))); }

void WriteDemoRace()
{
    // "Human" sorts after "Adventurer" and "Goblin", so it is race 2. Its three attributes
    // start at 5, 4 and 6 of a total of 20: five points to spend.
    const std::string attributes = DemoLine("Item Count", "3") + DemoLine("Agility", "5,3,12") +
                                   DemoLine("Endurance", "4,3,12") + DemoLine("Strength", "6,3,12");
    PutObject("Resources/" + std::string(demo::kCreationRace) + ".Race", "CRace",
              DemoLine("Display Name", demo::kCreationRace) +
                  DemoLine("Description", "Folk of the valley towns, stubborn and patient.") +
                  DemoLine("Can be selected by player", "1") + DemoLine("Number of Tagged Skills", "3") +
                  DemoLine("Number of Racial Traits", "1") +
                  DemoNested("Initial CharacterAttribute Values", DemoArray(attributes)) +
                  DemoLine("Initial Character Attribute Maximum Total", "20") +
                  DemoNested("Character Model", DemoArray(DemoLine("Male", "Hero") + DemoLine("Female", "Hero"))));
}

void WriteDemoTraits()
{
    const struct {
        const char* name;
        const char* race;  // null: a general trait
        const char* description;
        const char* restrictions;
        bool        unmet;
    } traits[] = {
        {demo::kCreationRacialTrait, demo::kCreationRace, "Sees far by starlight.", "", false},
        {"Old Blood", demo::kCreationRace, "Remembers the first kings.", "Only for the last of a line.", true},
        {"Hardy", nullptr, "Shrugs off the cold.", "", false},
        {"Quick", nullptr, "Moves before others think.", "Tires sooner.", false},
        {"Wise", nullptr, "Knows what is not said.", "", true},
    };
    for (const auto& trait : traits)
        PutObject(std::string("Resources/Traits/") + trait.name + ".Trait", "CCharacterTrait",
                  DemoLine("Display Name", trait.name) + DemoLine("Description", trait.description) +
                      (*trait.restrictions ? DemoLine("Restrictions", trait.restrictions) : std::string()) +
                      (trait.race ? DemoLine("Race", trait.race) : std::string()) +
                      (trait.unmet ? UnmetRequirement() : std::string()));
}

void WriteDemoSpirits()
{
    // Entry 0 ("!" sorts first) stands for no spirit; the creator offers the three after it.
    PutObject("Resources/!No Spirit.Spirit.txt", "CSpirit", "");
    for (const char* spirit : demo::kCreationSpirits)
        PutObject(std::string("Resources/") + spirit + ".Spirit.txt", "CSpirit",
                  DemoLine("Display Name", spirit) + DemoLine("Description", std::string("The spirit of the ") + spirit + "."));
}

void WriteDemoTagSkills()
{
    // A tagged skill's bonus points, which tagging a skill looks up.
    PutObject("Resources/Canned/Skill point bonus to tagged skills.can", "CCannedObject", DemoNested("Object", DemoConstant(10)));
    // "Melee" (the adventure's skill) stays entry 0; the others sort after it.
    PutObject("Resources/Skills/Wilderness.Skill", "CSkillDescription",
              DemoLine("Display Name", "Wilderness") + DemoSkillStart(10));
    const struct {
        const char* name;
        const char* parent;
        const char* creationText;
    } skills[] = {{"Polearms", "Melee", "Reach and the long haft."},
                  {"Swords", "Melee", ""},
                  {"Tracking", "Wilderness", "Reading the ground."},
                  {"Trapping", "Wilderness", ""}};
    for (const auto& skill : skills)
        PutObject(std::string("Resources/Skills/") + skill.name + ".Skill", "CSkillDescription",
                  DemoLine("Display Name", skill.name) + DemoLine("Parent Skill", skill.parent) + DemoSkillStart(5) +
                      DemoLine("Can be selected as Tag Skill", "1") +
                      DemoLine("Description", std::string("The skill of ") + skill.name + ".") +
                      (*skill.creationText ? DemoLine("Character Creation Screen Description", skill.creationText)
                                           : std::string()));
}

}  // namespace

void WriteDemoCreationChoices()
{
    WriteDemoRace();
    WriteDemoTraits();
    WriteDemoSpirits();
    WriteDemoTagSkills();
}
