// The demo's conversation: the smith (standing in for him, the crypt door) asks the hero about
// his lost sword when the town first loads; the second reply takes the quest on. Also the look of
// conversations: the dialogue display options and the log window's tabs.

#include "rpg/graphics2d/Frame.h"
#include "rpg/models/compiler/main/DemoCanvas.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <string>

namespace {

const std::string kNodeSeparator(60, '-');

std::string DemoReply(const std::string& body) { return DemoNested("Reply", DemoObject("CDialogNodeReply", body)); }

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
    const std::string node =
        DemoObject("CDialogNode",
                   DemoLine("Node ID", demo::kSmithNode) +
                       DemoLine("Text", "My sword is gone, %<Player Name>%. Will you look for it?") +
                       DemoReply(DemoLine("Reply Text", "Not now.")) +
                       DemoReply(DemoLine("Reply Text", "I will find it.") +
                                 DemoNested("Custom Action", DemoQuestStartAction())));
    const std::string greeting = DemoObject("CDialogNode", DemoLine("Node ID", demo::kGreetingNode) +
                                                               DemoLine("Text", "The old crypt door creaks in the wind."));
    PutDemoFile(std::string("Resources/Dialog/") + demo::kSmithTree + ".DialogTree",
                "CDialogTree\n{\n" + DemoLine("Name", demo::kSmithTree) + kNodeSeparator + "\n" +
                    DemoNested("Node", node) + kNodeSeparator + "\n" + DemoNested("Node", greeting) + "}\n");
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
