/*
 * Runs an entity's behaviours from an owned list whose last entry is the top. Push and Append put
 * behaviours on; Update either begins the top or steps it, as m_bInProcess tells, and BeginTop
 * carries on downwards past behaviours that fail to begin or leave at once. Entries are added and
 * removed through the reflected array property, so RegisterProperties must have run before the
 * list is touched. A behaviour is taken off the list before it is released.
 */
#include "rpg/world/behaviors/EntityBehaviorStack.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/world/behaviors/EntityBehavior.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

namespace {

// Holds the array property that Append, Take and ReadCustomBinary edit the list with. It is null
// until RegisterProperties fills it in.
CArrayProperty*& BehaviorList()
{
    static CArrayProperty* property = nullptr;
    return property;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CEntityBehaviorStack, CObject, 1.0f)

void CEntityBehaviorStack::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBehaviorStack;
    info.AddProperty(new CBoolProperty("Debug/InProcess", MemberOffset(&C::m_bInProcess), 1, 3, false, nullptr));
    auto* priority = new CEnumProperty("Misc./Blocking Priority", MemberOffset(&C::m_nPriority), 4, 1,
                                       BlockingPriority::kIdle, nullptr, 0, 0);
    priority->AddValueName(BlockingPriority::kIdle, "Idle");
    priority->AddValueName(BlockingPriority::kInterruptable, "Interruptable");
    priority->AddValueName(BlockingPriority::kShouldComplete, "SouldComplete");
    priority->AddValueName(BlockingPriority::kMustComplete, "MustComplete");
    info.AddProperty(priority);
    // Ties count, capacity and element pointer together, so that AppendElement and RemoveAt keep
    // the three fields in step.
    auto* list = new CArrayProperty(
        "Debug/BehaviorList", MemberOffset(&C::m_nBehaviors), 16, MemberOffset(&C::m_nCapacity),
        MemberOffset(&C::m_ppBehaviors), MemberOffset(&C::m_ppBehaviors), true,
        new CObjectPointerProperty("BehaviorItem", 0, sizeof(CObject*), 1, CEntityBehavior::GetStaticClassInfo(),
                                   nullptr, nullptr),
        3, nullptr);
    list->SetSecondaryName("m_BehaviorList");
    info.AddProperty(list);
    BehaviorList() = list;
}

CEntityBehaviorStack::~CEntityBehaviorStack() { DestroyOwnFields(); }

void CEntityBehaviorStack::Replace(CEntityAnimated* entity, CEntityBehavior* behavior, std::int32_t priority)
{
    if (!entity) {
        delete behavior;
        return;
    }
    CEntityBehaviorStack& stack = entity->GetBehaviorStack();
    // Push alone would leave the beginning to the next Update; a refused behaviour is already
    // gone, hence the test.
    if (stack.Push(*entity, behavior, priority)) stack.BeginTop(*entity);
}

CEntityBehavior* CEntityBehaviorStack::Push(CEntityAnimated& entity, CEntityBehavior* behavior, std::int32_t priority)
{
    if (!behavior) return nullptr;
    // Equal priorities replace each other below MustComplete: 1 over 1 is accepted, 1 over 2 is
    // refused, and 3 over 3 is refused by the second test.
    if (priority < GetPriority() || GetPriority() >= BlockingPriority::kMustComplete) {
        // Never begun, so there is nothing to undo on the entity: the release only deletes it.
        behavior->Release(&entity);
        return nullptr;
    }
    m_bInProcess = 0;
    while (!IsEmpty()) ReleaseTop(entity);
    // Set after the loop, as ReleaseTop leaves the priority alone; the old one holds until the
    // last behaviour is released.
    m_nPriority = static_cast<std::uint32_t>(priority);
    return Append(behavior);
}

CEntityBehavior* CEntityBehaviorStack::Append(CEntityBehavior* behavior)
{
    if (!behavior) return nullptr;
    // Called for its side effect: the class must be registered before BehaviorList() has a
    // property to append with.
    GetStaticClassInfo();
    *static_cast<CObject**>(BehaviorList()->AppendElement(this)) = behavior;
    behavior->MarkStacked();
    return behavior;
}

