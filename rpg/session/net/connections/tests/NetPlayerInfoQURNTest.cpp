/*
 * Runs a host in this process and checks what its player records send: the character sheet that
 * Update writes into a player's block, and the key and value text that answers the lobby's
 * queries. Two tests also fork a client that joins over loopback, so host and client each have
 * their own globals, such as the local character sheet. Pipes order the two sides, and the
 * client's exit code names the step that failed. The fork has to come before the host starts, and
 * the host moves on only when a test calls HostFrame or updates a record itself.
 */
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/rules/actions/CharacterStatActions.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/CharacterLevels.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/screens/character/CharacterPerksWindow.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/connections/NetPlayerInfoQURN.h"
#include "rpg/session/net/connections/QURNSessionCallbacks.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

CPlayerOptions Player(const char* name)
{
    CPlayerOptions options;
    options.m_Name = name;
    return options;
}

// A game over a fresh data folder with a loaded map and `count` player characters, hosting its own
// session on 127.0.0.2.
class HostedGameTest : public DataFolderTest {
protected:
    // The ASSERT macros return from this function only: after a failed step the rest is skipped
    // here, but the calling test goes on.
    void StartGame(std::uint32_t count, const char* password = "")
    {
        m_game = std::make_unique<CTestLayerHolder>(800, 600);
        CLayer* map = LoadEmptyHall(*m_game);  // the game's from now on
        ASSERT_NE(map, nullptr);
        for (std::uint32_t i = 0; i < count; ++i) {
            auto* character = new CEntityDestructable;
            character->ResetToDefaults();
            m_characters.push_back(character);
            // The game's list and m_characters hold the same pointers, which lets TearDown find
            // out which characters are still in the game.
            m_game->GetPlayerCharacters().Add(character);
        }
        m_host = m_game->GetNetSession();
        SHostSettings settings;
        settings.m_ServerName = "Test Hall";
        settings.m_Password = password;
        ASSERT_TRUE(m_host->PrepareObjects(true, nullptr));
        ASSERT_NE(m_host->Host(Player("Host"), settings), nullptr);
        // The players are the host's connections, made by hosting.
        m_game->SetPlayerLayer(map, 0);
    }

    // The order matters: the session closes while the game that owns it still lives, the
    // characters leave the game's list before they are deleted, and the game goes before the data
    // folder does.
    void TearDown() override
    {
        if (m_host) m_host->Close();
        if (m_game) {
            // A player who left took its character with it.
            CCharacterListHolder& held = m_game->GetPlayerCharacters();
            // A negative index means that the character is no longer in the list. Its pointer is
            // set to null, and deleting null below does nothing, so no character is deleted twice.
            for (CLayerPart*& character : m_characters)
                if (held.IndexOf(character) < 0) character = nullptr;
            held.RemoveAll();
        }
        for (CLayerPart* character : m_characters) delete character;
        m_game.reset();
        DataFolderTest::TearDown();
    }

    // The cast is unchecked and holds because this game's callbacks make every connection a
    // CNetPlayerInfoQURN. Player 0 is the host's own; the index must be below GetPlayerCount.
    CNetPlayerInfoQURN& Record(std::uint32_t player)
    {
        return *static_cast<CNetPlayerInfoQURN*>(Callbacks().GetConnection(player));
    }

    // One frame of the host: every record's update, then every player's block is sent.
    void HostFrame()
    {
        // Polling first lets a join or a perk choice that has arrived take effect before the
        // records are updated in the same frame.
        m_host->Poll();
        // An update without a newly drawn frame writes no sheet, so each host frame notes one
        // before the records run.
        m_game->NoteFrameDrawn();
        for (std::uint32_t i = 0; i < Callbacks().GetPlayerCount(); ++i) {
            Record(i).Update(1.0f / 30.0f);
            Callbacks().FlushToClient(i);
        }
    }

    // The game's session and callbacks, which read its players' blocks.
    CGameSessionCallbacks& Callbacks() { return m_game->GetSessionCallbacks(); }

