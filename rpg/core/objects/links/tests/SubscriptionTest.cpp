#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/objects/links/Subscription.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"

#include "rpg/core/tests/ObjectStreamHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_heard;  // "listener:event", in the order called

// A subscriber that records what it hears and may act on its publisher while it is notified.
class Listener : public CObject {
public:
    explicit Listener(std::string name) : m_name(std::move(name)) {}
    void Notify(CObject* sender, const char* eventName) override
    {
        g_heard.push_back(m_name + ":" + eventName);
        EXPECT_EQ(sender, m_pExpectedSender);
        if (m_action) m_action();
    }
    std::string           m_name;
    CObject*              m_pExpectedSender = nullptr;
    std::function<void()> m_action;
};

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(Subscriptions, PublishingCallsTheSubscribersFromTheLast)
{
    CPublisher publisher;
    Listener a("a"), b("b"), c("c");
    for (Listener* listener : {&a, &b, &c}) listener->m_pExpectedSender = &publisher;
    EXPECT_EQ(publisher.Subscribe(&a, 8, "m_pMap"), 1u);
    publisher.Subscribe(&b, -1, "");
    EXPECT_EQ(publisher.Subscribe(&a, -1, ""), 3u);  // twice
    publisher.Subscribe(&c, -1, "");

    g_heard.clear();
    publisher.Publish(&publisher, "Delete");
    EXPECT_EQ(g_heard, (std::vector<std::string>{"c:Delete", "a:Delete", "b:Delete", "a:Delete"}));

    // Subscribed twice, removed once per call; a stranger changes nothing.
    publisher.Unsubscribe(&a);
    Listener stranger("x");
    publisher.Unsubscribe(&stranger);
    ASSERT_EQ(publisher.GetReferenceCount(), 3u);
    EXPECT_EQ(publisher.GetReference(0)->m_pSubscriber, &b);
    EXPECT_EQ(publisher.GetReference(1)->m_pSubscriber, &a);
    EXPECT_EQ(publisher.GetReference(1)->m_nMemberOffset, -1);
}

TEST(Subscriptions, SubscribersMayLeaveOrJoinWhileBeingNotified)
{
    CPublisher publisher;
    Listener a("a"), b("b"), c("c"), d("d"), late("late");
    for (Listener* listener : {&a, &b, &c, &d, &late}) listener->m_pExpectedSender = &publisher;
    for (Listener* listener : {&a, &b, &c, &d}) publisher.Subscribe(listener, -1, "");
    d.m_action = [&] { publisher.Unsubscribe(&d); };  // itself
    c.m_action = [&] {
        publisher.Unsubscribe(&a);                     // one not yet called
        publisher.Subscribe(&late, -1, "");            // joins after the walk began
    };

    g_heard.clear();
    publisher.Publish(&publisher, "Leaving Scope");
    EXPECT_EQ(g_heard, (std::vector<std::string>{"d:Leaving Scope", "c:Leaving Scope", "b:Leaving Scope"}));
    ASSERT_EQ(publisher.GetReferenceCount(), 3u);
    EXPECT_EQ(publisher.GetReference(0)->m_pSubscriber, &b);
    EXPECT_EQ(publisher.GetReference(1)->m_pSubscriber, &c);
    EXPECT_EQ(publisher.GetReference(2)->m_pSubscriber, &late);
}

TEST(Subscriptions, ReferencesAreSavedAndOlderSubscriberListsConverted)
{
    CPublisher publisher;
    Listener a("a");
    publisher.Subscribe(&a, 12, "m_pOwner");
    publisher.Subscribe(&a, -1, "");
    const std::string text = WriteText(publisher);
    EXPECT_EQ(CountOf(text, "Subscriber="), 2) << text;  // one per reference; no older-style line

    CPublisher loaded;
    ASSERT_TRUE(LoadText(loaded, text)) << text;
    ASSERT_EQ(loaded.GetReferenceCount(), 2u);
    EXPECT_EQ(loaded.GetReference(0)->m_nMemberOffset, 12);
    EXPECT_STREQ(loaded.GetReference(0)->m_MemberName.GetCString(), "m_pOwner");

    // Older files: the former class name and a "Subscriber" line per subscriber.
    std::unique_ptr<CObject> old(CClassRegistry::GetInstance().CreateObject("CBroadcaster", 0, 0));
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(old->IsKindOf(CPublisher::GetStaticClassInfo()));
    ASSERT_TRUE(LoadText(*old, "CBroadcaster\r\n{\r\n\tSubscriber=0x00000001\r\n\tSubscriber=0x00000002\r\n}\r\n"));
    auto& converted = static_cast<CPublisher&>(*old);
    ASSERT_EQ(converted.GetReferenceCount(), 2u);
    EXPECT_EQ(converted.GetReference(1)->m_nMemberOffset, -1);
    EXPECT_EQ(CountOf(WriteText(converted), "Subscriber="), 2);

    // The conversion takes the older list from its end: the second entry comes first.
    CPublisher direct;
    const auto& legacy = static_cast<const CArrayProperty&>(*CPublisher::GetStaticClassInfo()->FindProperty("Subscriber"));
    Listener first("first"), second("second");
    *static_cast<CObject**>(legacy.AppendElement(&direct)) = &first;
    *static_cast<CObject**>(legacy.AppendElement(&direct)) = &second;
    direct.OnLoaded(nullptr);
    ASSERT_EQ(direct.GetReferenceCount(), 2u);
    EXPECT_EQ(direct.GetReference(0)->m_pSubscriber, &second);
    EXPECT_EQ(direct.GetReference(1)->m_pSubscriber, &first);
    EXPECT_EQ(legacy.GetCount(&direct), 0u);
}

// A save may name any object as a subscriber: what a publisher read goes when the references
// resolve, and only what was subscribed since (the holders subscribing again) stays.
TEST(Subscriptions, ReferencesReadGoWhenReferencesResolveAndMadeOnesStay)
{
    CPublisher publisher;
    Listener a("a"), b("b");
    publisher.Subscribe(&a, -1, "");
    CPublisher loaded;
    ASSERT_TRUE(LoadText(loaded, WriteText(publisher)));
    std::unique_ptr<CObject> old(CClassRegistry::GetInstance().CreateObject("CBroadcaster", 0, 0));
    ASSERT_TRUE(LoadText(*old, "CBroadcaster\r\n{\r\n\tSubscriber=0x00000001\r\n}\r\n"));
    for (CPublisher* read : {&loaded, static_cast<CPublisher*>(old.get())}) {
        ASSERT_EQ(read->GetReferenceCount(), 1u);
        read->Subscribe(&b, -1, "");
        read->ResolveReferences();
        ASSERT_EQ(read->GetReferenceCount(), 1u);
        EXPECT_EQ(read->GetReference(0)->m_pSubscriber, &b);
        read->ResolveReferences();  // again: nothing more goes
        EXPECT_EQ(read->GetReferenceCount(), 1u);
    }

    // Every reference to one subscriber goes at once, the others stay in order.
    CPublisher many;
    for (Listener* listener : {&a, &b, &a, &a}) many.Subscribe(listener, -1, "");
    many.UnsubscribeAll(&a);
    ASSERT_EQ(many.GetReferenceCount(), 1u);
    EXPECT_EQ(many.GetReference(0)->m_pSubscriber, &b);
}

} // namespace
