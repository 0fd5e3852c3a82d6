/*
 * Sends a character sheet through the real remote call and reads it back as a client would, then
 * checks the text format of query answers. The fixture holds one block for each end of the
 * connection; both keep their list tables between messages, so messages must be received in the
 * order they were made. The client's sheet is a process-wide object, which is why it is reset
 * before and after each test.
 */
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/session/net/hosting/QueryAnswers.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const char kCall[] = "CNetPlayerInfoQURN::Client_ReciveCharacterData";

class CharacterDataCall : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetLocalCharacterClientData().Reset();
        m_toClient.BuildReaderList(CFunctionBlockReader::kClientCallKind);
        m_atClient.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    }
    void TearDown() override { GetLocalCharacterClientData().Reset(); }

    // The server's message of a sheet named `name` (against the sheet sent before, if any).
    std::vector<std::uint8_t> Message(const char* name, const CCharacterClientData* baseline)
    {
        auto* sheet = new CCharacterClientData;
        sheet->SetPropertyFromText("Name", name, nullptr);
        sheet->SetPropertyFromText("Hit Points", "12.5", nullptr);
        const CFunctionBlockReader* call = CFunctionBlockReader::Find(kCall);
        EXPECT_TRUE(call && m_toClient.BeginBlock(*call, call->GetDeliveryMode()));
        sheet->WriteToMessage(m_toClient, baseline);
        // Kept because the next message may use this sheet as its baseline. This also deletes the
        // sheet kept before, so a test that still needs that one must release it from m_sent
        // first.
        m_sent.reset(sheet);
        std::vector<std::uint8_t> bytes(m_toClient.GetData(), m_toClient.GetData() + m_toClient.GetSize());
        // Empties the block but keeps its list tables, so the next message names the call by index
        // only. The client can resolve that only after reading the first message.
        m_toClient.Reset();
        return bytes;
    }

    bool Receive(const std::vector<std::uint8_t>& bytes, std::size_t length)
    {
        return ReadPeerMessage(m_atClient, bytes.data(), static_cast<std::uint32_t>(length));
    }

    CMessageBlock                         m_toClient, m_atClient;
    std::unique_ptr<CCharacterClientData> m_sent;
};

}  // namespace

TEST_F(CharacterDataCall, TheClientsSheetTakesTheServersChanges)
{
    const std::vector<std::uint8_t> first = Message("Aria", nullptr);
    ASSERT_TRUE(Receive(first, first.size()));
    const CCharacterClientData& local = GetLocalCharacterClientData();
    EXPECT_STREQ(local.GetName().GetCString(), "Aria");
    EXPECT_EQ(local.GetHitPoints(), 12.5f);
    EXPECT_TRUE(local.IsAlive());

    // Against the first sheet only the name travels: what the client holds of the rest stays.
    std::unique_ptr<CCharacterClientData> before(m_sent.release());
    // Both of the server's sheets say 12.5, so a 3 that survives the second message shows that
    // unchanged hit points were not sent.
    GetLocalCharacterClientData().SetPropertyFromText("Hit Points", "3", nullptr);
    const std::vector<std::uint8_t> second = Message("Bo", before.get());
    ASSERT_TRUE(Receive(second, second.size()));
    EXPECT_STREQ(local.GetName().GetCString(), "Bo");
    EXPECT_EQ(local.GetHitPoints(), 3.0f);
}

TEST_F(CharacterDataCall, ACutMessageDropsThePeerAndLeavesTheSheetAlone)
{
    const std::vector<std::uint8_t> message = Message("Aria", nullptr);
    // Tries each proper prefix from one byte up to one byte short. The name must still be empty
    // each time, so a sheet that was read only in part is not applied.
    for (std::size_t length = 1; length < message.size(); ++length) {
        EXPECT_FALSE(Receive(message, length)) << length;
        EXPECT_STREQ(GetLocalCharacterClientData().GetName().GetCString(), "") << length;
    }
}

TEST(QueryAnswers, KeysAndValuesStandBetweenBackslashes)
{
    CStr text;
    AppendQueryKey(text, "hostname", "Hall");
    AppendQueryKey(text, "numplayers", 2);
    AppendQueryKey(text, "name_", 1u, "Bo");
    AppendQueryKey(text, "ping_", 1u, 40);
    EXPECT_STREQ(text.GetCString(), "\\hostname\\Hall\\numplayers\\2\\name_1\\Bo\\ping_1\\40");
}

TEST(QueryAnswers, ABackslashInAValueCannotStartAKey)
{
    CStr text;
    // A raw backslash would end the value and begin a new key, so each one is written as a forward
    // slash.
    AppendQueryKey(text, "name_", 0u, "Bo\\password\\0");
    EXPECT_STREQ(text.GetCString(), "\\name_0\\Bo/password/0");
}
