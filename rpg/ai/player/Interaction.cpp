/*
 * Keeps up to four weak references in step with the subscriptions that guard them. The setters,
 * ReleaseAll and Notify go through Replace, which moves the subscription as a slot changes, while
 * references filled in by loading are subscribed in ResolveReferences. When a referenced object
 * announces its end, Notify empties the slot pair it belongs to, so no stale pointer stays behind.
 */
#include "rpg/ai/player/Interaction.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/parts/LayerPart.h"

#include <strings.h>

CEnumNameTable& GetInteractionModeList()
{
    // Function-local statics are built at the first call, so the table can be used whatever order
    // the program's globals are initialised in.
    static const SEnumNameRow rows[] = {{0, "Primary Weapon", nullptr}, {1, "Secondary Weapon", nullptr}, {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

IMPLEMENT_CLASS_INFO(CInteraction, CObject, 1.0f)

void CInteraction::RegisterProperties(CClassInfo& info)
{
    using C = CInteraction;
    const struct {
        const char*   name;
        std::uint32_t offset;
        CClassInfo*   referenced;
    } references[] = {
        {"Interaction Object Primary", MemberOffset(&C::m_pPrimaryObject), CLayerPart::GetStaticClassInfo()},
        {"Interaction Object Secondary", MemberOffset(&C::m_pSecondaryObject), CLayerPart::GetStaticClassInfo()},
        {"Interaction Specifier Primary", MemberOffset(&C::m_pPrimarySpecifier),
         CAIInteractionSpecifier::GetStaticClassInfo()},
        {"Interaction Specifier Secondary", MemberOffset(&C::m_pSecondarySpecifier),
         CAIInteractionSpecifier::GetStaticClassInfo()},
    };
    // The properties address the private slots by offset, so a value stored that way bypasses
    // Replace and has no subscription until ResolveReferences runs.
    for (const auto& r : references)
        info.AddProperty(new CObjectReferenceProperty(r.name, r.offset, sizeof(CObject*), 1, r.referenced, nullptr));
    // The defaults from here on repeat the member initialisers in the header; keep the two in
    // agreement.
    info.AddProperty(new CVirtualArrayItemProperty("Interaction Mode", MemberOffset(&C::m_nMode), 4, 1,
                                                   &GetInteractionModeList(), "Primary Weapon", nullptr));
    info.AddProperty(new CBoolProperty("Location Based", MemberOffset(&C::m_bLocationBased), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Interaction Specifier Triggered", MemberOffset(&C::m_bSpecifierTriggered), 1, 1,
                                       false, nullptr));
    info.AddProperty(new CBoolProperty("Allowed To Move", MemberOffset(&C::m_bAllowedToMove), 1, 1, true, nullptr));
    info.AddProperty(new CBoolProperty("Force Attack", MemberOffset(&C::m_bForceAttack), 1, 1, false, nullptr));
    info.AddProperty(new CFloatProperty("Interaction Radius", "pixels", MemberOffset(&C::m_fInteractionRadius), 4, 1,
                                        0.0f, nullptr, 0.0f, 0.0f));
}

namespace {

// Parts and AIs keep their own subscriber lists.
void Subscribe(CObject* object, CObject* subscriber)
{
    // Null is accepted so that callers can pass an empty slot. An object of neither class is left
    // without a subscription.
    if (!object) return;
    if (object->IsKindOf(CLayerPart::GetStaticClassInfo())) static_cast<CLayerPart*>(object)->AddSubscriber(subscriber, -1, "");
    else if (object->IsKindOf(CAIBase::GetStaticClassInfo())) static_cast<CAIBase*>(object)->AddSubscriber(subscriber);
}

void SubscribeOnce(CObject* object, CObject* subscriber)
{
    if (!object) return;
    if (object->IsKindOf(CLayerPart::GetStaticClassInfo())) static_cast<CLayerPart*>(object)->SubscribeOnce(subscriber);
    else if (object->IsKindOf(CAIBase::GetStaticClassInfo())) static_cast<CAIBase*>(object)->SubscribeOnce(subscriber);
}

// The class tests match those in Subscribe, so a subscription is taken from the same list it was
// put into.
void Unsubscribe(CObject* object, CObject* subscriber)
{
    if (!object) return;
    if (object->IsKindOf(CLayerPart::GetStaticClassInfo())) static_cast<CLayerPart*>(object)->RemoveSubscriber(subscriber);
    else if (object->IsKindOf(CAIBase::GetStaticClassInfo())) static_cast<CAIBase*>(object)->RemoveSubscriber(subscriber);
}

CAIInteractionSpecifier* SpecifierOf(CLayerPart* part)
{
    // A null part gives a null specifier, so clearing an object through its setter clears the
    // specifier beside it too.
    return part ? static_cast<CAIInteractionSpecifier*>(part->FindAI(CAIInteractionSpecifier::GetStaticClassInfo(), true))
                : nullptr;
}

}  // namespace

CInteraction::~CInteraction()
{
    // Unsubscribing needs the pointers in the slots, so it comes before the fields are destroyed;
    // a subscription left behind would let an object notify a destroyed interaction.
    ReleaseAll();
    DestroyOwnFields();
}

template <typename T>
void CInteraction::Replace(T*& slot, T* object)
{
    // Setting the same object again keeps its subscription untouched.
    if (slot == object) return;
    // Both slots may name one object: its subscription stays while another slot holds it.
    CObject* const old = slot;
    CObject* const added = object;
    // The slot is written before the held test, so it no longer counts as a holder of the old
    // object. With P in both object slots, clearing the primary finds P in the secondary and keeps
    // the subscription; clearing the secondary then drops it.
    slot = object;
    const auto held = [&](CObject* o) {
        return o == m_pPrimaryObject || o == m_pSecondaryObject || o == m_pPrimarySpecifier || o == m_pSecondarySpecifier;
    };
    if (old && !held(old)) Unsubscribe(old, this);
    if (added) {
        Unsubscribe(added, this);  // one subscription however many slots hold it
        Subscribe(added, this);
    }
}

void CInteraction::ReleaseAll()
{
    // The type is spelled out because it cannot be deduced from nullptr.
    Replace<CLayerPart>(m_pPrimaryObject, nullptr);
    Replace<CLayerPart>(m_pSecondaryObject, nullptr);
    Replace<CAIInteractionSpecifier>(m_pPrimarySpecifier, nullptr);
    Replace<CAIInteractionSpecifier>(m_pSecondarySpecifier, nullptr);
}

void CInteraction::ResolveReferences()
{
    // The base call comes first, as it turns saved references into the pointers subscribed to
    // below; empty slots are skipped by SubscribeOnce.
    CObject::ResolveReferences();
    for (CObject* object : {static_cast<CObject*>(m_pPrimaryObject), static_cast<CObject*>(m_pSecondaryObject),
                            static_cast<CObject*>(m_pPrimarySpecifier), static_cast<CObject*>(m_pSecondarySpecifier)})
        SubscribeOnce(object, this);
}

void CInteraction::ResetToDefaults()
{
    // Released ahead of the base reset, while the slots still name the objects to unsubscribe
    // from.
    ReleaseAll();
    CObject::ResetToDefaults();
}

void CInteraction::SetPrimaryObject(CLayerPart* part)
{
    Replace(m_pPrimaryObject, part);
    SetPrimarySpecifier(SpecifierOf(part));
}

void CInteraction::SetSecondaryObject(CLayerPart* part)
{
    Replace(m_pSecondaryObject, part);
    SetSecondarySpecifier(SpecifierOf(part));
}

void CInteraction::SetPrimarySpecifier(CAIInteractionSpecifier* specifier)
{
    Replace(m_pPrimarySpecifier, specifier);
}

void CInteraction::SetSecondarySpecifier(CAIInteractionSpecifier* specifier)
{
    Replace(m_pSecondarySpecifier, specifier);
}

void CInteraction::Notify(CObject* sender, const char* eventName)
{
    // Event names are compared without regard to case, and other events leave the slots alone.
    if (!sender || !eventName || (strcasecmp(eventName, "Delete") != 0 && strcasecmp(eventName, "Leaving Scope") != 0))
        return;
    if (sender == m_pPrimaryObject || sender == m_pPrimarySpecifier) {
        Replace<CLayerPart>(m_pPrimaryObject, nullptr);
        Replace<CAIInteractionSpecifier>(m_pPrimarySpecifier, nullptr);
    }
    // A second test and not an else, because one sender may stand in both pairs and must then
    // leave both.
    if (sender == m_pSecondaryObject || sender == m_pSecondarySpecifier) {
        Replace<CLayerPart>(m_pSecondaryObject, nullptr);
        Replace<CAIInteractionSpecifier>(m_pSecondarySpecifier, nullptr);
    }
}
