/*
 * Runs lists of child actions and turns their answers into one. The list, its registration and
 * RunChild sit in CMultipleActionsAction; the derived classes override Execute to choose which
 * entries run, when, and how the answers combine. Entries may be null, so callers test an entry
 * before passing its index to RunChild. The series actions also keep a position between
 * executions, and the shuffled one reorders the list through the BeginPass hook. The wrappers at
 * the end follow the same pattern with a single child and RunWrapped.
 */
#include "rpg/script/flow/MultipleActions.h"

#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/flow/FlowProperties.h"
#include "rpg/world/map/Layer.h"

#include <utility>

namespace {

// Set by CMultipleActionsAction::RegisterProperties and read by AddAction, so that registration
// must have run before the first child is added.
const CArrayProperty* g_pActionsProperty = nullptr;

}  // namespace

// ---- CMultipleActionsAction ---------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CMultipleActionsAction, CAction, 3.0f)

void CMultipleActionsAction::RegisterProperties(CClassInfo& info)
{
    using C = CMultipleActionsAction;
    info.SetCategory("Action/Script");
    // The array property works on the object through the offsets of its count, capacity and
    // storage pointer, so those three fields must stay in step. The inner property describes one
    // element, hence its offset of 0.
    auto* actions = new CArrayProperty(
        "Action", MemberOffset(&C::m_nActions), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_pActions),
        MemberOffset(&C::m_pActions), true,
        new CObjectPointerProperty("Action", 0, sizeof(CObject*), 1, CAction::GetStaticClassInfo(), nullptr, nullptr),
        1, nullptr);
    actions->SetSecondaryName("m_pActions");
    info.AddProperty(actions);
    g_pActionsProperty = actions;
}

CMultipleActionsAction::~CMultipleActionsAction() { DestroyOwnFields(); }

// AppendElement makes room and returns the address of the new entry, which is then filled in. A
// null action is stored too, as an empty entry.
void CMultipleActionsAction::AddAction(CAction* action)
{
    *static_cast<CObject**>(g_pActionsProperty->AppendElement(this)) = action;
}

// The index must be below m_nActions and the entry must not be null; neither is checked here. The
// last argument is the address of the list entry itself, not of a local copy.
bool CMultipleActionsAction::RunChild(std::uint32_t index, CMap* map, CLayerPart* triggerPart, CAI* triggerAI,
                                      CLayerPart* instigator)
{
    return m_pActions[index]->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, &m_pActions[index]);
}

// Every non-empty entry gets its turn, whatever the earlier ones answered; one success is enough
// for true. An empty list answers false.
bool CMultipleActionsAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    bool result = false;
    // The count is taken before the loop, so a child appended during the run waits for the next
    // execution: with 3 entries at the start, a fourth is left out. The second test in the loop
    // stops it if the list gets shorter meanwhile.
    const std::uint32_t count = m_nActions;
    for (std::uint32_t i = 0; i < count && i < m_nActions; ++i)
        if (m_pActions[i] && RunChild(i, map, triggerPart, triggerAI, instigator)) result = true;
    return result;
}

void CMultipleActionsAction::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    for (std::uint32_t i = 0; i < m_nActions; ++i)
        if (m_pActions[i]) m_pActions[i]->DrawDebug(part, frame);
}

void CMultipleActionsAction::GetDescription(CStr& out, const char* word) const
{
    GetClassInfo()->GetShortNameWithout(out, word);
    out.Append("(");
    // Tracks the first name written, not index 0, so a list that starts with an empty entry gets
    // no leading comma.
    bool first = true;
    for (std::uint32_t i = 0; i < m_nActions; ++i) {
        if (!m_pActions[i]) continue;
        if (!first) out.Append(",");
        first = false;
        CStr name;
        m_pActions[i]->GetClassInfo()->GetShortNameWithout(name, "Action");
        out.Append(name);
    }
    out.Append(")");
}

// ---- CMultipleDelayedActionsAction --------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CMultipleDelayedActionsAction, CMultipleActionsAction, 1.0f)

void CMultipleDelayedActionsAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Script");
    auto* delay = new CFloatProperty("Delay Between Actions", "Seconds",
                                     MemberOffset(&CMultipleDelayedActionsAction::m_fDelayBetweenActions), 4, 1, 1.0f,
                                     nullptr, 0.0f, 999999.0f);
    info.AddProperty(delay);
}

