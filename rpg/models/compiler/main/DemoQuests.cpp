// The demo's quest: "Lost Sword", whose journal starts on the town's first load with the smith's
// request ("FindSword"), the action that starts it, and the crypt's chest that holds the sword.

#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <string>

// Builds the quest's data as nested property text and hands it on in two ways: the definition is
// written to its own file, while the start action and the chest are returned as strings for a
// caller to embed. The quest's name comes from one shared constant in the definition and in the
// action, so the two keep matching when it changes. The chest reuses the action builder to move
// the quest on once the sword is taken.
void WriteDemoQuests()
{
    std::string states;
    const struct {
        const char* id;
        const char* text;
    } entries[] = {{"Ask", "The smith in town has lost something."},
                   {demo::kQuestStartState, "Find the smith's sword, last seen near the old crypt."},
                   {demo::kQuestReturnState, "Bring the sword back to the smith."}};
    // The states are joined in table order into one string, which becomes the body of the States
    // array below.
    for (const auto& entry : entries)
        states += DemoNested("State", DemoObject("CQuestStateDefinition",
                                                 DemoLine("Text", entry.text) + DemoLine("Debug/ID", entry.id)));
    PutDemoFile(std::string("Resources/Quests/") + demo::kQuest + ".Quest.txt",
                DemoObject("CQuestDefinition", DemoLine("Name", demo::kQuest) + DemoNested("States", DemoArray(states))));
}

// The state must be one of the IDs written by WriteDemoQuests; it goes into the text unchecked, so
// a misspelt one would not be noticed here.
std::string DemoQuestStartAction(const char* state)
{
    return DemoObject("CActivateQuestStateAction", DemoLine("Quest", demo::kQuest) + DemoLine("State", state));
}

std::string DemoCryptChestPart()
{
    // The interaction below takes a single Action, so the gift and the quest's next state are
    // wrapped together, the sword listed first.
    const std::string open = DemoObject(
        "CMultipleActionsAction",
        DemoNested("Action", DemoArray(DemoNested("Action", DemoObject("CActionGiveStandardInventoryItem",
                                                                       DemoLine("Who to give to", "$instigator") +
                                                                           DemoLine("Inventory Item To Give",
                                                                                    std::string("Items/") + demo::kSmithSword))) +
                                       DemoNested("Action", DemoQuestStartAction(demo::kQuestReturnState)))));
    // Opened once: the chest gives the sword and is then empty.
    return DemoLevelPart("CEntityAnimated",
                         DemoLine("Name", demo::kCryptChest) + DemoLine("Model", "Loot/Chest") +
                             DemoLine("Position X", std::to_string(demo::kCryptChestX)) +
                             DemoLine("Position Y", std::to_string(demo::kCryptChestY)) +
                             DemoActivity({DemoObject("CAIInteractionSpecifier",
                                                      DemoLine("Interaction Type", "GetCloseThenTrigger") + DemoLine("X Radius", "30") +
                                                          DemoLine("Trigger Only Once", "1") + DemoNested("Action", open))}));
}
