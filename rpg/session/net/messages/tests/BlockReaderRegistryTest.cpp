/*
 * Checks that a reader is in the shared registry exactly while it exists, and that a message block
 * takes its reader list from that registry by direction. Constructing a reader enters it and
 * destroying it removes it, so the tests keep their readers as locals and build the lists while
 * those are alive. Remote calls are readers too, and get their direction from their name.
 */
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class CNamedReader : public CBlockReader {
public:
    CNamedReader(const char* name, std::uint32_t kind) : CBlockReader(name, kind) {}
    void Read(CMessageBlock&) override {}
};

bool IsRegistered(const CBlockReader* reader)
{
    const auto& registry = CBlockReader::GetRegistry();
    return std::find(registry.begin(), registry.end(), reader) != registry.end();
}

bool IsListed(const CMessageBlock& block, const CBlockReader* reader)
{
    for (std::uint32_t i = 0; i < block.GetReaderCount(); ++i)
        if (block.GetReader(i) == reader) return true;
    return false;
}

void Handle(CMessageBlock&) {}

}  // namespace

TEST(BlockReaderRegistry, AReaderLeavesTheRegistryWhenDestroyed)
{
    const CBlockReader* gone = nullptr;
    {
        CNamedReader reader("CRegistryTest::Client_Short", 2);
        // The address is kept only to be compared with registry entries; nothing reads through it
        // once the reader is gone.
        gone = &reader;
        EXPECT_TRUE(IsRegistered(gone));
    }
    EXPECT_FALSE(IsRegistered(gone));
    CMessageBlock block;
    block.BuildReaderList(2);
    EXPECT_FALSE(IsListed(block, gone));
}

TEST(BlockReaderRegistry, EachDirectionListsItsOwnReadersFromTheRegistry)
{
    CNamedReader toClients("CRegistryTest::Client_Only", 2);
    CNamedReader toServer("CRegistryTest::Server_Only", 1);
    CNamedReader both("CRegistryTest::Both", 3);
    CMessageBlock serverToClient, clientToServer;
    // Kinds act as bits: 3 & 2 and 3 & 1 are both non-zero, so the reader of kind 3 is listed both
    // ways, while 1 & 2 is 0.
    serverToClient.BuildReaderList(2);
    clientToServer.BuildReaderList(1);
    EXPECT_TRUE(IsListed(serverToClient, &toClients));
    EXPECT_FALSE(IsListed(serverToClient, &toServer));
    EXPECT_TRUE(IsListed(serverToClient, &both));
    EXPECT_TRUE(IsListed(clientToServer, &toServer));
    EXPECT_FALSE(IsListed(clientToServer, &toClients));
    EXPECT_TRUE(IsListed(clientToServer, &both));
}

TEST(BlockReaderRegistry, ARemoteCallIsReadWhereItsNameSays)
{
    const struct {
        const char*   name;
        std::uint32_t kind;
    } cases[] = {
        {"CRegistryTest::Server_FromClient", CFunctionBlockReader::kServerCallKind},
        {"CRegistryTest::Client_FromServer", CFunctionBlockReader::kClientCallKind},
        {"CRegistryTest::Server", CFunctionBlockReader::kClientCallKind},  // no "Server_" handler
    };
    for (const auto& c : cases) {
        const CFunctionBlockReader call(c.name, &Handle);
        EXPECT_EQ(call.GetKind(), c.kind) << c.name;
        EXPECT_EQ(CFunctionBlockReader::Find(c.name), &call);
    }
    // The call made in each pass of the loop was destroyed at the end of that pass, so its name no
    // longer finds anything.
    EXPECT_EQ(CFunctionBlockReader::Find("CRegistryTest::Server_FromClient"), nullptr);
}