    // Declared ahead of the game, so the address is in place before any session is made and stays
    // until the game is gone: members are destroyed in reverse order.
    CScopedEnvironment               m_bind{"DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.2"};
    std::unique_ptr<CLayerHolder>    m_game;
    std::vector<CLayerPart*>         m_characters;
    CNetSession*                     m_host = nullptr;  // the game's
};

// The record is updated directly, not through HostFrame, so nothing is flushed and the block's
// size shows exactly what each update wrote.
TEST_F(HostedGameTest, TheSheetIsSentOnlyWhenItChangedAndOnlyWithItsChanges)
{
    StartGame(1);
    auto& profile = *new CAICharacterProfile;  // the character's from now on
    m_characters[0]->AddAI(&profile);
    profile.SetUserAssignedName("Aria");
    CNetPlayerInfoQURN& record = Record(0);
    CMessageBlock& block = *Callbacks().GetServerToClientBlock(0);

    record.Update(1.0f / 30.0f);
    EXPECT_EQ(block.GetSize(), 0u) << "no sheet without a drawn frame";
    m_game->NoteFrameDrawn();
    record.Update(1.0f / 30.0f);
    // The size of the full first sheet is the measure for the last check, where a sheet with one
    // changed field must be smaller.
    const std::uint32_t first = block.GetSize();
    EXPECT_GT(first, 0u);
    EXPECT_TRUE(block.IsGuaranteed()) << "each sheet relies on every earlier one";
    // The baseline already holds the new name although the block was never flushed: it moves when
    // the sheet is written, not when it is sent.
    EXPECT_STREQ(record.GetCharacterDataBaseline().GetName().GetCString(), "Aria");
    // Emptied by hand because no flush runs here; the size checks that follow would otherwise
    // count the first sheet again.
    block.Reset();

    m_game->NoteFrameDrawn();
    record.Update(1.0f / 30.0f);
    EXPECT_EQ(block.GetSize(), 0u) << "an unchanged sheet sends nothing";

    // The rename to "Bo" is held back, not lost. It waits through the update without credit and
    // the frozen one, and the last update sends it.
    record.m_nFrameCredit = 0;
    profile.SetUserAssignedName("Bo");
    m_game->NoteFrameDrawn();
    record.Update(1.0f / 30.0f);
    EXPECT_EQ(block.GetSize(), 0u) << "a player without frame credit gets nothing";
    // Credit comes back before the game is frozen, so that the frozen state alone explains the
    // empty block in the next check.
    record.m_nFrameCredit = 1;
    m_game->SetFrozen(true);
    m_game->NoteFrameDrawn();
    record.Update(1.0f / 30.0f);
    EXPECT_EQ(block.GetSize(), 0u) << "nothing while the game does not run";
    m_game->SetFrozen(false);

    m_game->NoteFrameDrawn();
    record.Update(1.0f / 30.0f);
    EXPECT_GT(block.GetSize(), 0u);
    EXPECT_LT(block.GetSize(), first) << "the second send carries the name only";
}

// The character is there but was given no AI, so there is no profile to fill a sheet from. The
// frame is noted first to rule out the other cause of an empty block.
TEST_F(HostedGameTest, APlayerWithoutProfileGetsNoSheet)
{
    StartGame(1);
    m_game->NoteFrameDrawn();
    Record(0).Update(1.0f / 30.0f);
    EXPECT_EQ(Callbacks().GetServerToClientBlock(0)->GetSize(), 0u);
}

