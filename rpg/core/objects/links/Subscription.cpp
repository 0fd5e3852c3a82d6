/*
 * Keeps a publisher's listeners as an array of separately allocated references and calls Notify on
 * each when it publishes. The array grows and shrinks through the array properties that
 * RegisterProperties stores in two file-level slots, so registration must come before the first
 * Subscribe. A removal during a Publish only marks the reference, and the outermost Publish takes
 * the marked ones out as it ends. OnLoaded turns legacy subscriber entries into ordinary
 * references.
 */
#include "rpg/core/objects/links/Subscription.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"

namespace {

// The subscriber lines of older files: read, never written.
class CLegacySubscriberArray : public CArrayProperty {
public:
    using CArrayProperty::CArrayProperty;
    // Copies as its own class, so that a clone keeps the refusal to write.
    CProperty* Clone() const override { return new CLegacySubscriberArray(*this); }
    bool       ShouldWrite(const void*) const override { return false; }
};

// Null until registration assigns through the returned reference; the callers below dereference it
// unchecked.
const CArrayProperty*& ListeningProperty()
{
    static const CArrayProperty* property = nullptr;
    return property;
}

const CArrayProperty*& LegacyProperty()
{
    static const CArrayProperty* property = nullptr;
    return property;
}

} // namespace

IMPLEMENT_CLASS_INFO(CSubscriberReference, CObject, 1.0f)

void CSubscriberReference::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectReferenceProperty("Subscriber", MemberOffset(&CSubscriberReference::m_pSubscriber),
                                                  sizeof(CObject*), 0, CObject::GetStaticClassInfo(), nullptr));
    info.AddProperty(new CIntProperty("Member Offset", MemberOffset(&CSubscriberReference::m_nMemberOffset), 4, 0, -1,
                                      nullptr, 0, 0));
    info.AddProperty(new CStringProperty("Member Name", MemberOffset(&CSubscriberReference::m_MemberName), sizeof(CStr),
                                         0, "", nullptr));
}

IMPLEMENT_CLASS_INFO(CPublisher, CObject, 4.0f)

void CPublisher::RegisterProperties(CClassInfo& info)
{
    info.AddAlias("CBroadcaster");
    auto* listening = new CArrayProperty(
        "Objects Listening", MemberOffset(&CPublisher::m_nSubscribers), 16, MemberOffset(&CPublisher::m_ppSubscribers),
        new CObjectPointerProperty("Subscriber Ref", 0, sizeof(CObject*), 0, CSubscriberReference::GetStaticClassInfo(),
                                   nullptr, nullptr),
        0, nullptr);
    auto* legacy = new CLegacySubscriberArray(
        "Subscriber", MemberOffset(&CPublisher::m_nLegacySubscribers), 16, MemberOffset(&CPublisher::m_ppLegacySubscribers),
        new CObjectReferenceProperty("Subscriber", 0, sizeof(CObject*), 0, CObject::GetStaticClassInfo(), nullptr), 0,
        nullptr);
    legacy->SetBlockForm(false);
    legacy->SetCountLine(false);
    info.AddProperty(listening);
    info.AddProperty(legacy);
    ListeningProperty() = listening;
    LegacyProperty() = legacy;
}

// Does not look for an existing entry: an object that subscribes twice is notified twice per
// Publish and needs two Unsubscribe calls or one UnsubscribeAll. The new reference goes at the
// end, which OnLoaded relies on.
std::uint32_t CPublisher::Subscribe(CObject* subscriber, std::int32_t memberOffset, const char* memberName)
{
    auto* reference = new CSubscriberReference;
    // Must come before the assignments, which it would otherwise overwrite.
    reference->ResetToDefaults();
    reference->m_pSubscriber = subscriber;
    reference->m_nMemberOffset = memberOffset;
    reference->m_MemberName = memberName;
    reference->m_bSubscribed = true;
    *static_cast<CObject**>(ListeningProperty()->AppendElement(this)) = reference;
    return m_nSubscribers;
}

void CPublisher::RemoveAt(std::uint32_t index)
{
    // While publishing, the reference stays in place (marked) so that the walk over the array is
    // not disturbed; it goes when the last Publish returns.
    if (!m_nPublishing)
        ListeningProperty()->RemoveAt(this, index);
    else if (m_ppSubscribers[index])
        m_ppSubscribers[index]->m_bRemoved = true;
}

void CPublisher::Unsubscribe(CObject* subscriber)
{
    for (std::uint32_t i = 0; i < m_nSubscribers; ++i) {
        CSubscriberReference* reference = m_ppSubscribers[i];
        // Skipping marked references lets a second call during a Publish reach the next duplicate
        // instead of marking the same one again.
        if (!reference || reference->m_bRemoved || reference->m_pSubscriber != subscriber) continue;
        RemoveAt(i);
        return;
    }
}

void CPublisher::UnsubscribeAll(CObject* subscriber)
{
    // Walked from the end, so a removal disturbs only indices already visited: after index 3 of 5
    // goes, the walk continues at 2.
    for (std::uint32_t i = m_nSubscribers; i-- > 0;) {
        CSubscriberReference* reference = m_ppSubscribers[i];
        if (reference && !reference->m_bRemoved && reference->m_pSubscriber == subscriber) RemoveAt(i);
    }
}

void CPublisher::ResolveReferences()
{
    CObject::ResolveReferences();
    for (std::uint32_t i = m_nSubscribers; i-- > 0;) {
        CSubscriberReference* reference = m_ppSubscribers[i];
        // Drops null entries and references whose m_bSubscribed is false, as OnLoaded leaves the
        // converted ones. Marked references are left to RemovePendingReferences.
        if (!reference || (!reference->m_bRemoved && !reference->m_bSubscribed)) RemoveAt(i);
    }
}

void CPublisher::Publish(CObject* sender, const char* eventText)
{
    ++m_nPublishing;
    // Newest first. With three references the walk visits 2, 1, 0, so one that a listener appends
    // at 3 waits for the next Publish, while one removed before its turn is skipped by its mark.
    for (std::uint32_t i = m_nSubscribers; i-- > 0;) {
        const CSubscriberReference* reference = m_ppSubscribers[i];
        if (reference && !reference->m_bRemoved && reference->m_pSubscriber)
            reference->m_pSubscriber->Notify(sender, eventText);
    }
    // A listener may publish again through the same publisher: the depth then goes 1, 2, 1, 0, and
    // references are taken out only at 0, when no walk still depends on the indices.
    if (--m_nPublishing == 0) RemovePendingReferences();
}

void CPublisher::RemovePendingReferences()
{
    for (std::uint32_t i = m_nSubscribers; i-- > 0;)
        if (m_ppSubscribers[i] && m_ppSubscribers[i]->m_bRemoved) ListeningProperty()->RemoveAt(this, i);
}

void CPublisher::OnLoaded(CLoadContext* context)
{
    CObject::OnLoaded(context);
    // Taking from the end reverses the order: A, B, C are appended as C, B, A, and Publish, itself
    // walking backwards, notifies A first. Each pass removes one legacy entry, which ends the
    // loop.
    while (m_nLegacySubscribers > 0) {
        CObject* subscriber = m_ppLegacySubscribers[m_nLegacySubscribers - 1];
        Subscribe(subscriber, -1, "");
        m_ppSubscribers[m_nSubscribers - 1]->m_bSubscribed = false;  // read, as the others
        LegacyProperty()->RemoveAt(this, m_nLegacySubscribers - 1);
    }
}
