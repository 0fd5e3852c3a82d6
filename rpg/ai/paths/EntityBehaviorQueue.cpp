/*
 * Runs queued behaviours in list order by means of one index and one flag: the index picks the
 * behaviour, the flag says its Begin is still due. Begin only rewinds a queue that is through;
 * Update makes the calls and does the advancing. Both fields are registered as properties, and
 * AddBehavior appends through the registered list property instead of writing the array itself.
 */
#include "rpg/ai/paths/EntityBehaviorQueue.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"

namespace {

CArrayProperty*& BehaviorList()
{
    static CArrayProperty* property = nullptr;
    return property;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CEntityBehaviorQueue, CEntityBehavior, 0.0f)

void CEntityBehaviorQueue::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBehaviorQueue;
    auto* list = new CArrayProperty(
        "Behavior", MemberOffset(&C::m_nBehaviors), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_ppBehaviors),
        MemberOffset(&C::m_ppBehaviors), true,
        new CObjectPointerProperty("Behavior", 0, sizeof(CObject*), 1, CEntityBehavior::GetStaticClassInfo(), nullptr,
                                   nullptr),
        1, nullptr);
    list->SetSecondaryName("m_BehaviorList");
    info.AddProperty(list);
    BehaviorList() = list;
    info.AddProperty(new CIntProperty("Current Behavior", MemberOffset(&C::m_nCurrent), 4, 0, kThrough, nullptr, 0, 0));
    info.AddProperty(new CBoolProperty("Changed Behavior", MemberOffset(&C::m_bChanged), 1, 0, true, nullptr));
}

CEntityBehaviorQueue::~CEntityBehaviorQueue() { DestroyOwnFields(); }

bool CEntityBehaviorQueue::Begin(CEntityAnimated*)
{
    if (!HasCurrent()) {
        m_nCurrent = 0;
        m_bChanged = 1;
    }
    return true;
}

bool CEntityBehaviorQueue::Update(float timeStep, CEntityAnimated* entity)
{
    // With A and B queued and A finishing now, the index goes from 0 to 1, the flag is set again,
    // and B is begun and updated in this same call with the full timeStep. Null entries are
    // stepped over.
    while (HasCurrent()) {
        if (CEntityBehavior* behavior = m_ppBehaviors[m_nCurrent]) {
            if (m_bChanged) {
                behavior->Begin(entity);
                m_bChanged = 0;
            }
            if (behavior->Update(timeStep, entity)) return true;
        }
        ++m_nCurrent;
        m_bChanged = 1;
    }
    return false;
}

void CEntityBehaviorQueue::AddBehavior(CEntityBehavior* behavior)
{
    if (!behavior) return;
    // The append below goes through the pointer that RegisterProperties stored, so the class info
    // is asked for first.
    GetStaticClassInfo();
    if (m_nBehaviors == 0) m_bChanged = 1;
    *static_cast<CObject**>(BehaviorList()->AppendElement(this)) = behavior;
}
