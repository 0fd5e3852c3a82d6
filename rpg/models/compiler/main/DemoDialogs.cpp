// The demo's conversation: the smith (standing in for him, the crypt door) asks the hero about
// his lost sword when the town first loads; the first reply takes the quest on with an advance of
// gold, as it does when the smith asks in person, and the second lets it wait. The smith in
// person, clicked, says what suits the quest: he asks again (the first reply takes the quest on
// with an advance of gold), waits for the sword, takes it (the first reply hands it over,
// completing the quest for a reward) or thanks the hero. Also the look of conversations: the
// dialogue display options and the log window's tabs.

#include "rpg/graphics2d/Frame.h"
#include "rpg/models/compiler/main/DemoCanvas.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <string>
#include <vector>

namespace {

const std::string kNodeSeparator(60, '-');

std::string DemoReply(const std::string& body) { return DemoNested("Reply", DemoObject("CDialogNodeReply", body)); }

std::string DialogNode(const char* id, const char* text, const std::string& replies = "")
{
    return kNodeSeparator + "\n" +
           DemoNested("Node", DemoObject("CDialogNode", DemoLine("Node ID", id) + DemoLine("Text", text) + replies));
}

std::string Actions(const std::vector<std::string>& actions)
{
    std::string items;
    for (const std::string& action : actions) items += DemoNested("Action", action);
    return DemoObject("CMultipleActionsAction", DemoNested("Action", DemoArray(items)));
}

// The smith's node for the player who clicked him.
std::string SmithSays(const char* node)
{
    return DemoObject("CDisplayDialogTreeAction", DemoLine("Dialog Tree File", demo::kSmithTree) + DemoLine("Node ID", node) +
                                                      DemoLine("Speaker", demo::kSmith) +
                                                      DemoLine("Player Being Spoken To", "$instigator"));
}

std::string IfElse(const std::string& condition, const std::string& then, const std::string& otherwise)
{
    return DemoObject("CConditionalAction", DemoNested("Try Action", condition) + DemoNested("Succeed Action", then) +
                                                DemoNested("Fail Action", otherwise));
}

std::string GiveGold(int amount)
{
    return DemoObject("CGiveMoneyToAllPlayersAction", DemoLine("Value to give", std::to_string(amount)));
}

// What "I will find it." does, whenever the smith asks: the quest begins and he pays the advance.
std::string TakeTheQuest() { return Actions({DemoQuestStartAction(), GiveGold(demo::kSmithAdvance)}); }

// The smith's nodes when the hero talks to him in person.
std::string SmithInPersonNodes()
{
    const std::string take = TakeTheQuest();
    const std::string handOver =
        Actions({DemoObject("CActionRemoveInventoryItem",
                            DemoLine("Who to remove from", "$instigator") +
                                DemoLine("Inventory Item To remove", std::string("Items/") + demo::kSmithSword)),
                 DemoObject("CSetQuestSatusToCompletedAction", DemoLine("Quest", demo::kQuest)), GiveGold(demo::kSmithReward)});
    return DialogNode("Again", "Still no sword, %<Player Name>%. Will you go down to the crypt for it?",
                      DemoReply(DemoLine("Reply Text", "I will find it.") + DemoNested("Custom Action", take)) +
                          DemoReply(DemoLine("Reply Text", "Not now."))) +
           DialogNode("Waiting", "The crypt is east of the square, %<Player Name>%. Bring my sword back.") +
           DialogNode("Found", "My sword! You found it, %<Player Name>%.",
                      DemoReply(DemoLine("Reply Text", "Here it is.") + DemoNested("Custom Action", handOver)) +
                          DemoReply(DemoLine("Reply Text", "Not yet."))) +
           DialogNode("Thanks", "Thank you again, %<Player Name>%. The forge is yours to visit.");
}

// The log window's tabs, each in its own hue: a face of the hue, darker when normal, brighter
// when pressed, lighter when the pointer rests on it.
void WriteLogWindowTabs()
{
    const struct {
        const char*   image;
        std::uint32_t hue;
    } tabs[] = {{"Combat Dialog", DemoRgb(170, 70, 50)}, {"Dialog", DemoRgb(70, 100, 170)},
                {"MChat", DemoRgb(70, 150, 80)},         {"Mplayer01", DemoRgb(90, 110, 190)},
                {"Mplayer02", DemoRgb(150, 90, 180)},    {"Mplayer03", DemoRgb(180, 150, 70)},
                {"Mplayer04", DemoRgb(80, 160, 160)}};
    const struct {
        const char* suffix;
        float       shade;
    } states[] = {{" Normal", 0.6f}, {" Pressed", 1.2f}, {" Hover", 0.9f}};
    for (const auto& tab : tabs)
        for (const auto& state : states) {
            CDemoCanvas canvas(48, 18, DemoRgb(40, 34, 30));
            canvas.FillRect(2, 2, 46, 18, DemoShade(tab.hue, state.shade));
            PutDemoFrameRecord(std::string("Cache/Resources/") + tab.image + state.suffix + ".frm16",
                               *CompileDemoPicture(canvas, false, true));
        }
}

}  // namespace

