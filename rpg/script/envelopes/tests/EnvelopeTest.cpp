/*
 * Checks envelopes by advancing them in fixed steps and comparing the values they pass through
 * with lists worked out by hand. Further tests check that a copy and a text round trip continue
 * like the original, that the subclasses differ in their bounds' units and ranges, and that the
 * ending behaviour is read by its name. An envelope set up in code gets its defaults, then its
 * ramp, then a Reset.
 */
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/envelopes/EndingBehaviors.h"
#include "rpg/script/envelopes/Envelope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the value after each update, so the starting value itself is not in the list.
std::vector<float> Advance(CEnvelope& envelope, int updates, float seconds = 1.0f)
{
    std::vector<float> values;
    for (int i = 0; i < updates; ++i) {
        envelope.Update(seconds);
        values.push_back(envelope.GetValue());
    }
    return values;
}

// The length of `values` also sets how many updates a case runs.
struct RampCase {
    const char*        what;
    float              start, end, speed;
    std::uint32_t      ending;
    std::vector<float> values;
};

TEST(Envelope, RunsToItsBoundsByEndingBehaviour)
{
    // Reversal shows 10 once and then 8, since turning and stepping share an update. A restart
    // likewise goes from 10 straight to 2, without showing 0. In the long step case 8 + 4 would be
    // 12 and is cut to 10.
    const RampCase cases[] = {
        {"stop", 0, 10, 2, kStopAtEnd, {2, 4, 6, 8, 10, 10, 10}},
        {"reverse", 0, 10, 2, kReverseDirection, {2, 4, 6, 8, 10, 8, 6, 4, 2, 0, 2, 4}},
        {"restart", 0, 10, 2, kRestartFromBeginning, {2, 4, 6, 8, 10, 2, 4}},
        {"a long step lands on the target", 0, 10, 4, kStopAtEnd, {4, 8, 10, 10}},
        {"falling", 10, 0, 3, kStopAtEnd, {7, 4, 1, 0, 0}},
        {"flat, stop", 5, 5, 2, kStopAtEnd, {5, 5, 5}},
        {"flat, restart", 5, 5, 2, kRestartFromBeginning, {5, 5, 5}},
        {"flat, reverse", 5, 5, 2, kReverseDirection, {5, 5, 5}},
        {"no speed", 0, 10, 0, kReverseDirection, {0, 0, 0}},
        {"negative speed moves away", 0, 10, -2, kStopAtEnd, {-2, -4, -6}},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.what);
        CEnvelope envelope;
        envelope.ResetToDefaults();
        envelope.SetRamp(c.start, c.end, c.speed, c.ending);
        // Has to come after SetRamp, because it takes the start value and direction from the ramp;
        // the falling case would otherwise begin at 0 and climb.
        envelope.Reset();
        // The values are small whole numbers, which a float holds exactly, so plain equality is
        // enough.
        EXPECT_EQ(Advance(envelope, static_cast<int>(c.values.size())), c.values);
    }
}

TEST(Envelope, ACopyOrAFileGoesOnIdentically)
{
    CLengthEnvelope envelope;
    envelope.ResetToDefaults();
    envelope.SetRamp(0, 10, 2, kReverseDirection);
    envelope.Reset();
    Advance(envelope, 6);  // on its way back: 8

    CLengthEnvelope copy;
    // Taken on the way back, when heading and direction both differ from their defaults. A copy or
    // text that lost either would go on with other values.
    copy.Assign(envelope);
    CLengthEnvelope read;
    ASSERT_TRUE(LoadText(read, WriteText(envelope)));
    const std::vector<float> expected = {6, 4, 2, 0, 2, 4};
    EXPECT_EQ(Advance(envelope, 6), expected);
    EXPECT_EQ(Advance(copy, 6), expected);
    EXPECT_EQ(Advance(read, 6), expected);

    // Resetting to the property defaults does not look at the start value.
    read.ResetToDefaults();
    EXPECT_EQ(read.GetValue(), 0.0f);
}

TEST(Envelope, SubclassesChangeOnlyTheUnitsAndRangesOfTheirBounds)
{
    // CTimeEnvelope passes a range of 0 to 0 and must keep the base range, while CLengthEnvelope
    // passes no unit and must keep the base unit.
    const struct {
        CClassInfo* info;
        const char* unit;
        float       minimum, maximum;
    } cases[] = {
        {CEnvelope::GetStaticClassInfo(), "", -10000, 10000},
        {CTimeEnvelope::GetStaticClassInfo(), "Seconds", -10000, 10000},
        {CConeAngleEnvelope::GetStaticClassInfo(), "Degrees", 0, 180},
        {CTrajectoryEnvelope::GetStaticClassInfo(), "Degrees", -90, 90},
        {CFacingAngleEnvelope::GetStaticClassInfo(), "Degrees", -360, 360},
        {CLengthEnvelope::GetStaticClassInfo(), "", 0, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info->GetName());
        for (const char* name : {"Start Value", "End Value"}) {
            const auto* bound = static_cast<const CFloatProperty*>(c.info->FindProperty(name));
            EXPECT_STREQ(bound->GetUnitText().GetCString(), c.unit);
            EXPECT_EQ(bound->GetMinimum(), c.minimum);
            EXPECT_EQ(bound->GetMaximum(), c.maximum);
        }
        // SetBoundUnits does not touch "Speed", so its unit is the same in each class.
        const auto* speed = static_cast<const CFloatProperty*>(c.info->FindProperty("Speed"));
        EXPECT_STREQ(speed->GetUnitText().GetCString(), "Units/Sec");
    }
}

TEST(Envelope, EndingBehaviourReadsByName)
{
    CEnvelope envelope;
    ASSERT_TRUE(LoadText(envelope, "CEnvelope\n{\nStart Value=10\nEnd Value=0\nSpeed=5\n"
                                   "Ending Behavior=Restart from beginning\n}\n"));
    // The text gives no current value, so the ramp has to be started: Reset sets 10 and a falling
    // direction. The values are then 5 and 0, and the restart goes back to 10 and steps to 5 in
    // one update.
    envelope.Reset();
    EXPECT_EQ(Advance(envelope, 3), (std::vector<float>{5, 0, 5}));
}

}  // namespace
