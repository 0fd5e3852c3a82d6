#include "rpg/ai/player/AnimatedCursorStub.h"

#include "rpg/screens/common/AnimatedCursor.h"
#include "rpg/screens/common/AnimatedCursorManager.h"
#include "rpg/session/net/MessageBlock.h"
#include "rpg/session/net/RemoteCall.h"

namespace {

void ReceiveNewValues(CMessageBlock& block)
{
    const bool restart = block.ReadBits(1) != 0;
    GetMouseAnimatedCursorManager().Receive(restart, block.ReadListIndex(GetAnimatedCursorList()));
}

CFunctionBlockReader g_ReceiveNewValues("CMouseAnimatedCursorManagerRemoteStub::Client_ReciveNewValues",
                                        ReceiveNewValues);

}  // namespace

void CMouseAnimatedCursorManagerRemoteStub::SendIfChanged(std::uint32_t player)
{
    if (m_bRestartRequested || m_nCursor != m_nLastSent) {
        if (CMessageBlock* block = g_ReceiveNewValues.BeginBlockToClient(player)) {
            block->WriteBits(m_bRestartRequested, 1);
            block->WriteListIndex(m_nCursor, GetAnimatedCursorList());
        }
    }
    m_bRestartRequested = 0;
    m_nLastSent = m_nCursor;
}
