// Exporting a character over the network: a host at 127.0.0.2 and a game client at 127.0.0.3, a
// process of its own. The client opens the export window as the character window's Export
// button does, types a name and exports, though it holds no profile of its character: the file
// written under that name is the server's copy of the character (its name and skill points as
// the host has them), and the server's temporary file is gone. Every step waits for an event; time limits are only safety nets.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/character/CharacterExportWindow.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/themes/SkinTheme.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/saves/SavedCharacter.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

constexpr char kHost[] = "127.0.0.2";
constexpr std::int32_t kHostsSkillPoints = 7;

// The game's session whose joining players get a character named Ann with the host's skill points.
class CHostGame : public CTestQurnGame {
public:
    void        CreatePlayers(CLayer*, std::int32_t, const char*, std::int32_t) override {}
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override
    {
        CLayerPart* character = MakeCharacter(player);
        auto*       profile = new CAICharacterProfile;
        profile->ResetToDefaults();
        character->AddAI(profile);
        profile->InitializeStats(false);
        profile->SetUserAssignedName("Ann");
        profile->SetSkillPoints(kHostsSkillPoints);
        return character;
    }
};

class CharacterExportNetworkTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // The export window stands on the primary skin theme.
        Put("Resources/Skin Themes/QURN Primary Skin Theme.property", Object("CJWindowClassicTheme", ""));
        Rescan();
    }
    // The names of the files in the data's characters folder.
    std::vector<std::string> CharacterFiles() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_root / "Data" / kCharacterFolder))
            files.push_back(entry.path().filename().string());
        return files;
    }
};

// The client's half: exit codes from 30 on name the step that failed. It tells `arrived` once the
// server's copy is written: the name's file exists for a moment before, while the export proves
// that the name can be written with an empty file.
int ExportOnTheClient(CTestGame& game, int arrived, int done, const std::unique_ptr<CFont>& font)
{
    CFrame screen;
    screen.Create(800, 600, 16);
    game.InitWindows(&screen, nullptr, nullptr, font.get(), nullptr);
    // The server's first sheet of the character.
    if (!RunFrames(game, [] { return std::string(GetLocalCharacterClientData().GetName().GetCString()) == "Ann"; }))
        return 31;
    OpenCharacterExportWindow();
    CCharacterExportWindow* window = nullptr;
    for (CJWindow* child = game.GetScreenWindow()->GetFirstChild(); child && !window; child = child->GetNextSibling())
        window = dynamic_cast<CCharacterExportWindow*>(child);
    if (!window) return 32;
    window->GetNameEdit()->SetCaption("Ann Copy");
    window->Export();
    if (std::string(CCharacterExportWindow::GetPendingExportPath().GetCString()) != MakeCharacterFilePath("Ann Copy").GetCString())
        return 33;
    if (!RunFrames(game, [] { return CCharacterExportWindow::GetPendingExportPath().IsEmpty(); })) return 34;
    if (write(arrived, "a", 1) != 1) return 36;
    if (!RunFrames(game, [&] { return HasByte(done); })) return 35;
    game.GetNetSession()->Close();
    return 0;
}

TEST_F(CharacterExportNetworkTest, AClientsExportWritesTheServersCopyUnderItsNameAndTheServerKeepsNoFile)
{
    int go[2], done[2], arrived[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(done), 0);
    ASSERT_EQ(pipe(arrived), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        CQURNLayerHolder::RegisterResourceFolders();  // the role-playing lists, as the host's game has them
        GetSkinThemeList().SetFolder("Skin Themes", "Resources|Skin Themes", 0);
        CGameClient client("client", "127.0.0.3");
        if (!client.Join(kHost, "Ann")) return 30;
        return ExportOnTheClient(client.Game(), arrived[1], done[0], MakeFont(10.0f));
    }));

    BuildMathTables();
    CHostGame game;
    CLayer* map = LoadEmptyHall(game);
    ASSERT_NE(map, nullptr);
    CLayerPart* leader = MakeCharacter(0);
    leader->AddAI(new CAICharacterProfile);
    ASSERT_TRUE(HostGame(game, kHost, "Hall", map, leader));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(game, [] { return CLayerHolder::GetPlayerCharacter(1) != nullptr; }));

    // The client writes into the test's data folder, which it reads the game's data from too.
    const std::filesystem::path copyPath = m_root / "Data" / MakeCharacterFilePath("Ann Copy").GetCString();
    // A client that stops early takes its character with it: the wait ends then too.
    ASSERT_TRUE(RunFrames(game, [&] { return HasByte(arrived[0]) || !CLayerHolder::GetPlayerCharacter(1); }))
        << "no copy arrived";
    ASSERT_TRUE(std::filesystem::exists(copyPath)) << "the client ended with " << client.Wait(std::chrono::seconds(5));
    std::ifstream file(copyPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::unique_ptr<CSavedCharacter> copy =
        ReadCharacterFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName().GetCString(), "Ann");
    ASSERT_NE(copy->GetProfile(), nullptr);
    EXPECT_EQ(copy->GetProfile()->GetSkillPoints(), kHostsSkillPoints) << "the server's copy";
    EXPECT_EQ(CharacterFiles(), std::vector<std::string>{"Ann Copy.RPG"}) << "the server's temporary file is gone";

    EXPECT_EQ(FinishClientChild(client, game, go, done), 0);
    close(arrived[0]);
    close(arrived[1]);
}

}  // namespace
