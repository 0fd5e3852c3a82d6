/*
 * Each action's Execute opens a remote call to every session player, and the matching static
 * handler starts the fade on the receiving machine's screen frame. The hold time is the one value
 * sent, and it belongs to the down call.
 */
#include "rpg/ai/rendering/fading/FadeScreenActions.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"
#include "rpg/session/net/messages/RemoteCall.h"

#include <bit>
#include <cmath>

namespace {

// One object serves both ends: Execute opens blocks with it, and it binds the call's name to the
// handler.
const CFunctionBlockReader g_FadeDown("CFadeScreenDownAction::Client_Execute", &CFadeScreenDownAction::HandleExecute, 0);
const CFunctionBlockReader g_FadeUp("CFadeScreenUpAction::Client_Execute", &CFadeScreenUpAction::HandleExecute, 0);

}  // namespace

IMPLEMENT_CLASS_INFO(CFadeScreenDownAction, CAction, 1.0f)

void CFadeScreenDownAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Rendering");
    info.AddProperty(new CFloatProperty("Time Until Auto Fade Up", MemberOffset(&CFadeScreenDownAction::m_fHold), 4, 1,
                                        2.0f, nullptr, 0.0f, kMaxHold));
}

bool CFadeScreenDownAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // A player for whom no block opens is skipped. The hold time travels as its raw 32 bits, which
    // the handler turns back into a float.
    for (std::uint32_t player = 0; player < GetSessionPlayerCount(); ++player)
        if (CMessageBlock* block = g_FadeDown.BeginBlockToClient(player)) block->WriteU32(std::bit_cast<std::uint32_t>(m_fHold));
    return true;
}

void CFadeScreenDownAction::HandleExecute(CMessageBlock& block)
{
    std::uint32_t bits = 0;
    if (!block.ReadU32(bits)) return;
    const float hold = std::bit_cast<float>(bits);
    if (!std::isfinite(hold) || hold < 0.0f || hold > kMaxHold) return;
    CScreenFrame::GetInstance().FadeOut(kFadeSeconds, hold, 0);
}

IMPLEMENT_CLASS_INFO(CFadeScreenUpAction, CAction, 1.0f)

void CFadeScreenUpAction::RegisterProperties(CClassInfo& info) { info.SetCategory("Action/Rendering"); }

bool CFadeScreenUpAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    // While the screen is still darkening its level is above 0, so nothing is sent, yet the action
    // reports success.
    if (CScreenFrame::GetInstance().GetFadeLevel() != 0.0f) return true;
    // The call has no body, so the returned block needs no writing.
    for (std::uint32_t player = 0; player < GetSessionPlayerCount(); ++player) g_FadeUp.BeginBlockToClient(player);
    return true;
}

void CFadeScreenUpAction::HandleExecute(CMessageBlock&)
{
    CScreenFrame::GetInstance().FadeIn(CFadeScreenDownAction::kFadeSeconds, 0);
}
