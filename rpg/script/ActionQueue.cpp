#include "rpg/script/ActionQueue.h"

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"
#include "rpg/world/parts/LayerPart.h"

#include <strings.h>

namespace {

// The time left, written with every digit a float needs: a saved game that rounded it could run
// an item one update early or late after loading.
class CTimeLeftProperty : public CFloatProperty {
public:
    using CFloatProperty::CFloatProperty;

    CProperty* Clone() const override { return new CTimeLeftProperty(*this); }
    void       GetValueText(const void* holder, CStr& text) const override
    {
        text.Format("%.9g", static_cast<double>(MemberAs<float>(holder)));
    }
};

}  // namespace

// ---- CActionQueueItem ---------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionQueueItem, CObject, 3.0f)

void CActionQueueItem::RegisterProperties(CClassInfo& info)
{
    using C = CActionQueueItem;
    info.AddProperty(new CTimeLeftProperty("Time To Execute", MemberOffset(&C::timeToExecute), 4, 1, 0.0f, nullptr,
                                           0.0f, 9999999.0f));
    info.AddProperty(new CObjectPointerProperty("Action", MemberOffset(&C::action), sizeof(CObject*), 1,
                                                CAction::GetStaticClassInfo(), nullptr, nullptr));
    const auto reference = [&](const char* name, std::uint32_t offset, CClassInfo* referred) {
        info.AddProperty(new CObjectReferenceProperty(name, offset, sizeof(CObject*), 0, referred, nullptr));
    };
    reference("Instigator", MemberOffset(&C::instigator), CLayerPart::GetStaticClassInfo());
    reference("TriggerPart", MemberOffset(&C::triggerPart), CLayerPart::GetStaticClassInfo());
    reference("TriggerAI", MemberOffset(&C::triggerAI), CLayerPartAI::GetStaticClassInfo());
    reference("TargetPart", MemberOffset(&C::target), CLayerPart::GetStaticClassInfo());
}

CActionQueueItem::~CActionQueueItem()
{
    Subscribe(false);
    DestroyOwnFields();
}

void CActionQueueItem::Subscribe(bool on)
{
    if (!on && !m_bSubscribed) return;
    m_bSubscribed = on;
    for (CLayerPart* part : {instigator, triggerPart, target}) {
        if (!part) continue;
        if (on)
            part->AddSubscriber(this, -1, "");
        else
            part->RemoveSubscriber(this);
    }
    if (triggerAI) {
        if (on)
            triggerAI->AddSubscriber(this);
        else
            triggerAI->RemoveSubscriber(this);
    }
}

void CActionQueueItem::Set(float time, CLayerPart* newInstigator, CLayerPart* newTriggerPart,
                           CLayerPartAI* newTriggerAI, CLayerPart* newTarget, CAction* newAction)
{
    Subscribe(false);
    timeToExecute = time;
    instigator = newInstigator;
    triggerPart = newTriggerPart;
    triggerAI = newTriggerAI;
    target = newTarget;
    action = newAction;
    Subscribe(true);
}

void CActionQueueItem::Notify(CObject* sender, const char* eventName)
{
    if (!sender || !eventName || (strcasecmp(eventName, "Leaving Scope") != 0 && strcasecmp(eventName, "Delete") != 0))
        return;
    // Every role the sender holds is cleared now: ending one subscription during the publish
    // cancels the sender's calls for the others, which would leave them dangling.
    if (sender == static_cast<CObject*>(triggerAI)) {
        triggerAI->RemoveSubscriber(this);
        triggerAI = nullptr;
    }
    for (CLayerPart** role : {&instigator, &triggerPart, &target}) {
        if (sender != static_cast<CObject*>(*role)) continue;
        (*role)->RemoveSubscriber(this);
        *role = nullptr;
    }
}

void CActionQueueItem::ResolveReferences()
{
    CObject::ResolveReferences();
    // A subject saved as a number of an object of another class reads as null (the reference
    // table checks each against its property's class), so every subject here is of its kind.
    // The subjects' saved subscriber lists may or may not have brought this item back: leave
    // exactly one subscription per role.
    m_bSubscribed = true;
    Subscribe(false);
    Subscribe(true);
}

// ---- CActionQueue -------------------------------------------------------------------------------

namespace {

const CArrayProperty* g_pItemsProperty = nullptr;

}  // namespace

IMPLEMENT_CLASS_INFO(CActionQueue, CObject, 3.0f)

void CActionQueue::RegisterProperties(CClassInfo& info)
{
    using C = CActionQueue;
    auto* items = new CArrayProperty(
        "Items", MemberOffset(&C::m_nItems), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_ppItems),
        MemberOffset(&C::m_ppItems), true,
        new CObjectPointerProperty("Item", 0, sizeof(CObject*), 1, CActionQueueItem::GetStaticClassInfo(), nullptr,
                                   nullptr),
        1, nullptr);
    items->SetSecondaryName("m_ItemPs");
    info.AddProperty(items);
    g_pItemsProperty = items;
}

CActionQueue::~CActionQueue() { DestroyOwnFields(); }

void CActionQueue::AddAction(float time, CLayerPart* instigator, CLayerPart* triggerPart, CLayerPartAI* triggerAI,
                             CLayerPart* target, CAction* action)
{
    if (!action) return;
    auto* item = new CActionQueueItem;
    item->ResetToDefaults();
    item->Set(time, instigator, triggerPart, triggerAI, target, action);
    *static_cast<CObject**>(g_pItemsProperty->AppendElement(this)) = item;
}

void CActionQueue::Update(float timeStep)
{
    // Due items are run and their slots emptied during the visit; the survivors (and items that
    // the actions added) close up afterwards, in order, so an update costs one pass however
    // many items fall due. An empty slot (a save may list fewer items than it counts) goes too.
    const std::uint32_t count = m_nItems;
    bool anyDue = false;
    for (std::uint32_t i = count; i-- > 0;) {
        CActionQueueItem* item = m_ppItems[i];
        if (!item) {
            anyDue = true;
            continue;
        }
        item->timeToExecute -= timeStep;
        if (item->timeToExecute > 0.0f) continue;
        anyDue = true;
        if (CAction* action = item->action) {
            if (item->target)
                action->ExecuteOnTarget(item->triggerPart, item->triggerAI, item->instigator, item->target);
            else
                action->ExecuteWithOwner(m_pMap, item->triggerPart, item->triggerAI, item->instigator, "CActionQueue");
        }
        // The action may have added items: the array may have moved.
        CActionQueueItem*& slot = m_ppItems[i];
        delete slot;
        slot = nullptr;
    }
    if (!anyDue) return;
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < m_nItems; ++i)
        if (m_ppItems[i]) m_ppItems[kept++] = m_ppItems[i];
    for (std::uint32_t i = kept; i < m_nItems; ++i) m_ppItems[i] = nullptr;
    m_nItems = kept;
}
