/*
 * Drives CJoystick through a headless device whose position the tests change between polls. The
 * first fixture covers axes, hat, buttons, drift and missing devices; the second points the
 * registry at a temporary folder to check driver names. Since a bit counts only after it was seen
 * released, tests that expect set bits first poll with those inputs idle.
 */
#include "rpg/core/shell/input/Joystick.h"

#include "platform/mmjoystick/headless/HeadlessJoystick.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/system/Clock.h"
#include "rpg/core/tests/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// One headless joystick whose axes run 0 … 1000, so raw -1 … 1 is position 0 … 1000.
class Joystick : public ::testing::Test {
protected:
    void SetUp() override
    {
        mmjHeadlessReset();
        mmjHeadlessJoystick pad;
        pad.info.axes = 4;
        pad.info.buttons = 8;
        pad.info.hasPov = true;
        pad.info.max = 1000;
        pad.position.x = pad.position.y = 500;
        mmjHeadless().joysticks.push_back(pad);
    }
    void TearDown() override { mmjHeadlessReset(); }

    static mmjPosition& Now() { return mmjHeadless().joysticks[0].position; }
    // Inverse of the axis scaling: raw 0.6 gives 1.6 * 500 + 0.5 = 800.5, cut to position 800. The
    // added 0.5 rounds to the nearest position instead of down.
    static DWORD        FromRaw(float raw) { return static_cast<DWORD>((raw + 1.0f) * 500.0f + 0.5f); }
};

TEST_F(Joystick, AxesPassTheDeadZone)
{
    struct Case {
        float raw, expected;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0},
        {0.15f, 0.0f, 0},               // a small offset at rest
        {-0.19f, 0.0f, 0},
        {0.6f, 0.5f, CJoystick::kRight},
        {-0.6f, -0.5f, CJoystick::kLeft},
        {1.0f, 1.0f, CJoystick::kRight},
        {-1.0f, -1.0f, CJoystick::kLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        // A new joystick for each case starts with no released bits and no rest position, so no
        // case inherits drift state from the one before.
        CJoystick joystick(0);
        joystick.Poll();               // every bit seen released once
        Now().x = FromRaw(c.raw);
        Now().y = FromRaw(-c.raw);     // negative y is up
        const std::uint32_t state = joystick.Poll();
        EXPECT_NEAR(joystick.GetX(), c.expected, 1e-3);
        EXPECT_NEAR(joystick.GetY(), -c.expected, 1e-3);
        // Y gets the negated raw value, so a case that pushes right also pushes up, and one that
        // pushes left also pushes down.
        const std::uint32_t vertical = c.bits == CJoystick::kRight ? CJoystick::kUp
                                       : c.bits == CJoystick::kLeft ? CJoystick::kDown
                                                                    : 0;
        EXPECT_EQ(state, c.bits | vertical);
        // Back to the centre, so that the next case's first poll sees all direction bits released.
        Now().x = Now().y = 500;
    }
}

TEST_F(Joystick, ThrottleAndRudderRunFromZeroToOne)
{
    CJoystick joystick(0);
    Now().z = 250;
    Now().r = 1000;
    // One poll is enough here, because the release filter holds back state bits but not axis
    // values.
    joystick.Poll();
    EXPECT_FLOAT_EQ(joystick.GetZ(), 0.25f);
    EXPECT_FLOAT_EQ(joystick.GetR(), 1.0f);
}

TEST_F(Joystick, HatAnglesSetOverlappingDirections)
{
    constexpr std::uint32_t up = CJoystick::kHatUp, right = CJoystick::kHatRight, down = CJoystick::kHatDown,
                            left = CJoystick::kHatLeft;
    const struct {
        DWORD         pov;
        std::uint32_t bits;
    } cases[] = {
        {0, up},      {4500, up | right},    {9000, right}, {13500, right | down}, {18000, down},
        {22500, down | left}, {27000, left}, {31500, left | up}, {36000, up},    {JOY_POVCENTERED, 0},
    };
    CJoystick joystick(0);
    // Marks the hat bits as released. They stay so, which lets neighbouring angles that share a
    // bit, such as 0 and 4500, both report it.
    joystick.Poll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pov);
        Now().pov = c.pov;
        EXPECT_EQ(joystick.Poll(), c.bits);
    }
}