TEST_F(HostedGameTest, TheQueryAnswersCarryTheSessionsKeysAndTheGames)
{
    // The password is set so that the rules answer has something to show: it must read 1, without
    // the text "secret".
    StartGame(1, "secret");
    CStr basic, rules;
    m_host->GetBasicInfo(basic);
    m_host->GetRules(rules);
    const std::string text = basic.GetCString();
    // The address players join at: where the host listens.
    const std::string joinedAt = "x-directplay:/provider=%7BEBFE7BA0-628D-11D2-AE0F-006097B01411%7D;hostname=127.0.0.2;port=" +
                                 std::to_string(CDirectPlay8Session::GetPort());
    // Searching backwards from position 0 can match only at the start, so this is a test of the
    // prefix; the keys that follow are left open.
    EXPECT_EQ(text.rfind("\\hostname\\Test Hall\\DirectPlayAddressCount\\1\\DirectPlayAddress_0\\" + joinedAt + "\\", 0), 0u)
        << text;
    EXPECT_NE(text.find("\\gamename\\kiv\\gamever\\1.0 Build 2993\\gamebuild\\2993"), std::string::npos) << text;
    EXPECT_STREQ(rules.GetCString(), "\\password\\1");
    // A closed session can still be asked directly, and its game mode then reads "exiting".
    m_host->Close();
    CStr info;
    m_host->GetInfo(info);
    EXPECT_NE(std::string(info.GetCString()).find("\\gamemode\\exiting\\"), std::string::npos) << info.GetCString();
}

// The client joins from 127.0.0.3 in a process of its own and ends with 0 when its local sheet
// showed, in turn, the names that the host gave its character; it tells `seen` when it has the
// first.
pid_t StartClient(int go, int seen)
{
    // The body runs in the child once the parent's byte arrives on `go`, so the client does not
    // try to join before the host listens.
    return ForkSessionChild(go, [&] {
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.3", 1);
        CQURNSessionCallbacks callbacks;
        std::unique_ptr<CNetSession> session(CreateNetSession(callbacks));
        // A reference to the process's one local sheet. Messages handled while polling change it
        // in place, so the conditions below see new values without fetching it again.
        const CCharacterClientData& sheet = GetLocalCharacterClientData();
        // The code becomes the child's exit status: 21 when the join failed, 22 when the first
        // name never came, 23 when the parent could not be told or the second name never came.
        int code = 0;
        const bool connected = session->PrepareObjects(false, nullptr) && session->Connect("127.0.0.2", nullptr, Player("Client"));
        callbacks.FlushToServer();  // the options written on connecting, as a game's first frame sends them
        if (!connected)
            code = 21;
        else if (!PollUntil({session.get()}, [&] { return std::string(sheet.GetName().GetCString()) == "Aria"; }))
            code = 22;
        else if (write(seen, "s", 1) != 1 ||
                 !PollUntil({session.get()}, [&] { return std::string(sheet.GetName().GetCString()) == "Aria of the Hall"; }))
            code = 23;
        // Reached on every path, so the host sees a proper leave even after a failed step.
        session->Close();
        return code;
    });
}

