// Feeds received messages to the block dispatch as a peer's data: a run of messages on one
// stream (each prefixed here by a 16-bit length), read by readers of text, bits and list
// references and by the remote call that brings a client its character sheet. Whatever arrives,
// reading ends with an answer, never with the process's exit.
// Inputs up to 64 KiB: a run of messages, as the size check below.
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class CNameList : public CVirtualArray {
public:
    explicit CNameList(std::uint32_t count)
    {
        for (std::uint32_t i = 0; i < count; ++i)
            m_Names.push_back("Name " + std::to_string(i));
    }
    const char* GetItemName(std::uint32_t index) const override { return index < m_Names.size() ? m_Names[index].c_str() : nullptr; }
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Names.size()); }

private:
    std::vector<std::string> m_Names;
};

CNameList g_Names(5);

class CTextReader : public CBlockReader {
public:
    CTextReader() : CBlockReader("Fuzz::Client_Text", 3) {}
    void Read(CMessageBlock& block) override
    {
        std::uint32_t value;
        block.ReadU32(value);
        block.ReadCString();
    }
} g_Text;

class CBitsReader : public CBlockReader {
public:
    CBitsReader() : CBlockReader("Fuzz::Client_Bits", 3) {}
    void Read(CMessageBlock& block) override
    {
        const std::uint32_t count = block.ReadBits(3);
        for (std::uint32_t i = 0; i < count; ++i)
            block.ReadTruncated(block.ReadBits(5));
    }
} g_Bits;

class CListReader : public CBlockReader {
public:
    CListReader() : CBlockReader("Fuzz::Client_List", 3) {}
    void Read(CMessageBlock& block) override
    {
        if (block.ReadListIndex(g_Names) >= g_Names.GetCount())
            std::abort();
    }
} g_List;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    CBlockReader* readers[] = {&g_List, &g_Text, &g_Bits,
                               CFunctionBlockReader::Find("CNetPlayerInfoQURN::Client_ReciveCharacterData")};
    if (!readers[3])
        std::abort();
    GetLocalCharacterClientData().Reset();
    CMessageBlock block;
    block.BuildReaderList(2, readers, 4);
    while (size >= 2) {
        const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
        if (!ReadPeerMessage(block, data + 2, static_cast<std::uint32_t>(length)))
            break;  // the peer would be dropped here
        if (block.GetReadPosition() > block.GetSize())
            std::abort();
        data += 2 + length;
        size -= 2 + length;
    }
    return 0;
}
