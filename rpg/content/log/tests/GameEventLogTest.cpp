// The event log: which list each type and source reaches, wrapping and the 60-line limit, what
// the server sends to remote players, what a client's handler accepts, and chat lines.
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RecordingSession.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/session/net/readers/ChatReaders.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/holder/LayerHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using EList = CGameCharacterEventLog::EList;

// Tests that need no session work on m_log directly; the others use the log that GetLocalEventLog
// finds. TearDown puts the program-wide state back, also after a failed ASSERT has left a test
// early.
class GameEventLogTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        m_log.ResetToDefaults();
    }
    void TearDown() override
    {
        // The recording session is a local of its test, so the pointer to it must not outlast that
        // test. The next line makes this machine the one that runs the session again, which is
        // what the server test relies on without setting it.
        SetRemoteCallSession(nullptr);
        SetGameNetworkState(false, true);
        RolePlayingDataTest::TearDown();
    }
    std::vector<std::uint32_t> Counts() const
    {
        std::vector<std::uint32_t> counts;
        for (std::uint32_t list = 0; list < CGameCharacterEventLog::kListCount; ++list)
            counts.push_back(m_log.GetCount(static_cast<EList>(list)));
        return counts;
    }

    CGameCharacterEventLog m_log;
};

TEST_F(GameEventLogTest, TypesAndSourcesChooseTheirLists)
{
    // Type 3 from source 2 fills only the third dialogue list. Type 2 from source 4 is outside 0
    // to 3 and fills none, while type 12 from source 3 still reaches combat, because the source
    // matters to dialogue alone. 13 is the highest value the network field can carry and is no
    // event type.
    const struct {
        std::int32_t               type, source;
        std::vector<std::uint32_t> counts;  // dialogue 0 to 3, combat, chat
    } cases[] = {
        {2, -1, {1, 1, 1, 1, 0, 0}}, {3, 2, {0, 0, 1, 0, 0, 0}}, {2, 4, {0, 0, 0, 0, 0, 0}}, {4, 0, {0, 0, 0, 0, 0, 1}},
        {5, 0, {0, 0, 0, 0, 1, 0}},  {12, 3, {0, 0, 0, 0, 1, 0}}, {9, 0, {0, 0, 0, 0, 0, 0}}, {13, 0, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        m_log.Clear(true);
        m_log.AddEventLocal(c.type, "Hello", c.source, true);
        EXPECT_EQ(Counts(), c.counts) << "type " << c.type << " source " << c.source;
    }
    // The facade drops the types no list keeps before making their text reach anyone.
    for (std::int32_t type = -1; type <= 14; ++type) {
        // The range runs past both ends of the enum. IsEventTypeLogged has to agree with what
        // AddEventLocal really keeps, so a type added to one must be added to the other. Source -1
        // is used because a dialogue type with an unknown source would reach no list and look
        // unlogged.
        m_log.Clear(true);
        m_log.AddEventLocal(type, "Hello", -1, false);
        const std::vector<std::uint32_t> none(CGameCharacterEventLog::kListCount, 0);
        EXPECT_EQ(IsEventTypeLogged(type), Counts() != none) << "type " << type;
    }
}

TEST_F(GameEventLogTest, TextIsWrappedAtTheWindowWidthAndEachListKeepsItsLastSixtyLines)
{
    // Each break ends a line, so the text gives three entries at indexes 0 to 2, and each entry
    // carries the type of the whole event.
    m_log.AddEventLocal(kEventTypeEvent, "one\ntwo\nthree\n", -1, false);
    ASSERT_EQ(m_log.GetCount(CGameCharacterEventLog::kCombat), 3u) << "no empty line for the last break";
    EXPECT_STREQ(m_log.GetEntry(CGameCharacterEventLog::kCombat, 2)->m_Description.GetCString(), "three");
    EXPECT_EQ(m_log.GetEntry(CGameCharacterEventLog::kCombat, 2)->m_nType, kEventTypeEvent);

    m_log.Clear(false);
    // At 10 pixels a letter at most 33 letters fit into 339 pixels, so 60 need at least two lines.
    // There is no space to break at, so the wrapping has to split the word itself.
    const std::string wide(60, 'x');  // 600 pixels in the test font
    m_log.AddEventLocal(kEventTypeChat, wide.c_str(), 0, false);
    // The widths are measured with the font the log wraps in; another font would make the
    // comparison below meaningless.
    CFont* font = GetFontList()->GetAt(GetFontList()->FindIndexByName("Dialog Window Font", 0));
    ASSERT_NE(font, nullptr);
    ASSERT_GE(m_log.GetCount(CGameCharacterEventLog::kChat), 2u) << "chat survives a clear without it";
    for (std::uint32_t i = 0; i < m_log.GetCount(CGameCharacterEventLog::kChat); ++i) {
        const CStr& line = m_log.GetEntry(CGameCharacterEventLog::kChat, i)->m_Description;
        EXPECT_LE(font->GetTextWidth(line.GetCString(), line.GetLength()), CGameCharacterEventLog::kWrapWidth);
    }

    m_log.Clear(true);
    // The 61st line pushes out "1", which leaves "2" at index 0 and "61" at index 59: the order is
    // oldest first.
    for (int i = 1; i <= 61; ++i) m_log.AddEventLocal(kEventTypeCombat, std::to_string(i).c_str(), -1, false);
    ASSERT_EQ(m_log.GetCount(CGameCharacterEventLog::kCombat), 60u);
    EXPECT_STREQ(m_log.GetEntry(CGameCharacterEventLog::kCombat, 0)->m_Description.GetCString(), "2");
    EXPECT_STREQ(m_log.GetEntry(CGameCharacterEventLog::kCombat, 59)->m_Description.GetCString(), "61");
    // The lines were added with flash false, and the list still counts as changed.
    EXPECT_TRUE(m_log.HasChanged(CGameCharacterEventLog::kCombat));
}

TEST_F(GameEventLogTest, TheServerLogsForPlayerZeroAndSendsOnceToEachRemotePlayer)
{
    std::unique_ptr<CEntityBase> host(new CEntityBase), guest(new CEntityBase);
    host->ResetToDefaults();
    guest->ResetToDefaults();
    // Only the host gets a profile, since its log is kept there. The guest needs none on this
    // machine because its line is sent away.
    host->AddAI(new CAICharacterProfile);  // the host's character's from now on
    CLayerHolder::SetPlayers(2, {host.get(), guest.get()});
    CRecordingSession session;
    SetRemoteCallSession(&session);

    CGameEventLog::GetInstance().AddEvent(kEventTypeCriticalHitVerbose, "Crit", nullptr, -1);
    EXPECT_EQ(session.m_nBlocks[1], 0) << "type 9 is sent to nobody";
    // A null character addresses both players: player 0 gets the line in the local log and no
    // block, player 1 gets exactly one block.
    CGameEventLog::GetInstance().AddEvent(kEventTypeEvent, "The gate opens", nullptr, -1);
    EXPECT_EQ(session.m_nBlocks[0], 0) << "player 0 is this machine";
    EXPECT_EQ(session.m_nBlocks[1], 1);
    CGameCharacterEventLog* hostLog = GetLocalEventLog();
    ASSERT_NE(hostLog, nullptr);
    ASSERT_EQ(hostLog->GetCount(CGameCharacterEventLog::kCombat), 1u);

    SetRemoteCallSession(nullptr);
    // The same process now plays the client, so GetLocalEventLog switches from the profile's log
    // to the program-wide one. The ASSERT_NE below makes sure that the line is not simply found in
    // the host's log.
    SetGameNetworkState(true, false);  // now the client reads what it was sent
    CGameCharacterEventLog* clientLog = GetLocalEventLog();
    ASSERT_NE(clientLog, hostLog);
    // The program-wide log outlives a single test, so lines from an earlier one must go before
    // counting.
    clientLog->Clear(true);
    HandleClientAddEvent(session.m_Blocks[1]);
    ASSERT_EQ(clientLog->GetCount(CGameCharacterEventLog::kCombat), 1u);
    EXPECT_STREQ(clientLog->GetEntry(CGameCharacterEventLog::kCombat, 0)->m_Description.GetCString(), "The gate opens");
    // The holder was given plain pointers to characters this test owns, so it is emptied before
    // they are destroyed.
    CLayerHolder::SetPlayers(0, {});
}

TEST_F(GameEventLogTest, AClientAcceptsOnlyTheSourcesAndTypesItKnows)
{
    SetGameNetworkState(true, false);
    CGameCharacterEventLog* log = GetLocalEventLog();
    log->Clear(true);
    // Source -1 puts one line in each of the four dialogue lists, hence 4. Sources 9 and -7 reach
    // none, and types 40 and -3 reach no list once they have passed through the bounded field.
    // Type 12 from source 5 is still kept, as combat lines ignore the source.
    const struct {
        std::int32_t type, source;
        std::uint32_t dialogs, combat;
    } cases[] = {{2, -1, 4, 0}, {2, 9, 0, 0}, {3, -7, 0, 0}, {40, 0, 0, 0}, {-3, 0, 0, 0}, {12, 5, 0, 1}};
    for (const auto& c : cases) {
        log->Clear(true);
        CMessageBlock block;
        WriteClientAddEvent(block, c.type, "Line", c.source);
        HandleClientAddEvent(block);
        std::uint32_t dialogs = 0;
        for (std::uint32_t list = CGameCharacterEventLog::kDialog0; list <= CGameCharacterEventLog::kDialog3; ++list)
            dialogs += log->GetCount(static_cast<EList>(list));
        EXPECT_EQ(dialogs, c.dialogs) << c.type << " from " << c.source;
        EXPECT_EQ(log->GetCount(CGameCharacterEventLog::kCombat), c.combat) << c.type << " from " << c.source;
    }
    // Every value up to the bound, 13 included, must come back unchanged. The type is the first
    // field of the block, so it can be read without the text and source behind it.
    for (std::uint32_t type = 0; type <= 13; ++type) {
        CMessageBlock block;
        WriteClientAddEvent(block, static_cast<std::int32_t>(type), "", 0);
        EXPECT_EQ(block.ReadTruncated(13), type);
    }
}

TEST_F(GameEventLogTest, AChatLineFromTheServerIsKeptInTheChatList)
{
    // The game object shows the line, in its local player's log.
    CTestQurnGame game;
    // The local log belongs to player character 0, so that character has to exist before the log
    // is asked for.
    game.GetPlayerCharacters().Add(game.CreatePlayerCharacter(0));
    CGameCharacterEventLog* log = GetLocalEventLog();
    ASSERT_NE(log, nullptr);
    log->Clear(true);
    CMessageBlock block;
    // The order is the one the chat reader expects: the text, with the speaker's name already in
    // it, then an index into the font list.
    block.WriteString("Ann: hello");
    block.WriteListIndex(0, *GetFontList());
    CChatMessageFromServerBlockReader::Get().Read(block);
    ASSERT_EQ(log->GetCount(CGameCharacterEventLog::kChat), 1u);
    EXPECT_STREQ(log->GetEntry(CGameCharacterEventLog::kChat, 0)->m_Description.GetCString(), "Ann: hello");
    EXPECT_EQ(log->GetCount(CGameCharacterEventLog::kCombat), 0u);
    log->Clear(false);
    EXPECT_EQ(log->GetCount(CGameCharacterEventLog::kChat), 1u) << "a new map keeps the chat";
}

}  // namespace