TEST_F(HostedGameTest, AJoiningClientReceivesItsCharacterSheetThroughTheRemoteCall)
{
    int go[2], seen[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(seen), 0);
    // A fork copies only the calling thread. A lock held by another thread at that moment would
    // stay locked in the child for good, hence the fork before StartGame.
    CChildProcessGuard client(StartClient(go[0], seen[1]));  // before the host has any threads
    // Character 0 belongs to the host's player and character 1 to the client, so the profile below
    // goes to m_characters[1].
    StartGame(2);
    auto& profile = *new CAICharacterProfile;  // the character's from now on
    m_characters[1]->AddAI(&profile);
    profile.SetUserAssignedName("Aria");
    ASSERT_EQ(write(go[1], "g", 1), 1);

    // The list of sessions is empty because HostFrame polls the host itself.
    ASSERT_TRUE(PollUntil({}, [&] {
        HostFrame();
        // The count is tested first: Record(1) may be used only once a second connection exists.
        return Callbacks().GetPlayerCount() == 2 &&
               std::string(Record(1).GetCharacterDataBaseline().GetName().GetCString()) == "Aria";
    }));
    CStr players;
    m_host->GetPlayersInfo(players);
    // The remote player's ping varies, so the comparison stops just before its value; the host's
    // own ping is 0.
    EXPECT_EQ(std::string(players.GetCString()).rfind("\\name_0\\Host\\ping_0\\0\\name_1\\Client\\ping_1\\", 0), 0u)
        << players.GetCString();
    CStr info;
    m_host->GetInfo(info);
    // The map name comes first because the callbacks add their keys before the session adds its
    // own. The 5 is the settings record's initial value, since StartGame sets no limit.
    EXPECT_EQ(std::string(info.GetCString()), "\\mapname\\Hall\\gamemode\\openplaying\\hostport\\" +
                                                  std::to_string(TestSessionPort()) + "\\numplayers\\2\\maxplayers\\5");

    ASSERT_TRUE(PollUntil({}, [&] {
        HostFrame();
        return HasByte(seen[0]);
    }));
    // Renamed only after the client has reported the first name. An earlier change could overtake
    // it, and the client would wait for "Aria" in vain and end with 22.
    profile.SetUserAssignedName("Aria of the Hall");
    // The host's frames have to go on while waiting, because they send the renamed sheet that the
    // child needs before it can end.
    EXPECT_EQ(client.Wait(std::chrono::seconds(120), [&] { HostFrame(); }), 0);
    for (int end : {go[0], go[1], seen[0], seen[1]}) close(end);
}

}  // namespace

