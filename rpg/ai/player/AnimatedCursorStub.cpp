#include "rpg/ai/player/AnimatedCursorStub.h"

#include "rpg/core/shell/ShownTextTrace.h"
#include "rpg/screens/common/AnimatedCursor.h"
#include "rpg/screens/common/AnimatedCursorManager.h"
#include "rpg/session/net/MessageBlock.h"
#include "rpg/session/net/RemoteCall.h"

namespace {

// The cursor's name as the player's pointer shows it: "none" for entry 0 and past the list.
const char* CursorName(std::uint32_t cursor)
{
    CNamedResourceList<CMouseAnimatedCursor>& list = GetAnimatedCursorList();
    return cursor != 0 && cursor < list.GetCount() ? list.GetItemName(cursor) : "none";
}

void ReceiveNewValues(CMessageBlock& block)
{
    const bool          restart = block.ReadBits(1) != 0;
    const std::uint32_t cursor = block.ReadListIndex(GetAnimatedCursorList());
    TraceShownText("pointer", CursorName(cursor));
    GetMouseAnimatedCursorManager().Receive(restart, cursor);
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