// Only the first entry runs now, and it alone decides the answer; if it is empty the answer is
// false, even when others are queued.
bool CMultipleDelayedActionsAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    bool result = false;
    if (m_nActions > 0 && m_pActions[0]) result = RunChild(0, map, triggerPart, triggerAI, instigator);
    for (std::uint32_t i = 1; i < m_nActions; ++i) {
        if (!m_pActions[i] || !map) continue;
        // The time follows the index, so an empty entry leaves its gap: with a delay of 2 and the
        // middle of three entries empty, the third is queued at 4 seconds.
        const float time = static_cast<float>(i) * m_fDelayBetweenActions;
        map->GetActionQueue().AddAction(time, instigator, triggerPart, triggerAI, nullptr,
                                        static_cast<CAction*>(m_pActions[i]->Clone(0, 0)));
    }
    return result;
}

// ---- CSeriesAction, CShuffledSeriesAction -------------------------------------------------------

IMPLEMENT_CLASS_INFO(CSeriesAction, CMultipleActionsAction, 2.0f)

void CSeriesAction::RegisterProperties(CClassInfo& info)
{
    using C = CSeriesAction;
    info.SetCategory("Action/Script");
    auto* whenDone = new CEnumProperty("When Done", MemberOffset(&C::m_nWhenDone), 4, 1, kRepeatSeries, nullptr,
                                       kRepeatSeries, kDoNothing);
    whenDone->AddValueName(kRepeatSeries, "Repeat Series");
    whenDone->AddValueName(kRepeatLastAction, "Repeat Last Action");
    whenDone->AddValueName(kDoNothing, "Do Nothing");
    info.AddProperty(whenDone);
    AddFlagProperty(info, "Require Success To Advance", MemberOffset(&C::m_bRequireSuccess), true);
    info.AddProperty(new CEnumProperty("Debug/Next Action Index", "", MemberOffset(&C::m_nNextIndex), 4, 1, 0, nullptr,
                                       0, 0));
}

// Runs at most one child per execution and keeps the place in m_nNextIndex. With three children
// that succeed, the index goes 1, 2, 3; the fourth execution finds 3 past the end and applies
// "When Done".
bool CSeriesAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    if (m_nNextIndex >= m_nActions) {
        switch (m_nWhenDone) {
        case kRepeatSeries: m_nNextIndex = 0; break;
        case kRepeatLastAction:
            // Tested before the subtraction, since the count is unsigned and 0 - 1 would wrap to a
            // huge index.
            if (m_nActions == 0) return false;
            m_nNextIndex = m_nActions - 1;
            break;
        default: return false;
        }
    }
    // Catches the empty list under "Repeat Series", which passes the switch with index 0.
    if (m_nActions == 0) return false;
    // Must come before the entry is read, since the hook may put another child at index 0. If
    // success is required and that child fails, the index stays 0 and the hook runs again at the
    // next execution, so a shuffled series is shuffled anew.
    if (m_nNextIndex == 0) BeginPass();
    // An empty entry uses up one execution: it answers false but moves on, even when success is
    // required, as otherwise the series would stay there.
    if (!m_pActions[m_nNextIndex]) {
        ++m_nNextIndex;
        return false;
    }
    // The position is advanced from this saved index, so a change made to m_nNextIndex during the
    // child's run does not carry into the advance.
    const std::uint32_t index = m_nNextIndex;
    if (RunChild(index, map, triggerPart, triggerAI, instigator)) {
        m_nNextIndex = index + 1;
        return true;
    }
    if (!m_bRequireSuccess) m_nNextIndex = index + 1;
    return false;
}

IMPLEMENT_CLASS_INFO(CShuffledSeriesAction, CSeriesAction, 2.0f)

void CShuffledSeriesAction::RegisterProperties(CClassInfo& info) { info.SetCategory("Action/Script"); }

// Swaps each entry in turn with one at a random position in the whole list. Entries, empty ones
// included, only change places, so none is lost or doubled. Each pass starts from the order the
// previous one left.
void CShuffledSeriesAction::BeginPass()
{
    for (std::uint32_t i = 0; i < m_nActions; ++i)
        std::swap(m_pActions[i], m_pActions[g_SecondRandom.Random(m_nActions)]);
}

// ---- CRandomAction -------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CRandomAction, CMultipleActionsAction, 1.0f)

void CRandomAction::RegisterProperties(CClassInfo& info) { info.SetCategory("Action/Script"); }

