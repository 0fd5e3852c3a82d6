// The demo's quest: "Lost Sword", whose journal starts on the town's first load with the smith's
// request ("FindSword"), and the action that starts it.

#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <string>

void WriteDemoQuests()
{
    std::string states;
    const struct {
        const char* id;
        const char* text;
    } entries[] = {{"Ask", "The smith in town has lost something."},
                   {demo::kQuestStartState, "Find the smith's sword, last seen near the old crypt."},
                   {"Return", "Bring the sword back to the smith."}};
    for (const auto& entry : entries)
        states += DemoNested("State", DemoObject("CQuestStateDefinition",
                                                 DemoLine("Text", entry.text) + DemoLine("Debug/ID", entry.id)));
    PutDemoFile(std::string("Resources/Quests/") + demo::kQuest + ".Quest.txt",
                DemoObject("CQuestDefinition", DemoLine("Name", demo::kQuest) + DemoNested("States", DemoArray(states))));
}

std::string DemoQuestStartAction()
{
    return DemoObject("CActivateQuestStateAction", DemoLine("Quest", demo::kQuest) + DemoLine("State", demo::kQuestStartState));
}
