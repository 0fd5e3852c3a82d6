// The smith's question over the network: a host at 127.0.0.2 starts the tree "Smith" on the
// character of a game client at 127.0.0.3, a process of its own. The client's dialogue window
// offers both replies, and the client's screen equals a kept picture; its second reply reaches
// the host as 1, whose custom action activates "FindSword" of "Lost Sword"; the client's quest
// progress then holds that state, its quest log lists the quest with one bullet (the screen with
// the log equals a kept picture too), and both machines' logs hold the smith's line. The host,
// who is not the one talking, hears the smith's voice-over (the demo's, as its generator wrote
// it): its mix holds sound for the recording's length and silence after it. Every step waits for
// an event; time limits are only safety nets.
#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/quests/QuestStatus.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/core/sound/streams/SoundSource.h"
#include "rpg/core/sound/tests/SoundDeviceFixture.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/screens/character/QuestLogWindow.h"
#include "rpg/screens/hud/panels/DialogTreeWindow.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/TabControl.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

constexpr char kHost[] = "127.0.0.2";
constexpr char kSeparator[] = "------------------------------------------------------------\n";
// Written by the client into the data folder.
constexpr char kClientScreen[] = "SmithClientScreen.tga";
constexpr char kClientQuestLog[] = "SmithClientQuestLog.tga";
constexpr char kVoiceOver[] = "Resources/Dialog/Smith VOs/Sword.ogg";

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

// The height of the list that the quest log's shown page drew last (its content height); -1
// when no page is shown.
std::int32_t ShownQuestListHeight(CQuestLogWindow& log)
{
    for (CJWindow* page = log.GetPages().GetFirstChild(); page; page = page->GetNextSibling())
        if (page->IsShown() && dynamic_cast<CQuestLogPage*>(page)) return page->GetContentHeight();
    return -1;
}

// A list of one quest with one state: the page's top margin, the title's line, 1 pixel and the
// state's line.
std::int32_t OneQuestWithOneStateHeight(const CQuestLogWindow& log)
{
    const std::int32_t line = log.GetFont() ? log.GetFont()->GetLineHeight() : 0;
    return log.GetMargin() + 6 + line + 1 + line;
}

// The seconds of sound that a file holds, decoded as the game decodes it; 0 when it cannot be read.
double SoundSeconds(const char* path)
{
    const std::unique_ptr<CSoundSource> source(CSoundSource::Open(path, 0));
    if (!source || !source->Format() || source->Format()->nAvgBytesPerSec == 0) return 0;
    std::vector<char> piece(1 << 16);
    long long         bytes = 0;
    for (int read; (read = source->Read(piece.data(), static_cast<int>(piece.size()))) > 0;) bytes += read;
    return static_cast<double>(bytes) / source->Format()->nAvgBytesPerSec;
}

// What the host heard of the voice-over in its mix (left channel, 44100 frames a second): where
// sound starts and ends, whether every 50 ms between them is clearly audible, and how long the
// mix stays silent after the end.
struct SHeardLine {
    double seconds = 0;          // from the first to the last frame that is not silent
    bool   audibleThroughout = false;
    double silenceAfter = 0;     // seconds
};

SHeardLine HeardLine(const std::vector<std::int16_t>& mix)
{
    constexpr std::size_t kWindow = 44100 / 20;
    constexpr double      kAudibleRms = 200;
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < mix.size(); i += 2) left.push_back(mix[i]);
    std::size_t first = 0, last = left.size();
    while (first < left.size() && left[first] == 0) ++first;
    while (last > first && left[last - 1] == 0) --last;
    SHeardLine heard;
    if (first == left.size()) return heard;
    heard.seconds = static_cast<double>(last - first) / 44100;
    heard.silenceAfter = static_cast<double>(left.size() - last) / 44100;
    heard.audibleThroughout = true;
    for (std::size_t at = first; at + kWindow <= last; at += kWindow) {
        double sum = 0;
        for (std::size_t i = at; i < at + kWindow; ++i) sum += double(left[i]) * left[i];
        heard.audibleThroughout = heard.audibleThroughout && std::sqrt(sum / kWindow) > kAudibleRms;
    }
    return heard;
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
        // The demo's recording of this node, as the demo generator wrote it.
        Put(kVoiceOver, FileBytes(std::filesystem::path(QURN_SAMPLE_DATA) / "Data" / kVoiceOver));
        Rescan();
    }
};

