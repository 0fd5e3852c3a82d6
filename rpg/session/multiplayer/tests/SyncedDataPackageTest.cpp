// Synced client data: what a package sends each player against the player's baseline, what the
// client keeps by package id, and how ids are handed out.
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The smallest payload for a package: two integers registered as properties, so a test can change
// one and leave the other alone to see what gets sent.
class CSyncedTestData : public CObject {
    DECLARE_CLASS_INFO(CSyncedTestData)

public:
    ~CSyncedTestData() override { DestroyOwnFields(); }
    std::int32_t m_nHealth = 0;
    std::int32_t m_nMana = 0;
};

IMPLEMENT_CLASS_INFO(CSyncedTestData, CObject, 1.0f)

void CSyncedTestData::RegisterProperties(CClassInfo& info)
{
    using C = CSyncedTestData;
    // The last two arguments bound the value. The tests use 1 to 25, well inside the bounds.
    info.AddProperty(new CIntProperty("Health", MemberOffset(&C::m_nHealth), 4, 0, 0, nullptr, -1000000, 1000000));
    info.AddProperty(new CIntProperty("Mana", MemberOffset(&C::m_nMana), 4, 0, 0, nullptr, -1000000, 1000000));
}

namespace {

// A network game of the local player alone; what a package sends player 0 lands in its block.
class SyncedDataPackageTest : public DataFolderTest {
protected:
    // The game comes first because Sent() reaches the server's block through it. The network state
    // set here makes SendChanges the path under test; the single-player test turns its first
    // argument back to false.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_game = std::make_unique<CTestLayerHolder>(800, 600);
        m_Client.BuildReaderList(2);
        SetGameNetworkState(true, true);
    }
    // Client records are reached through static functions and outlive a fixture, so they are
    // cleared here. Otherwise a later test could find a record left under an id that has come
    // round again.
    void TearDown() override
    {
        CSyncedToClientDataPackage::ClearClientPackages();
        SetGameNetworkState(false, true);
        m_game.reset();
        DataFolderTest::TearDown();
    }

    CMessageBlock& Sent() { return *m_game->GetSessionCallbacks().GetServerToClientBlock(0); }

    // GetOrCreate finds the object of an earlier Fill while the package still holds it, so a
    // second Fill overwrites the values instead of adding an object. After SendChanges has emptied
    // the package, a new object is made.
    static void Fill(CSyncedToClientDataPackage& package, std::int32_t health, std::int32_t mana)
    {
        auto* data = static_cast<CSyncedTestData*>(
            package.GetDataForWriting().GetOrCreate(CSyncedTestData::GetStaticClassInfo()));
        data->m_nHealth = health;
        data->m_nMana = mana;
    }

