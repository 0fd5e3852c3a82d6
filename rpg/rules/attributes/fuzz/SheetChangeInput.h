#pragma once
// What the character sheet's fuzz targets share: the change message that a sheet filled after a
// change sends over a baseline sheet, and the reading of one input through the client's handler
// of "CNetPlayerInfoQURN::Client_ReciveCharacterData" over a local copy of the baseline. The
// input's first byte chooses between the rest as the whole body and the real change message cut
// to the input's length. Inputs of more than 64 KiB are passed over.

#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

inline const CFunctionBlockReader& SheetCall()
{
    const CFunctionBlockReader* call = CFunctionBlockReader::Find("CNetPlayerInfoQURN::Client_ReciveCharacterData");
    if (!call) std::abort();
    return *call;
}

inline std::vector<std::uint8_t> SheetChange(const CCharacterClientData& changed, const CCharacterClientData& baseline)
{
    CMessageBlock block;
    block.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    changed.WriteToMessage(block, &baseline);
    return std::vector<std::uint8_t>(block.GetData(), block.GetData() + block.GetSize());
}

// Reads the input into the local sheet; false (nothing read) for an empty or oversized input.
inline bool ReadSheetInput(const std::uint8_t* data, std::size_t size, const CCharacterClientData& baseline,
                           const std::vector<std::uint8_t>& change)
{
    if (size < 1 || size > (1u << 16)) return false;
    GetLocalCharacterClientData().CopyPropertiesFrom(baseline);
    CMessageBlock toClient;
    toClient.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    if (!toClient.BeginBlock(SheetCall(), SheetCall().GetDeliveryMode())) std::abort();
    if (data[0] & 1)
        toClient.WriteBytes(data + 1, static_cast<std::uint32_t>(size - 1));
    else
        toClient.WriteBytes(change.data(), static_cast<std::uint32_t>(std::min(size - 1, change.size())));
    CMessageBlock atClient;
    atClient.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    ReadPeerMessage(atClient, toClient.GetData(), toClient.GetSize());
    return true;
}
