/*
 * The sending half writes the restart flag and the cursor index into a block for one player's
 * client. The receiving half, registered under the call's name, reads them back, traces the
 * cursor's name and passes both values to the mouse cursor manager.
 */
#include "rpg/ai/player/AnimatedCursorStub.h"

#include "rpg/core/shell/messages/ShownTextTrace.h"
#include "rpg/screens/common/AnimatedCursor.h"
#include "rpg/screens/common/AnimatedCursorManager.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"

namespace {

void ReceiveNewValues(CMessageBlock& block)
{
    // These reads mirror the writes in SendIfChanged: the flag's bit first, then the list index,
    // or the index would be decoded from the wrong bits.
    const bool          restart = block.ReadBits(1) != 0;
    const std::uint32_t cursor = block.ReadListIndex(GetAnimatedCursorList());
    const char*         name = GetAnimatedCursorName(cursor);
    TraceShownText("pointer", name ? name : "none");
    GetMouseAnimatedCursorManager().Receive(restart, cursor);
}

CFunctionBlockReader g_ReceiveNewValues("CMouseAnimatedCursorManagerRemoteStub::Client_ReciveNewValues",
                                        ReceiveNewValues);

}  // namespace

void CMouseAnimatedCursorManagerRemoteStub::SendIfChanged(std::uint32_t player)
{
    // With 3 last sent and 3 still set, nothing goes out; a restart request sends 3 again with the
    // flag up.
    if (m_bRestartRequested || m_nCursor != m_nLastSent) {
        if (CMessageBlock* block = g_ReceiveNewValues.BeginBlockToClient(player)) {
            block->WriteBits(m_bRestartRequested, 1);
            block->WriteListIndex(m_nCursor, GetAnimatedCursorList());
        }
    }
    m_bRestartRequested = 0;
    m_nLastSent = m_nCursor;
}
