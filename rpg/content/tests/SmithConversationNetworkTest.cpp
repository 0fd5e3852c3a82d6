// The smith's question over the network: a host at 127.0.0.2 starts the tree "Smith" on the
// character of a game client at 127.0.0.3, a process of its own. The client's dialogue window
// offers both replies, and the client's screen equals a kept picture; its second reply reaches
// the host as 1, whose custom action activates "FindSword" of "Lost Sword"; the client's quest
// progress then holds that state, and both machines' logs hold the smith's line. Every step waits for an event; time limits are only
// safety nets.
#include "rpg/content/AICharacterProfile.h"
#include "rpg/content/DialogTree.h"
#include "rpg/content/DialogTreeDisplay.h"
#include "rpg/content/GameEventLog.h"
#include "rpg/content/QuestStatus.h"
#include "rpg/content/QuestStatusManager.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/screens/hud/DialogTreeWindow.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/world/Layer.h"
#include "rpg/world/holder/LayerHolder.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr char kHost[] = "127.0.0.2";
constexpr char kSeparator[] = "------------------------------------------------------------\n";
constexpr char kClientScreen[] = "SmithClientScreen.tga";  // written by the client into the data folder

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the log's dialogue list of the player holds a line starting with the tree's name.
bool HasSmithLine(std::uint32_t player)
{
    const CGameCharacterEventLog* log = GetLocalEventLog();
    const auto list = static_cast<CGameCharacterEventLog::EList>(player);
    for (std::uint32_t i = 0; log && i < log->GetCount(list); ++i)
        if (std::strncmp(log->GetEntry(list, i)->m_Description.GetCString(), "Smith:", 6) == 0) return true;
    return false;
}

// FindSword active in the progress.
bool FindsTheSword(const CQuestStatusManager& progress)
{
    return progress.GetCount() == 1 && progress.GetAt(0)->GetActiveStateCount() == 1 &&
           progress.GetAt(0)->GetActiveState(0) == 1;
}

// The game's session whose joining players get a character with a profile (so that their sheets
// are sent).
class CHostGame : public CTestQurnGame {
public:
    void        CreatePlayers(CLayer*, std::int32_t, const char*, std::int32_t) override {}
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override
    {
        CLayerPart* character = MakeCharacter(player);
        character->AddAI(new CAICharacterProfile);
        return character;
    }
};

class SmithConversationNetworkTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        Put("Resources/Quests/Lost Sword.Quest.txt",
            Object("CQuestDefinition", "Name=Lost Sword\nStates=Array\n{\n"
                                       "State=CQuestStateDefinition\n{\nText=Ask\nDebug/ID=Ask\n}\n"
                                       "State=CQuestStateDefinition\n{\nText=Find it\nDebug/ID=FindSword\n}\n}\n"));
        Put("Resources/Dialog/Smith.DialogTree",
            std::string("CDialogTree\n{\nName=Smith\n") + kSeparator +
                "Node=CDialogNode\n{\nNode ID=Sword\nText=My sword is gone.\n"
                "Reply=CDialogNodeReply\n{\nReply Text=Not now.\n}\n"
                "Reply=CDialogNodeReply\n{\nReply Text=I will find it.\nCustom Action=CActivateQuestStateAction\n{\n"
                "Quest=Lost Sword\nState=FindSword\n}\n}\n}\n}\n");
        Put("Resources/Dialog Tree Display Options.txt", Object("CDialogTreeDisplayOptions", ""));
        Rescan();
    }
};

TEST_F(SmithConversationNetworkTest, TheClientsSecondReplyTakesTheQuestOnAndBothLogsHoldTheLine)
{
    int go[2], done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(done), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        CQURNLayerHolder::RegisterResourceFolders();  // the role-playing lists, as the host's game has them
        CGameClient client("client", "127.0.0.3");
        if (!client.Join(kHost, "Ann")) return 31;
        CTestGame& game = client.Game();
        // The client's screen, which the dialogue window stands on.
        CFrame screen;
        screen.Create(800, 600, 16);
        const std::unique_ptr<CFont> font = MakeFont(10.0f);
        game.InitWindows(&screen, nullptr, nullptr, font.get(), nullptr);
        CDialogTreeWindow* talk = nullptr;
        if (!RunFrames(game, [&] { return (talk = CDialogTreeWindow::GetOpen()) != nullptr; })) return 32;
        if (!talk->GetReplyButton(0) || !talk->GetReplyButton(1) || talk->GetContinueButton()) return 33;
        game.Draw();
        if (!screen.SaveTga(kClientScreen, 0)) return 37;
        talk->NotifyParent(talk->GetReplyButton(1), kNotifyClicked);
        if (!RunFrames(game, [] { return FindsTheSword(GetClientQuestStatusManager()); })) return 34;
        if (!HasSmithLine(1)) return 35;
        if (!RunFrames(game, [&] { return HasByte(done[0]); })) return 36;
        game.GetNetSession()->Close();
        return 0;
    }));

    BuildMathTables();
    CHostGame game;
    CLayer* map = LoadEmptyHall(game);
    ASSERT_NE(map, nullptr);
    CLayerPart* leader = MakeCharacter(0);
    leader->AddAI(new CAICharacterProfile);  // the leader's from now on
    ASSERT_TRUE(HostGame(game, kHost, "Hall", map, leader));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(game, [] { return CLayerHolder::GetPlayerCharacter(1) != nullptr; }));
    for (int frame = 0; frame < 10; ++frame) {
        game.Update(kTestFrameSeconds);
        game.Draw();
    }

    CLayerPart* smith = MakeCharacter(0);
    game.AddPartToLayer(smith, map);
    const std::uint32_t tree = GetDialogTreeList().FindIndexByName("Smith", 0);
    ASSERT_TRUE(CDialogTreeDisplay::StartDialog(tree, "Sword", smith, CLayerHolder::GetPlayerCharacter(1)));
    EXPECT_TRUE(HasSmithLine(1)) << "the host logs what is said to player 1";
    ASSERT_NE(GetQuestStatusManager(), nullptr);
    EXPECT_TRUE(RunFrames(game, [] { return FindsTheSword(*GetQuestStatusManager()); }));
    EXPECT_FALSE(CDialogTreeDisplay::IsInDialog(CLayerHolder::GetPlayerCharacter(1)));

    ASSERT_EQ(write(done[1], "d", 1), 1);
    const auto frame = [&] {
        game.Update(kTestFrameSeconds);
        game.Draw();
    };
    EXPECT_EQ(client.Wait(std::chrono::seconds(120), frame), 0);
    // The client's screen with the question, as its game drew it, against the kept picture.
    const std::string reference = std::string(SUBSYSTEM_SOURCE_DIR) + "/tests/data/SmithClientScreen.tga";
    const std::string shot = FileBytes(m_root / "Data" / kClientScreen);
    ASSERT_FALSE(shot.empty()) << "the client wrote no screen";
    if (std::getenv("UPDATE_CONTENT_RENDER_REFERENCE")) std::ofstream(reference, std::ios::binary) << shot;
    EXPECT_TRUE(shot == FileBytes(reference)) << "the client's screen differs from " << reference;
    game.GetNetSession()->Close();
    for (int* fds : {go, done}) {
        close(fds[0]);
        close(fds[1]);
    }
}

}  // namespace