TEST_F(Joystick, ButtonHeldAtOpeningWaitsForARelease)
{
    Now().buttons = 1;
    CJoystick joystick(0);
    EXPECT_EQ(joystick.Poll(), 0u);
    EXPECT_EQ(joystick.Poll(), 0u);
    Now().buttons = 0;
    // This poll reports nothing but records the release that lets the next press through.
    EXPECT_EQ(joystick.Poll(), 0u);
    // Bit 24 of the state word is hat left, so without the button mask a 25th button would show up
    // as a hat direction.
    Now().buttons = 1 | (1u << 24);   // only the device's 24 buttons count
    EXPECT_EQ(joystick.Poll(), 1u);
    joystick.Open(0);                 // opening again forgets the releases
    EXPECT_EQ(joystick.Poll(), 0u);
}

TEST_F(Joystick, StickThatStaysPutCountsAsCentredAfterThirtySeconds)
{
    Now().x = FromRaw(0.6f);
    CJoystick joystick(0);
    joystick.Poll();
    // The rest time is backdated by exactly 30000 ms, and the guard needs more than that, so the
    // value passes once.
    EXPECT_NEAR(joystick.GetX(), 0.5f, 1e-3);   // the first poll still reports it
    Sleep(1);
    joystick.Poll();
    EXPECT_EQ(joystick.GetX(), 0.0f);            // it has not moved since start-up
    Now().x = FromRaw(-0.6f);
    // Going from 0.5 to -0.5 is a change of 1.0, above the 0.35 limit, so the rest position and
    // its time start anew here.
    EXPECT_EQ(joystick.Poll(), CJoystick::kLeft);
    Sleep(29000);
    Now().x = FromRaw(-0.5f);                    // a small wobble is no movement
    joystick.Poll();
    // (-0.5 + 0.2) * 1.25 = -0.375, only 0.125 away from the rest value of -0.5, so the timer
    // keeps running from the earlier move.
    EXPECT_NEAR(joystick.GetX(), -0.375f, 1e-3);
    Sleep(1001);
    // 29000 + 1001 = 30001 ms since the last real movement, just past the limit; the wobble did
    // not restart the count.
    EXPECT_EQ(joystick.Poll(), 0u);
    EXPECT_EQ(joystick.GetX(), 0.0f);
}

TEST_F(Joystick, WithoutADeviceNothingIsReported)
{
    for (std::uint32_t device : {1u, 5u}) {
        SCOPED_TRACE(device);
        CJoystick joystick(device);
        EXPECT_FALSE(joystick.Open(device));
        EXPECT_STREQ(joystick.GetName(), "NO JOYSTICK");
    }
    CJoystick joystick(0);
    EXPECT_TRUE(joystick.Open(0));
    // The device opens but yields no registry name, so the fallback text is used.
    EXPECT_STREQ(joystick.GetName(), "Unknown Joystick");
    // Releases the button bits first, so the 0 after unplugging comes from the failed read and not
    // from the release filter.
    joystick.Poll();
    Now().buttons = 3;
    mmjHeadless().joysticks[0].unplugged = true;
    EXPECT_EQ(joystick.Poll(), 0u);
    EXPECT_FALSE(joystick.Open(0));
    EXPECT_EQ(joystick.Poll(), 0u);
}

