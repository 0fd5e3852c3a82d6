/*
 * Reads a received message block by block until its data ends, or until a short read or an
 * SMalformedMessage marks it as malformed.
 */
#include "rpg/session/net/PeerMessage.h"

#include "rpg/session/net/MessageBlock.h"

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
    // A caught rejection falls through to here, so the peer mark is cleared for malformed messages
    // too.
    block.SetPeerInput(false);
    return sound;
}

CStr ReadPeerText(CMessageBlock& block)
{
    CStr text(block.ReadCString());
    if (block.WasShortRead()) block.RejectMessage();
    return text;
}
