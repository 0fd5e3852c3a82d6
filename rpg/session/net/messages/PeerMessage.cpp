/*
 * Feeds a peer's bytes to the block's readers until the data ends, a read falls short or a
 * malformed message throws, and cuts strings to the caller's bound.
 */
#include "rpg/session/net/messages/PeerMessage.h"

#include "rpg/session/net/messages/MessageBlock.h"

#include <cstring>

bool ReadPeerMessage(CMessageBlock& block, const std::uint8_t* data, std::uint32_t size)
{
    block.Reset();
    block.AppendBytes(data, size);
    block.SetPeerInput(true);
    bool sound = true;
    try {
        while (sound && block.HasMoreData()) {
            block.ReadBlock();
            sound = !block.WasShortRead();
        }
    } catch (const CMessageBlock::SMalformedMessage&) {
        sound = false;
    }
    // The caught exception ends up here too, so peer mode is off again before the caller gets its
    // answer.
    block.SetPeerInput(false);
    return sound;
}

CStr ReadPeerText(CMessageBlock& block, std::uint32_t maxLength)
{
    const char* text = block.ReadCString();
    if (block.WasShortRead()) block.RejectMessage();
    const void* end = std::memchr(text, 0, maxLength);  // stops at the terminator
    return CStr(text, static_cast<int>(end ? static_cast<const char*>(end) - text : maxLength));
}
