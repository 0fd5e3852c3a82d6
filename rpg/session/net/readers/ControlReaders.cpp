/*
 * Packs a client's pointer direction, action bits and paused flag into one block and, on the
 * server, applies them to the connection the message came from. Send and Read must keep the same
 * field order: x, y, action words, paused. The two position functions are inverses to within one
 * code step for values from -1 to 1.
 */
#include "rpg/session/net/readers/ControlReaders.h"

#include "rpg/screens/options/PlayerControls.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"

#include "platform/win32/system/Clock.h"

#include <vector>

namespace {

CClientConfigControlBlockReader g_Reader;

}  // namespace

CClientConfigControlBlockReader::CClientConfigControlBlockReader()
    : CBlockReader("CClientConfigControlBlockReader", CFunctionBlockReader::kServerCallKind)
{
}

CClientConfigControlBlockReader& CClientConfigControlBlockReader::Get() { return g_Reader; }

std::uint16_t CClientConfigControlBlockReader::EncodePosition(float value)
{
    // For example 0 gives 32767.5, truncated to 32767, which decodes to about -0.000015: a centred
    // pointer does not come back as exactly 0.
    const float code = (value + 1.0f) * 65535.0f * 0.5f;
    // Written as a negated test because a comparison with NaN is false. Both limits are handled
    // before the cast, which is undefined for a float outside the 16-bit range.
    if (!(code > 0.0f)) return 0;  // NaN too
    if (code >= 65535.0f) return 65535;
    return static_cast<std::uint16_t>(code);
}

float CClientConfigControlBlockReader::DecodePosition(std::uint16_t code)
{
    return static_cast<float>(code) / 65535.0f * 2.0f - 1.0f;
}

bool CClientConfigControlBlockReader::Send(CMessageBlock& block, const CBitSet& state, float x, float y, bool paused,
                                           bool changed)
{
    if (!block.BeginBlock(*this, changed ? 0 : 2)) return false;
    block.WriteU16(EncodePosition(x));
    block.WriteU16(EncodePosition(y));
    state.WriteToMessage(block);
    block.WriteBool(paused);
    return true;
}

void CClientConfigControlBlockReader::Read(CMessageBlock& block)
{
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    block.ReadU16(x);
    block.ReadU16(y);
    std::vector<std::uint32_t> words;
    const bool whole = CBitSet::ReadWords(block, words);
    bool paused = false;
    block.ReadBool(paused);
    if (!whole || block.WasShortRead()) block.RejectMessage();

    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    CGameConnection* sender = callbacks ? callbacks->GetCurrentSenderConnection() : nullptr;
    if (!sender) return;
    // Stored before the controls are looked up, so a connection without controls still has its
    // paused state updated.
    sender->m_bPaused = paused;
    CPlayerControls* controls = sender->m_pControls.get();
    if (!controls) return;
    controls->ReceiveState(DecodePosition(x), DecodePosition(y), words, GetTickCount());
}