TEST_F(Joystick, GenericButtonNames)
{
    const char* const directions[] = {"Hat Left", "Hat Right", "Hat Up", "Hat Down", "Left", "Right", "Up", "Down"};
    CJoystick joystick(0);
    CStr text;
    for (int bit = 24; bit < 32; ++bit) {
        joystick.GetButtonName(bit, text);
        EXPECT_STREQ(text.GetCString(), directions[bit - 24]);
    }
    // Bits count from 0 and button names from 1, so bit 23 is the last button before the hat bits
    // begin.
    joystick.GetButtonName(23, text);
    EXPECT_STREQ(text.GetCString(), "Button 24");
    joystick.GetButtonsName(0b101, text);
    EXPECT_STREQ(text.GetCString(), "Joy Button 1+Button 3");
    joystick.GetButtonsName(CJoystick::kHatUp | CJoystick::kDown, text);
    EXPECT_STREQ(text.GetCString(), "Joy Hat Up+Down");
}

class JoystickRegistry : public TempFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the registry folder is placed under m_root.
        TempFolderTest::SetUp();
        m_oldRegistry = GetRegistryFolder();
        SetRegistryFolder((m_root / "registry").string());
        mmjHeadlessReset();
        mmjHeadless().joysticks.emplace_back();
    }
    void TearDown() override
    {
        mmjHeadlessReset();
        // The registry folder outlives a single test, so the old one is put back, and before the
        // base class tears down the temporary folder.
        SetRegistryFolder(m_oldRegistry);
        TempFolderTest::TearDown();
    }
    static void Write(const char* path, const char* valueName, const char* text)
    {
        HKEY key = nullptr;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size counts the terminating zero, as REG_SZ data should.
        ASSERT_EQ(RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                 static_cast<DWORD>(std::strlen(text) + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void WriteOemKey()
    {
        // ReadOemKey builds this path from the registry key in the device's capabilities, so the
        // two must agree. Device 0 is numbered 1 in the value name.
        Write("System\\CurrentControlSet\\Control\\MediaResources\\Joystick\\DINPUT.DLL\\CurrentJoystickSettings",
              "Joystick1OEMName", "VID_1234&PID_5678");
    }
    // The last part must equal the text that WriteOemKey stores, since the lookup follows that
    // text to this key.
    static constexpr const char* kOem =
        "System\\CurrentControlSet\\Control\\MediaProperties\\PrivateProperties\\Joystick\\OEM\\VID_1234&PID_5678";
    std::string m_oldRegistry;
};

TEST_F(JoystickRegistry, DriverNamesReplaceTheGenericOnes)
{
    WriteOemKey();
    Write(kOem, "OEMName", "  Arcade Stick \t");
    // A null value name writes the key's default value, which is where GetButtonName looks for a
    // button's text.
    Write((std::string(kOem) + "\\Buttons\\0").c_str(), nullptr, "Trigger");
    // Constructed after the registry is filled, because the display name is read once, in Open,
    // which also trims the blanks and the tab.
    CJoystick joystick(0);
    EXPECT_STREQ(joystick.GetName(), "Arcade Stick");
    CStr text;
    joystick.GetButtonsName(0b11, text);
    // Button 1 has no entry of its own, so the generic text formatted beforehand stays in place.
    EXPECT_STREQ(text.GetCString(), "Joy Trigger+Button 2");
    EXPECT_EQ(CJoystick::GetOemName(0, text), 0);
}

TEST_F(JoystickRegistry, MissingEntriesFail)
{
    CStr text = "stale";
    EXPECT_EQ(CJoystick::GetOemName(0, text), CJoystick::kNoCanDo);
    // The text is emptied before the lookup, so a failure does not leave the caller's old content
    // behind.
    EXPECT_TRUE(text.IsEmpty());
    WriteOemKey();                                  // the OEM key, but no display name under it
    // The first lookup now succeeds and the second fails, which still returns kNoCanDo.
    EXPECT_EQ(CJoystick::GetOemName(0, text), CJoystick::kNoCanDo);
    EXPECT_EQ(CJoystick::GetOemName(3, text), CJoystick::kNoCanDo);
}

} // namespace
