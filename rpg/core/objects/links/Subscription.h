#pragma once
// CPublisher, CSubscriberReference
//
// A publisher keeps the objects that want to hear about the object that owns it (a map object:
// "Leaving Scope", "Delete") and calls each one's Notify. Both are reflected classes, saved and
// loaded with their owners; the publisher also reads the subscriber lists of older files (the
// "Subscriber" lines, under its former class name "CBroadcaster" too) and converts them once
// loaded.
//
// A save names its subscribers by number, and a damaged one may name any object: the references
// a publisher reads are kept only until the save's references are resolved (ResolveReferences),
// when they go. By then every object that holds a reference read from the save has subscribed
// again itself (in its own ResolveReferences, through the owner's SubscribeOnce), so that a
// subscription exists exactly where its subscriber knows of it.
//
// Contract: the publisher owns its subscriber references, not the subscribers; a subscriber
// deleted without unsubscribing leaves a dangling reference (owners publish "Delete" when they
// die so that subscribers can let go). Publishing calls the subscribers from the last to the
// first; a subscriber may subscribe or unsubscribe anyone while it is notified: a reference
// removed during the call is not called afterwards and no other one is skipped or called
// twice. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CSubscriberReference : public CObject {
    DECLARE_CLASS_INFO(CSubscriberReference)

public:
    ~CSubscriberReference() override { DestroyOwnFields(); }

    CObject*     m_pSubscriber   = nullptr;  // "Subscriber", borrowed: unsubscribes before it goes
    std::int32_t m_nMemberOffset = -1;       // "Member Offset": the subscriber's member that refers back
    CStr         m_MemberName;               // "Member Name": the same member by name
    bool         m_bRemoved      = false;    // unsubscribed while its publisher was publishing
    bool         m_bSubscribed   = false;    // made by Subscribe, not read from a file or a save
};

class CPublisher : public CObject {
    DECLARE_CLASS_INFO(CPublisher)

public:
    ~CPublisher() override { DestroyOwnFields(); }

    // Adds a reference; answers the number of references.
    std::uint32_t Subscribe(CObject* subscriber, std::int32_t memberOffset, const char* memberName);
    // Removes the first reference to the subscriber; nothing when there is none.
    void          Unsubscribe(CObject* subscriber);
    // Removes every reference to the subscriber, read or made.
    void          UnsubscribeAll(CObject* subscriber);
    void          Publish(CObject* sender, const char* eventText);

    std::uint32_t         GetReferenceCount() const { return m_nSubscribers; }
    CSubscriberReference* GetReference(std::uint32_t i) const { return m_ppSubscribers[i]; }  // unchecked

    // Turns the subscribers of older files into references, the last one listed first.
    void OnLoaded(CLoadContext* context) override;
    // Drops every reference that was read rather than made by Subscribe.
    void ResolveReferences() override;

private:
    void RemoveAt(std::uint32_t index);
    void RemovePendingReferences();

    CSubscriberReference** m_ppSubscribers       = nullptr;  // "Objects Listening", owned
    std::uint32_t          m_nSubscribers        = 0;
    CObject**              m_ppLegacySubscribers = nullptr;  // "Subscriber": read, never written, owned storage
    std::uint32_t          m_nLegacySubscribers  = 0;
    std::uint32_t          m_nPublishing         = 0;        // nested Publish calls
};