bool CEntityBehaviorStack::Take(const CEntityBehavior* behavior)
{
    // Searches from the top down, where the behaviour wanted usually lies.
    for (std::uint32_t i = m_nBehaviors; i-- > 0;) {
        if (m_ppBehaviors[i] != behavior) continue;
        m_ppBehaviors[i] = nullptr;  // the removal would delete what the slot holds
        BehaviorList()->RemoveAt(this, i);
        return true;
    }
    return false;
}

void CEntityBehaviorStack::ReleaseTop(CEntityAnimated& entity)
{
    // Off the list first, then released: code that runs during the release no longer finds the
    // behaviour on the stack and cannot release it twice.
    CEntityBehavior* top = GetTop();
    Take(top);
    m_bInProcess = 0;
    if (top) top->Release(&entity);  // a save whose read failed leaves slots that hold nothing
}

void CEntityBehaviorStack::PopTop(CEntityAnimated& entity)
{
    if (IsEmpty()) return;
    ReleaseTop(entity);
    // Behaviours still below keep the blocking priority they were pushed under.
    if (IsEmpty()) m_nPriority = BlockingPriority::kIdle;
}

void CEntityBehaviorStack::Clear(CEntityAnimated& entity)
{
    m_bInProcess = 0;
    if (IsEmpty()) return;
    while (!IsEmpty()) ReleaseTop(entity);
    m_nPriority = BlockingPriority::kIdle;
}

// The priority stays on the empty stack and goes on blocking: after MustComplete, Push refuses
// every offer, while Append still works.
void CEntityBehaviorStack::ClearAndSetPriority(CEntityAnimated& entity, std::int32_t priority)
{
    Clear(entity);
    m_nPriority = static_cast<std::uint32_t>(priority);
}

bool CEntityBehaviorStack::ReadCustomBinary(CFileStream&)
{
    // Has to come before the empty slots are removed, because afterwards GetTop answers a
    // different entry and the lost top can no longer be noticed.
    if (!IsEmpty() && !GetTop()) m_bInProcess = 0;  // the next one down has not begun
    // Runs backwards, so a removal shifts only entries that were already checked.
    for (std::uint32_t i = m_nBehaviors; i-- > 0;)
        if (!m_ppBehaviors[i]) BehaviorList()->RemoveAt(this, i);
    if (IsEmpty()) m_nPriority = BlockingPriority::kIdle;
    return true;
}

bool CEntityBehaviorStack::Contains(const CEntityBehavior* behavior) const
{
    for (std::uint32_t i = 0; i < m_nBehaviors; ++i)
        if (m_ppBehaviors[i] == behavior) return true;
    return false;
}

void CEntityBehaviorStack::BeginTop(CEntityAnimated& entity)
{
    while (!IsEmpty()) {
        CEntityBehavior* top = GetTop();
        // Set before Begin, so that a pop made inside Begin can clear it again; set afterwards, it
        // would mark a behaviour that has not begun as running.
        m_bInProcess         = 1;
        if (!top->Begin(&entity)) {
            // Begin may have rearranged the stack: the behaviour is released wherever it lies.
            if (Take(top)) {
                m_bInProcess = 0;
                top->Release(&entity);
            }
            m_bInProcess = 0;
            if (IsEmpty()) m_nPriority = BlockingPriority::kIdle;
            continue;
        }
        // Begin may have popped itself or put another on top, and then the new top is begun too.
        // Here `top` is only compared as an address, since the object may be deleted by now.
        if (IsEmpty() || GetTop() == top) return;
    }
}

void CEntityBehaviorStack::Update(CEntityAnimated& entity, float timeStep)
{
    if (IsEmpty()) return;
    // An update that begins a behaviour does not step it, so this time step is not passed on.
    if (!m_bInProcess) {
        BeginTop(entity);
        return;
    }
    CEntityBehavior* top = GetTop();
    if (top->Update(timeStep, &entity)) return;
    // Update may have taken the behaviour off the stack itself; Take then answers false and it is
    // not released a second time.
    if (Take(top)) top->Release(&entity);
    m_bInProcess = 0;
    if (IsEmpty()) m_nPriority = BlockingPriority::kIdle;
    BeginTop(entity);
}

void CEntityBehaviorStack::DrawDebug(CEntityAnimated& entity, CFrameInterface* frame)
{
    if (m_bInProcess && !IsEmpty()) GetTop()->DrawDebug(&entity, frame);
}
