// Players joining the game's host at 127.0.0.2 from game clients at 127.0.0.3 and 127.0.0.4, each
// in a process of its own, bring the character file their machine keeps: the host's frames make
// each joining player's character from its file, and a file the host cannot use is refused while
// the host plays on. Every step waits for an event; time limits are only safety nets.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/connections/GameConnection.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr char  kHost[] = "127.0.0.2";
constexpr float kStep = kTestFrameSeconds;

class JoiningCharacterTest : public RolePlayingDataTest {
protected:
    // A game client in a folder of its own whose last character file holds `file`; it joins as
    // `name` and stays until a byte arrives on `leave`.
    static pid_t StartClient(int go, int leave, const char* folder, const char* address, const char* name,
                             const std::string& file)
    {
        return ForkSessionChild(go, [=] {
            CGameClient client(folder, address);
            // Character files are kept compressed, as the game writes them.
            CFileStream stream;
            if (!stream.OpenLiteral("Characters/Last Character.RPG",
                                    kOpenCreate | kOpenWrite | kOpenCompressed | kOpenMakeFolders))
                return 29;
            stream.Write(file.data(), static_cast<int>(file.size()));
            stream.Close();
            if (!client.Join(kHost, name)) return 31;
            CLayerHolder& game = client.Game();
            if (!RunFrames(game, [&] { return HasByte(leave); })) return 32;
            game.GetNetSession()->Close();
            return 0;
        });
    }
};

TEST_F(JoiningCharacterTest, TheHostMakesAJoiningPlayersCharacterFromItsFileAndRefusesABadOne)
{
    Put("Resources/Elf.Race", Object("CRace", "Spendable Skill Points to Start With=7\n"));
    Rescan();
    const std::string good = Object("CSavedCharacter", "Character Profile=CAICharacterProfile\n{\n"
                                                       "QURN/User Assigned Name=Wanderer\nQURN/Race=Elf\n}\n");
    const std::string bad = Object("CSavedCharacter", "Character Profile=CAICharacterProfile\n{\n"
                                                      "QURN/User Assigned Name=Intruder\nQURN/Race=Dwarf\n}\n");
    int go[2], leave[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(leave), 0);
    // Before the host has any threads.
    CChildProcessGuard ann(StartClient(go[0], leave[0], "ann", "127.0.0.3", "Ann", good));
    CChildProcessGuard bob(StartClient(go[0], leave[0], "bob", "127.0.0.4", "Bob", bad));

    BuildMathTables();
    CTestQurnGame game;
    CLayer* map = LoadEmptyHall(game);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(HostGame(game, kHost, "Hall", map, game.CreatePlayerCharacter(0)));

    ASSERT_EQ(write(go[1], "gg", 2), 2);
    const auto joined = [] { return CLayerHolder::GetPlayerCharacter(1) && CLayerHolder::GetPlayerCharacter(2); };
    ASSERT_TRUE(RunFrames(game, joined));
    int wanderers = 0;
    for (std::uint32_t player = 1; player <= 2; ++player) {
        const CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(player);
        ASSERT_NE(profile, nullptr);
        const std::string name = profile->GetUserAssignedName().GetCString();
        EXPECT_NE(name, "Intruder") << "the file naming an unknown race is refused";
        if (name == "Wanderer") {
            ++wanderers;
        } else {
            EXPECT_EQ(profile->GetSkillPoints(), 7) << "the refused player gets a new character of the race";
        }
        const CGameConnection* connection = game.GetSessionCallbacks().GetConnection(player);
        ASSERT_NE(connection, nullptr);
        EXPECT_NE(connection->m_nClientPlayerNumber, 0u);
        EXPECT_EQ(profile->GetClientPlayerID(), static_cast<std::int32_t>(connection->m_nClientPlayerNumber))
            << "the number the player keeps on this server";
    }
    EXPECT_EQ(wanderers, 1);

    const auto frame = [&] {
        game.Update(kStep);
        game.Draw();
    };
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_EQ(write(leave[1], "ll", 2), 2);
    EXPECT_EQ(ann.Wait(std::chrono::seconds(120), frame), 0);
    EXPECT_EQ(bob.Wait(std::chrono::seconds(120), frame), 0);
    game.GetNetSession()->Close();
    for (int* fds : {go, leave}) {
        close(fds[0]);
        close(fds[1]);
    }
}

}  // namespace
