// Blocks of a reader in the game's player blocks that go through the game's callbacks: the
// block to the server, and one player's block to the player.
#include "rpg/session/net/connections/GameSessionCallbacks.h"

CMessageBlock* CBlockReader::BeginBlockToServer() const
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    CMessageBlock* block = callbacks ? callbacks->GetToServerBlock() : nullptr;
    if (block) block->BeginBlock(*this, GetDeliveryMode());
    return block;
}

CMessageBlock& CBlockReader::BeginBlockInRecord(CGameConnection& record) const
{
    CMessageBlock& block = record.GetServerToClientBlock();
    block.BeginBlock(*this, GetDeliveryMode());
    return block;
}
