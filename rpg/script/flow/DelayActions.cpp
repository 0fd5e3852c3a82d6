/*
 * Controls when and how often child actions run. Work for now goes through ExecuteFromOwner on the
 * held child; work for later is cloned and handed to the map's action queue with a time, so it
 * needs a map and its outcome does not reach the caller. The delay action uses the queue alone,
 * the repeat action can mix both ways, and the while action does everything within the one call.
 */
#include "rpg/script/flow/DelayActions.h"

#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/flow/FlowProperties.h"
#include "rpg/world/map/Layer.h"

// ---- CDelayAction -------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CDelayAction, CAction, 1.0f)

void CDelayAction::RegisterProperties(CClassInfo& info)
{
    using C = CDelayAction;
    info.SetCategory("Action/Script");
    AddHeldActionProperty(info, "Next Action", MemberOffset(&C::m_pNextAction));
    auto* delay = new CFloatProperty("Delay", "Seconds", MemberOffset(&C::m_fDelay), 4, 1, 1.0f, nullptr, 0.0f,
                                     9999999.0f);
    delay->SetDisplayName("Seconds to Delay");
    info.AddProperty(delay);
    info.AddProperty(new CFloatProperty("Plus or Minus", "Seconds", MemberOffset(&C::m_fPlusOrMinus), 4, 1, 0.0f,
                                        nullptr, 0.0f, 999999.0f));
    AddFlagProperty(info, "Forget Trigger", MemberOffset(&C::m_bForgetTrigger), false);
}

CDelayAction::~CDelayAction() { DestroyOwnFields(); }

// True means that a copy was queued, not that it succeeded. A missing next action also answers
// true, and is checked before the map, so a null map fails only when there is something to queue.
bool CDelayAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    if (!m_pNextAction) return true;
    // Only the trigger pair is dropped; the instigator still goes into the queue with the copy.
    if (m_bForgetTrigger) {
        triggerPart = nullptr;
        triggerAI = nullptr;
    }
    if (!map) return false;
    // The lower bound stops at zero so that a spread wider than the delay gives no negative time:
    // 5 plus or minus 2 draws between 3 and 7, 1 plus or minus 3 between 0 and 4.
    const float difference = m_fDelay - m_fPlusOrMinus;
    const float low = difference > 0.0f ? difference : 0.0f;
    const float high = m_fDelay + m_fPlusOrMinus;
    auto* copy = static_cast<CAction*>(m_pNextAction->Clone(0, 0));
    const float time = g_SecondRandom.RandomFloat(low, high);
    map->GetActionQueue().AddAction(time, instigator, triggerPart, triggerAI, nullptr, copy);
    return true;
}

void CDelayAction::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (m_pNextAction) m_pNextAction->DrawDebug(part, frame);
}

// ---- CRepeatAction ------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CRepeatAction, CAction, 1.0f)

void CRepeatAction::RegisterProperties(CClassInfo& info)
{
    using C = CRepeatAction;
    info.SetCategory("Action/Script");
    info.AddProperty(new CEnumProperty("Number of Repetitions", MemberOffset(&C::m_nRepetitions), 4, 1, 0, nullptr, 0,
                                       0));
    AddHeldActionProperty(info, "Action To Repeat", MemberOffset(&C::m_pAction));
    info.AddProperty(new CFloatProperty("Delay Between", "Seconds", MemberOffset(&C::m_fDelayBetween), 4, 1, 0.0f,
                                        nullptr, 0.0f, 99999.0f));
}

CRepeatAction::~CRepeatAction() { DestroyOwnFields(); }

// True when at least one immediate run succeeded; queued copies do not count. Three repetitions
// with a delay of 2 run now, at 2 and at 4 seconds, and the answer is that of the first run alone.
// Zero repetitions answer false.
bool CRepeatAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    if (!m_pAction) return false;
    std::uint32_t repetitions = m_nRepetitions;
    if (repetitions > kMaxRepetitions) {
        CStr message;
        message.Format("A repeat action asked for %u repetitions; it runs %u", repetitions, kMaxRepetitions);
        ReportScriptMessage(message.GetCString());
        repetitions = kMaxRepetitions;
    }
    std::uint32_t successes = 0;
    for (std::uint32_t i = 0; i < repetitions; ++i) {
        if (m_fDelayBetween > 0.0f && i > 0) {
            // Without a map the later repetitions are dropped; the first needs no queue and has
            // already run.
            if (!map) continue;
            const float time = static_cast<float>(i) * m_fDelayBetween;
            map->GetActionQueue().AddAction(time, instigator, triggerPart, triggerAI, nullptr,
                                            static_cast<CAction*>(m_pAction->Clone(0, 0)));
        } else if (m_pAction->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, &m_pAction)) {
            ++successes;
        }
    }
    return successes != 0;
}

// ---- CWhileAction -------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CWhileAction, CAction, 1.0f)

void CWhileAction::RegisterProperties(CClassInfo& info)
{
    using C = CWhileAction;
    info.SetCategory("Action/Script/Condition");
    AddHeldActionProperty(info, "Condition", MemberOffset(&C::m_pCondition));
    AddHeldActionProperty(info, "Action To Repeat", MemberOffset(&C::m_pAction));
}

CWhileAction::~CWhileAction() { DestroyOwnFields(); }

bool CWhileAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    const auto holds = [&] {
        return m_pCondition->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, &m_pCondition);
    };
    if (!m_pCondition || !holds()) return false;
    // The guard drops before the body runs and stops at zero, so the 100th pass only reports: by
    // then the action has run 99 times and the condition has been asked 100 times.
    for (int guard = 100;;) {
        if (--guard == 0) {
            ReportScriptMessage("The while action got stuck in an infinte loop");
            return false;
        }
        // The action's answer is ignored; only the condition ends the loop normally. With no
        // action the condition alone is repeated.
        if (m_pAction) m_pAction->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, &m_pAction);
        // True therefore means at least one pass was made and the condition then failed; a
        // condition that fails at once answers false above.
        if (!holds()) return true;
    }
}
