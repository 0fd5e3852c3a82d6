/*
 * Checks the joystick calls against one scripted pad. The fixture adds a device with known
 * capabilities, a test alters it through `mmjHeadless()` or passes bad arguments, and the answers
 * come back through the Win32-style functions. The headless state is shared by the whole process,
 * so it is reset before and after each test.
 */
#include "platform/mmjoystick/MmJoystick.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/mmjoystick/headless/HeadlessJoystick.h"

namespace {

class MmJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        mmjHeadlessReset();
        mmjHeadlessJoystick pad;
        pad.info.name = "Pad";
        pad.info.axes = 4;
        pad.info.buttons = 6;
        pad.info.hasPov = true;
        // A range unlike the default 0 to 65535 shows that the caps come from the device.
        pad.info.min = 100;
        pad.info.max = 900;
        mmjHeadless().joysticks.push_back(pad);
    }
    void TearDown() override { mmjHeadlessReset(); }

    static JOYINFOEX Request() {
        JOYINFOEX info{};
        // The size must be set, or the request is refused with JOYERR_PARMS.
        info.dwSize = sizeof info;
        info.dwFlags = JOY_RETURNALL;
        return info;
    }
};

TEST_F(MmJoystickTest, CapsDescribeTheDevice) {
    EXPECT_EQ(joyGetNumDevs(), 1u);
    JOYCAPSA caps;
    ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Pad");
    EXPECT_STREQ(caps.szRegKey, "DINPUT.DLL");
    EXPECT_EQ(caps.wXmin, 100u);
    EXPECT_EQ(caps.wRmax, 900u);
    EXPECT_EQ(caps.wNumButtons, 6u);
    EXPECT_EQ(caps.wNumAxes, 4u);
    // 0x13 is 0x01 for z, 0x02 for r and 0x10 for the hat; 0x04 and 0x08 stand for u and v.
    EXPECT_EQ(caps.wCaps & 0x1F, 0x13u);   // z, r and a hat; no u, v
}

TEST_F(MmJoystickTest, LongNamesAreCutAndTerminated) {
    mmjHeadless().joysticks[0].info.name = std::string(100, 'n');
    JOYCAPSA caps;
    ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_NOERROR);
    // The field holds 32 characters, so 31 of the 100 survive beside the terminator.
    EXPECT_EQ(std::strlen(caps.szPname), sizeof caps.szPname - 1);
}

TEST_F(MmJoystickTest, PositionIsReadAsScripted) {
    mmjPosition& now = mmjHeadless().joysticks[0].position;
    now.x = 900;
    now.y = 100;
    now.z = 500;
    now.buttons = 0b101;
    now.pov = JOY_POVRIGHT;
    JOYINFOEX info = Request();
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, 900u);
    EXPECT_EQ(info.dwYpos, 100u);
    EXPECT_EQ(info.dwZpos, 500u);
    EXPECT_EQ(info.dwButtons, 0b101u);
    EXPECT_EQ(info.dwButtonNumber, 2u);
    EXPECT_EQ(info.dwPOV, JOY_POVRIGHT);
}

TEST_F(MmJoystickTest, BadRequestsFailWithoutTouchingMemory) {
    JOYCAPSA caps;
    JOYINFOEX info = Request();
    EXPECT_EQ(joyGetDevCapsA(1, &caps, sizeof caps), JOYERR_PARMS);            // id equal to the count
    // Win32 takes an id of -1 as a request for the registry key alone; here it is out of range
    // like any other.
    EXPECT_EQ(joyGetDevCapsA(~std::uintptr_t(0), &caps, sizeof caps), JOYERR_PARMS);
    EXPECT_EQ(joyGetDevCapsA(0, nullptr, sizeof caps), JOYERR_PARMS);
    EXPECT_EQ(joyGetDevCapsA(0, &caps, sizeof caps - 1), JOYERR_PARMS);
    EXPECT_EQ(joyGetPosEx(7, &info), JOYERR_PARMS);
    EXPECT_EQ(joyGetPosEx(0, nullptr), JOYERR_PARMS);
    JOYINFOEX unsized = Request();
    unsized.dwSize = 0;
    EXPECT_EQ(joyGetPosEx(0, &unsized), JOYERR_PARMS);
}

TEST_F(MmJoystickTest, UnpluggedDeviceStillHasCapsButNoPosition) {
    // The joystick stays in the list, so its id is still valid and its caps can be read; only the
    // position read fails.
    mmjHeadless().joysticks[0].unplugged = true;
    JOYCAPSA caps;
    JOYINFOEX info = Request();
    EXPECT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
}

TEST_F(MmJoystickTest, NoDevicesMeansNone) {
    mmjHeadlessReset();
    JOYINFOEX info = Request();
    EXPECT_EQ(joyGetNumDevs(), 0u);
    // With no devices id 0 already equals the count, hence JOYERR_PARMS and not JOYERR_UNPLUGGED.
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_PARMS);
}

} // namespace
