/*
 * Carries a quip request from the scripts to one player's machine: Execute checks the condition
 * and rolls, Send writes the outcome into a block, and Read turns it into a call on the category's
 * timers. Send and Read must keep the same order and widths: the list index first, then one bit.
 */
#include "rpg/content/dialog/SayQuip.h"

#include "rpg/content/dialog/QuipCategory.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/RemoteCall.h"

namespace {

CServerTellsClientToSayQuipBlockReader g_SayQuip;

}  // namespace

IMPLEMENT_CLASS_INFO(CSayQuip, CAction, 1.0f)

void CSayQuip::RegisterProperties(CClassInfo& info)
{
    using C = CSayQuip;
    info.SetCategory("Action/Audio");
    info.AddProperty(new CVirtualArrayItemProperty("Quip Category", MemberOffset(&C::m_nQuipCategory), 4, 1,
                                                   &GetQuipCategoryList(), nullptr, nullptr));
    auto* chance = new CFloatProperty("Probablity Of Saying Quip", "%", MemberOffset(&C::m_fProbability), 4, 1,
                                      100.0f, nullptr, 0.0f, 100.0f);
    chance->SetHelpText("100% means to say the quip each time this action is exectuted.  25% would mean there quip is "
                        "said 1 out of 4 times this action exectuted.");
    info.AddProperty(chance);
}

bool CSayQuip::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CQuipCategoryList& list = GetQuipCategoryList();
    if (list.GetCount() == 0) return false;
    // An index past the list falls back to the first category: with 5 entries, 7 becomes 0. The
    // empty list was turned away above, so entry 0 exists.
    const std::uint32_t index = m_nQuipCategory < list.GetCount() ? m_nQuipCategory : 0;
    const CQuipCategory* category = list.GetAt(index);
    if (!category) return false;
    // The condition is itself an action, run with the same map and parts; when it fails, the
    // return comes before the random draw.
    if (CAction* condition = category->GetCondition())
        if (!condition->Execute(map, triggerPart, triggerAI, instigator)) return false;
    // The cast drops the fraction: 25.9 passes for draws 1 to 25, and 0.9 becomes 0, which no draw
    // can meet.
    const auto percent = static_cast<std::int32_t>(m_fProbability);
    const bool passed = g_FirstRandom.RandomRange(1, 100) <= percent;
    // A failed roll is sent as well, since the client's Retrigger depends on it, and the action
    // then still returns true.
    g_SayQuip.Send(FindPlayerForParts(triggerPart, instigator), index, passed);
    return true;
}

CServerTellsClientToSayQuipBlockReader::CServerTellsClientToSayQuipBlockReader()
    : CBlockReader("CServerTellsClientToSayQuipBlockReader", CFunctionBlockReader::kClientCallKind)
{
}

CServerTellsClientToSayQuipBlockReader& CServerTellsClientToSayQuipBlockReader::Get() { return g_SayQuip; }

bool CServerTellsClientToSayQuipBlockReader::Send(std::uint32_t player, std::uint32_t category, bool passed) const
{
    CMessageBlock* block = BeginBlockToClient(player);
    if (!block) return false;
    block->WriteListIndex(category, GetQuipCategoryList());
    block->WriteBits(passed ? 1u : 0u, 1);
    return true;
}

void CServerTellsClientToSayQuipBlockReader::Read(CMessageBlock& block)
{
    CQuipCategoryList& list = GetQuipCategoryList();
    const std::uint32_t index = block.ReadListIndex(list);
    const bool passed = block.ReadBits(1) != 0;
    // Tested after both reads and before the timers are touched, so a block cut short is rejected
    // first.
    if (block.WasShortRead()) block.RejectMessage();
    CQuipCategory* category = list.GetAt(index);
    if (!category) return;
    if (passed)
        category->TryTrigger();
    else
        category->Retrigger();
}