void WriteDemoDialogs()
{
    WriteLogWindowTabs();
    PutDemoFile("Resources/Dialog Tree Display Options.txt",
                DemoObject("CDialogTreeDisplayOptions", DemoLine("Dialog Window Skin Theme", "QURN HUD Skin Theme") +
                                                            DemoLine("Dialog Balloon Font", "Window Font")));
    const std::string firstLoadNodes =
        DialogNode(demo::kSmithNode, "My sword is gone, %<Player Name>%. Will you look for it?",
                   DemoReply(DemoLine("Reply Text", "I will find it.") + DemoNested("Custom Action", TakeTheQuest())) +
                       DemoReply(DemoLine("Reply Text", "Not now."))) +
        DialogNode(demo::kGreetingNode, "The old crypt door creaks in the wind.");
    PutDemoFile(std::string("Resources/Dialog/") + demo::kSmithTree + ".DialogTree",
                "CDialogTree\n{\n" + DemoLine("Name", demo::kSmithTree) + firstLoadNodes + SmithInPersonNodes() + "}\n");
}

std::string DemoSmithTalkAction()
{
    const std::string balloon =
        DemoObject("CDisplayDialogBalloonAction", DemoLine("Dialog Tree File", demo::kSmithTree) +
                                                      DemoLine("Node ID", demo::kGreetingNode) +
                                                      DemoLine("Name of Position", demo::kCryptDoor));
    const std::string talk =
        DemoObject("CDisplayDialogTreeAction", DemoLine("Dialog Tree File", demo::kSmithTree) +
                                                   DemoLine("Node ID", demo::kSmithNode) +
                                                   DemoLine("Speaker", demo::kCryptDoor) +
                                                   DemoLine("Player Being Spoken To", "Player1"));
    return DemoObject("CMultipleActionsAction",
                      DemoNested("Action", DemoArray(DemoNested("Action", balloon) + DemoNested("Action", talk))));
}

std::string DemoSmithPart()
{
    const std::string carriesSword =
        DemoObject("CActionCheckForInventoryItem", DemoLine("Who to give check", "$instigator") +
                                                       DemoLine("Inventory Item To Check For", std::string("Items/") + demo::kSmithSword));
    const std::string quest = DemoLine("Quest", demo::kQuest);
    const std::string talk =
        IfElse(DemoObject("CIsQuestCompletedAction", quest), SmithSays("Thanks"),
               IfElse(carriesSword, SmithSays("Found"),
                      IfElse(DemoObject("CWasQuestEverActivatedAction", quest), SmithSays("Waiting"), SmithSays("Again"))));
    const std::string profile = DemoObject("CAICharacterProfile", DemoLine("User Assigned Name", demo::kSmith));
    return DemoLevelPart("CEntityWalking",
                         DemoLine("Name", demo::kSmith) + DemoLine("Model", "Hero") +
                             DemoLine("Position X", std::to_string(demo::kSmithX)) +
                             DemoLine("Position Y", std::to_string(demo::kSmithY)) +
                             DemoActivity({profile, DemoObject("CAIInteractionSpecifier",
                                                               DemoLine("Interaction Type", "GetCloseThenTrigger") +
                                                                   DemoLine("X Radius", "40") + DemoNested("Action", talk))}));
}
