// The player-number store across restarts (a new store object over the same file).
#include "rpg/core/tests/TempFolder.h"
#include "rpg/screens/options/ClientPlayerIdentityStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Makes short-lived store objects over one Servers.txt in the working folder, so a value read back
// by a second object must have gone through the file. Both sides of an identity are covered: the
// [Host] section with the server's id and the numbers it handed out, and the [Game] section with
// the number held for a server. Later tests write the file by hand before a store is made, to give
// it odd values, a link or a full list.
class ClientPlayerIdentityStoreTest : public TempFolderTest {};

TEST_F(ClientPlayerIdentityStoreTest, NumbersAreNeverHandedOutTwiceAndTheServerIdStays)
{
    const std::uint32_t serverId = CClientPlayerIdentityStore().GetServerId();
    EXPECT_GE(serverId, 1u);
    EXPECT_LE(serverId, CClientPlayerIdentityStore::kLargestNumber);
    std::set<std::uint32_t> numbers;
    for (int restart = 0; restart < 20; ++restart) {
        CClientPlayerIdentityStore store;
        EXPECT_EQ(store.GetServerId(), serverId);
        const std::uint32_t number = store.DrawClientPlayerNumber();
        EXPECT_GE(number, 1u);
        // insert answers false in second for a number already in the set, so a repeat in any of
        // the 20 rounds fails here.
        EXPECT_TRUE(numbers.insert(number).second);
    }
    CClientPlayerIdentityStore store;
    for (const std::uint32_t number : numbers) EXPECT_TRUE(store.WasHandedOut(number));
    EXPECT_FALSE(store.WasHandedOut(0));

    // 0 stands for "no number for this server", which is why drawn numbers have to start at 1.
    EXPECT_EQ(store.GetNumberForServer(77), 0u);
    ASSERT_TRUE(store.SetNumberForServer(77, 1234));
    EXPECT_EQ(CClientPlayerIdentityStore().GetNumberForServer(77), 1234u);
}

TEST_F(ClientPlayerIdentityStoreTest, AServerIdOutsideItsRangeIsDrawnAgain)
{
    for (const char* stored : {"0", "2147483647", "-5", "text"}) {
        // The temporary stream truncates the old file and closes at the end of this statement, so
        // the store below reads just this round's value.
        std::ofstream("Servers.txt") << "[Host]\r\nServerID=" << stored << "\r\n";
        const std::uint32_t id = CClientPlayerIdentityStore().GetServerId();
        EXPECT_GE(id, 1u) << stored;
        EXPECT_LE(id, CClientPlayerIdentityStore::kLargestNumber) << stored;
    }
}

TEST_F(ClientPlayerIdentityStoreTest, AFileNameOrLinkLeadingOutOfTheFolderReadsAsMissing)
{
    std::filesystem::create_directory("inner");
    std::ofstream("outside.txt") << "[Game]\r\nClientPlayerID for ServerID 77=5\r\n";
    // The target is made absolute because a relative one would be resolved from inner, where the
    // link lies.
    std::filesystem::create_symlink(std::filesystem::absolute("outside.txt"), "inner/Servers.txt");
    std::filesystem::current_path("inner");
    EXPECT_EQ(CClientPlayerIdentityStore().GetNumberForServer(77), 0u) << "a link out of the folder";
    EXPECT_EQ(CClientPlayerIdentityStore("..\\outside.txt").GetNumberForServer(77), 0u) << "a name out of it";
    EXPECT_FALSE(CClientPlayerIdentityStore("..\\outside.txt").SetNumberForServer(77, 9));
    std::filesystem::current_path("..");
    // The same file, named plainly from its own folder, gives 5: the zeros above come from the
    // path and not from the contents.
    EXPECT_EQ(CClientPlayerIdentityStore("outside.txt").GetNumberForServer(77), 5u);
}

TEST_F(ClientPlayerIdentityStoreTest, TheFileKeepsTheLatestServersAndNumbersUpToItsBounds)
{
    // A file that holds as many of each as it keeps, the first of each the oldest.
    {
        std::ofstream file("Servers.txt");
        file << "[Host]\r\nServerID=5\r\n";
        for (std::size_t i = 1; i <= CClientPlayerIdentityStore::kMaxNumbersKept; ++i)
            file << "Used ClientPlayerID " << i << "=1\r\n";
        file << "[Game]\r\n";
        for (std::size_t i = 1; i <= CClientPlayerIdentityStore::kMaxServersKept; ++i)
            file << "ClientPlayerID for ServerID " << i << "=" << 100 + i << "\r\n";
    }
    // Measured after the block above has closed the stream; before that, part of the text could
    // still be in its buffer.
    const auto size = std::filesystem::file_size("Servers.txt");
    CClientPlayerIdentityStore store;
    ASSERT_TRUE(store.SetNumberForServer(2, 9)) << "a server it keeps: nothing goes";
    EXPECT_EQ(store.GetNumberForServer(1), 101u);
    ASSERT_TRUE(store.SetNumberForServer(1000, 7));
    EXPECT_EQ(store.GetNumberForServer(1000), 7u);
    EXPECT_EQ(store.GetNumberForServer(1), 0u) << "the oldest server made room";
    EXPECT_EQ(store.GetNumberForServer(2), 9u);
    EXPECT_EQ(store.GetNumberForServer(CClientPlayerIdentityStore::kMaxServersKept), 100u + CClientPlayerIdentityStore::kMaxServersKept);

    const std::uint32_t number = store.DrawClientPlayerNumber();
    EXPECT_TRUE(store.WasHandedOut(number));
    EXPECT_FALSE(store.WasHandedOut(1)) << "the oldest number made room";
    EXPECT_TRUE(store.WasHandedOut(2));
    // A new entry may have more digits than the one it replaces, so a few bytes of growth are
    // allowed.
    EXPECT_LT(std::filesystem::file_size("Servers.txt"), size + 32);
    EXPECT_EQ(store.GetServerId(), 5u);
}

}  // namespace