TEST_F(SmithConversationNetworkTest, TheClientsSecondReplyFillsItsQuestLogAndTheHostHearsTheSmithsLine)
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
        if (!RunFrames(game, [] { return FindsTheSword(GetClientQuestStatusManager()) && !CDialogTreeWindow::GetOpen(); }))
            return 34;
        if (!HasSmithLine(1)) return 35;
        // The quest log as the program opens it, at the screen's top right, drawn from the
        // progress the client received.
        auto* log = new CQuestLogWindow(game.GetScreenWindow());
        log->MoveTo(screen.GetWidth() - log->GetWidth(), 0);
        game.AddWindow(log, false);
        screen.FillBytes(0);  // nothing draws the screen's background: the question is still on it
        game.Draw();
        if (ShownQuestListHeight(*log) != OneQuestWithOneStateHeight(*log)) return 38;
        if (!screen.SaveTga(kClientQuestLog, 0)) return 39;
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

    CSoundSystem* sound = OpenTestSoundDevice();  // clears the captured mix
    ASSERT_NE(sound, nullptr);
    CLayerPart* smith = MakeCharacter(0);
    game.AddPartToLayer(smith, map);
    const std::uint32_t tree = GetDialogTreeList().FindIndexByName("Smith", 0);
    ASSERT_TRUE(CDialogTreeDisplay::StartDialog(tree, "Sword", smith, CLayerHolder::GetPlayerCharacter(1)));
    EXPECT_TRUE(HasSmithLine(1)) << "the host logs what is said to player 1";
    ASSERT_NE(GetQuestStatusManager(), nullptr);
    EXPECT_TRUE(RunFrames(game, [] { return FindsTheSword(*GetQuestStatusManager()); }));
    EXPECT_FALSE(CDialogTreeDisplay::IsInDialog(CLayerHolder::GetPlayerCharacter(1)));

    const auto frame = [&] {
        game.Update(kTestFrameSeconds);
        game.Draw();
    };
    // The voice-over plays on the virtual clock, which only the host's sleeps move: frames 33 ms
    // apart until the line has ended (30 virtual seconds at most), then half a second more to
    // hear that nothing follows.
    const auto playFrame = [&] {
        frame();
        Sleep(33);
    };
    const CVoiceOverPlayer* voice = GetVoiceOverPlayer();
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->GetStream().IsPlaying()) << "the host hears the smith";
    EXPECT_EQ(sound->GetDuckOffset(), CSoundSystem::kDuckOffset) << "over the other sounds";
    for (int step = 0; step < 900 && voice->GetStream().IsPlaying(); ++step) playFrame();
    for (int step = 0; step < 15; ++step) playFrame();
    const SHeardLine heard = HeardLine(HeadlessAudioCapture());
    const double length = SoundSeconds(kVoiceOver);
    ASSERT_GT(length, 1.0);
    EXPECT_NEAR(heard.seconds, length, 0.01) << "the mix holds the voice-over for its length";
    EXPECT_TRUE(heard.audibleThroughout);
    EXPECT_GE(heard.silenceAfter, 0.45) << "and nothing after it";
    EXPECT_EQ(sound->GetDuckOffset(), 0) << "the frames give the other sounds their volume back";
    sound->StopAll();

    ASSERT_EQ(write(done[1], "d", 1), 1);
    EXPECT_EQ(client.Wait(std::chrono::seconds(120), frame), 0);
    // The client's screens as its game drew them, against the kept pictures: the question, and
    // the quest log listing the quest with its one state.
    for (const char* name : {kClientScreen, kClientQuestLog}) {
        const std::string reference = std::string(SUBSYSTEM_SOURCE_DIR) + "/tests/data/" + name;
        const std::string shot = FileBytes(m_root / "Data" / name);
        EXPECT_FALSE(shot.empty()) << "the client wrote no " << name;
        if (std::getenv("UPDATE_CONTENT_RENDER_REFERENCE")) std::ofstream(reference, std::ios::binary) << shot;
        EXPECT_TRUE(shot == FileBytes(reference)) << "the client's screen differs from " << reference;
    }
    game.GetNetSession()->Close();
    for (int* fds : {go, done}) {
        close(fds[0]);
        close(fds[1]);
    }
}

}  // namespace
