/*
 * Checks how a rotation sequence turns angles into rotations and frame indices, interpolates
 * movement, fires the triggers of passed frames, cuts frames into strips, and reads its text and
 * binary forms. The cases mostly build a sequence with MakeFrames, which takes the total frame
 * count and then the number of rotations, and look at the results of public methods.
 */
#include "rpg/ai/base/AnimationTrigger.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/models/tests/ModelTestSupport.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include "rpg/core/tests/PropertyTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

TEST(RotationSequence, RotationsFromAngles)
{
    CRotationSequence eight;
    MakeFrames(&eight, 8, 8);
    // Each of the 8 rotations covers π/4 centred on its own angle, so the border between 0 and 1
    // lies at π/8. An angle of 2π - 0.1 is therefore still rotation 0, and -π/2 equals 3π/2, which
    // is rotation 6.
    const struct {
        float         angle;
        std::uint32_t rotation;
    } full[] = {{0.0f, 0}, {kPi / 8 - 0.001f, 0}, {kPi / 8 + 0.001f, 1}, {2 * kPi - 0.1f, 0}, {-kPi / 2, 6}};
    for (const auto& c : full)
        EXPECT_EQ(eight.GetRotationIndex(c.angle), c.rotation) << c.angle;

    CRotationSequence half;
    MakeFrames(&half, 5, 5);
    // Over a half circle, angles outside the range take an end rotation. -0.1 gives the first, and
    // 3π/2, which is as far from 0 as from π, gives the last.
    half.SetRotationRange(0.0f, kPi);
    const struct {
        float         angle;
        std::uint32_t rotation;
    } partial[] = {{kPi, 4}, {3 * kPi / 2, 4}, {-0.1f, 0}};
    for (const auto& c : partial)
        EXPECT_EQ(half.GetRotationIndex(c.angle), c.rotation) << c.angle;

    CRotationSequence one;
    MakeFrames(&one, 3, 1);
    one.SetRotationRange(0.25f, 2 * kPi);
    // A lone rotation is chosen whatever the angle, and its own angle is the start of the range.
    EXPECT_EQ(one.GetRotationIndex(2.0f), 0u);
    EXPECT_EQ(one.GetRotationAngle(0), 0.25f);

    // A range of 0 from data picks rotation 0 instead of dividing by zero.
    eight.SetRotationRange(0.0f, 0.0f);
    EXPECT_EQ(eight.GetRotationIndex(1.0f), 0u);
}

TEST(RotationSequence, RotationCountMustDivideTheFrames)
{
    CRotationSequence sequence;
    MakeFrames(&sequence, 16, 1);
    // 16 frames do not split into 3 equal rotations, and 0 would leave no rotation at all, so both
    // calls keep the old count of 1. 4 is accepted and gives 16 / 4 = 4 frames each.
    sequence.SetRotationCount(3);
    EXPECT_EQ(sequence.GetRotationCount(), 1u);
    sequence.SetRotationCount(0);
    EXPECT_EQ(sequence.GetRotationCount(), 1u);
    sequence.SetRotationCount(4);
    EXPECT_EQ(sequence.GetRotationCount(), 4u);
    EXPECT_EQ(sequence.GetFramesPerRotation(), 4u);
    // The first argument counts within one rotation, here 0 to 3. Frame 4 gives -1 instead of
    // running on into the next rotation, so a caller must test the result before using it as an
    // index.
    EXPECT_EQ(sequence.GetFrameIndex(3, 0.0f, 0, 0), 3);
    EXPECT_EQ(sequence.GetFrameIndex(4, 0.0f, 0, 0), -1);  // past the rotation
}

TEST(RotationSequence, MovementInterpolatesAcrossTheCycle)
{
    CRotationSequence walk;
    MakeFrames(&walk, 8, 1);
    walk.SetFrameDelta(0, 80, 0);  // the whole cycle's travel
    walk.SetFrameDelta(7, 70, 0);
    EXPECT_TRUE(walk.HasMovement());
    float x = 0, y = 0;
    // Deltas are distances travelled since the start of the cycle, not steps between frames. Time
    // 7.5 lies at 70 + 0.5 x (80 - 70) = 75, and frame 7 at 70, which leaves 5.
    walk.GetMovementBetween(&x, &y, 0, 7.0f, 7.5f, true);
    EXPECT_FLOAT_EQ(x, 5.0f);  // halfway from 70 to 0 + 80
    // Without the wrap, going from 75 back to 0 would count as -75; adding the cycle's 80 gives 5.
    walk.GetMovementBetween(&x, &y, 0, 7.5f, 0.0f, true);
    EXPECT_FLOAT_EQ(x, 5.0f);  // wrapped: one cycle added
}