// The empty list is turned away before a number is drawn. If the draw lands on an empty entry the
// answer is false, with no second draw.
bool CRandomAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    if (m_nActions == 0) return false;
    const std::uint32_t index = g_SecondRandom.Random(m_nActions);
    return m_pActions[index] && RunChild(index, map, triggerPart, triggerAI, instigator);
}

// ---- CAndAction, CXOrAction, COrAction ----------------------------------------------------------

namespace {

// A template because each of the three classes declares its own m_bEarlyExit; their shared base
// has no such field.
template <typename C>
void RegisterEarlyExit(CClassInfo& info)
{
    info.SetCategory("Action/Script/Condition");
    AddFlagProperty(info, "Early Exit", MemberOffset(&C::m_bEarlyExit), false);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAndAction, CMultipleActionsAction, 2.0f)

void CAndAction::RegisterProperties(CClassInfo& info) { RegisterEarlyExit<CAndAction>(info); }

bool CAndAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // Starts true, so a list with no usable entries answers true, unlike Or and XOr.
    bool result = true;
    for (std::uint32_t i = 0; i < m_nActions; ++i) {
        if (!m_pActions[i]) continue;
        // RunChild stands left of the &&, so the child still runs after an earlier failure;
        // swapping the operands would turn every And into an early exit.
        result = RunChild(i, map, triggerPart, triggerAI, instigator) && result;
        if (m_bEarlyExit && !result) return false;
    }
    return result;
}

IMPLEMENT_CLASS_INFO(CXOrAction, CMultipleActionsAction, 2.0f)

void CXOrAction::RegisterProperties(CClassInfo& info) { RegisterEarlyExit<CXOrAction>(info); }

// True for exactly one success: answers of true, false, true count 2 and give false.
bool CXOrAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    std::uint32_t successes = 0;
    for (std::uint32_t i = 0; i < m_nActions; ++i) {
        if (!m_pActions[i] || !RunChild(i, map, triggerPart, triggerAI, instigator)) continue;
        // The increment comes first so that it happens with or without "Early Exit". One success
        // settles nothing yet; only a second one allows stopping.
        if (++successes > 1 && m_bEarlyExit) return false;
    }
    return successes == 1;
}

IMPLEMENT_CLASS_INFO(COrAction, CMultipleActionsAction, 1.0f)

void COrAction::RegisterProperties(CClassInfo& info) { RegisterEarlyExit<COrAction>(info); }

bool COrAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    bool result = false;
    for (std::uint32_t i = 0; i < m_nActions; ++i) {
        if (!m_pActions[i]) continue;
        // As in And, the call comes first so that later children run after a success.
        result = RunChild(i, map, triggerPart, triggerAI, instigator) || result;
        if (m_bEarlyExit && result) return true;
    }
    return result;
}

// ---- the single-child wrappers ------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CWrapperAction, CAction, 1.0f)

void CWrapperAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Script/Condition");
    AddHeldActionProperty(info, "Action", MemberOffset(&CWrapperAction::m_pAction));
}

CWrapperAction::~CWrapperAction() { DestroyOwnFields(); }

// m_pAction must not be null; the wrappers test it before calling.
bool CWrapperAction::RunWrapped(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return m_pAction->ExecuteFromOwner(map, triggerPart, triggerAI, instigator, this, &m_pAction);
}

IMPLEMENT_CLASS_INFO(CSucceedAction, CWrapperAction, 1.0f)

void CSucceedAction::RegisterProperties(CClassInfo& info) { info.SetCategory("Action/Script/Condition"); }

// The child runs for its effects and its answer is dropped; without a child the answer is still
// true.
bool CSucceedAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    if (m_pAction) RunWrapped(map, triggerPart, triggerAI, instigator);
    return true;
}

IMPLEMENT_CLASS_INFO(CFailAction, CWrapperAction, 1.0f)

void CFailAction::RegisterProperties(CClassInfo& info) { info.SetCategory("Action/Script/Condition"); }

bool CFailAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    if (m_pAction) RunWrapped(map, triggerPart, triggerAI, instigator);
    return false;
}

IMPLEMENT_CLASS_INFO(CNotAction, CWrapperAction, 1.0f)

void CNotAction::RegisterProperties(CClassInfo& info) { info.SetCategory("Action/Script/Condition"); }

// A missing child counts as one that failed, so the answer is true; the left test also keeps
// RunWrapped from being called on null.
bool CNotAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return !m_pAction || !RunWrapped(map, triggerPart, triggerAI, instigator);
}