namespace {

// The rules data of the experience round trip: levels at 0, 1000 and 3000 with the first perk at
// level 3, experience at 100 percent, a "Strength" attribute and the perk "Mighty" that adds 2 to it.
void PutExperienceRules()
{
    // Missing folders are made first, as opening a file stream does not create them.
    auto put = [](const std::string& path, const std::string& text) {
        const std::filesystem::path file = std::filesystem::path("Data/Resources") / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    };
    // With these thresholds 999 points are still level 1, 1000 give level 2 and 3000 give level 3,
    // the first level with a perk.
    put("CharacterLevels.txt", "CCharacterLevels\n{\nFirst Perk Level=3\nCharacter Levels=Array\n{\n"
                               "Level=CCharacterLevelInfo\n{\nExperience Points Needed=0\n}\n"
                               "Level=CCharacterLevelInfo\n{\nExperience Points Needed=1000\n}\n"
                               "Level=CCharacterLevelInfo\n{\nExperience Points Needed=3000\n}\n}\n}\n");
    put("Derived Character Attributes/Experience Points Percent.DerivedCharacterAttribute",
        "CDerivedCharacterAttribute\n{\nExpression=CConstant\n{\nConstant Value=100\n}\n}\n");
    put("Character Attributes/Strength.CharacterAttribute", "CCharacterAttribute\n{\n}\n");
    put("Plain.Race", "CRace\n{\n}\n");  // every attribute 15
    put("Perks/Mighty.Perk",
        "CCharacterPerk\n{\nPlugIn Behaviors=Array\n{\nPlugIn Behavior=CPlugInBehaviorModifyCharacterWhenSelected\n{\n"
        "Modifiers=Array\n{\nModifier=CCharacterModifierAttribute\n{\nModification Amount=CConstant\n{\n"
        "Constant Value=2\n}\nCharacter attribute to modify=Strength\n}\n}\n}\n}\n}\n");
    // The files are complete before any list is pointed at their folders, so a list cannot read
    // half the rules.
    CQURNLayerHolder::RegisterResourceFolders();
    GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
}

// The client of the round trip: waits for level 3 and 3000 experience with a perk to choose,
// chooses "Mighty" and waits for the sheet to list it with the +2; ends with 0 when all came.
pid_t StartExperienceClient(int go)
{
    return ForkSessionChild(go, [&] {
        setenv("DIRECTPLAY8_LOCAL_ADDRESS", "127.0.0.3", 1);
        // The client needs the same perk files as the host, because its choice is sent as an index
        // into the perk list and not as a name.
        PutExperienceRules();
        CQURNSessionCallbacks callbacks;
        std::unique_ptr<CNetSession> session(CreateNetSession(callbacks));
        const CCharacterClientData& sheet = GetLocalCharacterClientData();
        // The exit code is 31 when the join failed, 32 when the level, the points or the perk
        // offer did not come, and 33 when the chosen perk did not show on the sheet.
        int code = 0;
        const bool connected = session->PrepareObjects(false, nullptr) && session->Connect("127.0.0.2", nullptr, Player("Client"));
        callbacks.FlushToServer();  // the options written on connecting, as a game's first frame sends them
        if (!connected)
            code = 31;
        else if (!PollUntil({session.get()}, [&] {
                     return sheet.GetCharacterLevel() == 3 && sheet.GetExperiencePoints() == 3000 &&
                            sheet.IsAllowedToSelectAnotherPerk();
                 }))
            code = 32;
        else {
            // Read before the choice so that the later check is relative: a strength of 15 has to
            // become 17. An empty attribute list counts as 0.
            const std::int32_t strength = sheet.GetAttributesModified().GetCount() ? sheet.GetAttributesModified()[0] : 0;
            CCharacterPerksWindow::SendPerkSelection(GetCharacterPerkList().FindIndexByName("Mighty", 0));
            // The choice only waits in the outgoing block until this flush, as no game frame runs
            // here to send it.
            callbacks.FlushToServer();
            if (!PollUntil({session.get()}, [&] {
                    return sheet.GetSelectedPerks().GetCount() == 1 && !sheet.IsAllowedToSelectAnotherPerk() &&
                           sheet.GetAttributesModified()[0] == strength + 2;
                }))
                code = 33;
        }
        session->Close();
        return code;
    });
}

// Covers the full circle: an action on the host gives points, the sheet carries them to the
// client, the perk choice travels back, and the next sheet brings the changed attribute.
TEST_F(HostedGameTest, ASlainMonstersExperienceAndAChosenPerkReachTheClientsSheet)
{
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    CChildProcessGuard client(StartExperienceClient(go[0]));  // before the host has any threads
    PutExperienceRules();
    StartGame(2);
    for (CLayerPart* character : m_characters) {
        auto* profile = new CAICharacterProfile;  // the character's from now on
        profile->ResetToDefaults();
        character->AddAI(profile);
        profile->InitializeStats(false);
        profile->SetActor(character);
    }
    CLayer* map = m_game->GetCurrentActiveLayer();
    ASSERT_NE(map, nullptr);
    auto* monster = new CEntityDestructable;
    monster->ResetToDefaults();
    // The monster is not added to m_characters: the map owns it, and TearDown must not delete it
    // as well.
    map->AddLayerPart(monster);  // the map's
    // Exactly the threshold of level 3, and at 100 percent no point is lost on the way.
    SetExperiencePointsOf(*monster, 3000);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    // The client has to be a player before the action runs, since the points go to the players and
    // player 1's profile is read right after.
    ASSERT_TRUE(PollUntil({}, [&] {
        HostFrame();
        return Callbacks().GetPlayerCount() == 2;
    }));

    // The monster's death action.
    CGiveExperiencePointsToAllPlayersAction death;
    death.ResetToDefaults();
    EXPECT_TRUE(death.Execute(map, monster, nullptr, m_characters[0]));
    // Checked on the host before another frame runs, so a failure here lies in the action or the
    // rules and not in the sending.
    EXPECT_EQ(CAICharacterProfile::GetPlayerProfile(1)->GetCharacterLevel(), 3);

    // An unchanged update sends nothing; the perk's call arrives through the host's poll.
    EXPECT_EQ(client.Wait(std::chrono::seconds(120), [&] { HostFrame(); }), 0);
    EXPECT_EQ(CAICharacterProfile::GetFromLayerPart(m_characters[0])->GetSelectedPerks().GetCount(), 0u)
        << "the choice counts for the sender's character only";
    for (int end : go) close(end);
}

}  // namespace