TEST(RotationSequence, ForwardTriggersFireOncePerPassedFrame)
{
    CRotationSequence spin;
    MakeFrames(&spin, 8, 1);
    std::vector<int> fired;
    // The triggers note their frame numbers in `fired`, in the order they run.
    AttachRecordingTriggers(&spin, &fired);
    CEntityAnimated entity;  // without a sequence its frame stays 0
    // The end may lie past the last frame: the span passes 7, 8 and 9, which modulo 8 are frames
    // 7, 0 and 1.
    spin.FireTriggersForward(6.5f, 9.2f, &entity);
    EXPECT_EQ(fired, (std::vector<int>{7, 0, 1}));
    EXPECT_EQ(entity.GetCurFrame(), 0.0f);  // restored after the run

    fired.clear();
    // The forward call does not take an end below the start for a wrap, so nothing fires.
    spin.FireTriggersForward(6.5f, 1.2f, &entity);
    EXPECT_TRUE(fired.empty());

    fired.clear();
    // The negative first argument selects backward play. The triggers still run in ascending
    // order, and frame 3, where the run begins, is left out.
    spin.FireTriggers(-1.0f, 3.5f, 1.2f, &entity);  // backward: frames 1 and 2
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));

    fired.clear();
    // While the frame is held, only the trigger of the starting frame runs, however far the span
    // reaches.
    entity.SetHoldFrame(true);
    spin.FireTriggersForward(4.0f, 9.0f, &entity);
    EXPECT_EQ(fired, (std::vector<int>{4}));

    fired.clear();
    entity.SetHoldFrame(false);
    SetGameNetworkState(true, false);  // a network client leaves triggers to the host
    spin.FireTriggersForward(0.0f, 3.0f, &entity);
    // The network state is shared by the whole program; left as a client's, it would silence the
    // triggers of later tests too.
    SetGameNetworkState(false, true);
    EXPECT_TRUE(fired.empty());
}

TEST(RotationSequence, StripsBetweenCuttingLines)
{
    CRotationSequence door;
    MakeFrames(&door, 1, 1, 100);
    door.GetFrame(0)->SetOffset(0, 0);
    // One line makes two strips: strip 0 ends at the line, and strip 1 runs from it to the frame's
    // right edge at 100. The second argument is the sorting offset of the strip to the right.
    door.AddCuttingLine(40, 7);
    RECT strip;
    ASSERT_TRUE(door.GetStripRect(0, 0, &strip));
    EXPECT_EQ(strip.left, 0);
    EXPECT_EQ(strip.right, 40);
    ASSERT_TRUE(door.GetStripRect(0, 1, &strip));
    EXPECT_EQ(strip.left, 40);
    EXPECT_EQ(strip.right, 100);
    EXPECT_EQ(door.GetStripSortingYOffset(1), 7);

    CRotationSequence wide;
    MakeFrames(&wide, 1, 1, 100);
    wide.GetFrame(0)->SetOffset(0, 0);
    // The line lies beyond the 100 pixel wide frame, so nothing is left to its right and the
    // look-up fails.
    wide.AddCuttingLine(120, 0);
    EXPECT_FALSE(wide.GetStripRect(0, 1, &strip));
}

TEST(RotationSequence, TextLinesForDeltasAndOldOffset)
{
    CRotationSequence sequence;
    sequence.ResetToDefaults();
    const struct {
        const char*   name;
        const char*   value;
        std::uint32_t deltas;
    } lines[] = {
        {"Frame Delta 2", "5, -3", 3},
        {"frame delta 1", "1, 1", 3},
        {"Frame Delta -4", "1, 1", 3},          // negative: ignored
        {"Frame Delta 4000000000", "1, 1", 3},  // beyond any frame table: ignored
    };
    // The lines run in order on one sequence. Index 2 grows the table to 3 entries, index 1
    // already fits, and the last two must leave the count alone.
    for (const auto& line : lines) {
        sequence.ReadCustomProperties(line.name, line.value, nullptr);
        EXPECT_EQ(sequence.GetDeltaCount(), line.deltas) << line.name;
    }
    float x = 0, y = 0;
    sequence.ReadCustomProperties("Rotation Offset", "90", nullptr);
    // The text holds degrees and the field radians: 90 x π / 180 = 1.5707963.
    EXPECT_FLOAT_EQ(sequence.GetRotationalOffset(), 1.5707963f);
    (void)x, (void)y;
}

TEST(RotationSequence, BinaryFormKeepsDeltasAndRefusesNoRotations)
{
    CRotationSequence walk;
    MakeFrames(&walk, 4, 2);
    walk.SetFrameDelta(1, 3, 4);
    const std::string bytes = BinaryOf(walk);

    CRotationSequence back;
    ASSERT_TRUE(ReadBinaryFrom(bytes, &back));
    // Only one delta was set, yet the table read back has an entry for each of the 4 frames.
    EXPECT_EQ(back.GetDeltaCount(), 4u);
    back.ApplyOffsets();
    EXPECT_EQ(back.GetFramesPerRotation(), 2u);

    CRotationSequence none;
    MakeFrames(&none, 4, 1);
    std::string zero = BinaryOf(none);
    // The written bytes are patched because SetRotationCount refuses 0 and so cannot produce such
    // a file.
    ForceRotationCount(&zero, 0);
    CRotationSequence refused;
    EXPECT_FALSE(ReadBinaryFrom(zero, &refused));
    EXPECT_EQ(refused.GetFrameCount(), 0u);

    // A delta table cut short fails the read.
    CRotationSequence cut;
    EXPECT_FALSE(ReadBinaryFrom(bytes.substr(0, bytes.size() - 4), &cut));
}