    // Reads what was sent as the client does, then empties the block; answers the bytes read.
    std::uint32_t Deliver()
    {
        // The bytes are copied out because the block is reset before they are read.
        const std::vector<std::uint8_t> bytes(Sent().GetData(), Sent().GetData() + Sent().GetSize());
        Sent().SkipToEnd();
        Sent().Reset();
        // The same m_Client reads every delivery of a test, so its list tables carry over from
        // message to message as on one stream.
        EXPECT_TRUE(ReadPeerMessage(m_Client, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
        return static_cast<std::uint32_t>(bytes.size());
    }

    static const CSyncedTestData* Received(std::uint32_t id)
    {
        // Null means that no message has made a record for this id yet, or that
        // ClearClientPackages removed it.
        CSyncedToClientDataPackage* record = CSyncedToClientDataPackage::FindClientPackage(id);
        return record ? static_cast<const CSyncedTestData*>(
                            record->GetCurrentData().FindByClass(CSyncedTestData::GetStaticClassInfo()))
                      : nullptr;
    }

    std::unique_ptr<CLayerHolder> m_game;
    CMessageBlock                 m_Client;
};

TEST_F(SyncedDataPackageTest, APlayerIsSentOnlyWhatDiffersFromWhatItHas)
{
    CSyncedToClientDataPackage package;
    Fill(package, 10, 20);
    EXPECT_TRUE(package.SendChanges(0)) << "the first send to a player carries everything";
    EXPECT_EQ(package.GetCurrentData().GetCount(), 0u) << "emptied for the next frame";
    const std::uint32_t whole = Deliver();
    ASSERT_NE(Received(package.GetId()), nullptr) << "an unknown id makes a client record";
    EXPECT_EQ(Received(package.GetId())->m_nHealth, 10);
    EXPECT_EQ(Received(package.GetId())->m_nMana, 20);

    Fill(package, 10, 20);
    EXPECT_FALSE(package.SendChanges(0));
    EXPECT_EQ(Sent().GetSize(), 0u) << "equal to the baseline: nothing";
    EXPECT_EQ(package.GetCurrentData().GetCount(), 0u);

    // Only Mana moves, from 20 to 25. Health must still read 10 on the client, which shows that a
    // partial message leaves the record's other values alone.
    Fill(package, 10, 25);
    EXPECT_TRUE(package.SendChanges(0));
    EXPECT_LT(Deliver(), whole) << "only the changed property";
    EXPECT_EQ(Received(package.GetId())->m_nHealth, 10);
    EXPECT_EQ(Received(package.GetId())->m_nMana, 25);

    // A player that leaves loses its baseline: the next player there (a new machine on a new
    // stream) gets everything again.
    CSyncedToClientDataPackage::DropBaselinesOfPlayer(0);
    EXPECT_EQ(package.GetBaseline(0), nullptr);
    CSyncedToClientDataPackage::ClearClientPackages();
    // Both ends forget their list tables together, because a message written against fresh tables
    // has to be read against fresh ones. The equality with the first size below needs this reset,
    // and also needs 20 and 25 to take equally many bytes.
    Sent().ResetListTables();
    m_Client.ResetListTables();
    Fill(package, 10, 25);
    EXPECT_TRUE(package.SendChanges(0));
    EXPECT_EQ(Deliver(), whole);
    ASSERT_NE(Received(package.GetId()), nullptr);
    EXPECT_EQ(Received(package.GetId())->m_nMana, 25);
}

TEST_F(SyncedDataPackageTest, ASinglePlayerGameKeepsItsDataInOneArray)
{
    // Undoes the network state that SetUp chose. With no network game, what Fill writes can be
    // read back through GetBaseline(0) without any send.
    SetGameNetworkState(false, true);
    CSyncedToClientDataPackage package;
    Fill(package, 1, 2);
    Fill(package, 3, 4);
    ASSERT_NE(package.GetBaseline(0), nullptr);
    EXPECT_EQ(package.GetBaseline(0)->GetCount(), 1u);
    EXPECT_EQ(static_cast<CSyncedTestData*>(package.GetBaseline(0)->GetAt(0))->m_nHealth, 3);
}

TEST_F(SyncedDataPackageTest, IdsWrapFrom65535To0AndSkipIdsStillHeld)
{
    auto held = std::make_unique<CSyncedToClientDataPackage>();
    const std::uint32_t kept = held->GetId();
    std::uint32_t last = kept;
    // Each temporary dies at the end of its statement and frees its id, so only the id of held
    // stays taken. The loop limit of 65536 ends the search even if 65535 never comes up.
    for (int i = 0; i < 0x10000 && last != 0xFFFF; ++i) last = CSyncedToClientDataPackage().GetId();
    ASSERT_EQ(last, 0xFFFFu);
    EXPECT_EQ(CSyncedToClientDataPackage().GetId(), 0u);
    while (last + 1 != kept) last = CSyncedToClientDataPackage().GetId();
    // With kept = 5, the loop above stops at 4. The next id in turn would be 5, which is held, so
    // 6 is handed out.
    EXPECT_EQ(CSyncedToClientDataPackage().GetId(), kept + 1) << "the held id is skipped";
}

}  // namespace
