/*
 * Checks the rules that the other elements build on: naming and lookup, event handlers and
 * translations, enabling, child order, and when an element is torn down. Most tests send events
 * between probes that share one log and compare the whole log, which pins both the order and the
 * absence of extra events. The lifetime tests depend on the difference between references held
 * outside and those the root and its masters hold themselves. Several let a handler release
 * elements while a post is still walking its targets.
 */
#include "racing/zel/src/ui/Base.h"

#include <gtest/gtest.h>

#include "racing/zel/src/ui/tests/UiTestSupport.h"

namespace {

using Log = std::vector<std::string>;

class WidgetTest : public ::testing::Test {
protected:
    uiRootFixture fixture;
    // Bound to the object that fixture holds, so it has to be declared after fixture.
    uiBase&       root = *fixture.root;
    Log           log;
};

TEST_F(WidgetTest, RootNamesItsGlobalMasterAndGeneratesNames)
{
    EXPECT_STREQ(root.GetGlobalMaster()->GetName(), "~Base-GlobalMaster");
    EXPECT_EQ(root.GetNameId(), 1u);
    uiRef<uiWidget> unnamed(new uiProbe(nullptr, &log));
    // A generated name is "~", the master's name, a dot and a running number. The master's name
    // already starts with "~", hence two of them.
    EXPECT_STREQ(unnamed->GetName(), "~~Base-GlobalMaster.1");
    uiRef<uiWidget> second(new uiProbe(nullptr, &log));
    EXPECT_STREQ(second->GetName(), "~~Base-GlobalMaster.2");
    EXPECT_EQ(root.FindChild("~~Base-GlobalMaster.2"), second.Get());
    EXPECT_EQ(root.GetNameId("~Base"), root.GetNameId("~Base"));
    // Asking for the root's name hands out a new id, the same on each call, and not the root's own
    // id 1.
    EXPECT_NE(root.GetNameId("~Base"), 1u);   // the root's own name is not entered under id 1
    EXPECT_EQ(root.FindSlotById(1), &root);   // but handlers can still reach it by its id
}

TEST_F(WidgetTest, HandlersRunInOrderWithWildcardLast)
{
    uiRef<uiProbe> sender(new uiProbe("Sender", &log));
    uiRef<uiProbe> a(new uiProbe("A", &log));
    uiRef<uiProbe> b(new uiProbe("B", &log));
    sender->AddEventHandlerForElement(b.Get(), uiEvent::kWildcard, &uiWidget::StandardHandler);
    sender->AddEventHandlerForElement(a.Get(), 0xC0001234, &uiWidget::StandardHandler);
    sender->AddEventHandlerForElement(b.Get(), 0xC0001234, &uiWidget::StandardHandler);
    sender->PostEvent(0xC0001234);
    // B's wildcard entry was added first but runs last; the exact entries run in the order they
    // were added.
    EXPECT_EQ(log, (Log{"A:C0001234", "B:C0001234", "B:C0001234"}));

    log.clear();
    // Removal matches target and event id together, so B's wildcard entry stays and is the one
    // that answers below.
    sender->RemoveEventHandler(b->GetNameId(), 0xC0001234);
    sender->SetEventFlags(false, true);
    sender->PostEvent(0xC0001234);   // posts nothing while PostsEvents is clear
    sender->SetEventFlags(true, true);
    a->SetEventFlags(true, false);   // a target that receives nothing is skipped
    sender->PostEvent(0xC0001234);
    EXPECT_EQ(log, (Log{"B:C0001234"}));
}

TEST_F(WidgetTest, EnableStatePairsAndDelayedEnable)
{
    uiRef<uiProbe> a(new uiProbe("A", &log));
    uiRef<uiProbe> b(new uiProbe("B", &log));
    a->AddEventHandlerForElement(b.Get(), uiEvent::kAnyEnableState, &uiWidget::StandardHandler);
    b->SetEventFlags(true, true);
    a->SetEnabled(true);                 // already enabled: nothing
    a->SetEnabled(false);                // posted while still enabled
    a->PostEvent(uiEvent::kEnable);      // a disabled element posts nothing
    a->SetEnableDelay(1);
    // One entry so far: starting the delay posts nothing by itself.
    EXPECT_EQ(log, (Log{"B:C0000069"}));
    a->Update();                         // the delay runs while disabled and enables
    EXPECT_TRUE(a->IsEnabled());
    // The probe passes events on to uiWidget::HandleEvent, which is what carries out the command.
    // This handler matches the commands as well as the state notifications.
    a->PostEvent(uiEvent::kDisable);     // the command reaches B, which disables itself
    EXPECT_EQ(log, (Log{"B:C0000069", "B:C0000064", "B:A0000069"}));
    EXPECT_FALSE(b->IsEnabled());

    a->SetEnabled(false);
    a->SetEnableDelay(1);
    a->SetEnabled(false);                // disabling cancels the pending enable
    a->Update();
    EXPECT_FALSE(a->IsEnabled());
}

TEST_F(WidgetTest, TranslationsReplaceAndFanOut)
{
    uiRef<uiProbe> a(new uiProbe("A", &log));
    a->AddEventTranslation(0xC0000001, 0xC0000002, nullptr);
    a->AddEventTranslation(0xC0000001, 0xC0000003, nullptr);
    a->ReceiveEvent(nullptr, 0xC0000001, nullptr);
    a->ReceiveEvent(nullptr, 0xC0000004, nullptr);
    a->RemoveEventTranslation(0xC0000001, 0xC0000002);
    a->ReceiveEvent(nullptr, 0xC0000001, nullptr);
    // The first event arrives as both of its translations, in the order added and without the
    // original id. An id with no translation arrives unchanged. After one removal, only 0xC0000003
    // is left.
    EXPECT_EQ(log, (Log{"A:C0000002", "A:C0000003", "A:C0000004", "A:C0000003"}));
}

TEST_F(WidgetTest, PostsGoThroughATargetsTranslationsUntilTheLastIsRemoved)
{
    uiRef<uiProbe> sender(new uiProbe("Sender", &log));
    uiRef<uiProbe> a(new uiProbe("A", &log));
    sender->AddEventHandlerForElement(a.Get(), 0xC0000001, &uiWidget::StandardHandler);
    a->AddEventTranslation(0xC0000001, 0xC0000002, nullptr);
    a->AddEventTranslation(0xC0000001, 0xC0000003, nullptr);
    sender->PostEvent(0xC0000001);
    a->RemoveEventTranslation(0xC0000001, 0xC0000002);
    sender->PostEvent(0xC0000001);
    a->RemoveEventTranslation(0xC0000001, 0xC0000003);
    sender->PostEvent(0xC0000001);
    // Three posts give two entries, then one, then the original id again once no translation is
    // left.
    EXPECT_EQ(log, (Log{"A:C0000002", "A:C0000003", "A:C0000003", "A:C0000001"}));
}

TEST_F(WidgetTest, ReleasingTheLastOutsideReferenceTearsDown)
{
    uiWidget* raw = nullptr;
    {
        uiRef<uiProbe> a(new uiProbe("A", &log));
        raw = a.Get();
        a->AttachToParent(10);
        // These four do not keep the element alive once an outside reference has been held and
        // dropped: leaving the scope must empty all four places.
        EXPECT_EQ(a->GetInternalRefs(), 4);   // child list, registered list, two maps
        EXPECT_EQ(root.GetGlobalMaster()->GetChildCount(), 1);
    }
    EXPECT_EQ(root.FindChild("A"), nullptr);
    EXPECT_EQ(root.GetGlobalMaster()->GetChildCount(), 0);
    EXPECT_EQ(root.GetGlobalMaster()->GetRegisteredCount(), 0);
    (void)raw;
}

TEST_F(WidgetTest, AnElementOnlyItsMasterHoldsOutlivesItsOwnPostsAndUpdates)
{
    auto* owned = new uiProbe("Owned", &log);   // no outside reference: the master keeps it
    owned->AttachToParent(1);
    owned->AddEventHandlerForElement(owned, 0xC0000042, &uiWidget::StandardHandler);
    // References that the post or the update takes for its own use and drops again must not count
    // as the last outside one, or the element would be torn down here.
    owned->PostEvent(0xC0000042);
    root.Update();
    EXPECT_EQ(root.FindChild("Owned"), owned);
    EXPECT_EQ(log, (Log{"Owned:C0000042"}));
    owned->Destroy();
    EXPECT_EQ(root.FindChild("Owned"), nullptr);
}

TEST_F(WidgetTest, AnElementOnlyItsMasterHoldsMovesToAnotherPriority)
{
    auto* owned = new uiProbe("Owned", &log);
    uiRef<uiProbe> other(new uiProbe("Other", &log));
    owned->AttachToParent(1);
    other->AttachToParent(5);
    // The move takes the element out of the list and puts it back while nothing outside holds it,
    // so it must survive in between. Four references and two children show that no old entry is
    // left behind; priority 9 puts it before Other.
    owned->AttachToParent(9);
    EXPECT_EQ(root.FindChild("Owned"), owned);
    EXPECT_EQ(owned->GetInternalRefs(), 4);
    ASSERT_EQ(root.GetGlobalMaster()->GetChildCount(), 2);
    EXPECT_EQ(root.GetGlobalMaster()->GetChild(0), owned);
    owned->Destroy();
}

TEST_F(WidgetTest, HandlersMayTearDownTargetsAndTheSenderDuringAPost)
{
    uiRef<uiProbe> sender(new uiProbe("Sender", &log));
    uiRef<uiProbe> a(new uiProbe("A", &log));
    uiRef<uiProbe> b(new uiProbe("B", &log));
    // B stands between the two entries for A, so its removal by the first is seen before the walk
    // gets to it.
    for (uiProbe* target : {a.Get(), b.Get(), a.Get()})
        sender->AddEventHandlerForElement(target, 0xC0000500, &uiWidget::StandardHandler);
    uiProbe* senderRaw = sender.Get();
    // Runs twice. The second time b and sender are already empty, but the sender is still used
    // through senderRaw, so it must exist until PostEvent returns.
    a->onEvent = [&](uiWidget*, std::uint32_t) {
        b.Reset();                                              // B is torn down
        senderRaw->AddEventHandlerForElement(senderRaw, 0xC0000500, &uiWidget::StandardHandler);
        senderRaw->RemoveEventHandlers(0);                      // the table changes under the walk
        sender.Reset();                                         // and the sender loses its owner
    };
    senderRaw->PostEvent(0xC0000500);
    EXPECT_EQ(log, (Log{"A:C0000500", "A:C0000500"}));   // B is gone; the entry added by the walk waits
    EXPECT_EQ(root.FindChild("Sender"), nullptr);
    EXPECT_EQ(root.FindChild("B"), nullptr);
}

// A handler that drops the last reference to its own element keeps using it (uiProbe goes on to
// the base handler); the element is deleted once the post has returned, not while a later
// target runs.
TEST_F(WidgetTest, AnElementReleasedByItsOwnHandlerIsDeletedWhenThePostReturns)
{
    struct LoggedProbe : uiProbe {
        using uiProbe::uiProbe;
        // The name can still be read here because the base class parts are destroyed after this
        // body.
        ~LoggedProbe() override { deleted->push_back(std::string("~") + GetName()); }
        Log* deleted = nullptr;
    };
    uiRef<uiProbe> sender(new uiProbe("Sender", &log));
    uiRef<LoggedProbe> a(new LoggedProbe("A", &log));
    uiRef<uiProbe> b(new uiProbe("B", &log));
    a->deleted = &log;
    sender->AddEventHandlerForElement(a.Get(), 0xC0000600, &uiWidget::StandardHandler);
    sender->AddEventHandlerForElement(b.Get(), 0xC0000600, &uiWidget::StandardHandler);
    // The lambda is stored in the element whose reference it drops, so deleting the element at
    // once would destroy the lambda while it runs.
    a->onEvent = [&](uiWidget*, std::uint32_t) { a.Reset(); };
    b->onEvent = [&](uiWidget*, std::uint32_t) { sender->PostEvent(0xC0000601); };   // a nested post ends first
    sender->PostEvent(0xC0000600);
    EXPECT_EQ(log, (Log{"A:C0000600", "B:C0000600", "~A"}));
    EXPECT_EQ(root.FindChild("A"), nullptr);
}

TEST_F(WidgetTest, ChildrenOfEqualPriorityUpdateLatestFirst)
{
    uiRef<uiProbe> a(new uiProbe("A", &log));
    uiRef<uiProbe> b(new uiProbe("B", &log));
    uiRef<uiProbe> c(new uiProbe("C", &log));
    a->AttachToParent(5);
    b->AttachToParent(5);
    c->AttachToParent(9);
    const uiMaster* master = root.GetGlobalMaster();
    ASSERT_EQ(master->GetChildCount(), 3);
    // Higher priority comes first; among equals the later one goes in front, so C, B, A.
    EXPECT_EQ(master->GetChild(0), c.Get());
    EXPECT_EQ(master->GetChild(1), b.Get());
    EXPECT_EQ(master->GetChild(2), a.Get());
}

TEST_F(WidgetTest, DuplicateNamesAreRefusedAndLeaveTheFirstFindable)
{
    uiRef<uiProbe> first(new uiProbe("Same", &log));
    {
        uiRef<uiProbe> second(new uiProbe("Same", &log));
        // The second element exists but the name still leads to the first.
        EXPECT_EQ(root.FindChild("Same"), first.Get());
    }
    // Tearing the duplicate down must not drop the first element's entries.
    EXPECT_EQ(root.FindChild("Same"), first.Get());
    EXPECT_EQ(root.FindSlotById(first->GetNameId()), first.Get());
}

TEST_F(WidgetTest, FindChildAsChecksTheClass)
{
    uiRef<uiProbe>  a(new uiProbe("A", &log));
    // Starts out filled, to show that a failed lookup clears it instead of leaving the old element
    // in place.
    uiRef<uiWidget> out(a.Get());
    EXPECT_FALSE(root.FindChildAs("A", out, "uiMaster"));
    EXPECT_FALSE(out);
    EXPECT_TRUE(root.FindChildAs("A", out, "uiWidget"));
    // A null class name asks for no class check.
    EXPECT_TRUE(root.FindById(a->GetNameId(), out, nullptr));
    EXPECT_FALSE(root.FindChildAs("missing", out, nullptr));
    EXPECT_TRUE(root.GetGlobalMaster()->IsA("uiMaster"));
    EXPECT_FALSE(root.GetGlobalMaster()->IsA("uiWidget"));
}

TEST_F(WidgetTest, TuneFoldersFollowTheLanguage)
{
    root.SetTuneFolder("tune/ui/640x480");
    EXPECT_STREQ(root.GetTuneFolder(), "tune/ui/640x480/en");
    root.SetTuneFolder("tune\\");
    root.SetStringTable("missing", 3, -1, true);
    // The trailing backslash is kept and no second separator is added. The language changes to 3,
    // "de", although the table's name is "missing".
    EXPECT_STREQ(root.GetTuneFolder(), "tune\\de");
}

}  // namespace
