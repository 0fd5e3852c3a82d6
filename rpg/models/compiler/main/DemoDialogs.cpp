// The demo's conversation: the smith (standing in for him, the crypt door) asks the hero about
// his lost sword when the town first loads; the second reply takes the quest on.

#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <string>

namespace {

const std::string kNodeSeparator(60, '-');

std::string DemoReply(const std::string& body) { return DemoNested("Reply", DemoObject("CDialogNodeReply", body)); }

}  // namespace

void WriteDemoDialogs()
{
    const std::string node =
        DemoObject("CDialogNode",
                   DemoLine("Node ID", demo::kSmithNode) +
                       DemoLine("Text", "My sword is gone, %<Player Name>%. Will you look for it?") +
                       DemoReply(DemoLine("Reply Text", "Not now.")) +
                       DemoReply(DemoLine("Reply Text", "I will find it.") +
                                 DemoNested("Custom Action", DemoQuestStartAction())));
    PutDemoFile(std::string("Resources/Dialog/") + demo::kSmithTree + ".DialogTree",
                "CDialogTree\n{\n" + DemoLine("Name", demo::kSmithTree) + kNodeSeparator + "\n" +
                    DemoNested("Node", node) + "}\n");
}

std::string DemoSmithTalkAction()
{
    return DemoObject("CDisplayDialogTreeAction", DemoLine("Dialog Tree File", demo::kSmithTree) +
                                                      DemoLine("Node ID", demo::kSmithNode) +
                                                      DemoLine("Speaker", demo::kCryptDoor) +
                                                      DemoLine("Player Being Spoken To", "Player1"));
}
