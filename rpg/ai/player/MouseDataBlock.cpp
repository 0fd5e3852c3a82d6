/*
 * Carries the mouse state from client to server through one global reader object. On the client
 * SendMouseDataToServer begins a block with it and WriteMouseData fills the payload; on the server
 * its Read finds the sender, ReadMouseData decodes and bounds the values, and they are stored in
 * the controller of the sender's character.
 */
#include "rpg/ai/player/MouseDataBlock.h"

#include "rpg/ai/player/PointClickAI.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>

namespace {

// Writer and reader share this width, which holds values 0 to 7; a change on one end alone would
// misplace the over-map bit.
constexpr std::uint32_t kInputBits = 3;
constexpr std::uint32_t kUnreliableDelivery = 2;

std::int32_t Bounded(std::uint32_t raw)
{
    // The cast brings back the sign before the clamp: 0xFFFFFFFF becomes -1 and passes, while
    // 0x80000000 becomes -2147483648 and is raised to -1073741824.
    const auto value = static_cast<std::int32_t>(raw);
    return std::clamp(value, -SMouseData::kCoordinateLimit, SMouseData::kCoordinateLimit);
}

// The reader of the clients' mouse blocks, on the server.
class CMouseDataBlockReader : public CBlockReader {
public:
    CMouseDataBlockReader() : CBlockReader("ReadMouseDataUpdateFromCientBlockReader", CFunctionBlockReader::kServerCallKind) {}

    std::uint32_t GetDeliveryMode() const override { return kUnreliableDelivery; }
    void          Read(CMessageBlock& block) override
    {
        const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
        // Without session callbacks the sender is -1, and the block is dropped after reading.
        ReadMouseDataFromClient(block, callbacks ? static_cast<std::int32_t>(callbacks->GetCurrentSender()) : -1);
    }
};

CMouseDataBlockReader g_MouseDataReader;

}  // namespace

void WriteMouseData(CMessageBlock& block, const SMouseData& data)
{
    block.WriteU32(static_cast<std::uint32_t>(data.x));
    block.WriteU32(static_cast<std::uint32_t>(data.y));
    block.WriteBits(data.input, kInputBits);
    block.WriteBits(data.overMap ? 1u : 0u, 1);
}

bool ReadMouseData(CMessageBlock& block, SMouseData& data)
{
    std::uint32_t x = 0, y = 0;
    // The fields are assigned after the length checks, so a false return leaves data as it was.
    if (!block.ReadU32(x) || !block.ReadU32(y)) return false;
    // A bit read past the end finds filler, so the bits must lie within the block's bytes.
    if (!block.HasMoreData()) return false;
    data.x = Bounded(x);
    data.y = Bounded(y);
    data.input = block.ReadBits(kInputBits);
    data.overMap = block.ReadBits(1) != 0;
    return true;
}

void ReadMouseDataFromClient(CMessageBlock& block, std::int32_t sender)
{
    SMouseData data;
    // The read stands first in the test, so the payload is consumed even when there is no sender.
    if (!ReadMouseData(block, data) || sender < 0) return;
    CLayerPart* character = CLayerHolder::GetPlayerCharacter(static_cast<std::uint32_t>(sender));
    auto*       controller =
        character ? static_cast<CPointClickAI*>(character->FindAI(CPointClickAI::GetStaticClassInfo(), false)) : nullptr;
    if (controller) controller->StoreMouseData(data.x, data.y, data.input, data.overMap);
}

void SendMouseDataToServer(const SMouseData& data)
{
    CLayerHolder* session = CLayerHolder::GetSession();
    if (!session || !session->GetCurrentActiveLayer()) return;
    CMessageBlock* block = g_MouseDataReader.BeginBlockToServer();
    if (!block) return;
    // A copy is changed, so the caller's inputs stay as they were.
    SMouseData sent = data;
    if (!sent.overMap) sent.input = 0;
    WriteMouseData(*block, sent);
}
