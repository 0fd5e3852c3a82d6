/*
 * Checks which changes of a uiVariable post an event, how it obeys set and enable commands, and
 * how event payloads compare. A probe on the wildcard event writes each post to a log, so a setter
 * that should stay silent shows up as an extra entry. Commands go in through ReceiveEvent with
 * counted payloads.
 */
#include "racing/zel/src/ui/Variable.h"

#include <gtest/gtest.h>

#include "racing/zel/src/ui/tests/UiTestSupport.h"

namespace {

using Log = std::vector<std::string>;

class VariableTest : public ::testing::Test {
protected:
    void Listen(uiWidget* element) { element->AddEventHandlerForElement(probe.Get(), uiEvent::kWildcard, &uiWidget::StandardHandler); }

    uiRootFixture  fixture;
    Log            log;
    uiRef<uiProbe> probe{new uiProbe("Probe", &log)};
};

TEST_F(VariableTest, ChangesPostOnceAndClearRearms)
{
    uiRef<uiVariable> v(new uiVariable("Laps"));
    Listen(v.Get());
    v->SetInt(5);
    v->SetInt(5);
    v->Clear();
    v->Clear();                  // already cleared: nothing
    v->SetInt(5);
    v->SetString("five");        // the type changes: posted
    v->SetString("five");
    // Seven calls, four posts: the first SetInt, the first Clear, the SetInt after it, and the
    // first SetString. The value 5 posts again after Clear although the number is the same.
    EXPECT_EQ(log, (Log{"Probe:C0002328", "Probe:C00023F0", "Probe:C0002328", "Probe:C0002332"}));
    EXPECT_EQ(v->GetType(), uiVariable::kText);
    EXPECT_EQ(v->GetInt(), 5);   // the other kind's value stays
    EXPECT_STREQ(v->GetString(), "five");
    EXPECT_EQ(fixture.root->FindChildAs<uiVariable>("Laps", "uiVariable"), v.Get());
}

TEST_F(VariableTest, CommandsActOnlyWhileEnabledAndCopyTexts)
{
    uiRef<uiVariable> v(new uiVariable("Name", 3));
    char              text[] = "Player";
    uiRef<ASCIIStringEventData> payload(new ASCIIStringEventData(text));   // payloads are counted
    v->ReceiveEvent(nullptr, uiEvent::kSetString, payload.Get());
    text[0] = 'X';                             // the variable keeps its own copy
    EXPECT_STREQ(v->GetString(), "Pla");       // cut to the capacity
    v->ReceiveEvent(nullptr, uiEvent::kSetInt, nullptr);   // no payload: ignored
    EXPECT_EQ(v->GetType(), uiVariable::kText);

    v->SetEnabled(false);
    uiRef<IntegerEventData> seven(new IntegerEventData(7));
    v->ReceiveEvent(nullptr, uiEvent::kSetInt, seven.Get());
    EXPECT_EQ(v->GetType(), uiVariable::kText);
    // A disabled variable ignores kSetInt but must still obey kEnable, or no command could bring
    // it back.
    v->ReceiveEvent(nullptr, uiEvent::kEnable, nullptr);
    EXPECT_TRUE(v->IsEnabled());
    v->ReceiveEvent(nullptr, uiEvent::kSetInt, seven.Get());
    EXPECT_EQ(v->GetInt(), 7);
}

TEST(EventData, ComparesOnlyWithinItsClass)
{
    const IntegerEventData     three(3), five(5);
    const ASCIIStringEventData a("a"), b("b");
    EXPECT_TRUE(three.LessThan(five));
    EXPECT_FALSE(five.LessThan(three));
    EXPECT_TRUE(a.LessThan(b));
    EXPECT_FALSE(three.Equals(a));
    // Objects of different classes are neither equal nor less in either direction.
    EXPECT_FALSE(three.LessThan(a));
    EXPECT_FALSE(a.LessThan(three));
    EXPECT_TRUE(three.IsA("IntegerEventData"));
    // CreateNew gives an object of the same class with its default value, 0, not a copy of the 5.
    uiRef<uiEventData> fresh(five.CreateNew());
    EXPECT_TRUE(fresh->Equals(IntegerEventData(0)));
}

}  // namespace
