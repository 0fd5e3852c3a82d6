// The gearbox's gear selection in both modes and its manual table's shortest form.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include "racing/zel/src/vehicle/drivetrain/Transmission.h"

namespace {

class TransmissionTest : public VehicleFixture {};

TEST_F(TransmissionTest, GearSelectionByMode)
{
    vehTransmission box;
    box.ComputeRatios();
    // A reset asks the engine for one gear change.
    EXPECT_EQ(box.GetGear(), vehTransmission::kFirst);
    EXPECT_EQ(box.GetShift(), 1);
    box.SetShift(0);

    // Automatic: up only from reverse to neutral to first, down from any forward gear to
    // neutral, and no gear at or past AutoNumGears.
    EXPECT_EQ(box.SetGear(box.AutoNumGears), vehTransmission::kFirst);
    EXPECT_EQ(box.SetGear(4), 4);
    EXPECT_EQ(box.GetShift(), 1);
    EXPECT_EQ(box.ShiftUp(), 4);
    EXPECT_EQ(box.ShiftDown(), vehTransmission::kNeutral);
    EXPECT_EQ(box.ShiftDown(), vehTransmission::kReverse);
    EXPECT_EQ(box.ShiftUp(), vehTransmission::kNeutral);
    box.SetShift(0);
    EXPECT_EQ(box.SelectDrive(), vehTransmission::kFirst);
    EXPECT_EQ(box.GetShift(), 0);   // first, neutral and reverse come without a gear change

    // Manual: one gear at a time up to the last of ManualNumGears.
    box.SetAutomatic(false);
    for (int gear = 3; gear < box.ManualNumGears; ++gear)
        EXPECT_EQ(box.ShiftUp(), gear);
    EXPECT_EQ(box.ShiftUp(), box.ManualNumGears - 1);
    EXPECT_EQ(box.ShiftDown(), box.ManualNumGears - 2);
    EXPECT_EQ(box.GetShift(), -1);
}

TEST_F(TransmissionTest, FourGearManualTableTakesFirstFromLowAndSecondFromHigh)
{
    vehTransmission box;
    box.ManualNumGears = 4;
    box.SetAutomatic(false);
    box.ComputeRatios();
    EXPECT_FLOAT_EQ(box.GetRatio(2, false), box.SpeedToRatio(box.Low));
    EXPECT_FLOAT_EQ(box.GetRatio(3, false), box.SpeedToRatio(box.High));
    EXPECT_FLOAT_EQ(box.GetRatio(0, false), -box.SpeedToRatio(box.Reverse));
}

}   // namespace
